// Cells: the words that fill a channel's rows ("C-3:lead/A02*4", "kick",
// ".", "@riff+5*2").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "song.h"

namespace modc {

struct Word {
  std::string text;
  int line = 0;
};

struct Phrase {
  std::vector<Word> words;
};

// What cells can name: instruments (numbered from 1) and phrases.
struct CellContext {
  const std::vector<Instrument>* instruments = nullptr;
  const std::map<std::string, Phrase>* phrases = nullptr;
};

// Appends the rows the words make to out. default_instrument (1-based, 0
// for none) plays notes that name none.
void expand_cells(const CellContext& context, const std::vector<Word>& words, int default_instrument,
                  std::vector<Cell>& out);

// The instrument's number (1-based), 0 when there is none of that name.
int find_instrument(const std::vector<Instrument>& instruments, const std::string& name);

}  // namespace modc
