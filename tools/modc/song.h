// A tune as the notation describes it: instruments, patterns, the order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "synth.h"

namespace modc {

constexpr int kRows = 64;
constexpr int kChannels = 4;
constexpr int kNoEffect = -1;

struct Cell {
  int note = -1;        // 0..35 (C-1..B-3), -1: none
  int instrument = 0;   // 1..31, 0: none
  int effect = kNoEffect;  // 0x0..0xF
  int param = 0;
};

struct Pattern {
  std::string name;
  int line = 0;
  std::array<std::array<Cell, kChannels>, kRows> rows{};
};

struct Song {
  std::string title;
  int speed = 6, tempo = 125;
  int speed_line = 0, tempo_line = 0;
  std::vector<Instrument> instruments;  // sample k + 1
  std::vector<Pattern> patterns;
  std::vector<int> order;  // indices into patterns
  int repeat_from = 0;     // order position the song loops back to
  int order_line = 0;
};

// Reads a whole song; throws CompileError at the faulty line.
Song parse_song(const std::string& text);

// Readies the song for writing: puts speed and tempo at its start and the
// jump back at its end, and keeps only the played patterns, numbered in
// order of first play.
void arrange(Song& song);

}  // namespace modc
