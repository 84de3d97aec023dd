// Expanding cell words into rows.
#include "cells.h"

#include "periods.h"
#include "text.h"

namespace modc {

namespace {

// Stops a phrase that uses itself, directly or through others, from recursing without end: depths
// 0 to 7 expand, and a phrase at depth 8 is an error.
constexpr int kMaxPhraseDepth = 8;

// Effects that act across the ticks of a row and go on only while they are
// repeated: a held cell repeats them on every row it holds.
bool continues(int effect, int param) {
  switch (effect) {
    case 0x0: return param != 0;
    case 0x1: case 0x2: case 0x3: case 0x4: case 0x5: case 0x6: case 0x7: case 0xA: return true;
    default: return false;
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void parse_effect(const std::string& text, int line, Cell& cell) {
  // The length is tested before each index, so a short or empty text becomes -1 and is reported
  // below.
  int e = text.size() == 3 ? hex_value(text[0]) : -1;
  int hi = text.size() == 3 ? hex_value(text[1]) : -1;
  int lo = text.size() == 3 ? hex_value(text[2]) : -1;
  if (e < 0 || hi < 0 || lo < 0) throw CompileError(line, "effect '" + text + "' is not three hex digits like A04");
  // The row is read in decimal but the parameter keeps its digits as nibbles: D32 means row 32 and
  // is stored as 0x32.
  if (e == 0xD && (hi > 9 || lo > 9 || hi * 10 + lo > 63))
    throw CompileError(line, "pattern break '" + text + "' names a row past 63 (its row is written in decimal)");
  if (e == 0xC && hi * 16 + lo > 64) throw CompileError(line, "volume '" + text + "' is above 40 (64)");
  cell.effect = e;
  cell.param = hi * 16 + lo;
}

// Appends the rows of one channel to out. words and phrase call each other for nested phrases,
// handing down the default instrument, the summed transposition and the depth.
class Expander {
 public:
  Expander(const CellContext& context, std::vector<Cell>& out) : context_(context), out_(out) {}

  void words(const std::vector<Word>& words, int default_instrument, int transpose, int depth) {
    for (const Word& w : words) {
      if (!w.text.empty() && w.text[0] == '@') phrase(w, default_instrument, transpose, depth);
      else cell(w, default_instrument, transpose);
    }
  }

 private:
  void phrase(const Word& w, int default_instrument, int transpose, int depth) {
    std::string rest = w.text.substr(1);
    int times = 1;
    // The count is cut off before the sign is looked for: "@riff+5*2" gives times 2, then shift 5,
    // then the name "riff". A name holding '+', '-' or '*' could therefore not be found.
    if (auto star = rest.find('*'); star != std::string::npos) {
      times = to_int(rest.substr(star + 1), w.line, 1, 64, "repeat count");
      rest = rest.substr(0, star);
    }
    int shift = 0;
    if (auto sign = rest.find_first_of("+-"); sign != std::string::npos) {
      // A '+' is dropped before the number is read, while a '-' stays as part of it.
      shift = to_int(rest.substr(sign + (rest[sign] == '+' ? 1 : 0)), w.line, -35, 35, "transposition");
      rest = rest.substr(0, sign);
    }
    auto it = context_.phrases->find(rest);
    if (it == context_.phrases->end()) throw CompileError(w.line, "unknown phrase '" + rest + "'");
    if (depth >= kMaxPhraseDepth) throw CompileError(w.line, "phrase '" + rest + "' nests too deep (does it use itself?)");
    // Shifts add up through the levels: a phrase used at +5 inside one played at +7 sounds 12
    // notes up.
    for (int k = 0; k < times; ++k) words(it->second.words, default_instrument, transpose + shift, depth + 1);
  }

  void cell(const Word& w, int default_instrument, int transpose) {
    std::string head = w.text;
    int rows = 1;
    // Parts are peeled off from the right: "C-2:lead/A04*4" gives 4 rows, effect A04 and the head
    // "C-2:lead".
    if (auto star = head.rfind('*'); star != std::string::npos) {
      rows = to_int(head.substr(star + 1), w.line, 1, kRows, "row count");
      head = head.substr(0, star);
    }
    std::string effect;
    if (auto slash = head.find('/'); slash != std::string::npos) {
      effect = head.substr(slash + 1);
      head = head.substr(0, slash);
    }
    Cell c;
    if (head == "." || head == "^") {
      if (!effect.empty()) throw CompileError(w.line, "'" + head + "' takes no effect; write /" + effect + " alone");
      if (head == "^") c.effect = 0xC;  // volume 0 cuts the note
    } else if (head.empty()) {
      if (effect.empty()) throw CompileError(w.line, "empty cell '" + w.text + "'");
    } else if (auto colon = head.find(':'); colon != std::string::npos || looks_like_note(head)) {
      note(head, colon, w.line, default_instrument, transpose, c);
    } else if (is_name(head)) {
      c.instrument = instrument(head, w.line);
      // A bare instrument name plays that instrument's base note; the transposition of the phrase
      // around it is not applied. Instrument numbers start at 1, hence the - 1.
      c.note = (*context_.instruments)[c.instrument - 1].base;
    } else {
      throw CompileError(w.line, "cannot read cell '" + w.text + "'");
    }
    if (!effect.empty()) parse_effect(effect, w.line, c);
    push(c, w.line);
    // Only the first row carries the note, so holding does not strike it again. "C-2/A04*4"
    // repeats A04 alone on the three rows after it, while "C-2/C20*4" leaves them blank.
    Cell held;
    if (c.effect != kNoEffect && continues(c.effect, c.param)) {
      held.effect = c.effect;
      held.param = c.param;
    }
    for (int r = 1; r < rows; ++r) push(held, w.line);
  }

  void note(const std::string& head, std::size_t colon, int line, int default_instrument, int transpose, Cell& c) {
    std::string name = head.substr(0, colon);
    auto n = parse_note(name);
    if (!n) throw CompileError(line, "'" + name + "' is not a note C-1..B-3");
    c.note = *n + transpose;
    // Checked after transposing, so a phrase that fits in one place can fail in another.
    if (c.note < 0 || c.note >= kNotes)
      throw CompileError(line, "note " + name + " transposed by " + std::to_string(transpose) + " leaves C-1..B-3");
    // An instrument written after the colon takes precedence over the default. 0 stands for none,
    // and a note may not be left with it.
    if (colon != std::string::npos) c.instrument = instrument(head.substr(colon + 1), line);
    else c.instrument = default_instrument;
    if (c.instrument == 0)
      throw CompileError(line, "note " + name + " has no instrument: write " + name +
                                   ":name or name the channel's instrument");
  }

  int instrument(const std::string& name, int line) const {
    int k = find_instrument(*context_.instruments, name);
    if (k == 0) throw CompileError(line, "unknown instrument '" + name + "'");
    return k;
  }

  void push(const Cell& c, int line) {
    // All rows pass through here, so the limit holds across cells, phrases and repeated calls on
    // the same vector. Rows added before the error stay in out_.
    if (out_.size() >= static_cast<std::size_t>(kRows))
      throw CompileError(line, "a channel runs past row 64");
    out_.push_back(c);
  }

  const CellContext& context_;
  std::vector<Cell>& out_;
};

}  // namespace

// Returns a number counted from 1, leaving 0 for "not found". With duplicate names the first one
// wins.
int find_instrument(const std::vector<Instrument>& instruments, const std::string& name) {
  for (std::size_t k = 0; k < instruments.size(); ++k)
    if (instruments[k].name == name) return static_cast<int>(k) + 1;
  return 0;
}

// Adds to whatever out already holds and does not pad it, so a channel may come back shorter than
// kRows.
void expand_cells(const CellContext& context, const std::vector<Word>& words, int default_instrument,
                  std::vector<Cell>& out) {
  Expander(context, out).words(words, default_instrument, 0, 0);
}

}  // namespace modc
