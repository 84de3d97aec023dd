// Readying a parsed song for the module file.
#include <algorithm>

#include "song.h"
#include "text.h"

namespace modc {

namespace {

constexpr int kMaxPatterns = 64;  // what "M.K." allows
constexpr int kDefaultSpeed = 6, kDefaultTempo = 125;

bool has_effect(const Pattern& p, int row, int effect, int param) {
  for (const Cell& c : p.rows[row])
    if (c.effect == effect && c.param == param) return true;
  return false;
}

// Puts the effect on the row's first channel with a free effect slot.
void add_effect(Pattern& p, int row, int effect, int param, int line, const std::string& what) {
  for (Cell& c : p.rows[row]) {
    if (c.effect == kNoEffect) {
      c.effect = effect;
      c.param = param;
      return;
    }
  }
  throw CompileError(line, "row " + std::to_string(row + 1) + " of pattern '" + p.name + "' has no free effect for " +
                               what);
}

}  // namespace

void arrange(Song& song) {
  // Keep the played patterns, numbered by first play.
  std::vector<int> renumber(song.patterns.size(), -1);
  std::vector<Pattern> played;
  for (int& index : song.order) {
    if (renumber[index] < 0) {
      renumber[index] = static_cast<int>(played.size());
      played.push_back(song.patterns[index]);
    }
    index = renumber[index];
  }
  for (std::size_t k = 0; k < song.patterns.size(); ++k)
    if (renumber[k] < 0) throw CompileError(song.patterns[k].line, "pattern '" + song.patterns[k].name + "' is never played");
  song.patterns = std::move(played);

  // The jump back goes into the last pattern; a copy of it when it also
  // plays elsewhere.
  if (song.repeat_from > 0) {
    int& last = song.order.back();
    if (std::count(song.order.begin(), song.order.end(), last) > 1) {
      song.patterns.push_back(song.patterns[last]);
      last = static_cast<int>(song.patterns.size()) - 1;
    }
    Pattern& p = song.patterns[last];
    for (const auto& row : p.rows)
      for (const Cell& c : row)
        if (c.effect == 0xB || c.effect == 0xD)
          throw CompileError(song.order_line, "the last pattern '" + p.name +
                                                  "' breaks or jumps itself; the repeat '|:' cannot be added");
    add_effect(p, kRows - 1, 0xB, song.repeat_from, song.order_line, "the jump back to '|:'");
  }

  Pattern& first = song.patterns[song.order.front()];
  if (song.speed != kDefaultSpeed && !has_effect(first, 0, 0xF, song.speed))
    add_effect(first, 0, 0xF, song.speed, song.speed_line, "the speed");
  if (song.tempo != kDefaultTempo && !has_effect(first, 0, 0xF, song.tempo))
    add_effect(first, 0, 0xF, song.tempo, song.tempo_line, "the tempo");

  if (song.patterns.size() > kMaxPatterns)
    throw CompileError(song.order_line, "more than 64 different patterns are played");
}

}  // namespace modc
