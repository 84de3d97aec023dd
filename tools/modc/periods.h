// ProTracker notes: the three octaves C-1..B-3 and their Amiga periods.
#pragma once

#include <optional>
#include <string>

namespace modc {

constexpr int kNotes = 36;  // C-1 = 0 .. B-3 = 35

// The note a word like "C-2" or "F#3" names, if it is one of the 36.
std::optional<int> parse_note(const std::string& word);
// True when the word has the shape of a note (letter, '-' or '#', digit),
// in range or not.
bool looks_like_note(const std::string& word);
std::string note_name(int note);
// Amiga period of the note at finetune 0.
int note_period(int note);
// Samples per second the Paula chip plays at the note's period (PAL clock).
double note_rate(int note);

}  // namespace modc
