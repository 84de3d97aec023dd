// Small ProTracker (M.K.) modules built in memory, for the audio tests and
// benchmarks: one looped waveform and notes that keep every channel busy,
// so a tune never falls silent.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace zorna::test {

struct ModTune {
  int patterns = 1;   // 64 rows each, played in order, then the tune loops
  int note_every = 4; // rows between two notes of one channel
  int speed = 6;      // ticks per row
};

// A 4-channel M.K. module of one 64-byte looped sine-like sample.
inline std::vector<uint8_t> build_mod(const ModTune& tune = {}) {
  const int sample_bytes = 64;
  std::vector<uint8_t> mod(1084, 0);
  const char title[] = "zorna test tune";
  for (int k = 0; title[k]; ++k) mod[k] = static_cast<uint8_t>(title[k]);
  auto be16 = [&](size_t at, int v) {
    mod[at] = static_cast<uint8_t>(v >> 8);
    mod[at + 1] = static_cast<uint8_t>(v);
  };
  // Sample 1: length, finetune 0, volume 48, loop over the whole sample.
  const size_t s1 = 20;
  be16(s1 + 22, sample_bytes / 2);
  mod[s1 + 25] = 48;
  be16(s1 + 26, 0);
  be16(s1 + 28, sample_bytes / 2);
  for (int s = 1; s < 31; ++s) be16(20 + 30 * s + 28, 1);  // empty samples: no loop
  mod[950] = static_cast<uint8_t>(tune.patterns);
  mod[951] = 127;
  for (int p = 0; p < tune.patterns; ++p) mod[952 + p] = static_cast<uint8_t>(p);
  mod[1080] = 'M';
  mod[1081] = '.';
  mod[1082] = 'K';
  mod[1083] = '.';

  static const int periods[] = {428, 381, 339, 320, 285, 254, 226, 214, 190, 170};
  int step = 0;
  for (int p = 0; p < tune.patterns; ++p) {
    for (int row = 0; row < 64; ++row) {
      for (int ch = 0; ch < 4; ++ch) {
        uint8_t cell[4] = {0, 0, 0, 0};
        if (p == 0 && row == 0 && ch == 0) {
          cell[2] = 0x0F;  // set speed
          cell[3] = static_cast<uint8_t>(tune.speed);
        }
        if ((row + ch) % tune.note_every == 0) {
          int period = periods[(step++ * 7 + ch * 3) % 10];
          cell[0] = static_cast<uint8_t>(period >> 8);  // sample 1: high nibble 0
          cell[1] = static_cast<uint8_t>(period);
          cell[2] = static_cast<uint8_t>(0x10 | (cell[2] & 0x0F));
        }
        mod.insert(mod.end(), cell, cell + 4);
      }
    }
  }
  for (int k = 0; k < sample_bytes; ++k) {
    double v = std::sin(2 * M_PI * k / sample_bytes) + 0.3 * std::sin(6 * M_PI * k / sample_bytes);
    mod.push_back(static_cast<uint8_t>(static_cast<int8_t>(std::lround(v * 90))));
  }
  return mod;
}

}  // namespace zorna::test
