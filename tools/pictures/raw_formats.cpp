/*
 * Converts between 8-bit RGBA pixels and the two packed layouts, and does the whole-file reading
 * and writing around them. The raw functions go pixel by pixel through encode_pixel and
 * decode_pixel, while the window functions address bytes by stride. No sizes are checked here, so
 * callers must compare the byte count before decoding.
 */
#include "raw_formats.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pics {
namespace {

// Repeating the top bits at the bottom makes the full range reachable: 31 becomes 248 | 7 = 255,
// and 16 becomes 132, which narrow() takes back to 16.
uint8_t widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }
// Nearest level; exactly undoes widen5 and widen6.
unsigned narrow(uint8_t v, unsigned levels) { return (v * levels + 127) / 255; }

}  // namespace

uint16_t encode_pixel(Rgba8 p, Format f) {
  if (f == Format::r5g6b5) return static_cast<uint16_t>(narrow(p.r, 31) << 11 | narrow(p.g, 63) << 5 | narrow(p.b, 31));
  uint16_t opaque = p.a >= 128 ? 0x8000 : 0;
  return static_cast<uint16_t>(opaque | narrow(p.r, 31) << 10 | narrow(p.g, 31) << 5 | narrow(p.b, 31));
}

Rgba8 decode_pixel(uint16_t w, Format f) {
  if (f == Format::r5g6b5) return {widen5(w >> 11 & 31), widen6(w >> 5 & 63), widen5(w & 31), 255};
  return {widen5(w >> 10 & 31), widen5(w >> 5 & 31), widen5(w & 31), static_cast<uint8_t>(w & 0x8000 ? 255 : 0)};
}

std::vector<uint8_t> encode_raw(const std::vector<Rgba8>& px, Format f) {
  std::vector<uint8_t> out;
  out.reserve(px.size() * 2);
  for (Rgba8 p : px) {
    uint16_t w = encode_pixel(p, f);
    out.push_back(static_cast<uint8_t>(w >> 8));
    out.push_back(static_cast<uint8_t>(w & 255));
  }
  return out;
}

std::vector<Rgba8> decode_raw(const std::vector<uint8_t>& bytes, Format f) {
  // An odd last byte is dropped by the division.
  std::vector<Rgba8> px(bytes.size() / 2);
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = decode_pixel(static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]), f);
  return px;
}

std::vector<uint8_t> encode_window(const std::vector<Rgba8>& px) {
  std::vector<uint8_t> out(kWindowBytes, 0);
  // Rows must be written from the top down, since that order is what lets the later row win the
  // two shared bytes.
  for (int r = 0; r < kWindowHeight; ++r)
    for (int c = 0; c < kWindowWidth; ++c) {
      const Rgba8& p = px[static_cast<size_t>(r) * kWindowWidth + c];
      size_t at = static_cast<size_t>(r) * kWindowStride + static_cast<size_t>(c) * 3;
      out[at] = p.r;
      out[at + 1] = p.g;
      out[at + 2] = p.b;
    }
  return out;
}

std::vector<Rgba8> decode_window(const std::vector<uint8_t>& bytes) {
  std::vector<Rgba8> px(static_cast<size_t>(kWindowWidth) * kWindowHeight);
  for (int r = 0; r < kWindowHeight; ++r)
    for (int c = 0; c < kWindowWidth; ++c) {
      size_t at = static_cast<size_t>(r) * kWindowStride + static_cast<size_t>(c) * 3;
      // In all rows but the last, the final pixel takes its green and blue from the next row's
      // first red and green, so that column does not survive a round trip unchanged.
      px[static_cast<size_t>(r) * kWindowWidth + c] = {bytes[at], bytes[at + 1], bytes[at + 2], 255};
    }
  return px;
}

// An empty file counts as success and gives an empty vector. If the file cannot be opened, out
// keeps its old contents.
bool read_file(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // The error code is not examined: if the directory could not be made, opening the file fails
  // below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace pics
