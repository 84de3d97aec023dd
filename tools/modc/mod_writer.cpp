// Layout: 20-byte title; 31 sample headers of 30 bytes (22-byte name,
// length, finetune, volume, loop start, loop length; lengths in 16-bit words,
// big-endian); song length; restart byte; 128-byte order; "M.K."; patterns
// of 64 rows x 4 channels x 4 bytes; the signed 8-bit sample data.
#include "mod_writer.h"

#include <string>

#include "periods.h"
#include "text.h"

namespace modc {

namespace {

constexpr int kSampleSlots = 31;
constexpr uint8_t kRestart = 127;

void put_text(std::vector<uint8_t>& out, const std::string& text, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) out.push_back(k < text.size() ? static_cast<uint8_t>(text[k]) : 0);
}

void put_word(std::vector<uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Sample data padded to whole words; a one-shot sample's first word is
// where the Amiga idles after it ends, so it is silent.
std::vector<int8_t> stored_data(const Sample& s) {
  std::vector<int8_t> data = s.data;
  if (data.size() % 2) data.push_back(0);
  if (s.loop_length == 0 && data.size() >= 2) data[0] = data[1] = 0;
  return data;
}

}  // namespace

std::vector<uint8_t> write_module(const Song& song, const std::vector<Sample>& samples) {
  std::vector<uint8_t> out;
  put_text(out, song.title, 20);
  std::vector<std::vector<int8_t>> data;
  for (int k = 0; k < kSampleSlots; ++k) {
    if (k >= static_cast<int>(samples.size())) {
      put_text(out, "", 22);
      put_word(out, 0);
      out.push_back(0);
      out.push_back(0);
      put_word(out, 0);
      put_word(out, 1);
      continue;
    }
    const Sample& s = samples[k];
    data.push_back(stored_data(s));
    put_text(out, song.instruments[k].label, 22);
    put_word(out, data.back().size() / 2);
    out.push_back(0);  // finetune
    out.push_back(static_cast<uint8_t>(song.instruments[k].volume));
    put_word(out, s.loop_length ? s.loop_start / 2 : 0);
    put_word(out, s.loop_length ? s.loop_length / 2 : 1);
  }
  out.push_back(static_cast<uint8_t>(song.order.size()));
  out.push_back(kRestart);
  for (int k = 0; k < 128; ++k)
    out.push_back(k < static_cast<int>(song.order.size()) ? static_cast<uint8_t>(song.order[k]) : 0);
  put_text(out, "M.K.", 4);
  for (const Pattern& p : song.patterns) {
    for (const auto& row : p.rows) {
      for (const Cell& c : row) {
        int period = c.note >= 0 ? note_period(c.note) : 0;
        int effect = c.effect == kNoEffect ? 0 : c.effect;
        int param = c.effect == kNoEffect ? 0 : c.param;
        out.push_back(static_cast<uint8_t>((c.instrument & 0xF0) | (period >> 8)));
        out.push_back(static_cast<uint8_t>(period & 0xFF));
        out.push_back(static_cast<uint8_t>(((c.instrument & 0x0F) << 4) | effect));
        out.push_back(static_cast<uint8_t>(param));
      }
    }
  }
  for (const auto& d : data)
    for (int8_t b : d) out.push_back(static_cast<uint8_t>(b));
  return out;
}

}  // namespace modc
