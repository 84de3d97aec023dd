// The standard ProTracker period table, finetune 0.
#include "periods.h"

namespace modc {

namespace {

// Converts between note words, note numbers, periods and playing rates, with the number (octave *
// 12 + semitone) as the index that links them. The functions taking a number do not check it, so
// it must be 0..35.
constexpr int kPeriods[kNotes] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};
constexpr const char* kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
constexpr double kPalClock = 7093789.2;

}  // namespace

bool looks_like_note(const std::string& word) {
  return word.size() == 3 && word[0] >= 'A' && word[0] <= 'G' && (word[1] == '-' || word[1] == '#') && word[2] >= '0' &&
         word[2] <= '9';
}

std::optional<int> parse_note(const std::string& word) {
  if (!looks_like_note(word)) return std::nullopt;
  // "F#3" gives octave 2 and name 6, so note 30; "C-0" gives octave -1 and is refused though it
  // looks like a note.
  int octave = word[2] - '1';
  if (octave < 0 || octave > 2) return std::nullopt;
  for (int k = 0; k < 12; ++k)
    if (word.compare(0, 2, kNames[k]) == 0) return octave * 12 + k;
  return std::nullopt;  // E# or B#
}

std::string note_name(int note) { return std::string(kNames[note % 12]) + char('1' + note / 12); }

int note_period(int note) { return kPeriods[note]; }

double note_rate(int note) { return kPalClock / (2.0 * kPeriods[note]); }

}  // namespace modc
