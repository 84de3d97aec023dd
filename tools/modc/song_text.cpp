// The song notation's top level: title, speed, tempo, instrument, phrase
// and pattern blocks, and the order.
#include <map>
#include <set>

#include "cells.h"
#include "instrument_text.h"
#include "song.h"
#include "text.h"

namespace modc {

namespace {

// Builds a Song in one pass over the split lines, then resolves the order. run() hands each line
// to statement(), and a block statement takes its own lines through body(), which moves the same
// cursor, at_. Instruments that pattern lines name as their default must be declared above them,
// since they are looked up at once. Names in the order are only collected and are resolved in
// finish(), so an order may stand before its patterns.
constexpr int kMaxInstruments = 31;
constexpr int kMaxOrder = 128;
// Used by body() to notice a block that was never closed. A keyword added to statement() belongs
// here too, or an unclosed block would take it for one of its own lines.
const std::set<std::string> kTopLevel = {"title", "speed", "tempo", "instrument", "phrase", "pattern", "order"};

class SongParser {
 public:
  explicit SongParser(const std::string& text) : lines_(split_lines(text)) {}

  // Can be called once, as it moves the song out. at_ is advanced before the statement runs, so a
  // block's body starts on the line after its head.
  Song run() {
    while (at_ < lines_.size()) statement(lines_[at_++]);
    finish();
    return std::move(song_);
  }

 private:
  void statement(const Line& line) {
    const std::string& key = line.words[0];
    if (key == "title") {
      expect_words(line, 2, "title \"Name\"");
      song_.title = to_label(line.words[1], line.number, 20, "title");
    } else if (key == "speed") {
      expect_words(line, 2, "speed TICKS");
      song_.speed = to_int(line.words[1], line.number, 1, 31, "speed");
      song_.speed_line = line.number;
    } else if (key == "tempo") {
      expect_words(line, 2, "tempo BPM");
      song_.tempo = to_int(line.words[1], line.number, 32, 255, "tempo");
      song_.tempo_line = line.number;
    } else if (key == "instrument") {
      instrument(line);
    } else if (key == "phrase") {
      phrase(line);
    } else if (key == "pattern") {
      pattern(line);
    } else if (key == "order") {
      order(line);
    } else {
      throw CompileError(line.number, "unknown statement '" + key + "'");
    }
  }

  // count includes the keyword itself, so 2 means one value.
  static void expect_words(const Line& line, std::size_t count, const char* form) {
    if (line.words.size() != count) throw CompileError(line.number, std::string("expected: ") + form);
  }

  // max_words is 3 for a block that may carry a label after its name, otherwise 2. Call it before
  // body(), whose error for a missing "end" reads the head's second word.
  std::string block_name(const Line& line, const char* kind, std::size_t max_words) {
    if (line.words.size() < 2 || line.words.size() > max_words)
      throw CompileError(line.number, std::string("expected: ") + kind + " NAME" +
                                          (max_words > 2 ? " [\"label\"]" : ""));
    if (!is_name(line.words[1]))
      throw CompileError(line.number, std::string(kind) + " name '" + line.words[1] +
                                          "' must be lower case letters, digits and _");
    return line.words[1];
  }

  // The lines up to the block's "end".
  std::vector<const Line*> body(const Line& head) {
    // The pointers lead into lines_, which does not change after construction, so they stay valid.
    std::vector<const Line*> lines;
    while (at_ < lines_.size()) {
      const Line& line = lines_[at_++];
      if (line.words.size() == 1 && line.words[0] == "end") return lines;
      // Without this test a missing "end" would swallow the following blocks and be noticed far
      // from the mistake. It also means that no line in a block can begin with a top-level
      // keyword.
      if (kTopLevel.count(line.words[0]))
        throw CompileError(line.number, "'" + line.words[0] + "' inside the block of line " +
                                            std::to_string(head.number) + ": is its 'end' missing?");
      lines.push_back(&line);
    }
    throw CompileError(head.number, "'" + head.words[0] + " " + head.words[1] + "' has no 'end'");
  }

  void instrument(const Line& head) {
    Instrument in;
    in.name = block_name(head, "instrument", 3);
    in.label = head.words.size() == 3 ? to_label(head.words[2], head.number, 22, "sample name") : in.name;
    in.line = head.number;
    // find_instrument counts from 1, so any nonzero result is an earlier declaration.
    if (find_instrument(song_.instruments, in.name))
      throw CompileError(head.number, "instrument '" + in.name + "' is declared twice");
    if (song_.instruments.size() == kMaxInstruments)
      throw CompileError(head.number, "more than 31 instruments");
    for (const Line* line : body(head)) apply_instrument_line(in, *line);
    // The place in this list fixes the sample number, so the order of declaration matters. The
    // instrument becomes visible to patterns only here, after its whole body was accepted.
    song_.instruments.push_back(in);
  }

  void phrase(const Line& head) {
    std::string name = block_name(head, "phrase", 2);
    if (phrases_.count(name)) throw CompileError(head.number, "phrase '" + name + "' is declared twice");
    Phrase p;
    // The words of all lines run together, each keeping its own line number. They are not
    // interpreted here, so a bad cell shows up only when a pattern expands the phrase.
    for (const Line* line : body(head))
      for (const std::string& w : line->words) p.words.push_back({w, line->number});
    phrases_[name] = p;
  }

  // Collects each channel's cells in a list of its own and copies them into the row grid once the
  // lengths are known. Several lines for one channel continue each other: 16 rows on one line and
  // 48 on a later one make the full 64.
  void pattern(const Line& head) {
    Pattern p;
    p.name = block_name(head, "pattern", 2);
    p.line = head.number;
    if (pattern_index_.count(p.name)) throw CompileError(head.number, "pattern '" + p.name + "' is declared twice");
    std::array<std::vector<Cell>, kChannels> channels;
    std::array<int, kChannels> last_line{};
    CellContext context{&song_.instruments, &phrases_};
    for (const Line* line : body(head)) {
      // "N:" or "N name:" and then the cells.
      const std::string& first = line->words[0];
      bool colon = first.size() == 2 && first[1] == ':';
      if ((first.size() != 1 && !colon) || first[0] < '1' || first[0] > '4')
        throw CompileError(line->number, "a pattern line starts with a channel, '1:' .. '4:' or '1 name:'");
      int channel = first[0] - '1';
      std::size_t next = 1;
      // Applies to this line only; a further line for the channel must name its instrument again.
      int default_instrument = 0;
      if (!colon) {
        const std::string word = line->words.size() > 1 ? line->words[1] : "";
        if (word.size() < 2 || word.back() != ':')
          throw CompileError(line->number, "expected the channel's instrument as 'name:' after " + first);
        std::string name = word.substr(0, word.size() - 1);
        // "1 lead: C-2" splits into "1", "lead:" and the cells, so the name loses its colon and
        // the cells start at word 2.
        default_instrument = find_instrument(song_.instruments, name);
        if (!default_instrument) throw CompileError(line->number, "unknown instrument '" + name + "'");
        next = 2;
      }
      std::vector<Word> words;
      for (std::size_t k = next; k < line->words.size(); ++k) words.push_back({line->words[k], line->number});
      try {
        expand_cells(context, words, default_instrument, channels[channel]);
      } catch (const CompileError& e) {
        if (e.line == line->number) throw;
        // The fault is inside a phrase: say where it was used.
        throw CompileError(e.line, std::string(e.what()) + " (in channel " + std::to_string(channel + 1) +
                                       " of pattern '" + p.name + "', line " + std::to_string(line->number) + ")");
      }
      last_line[channel] = line->number;
    }
    for (int c = 0; c < kChannels; ++c) {
      const std::size_t rows = channels[c].size();
      // A channel left out altogether is allowed and keeps its empty default cells.
      if (rows != 0 && rows != kRows)
        throw CompileError(last_line[c], "channel " + std::to_string(c + 1) + " of pattern '" + p.name + "' has " +
                                             std::to_string(rows) + " rows, not 64");
      for (std::size_t r = 0; r < rows; ++r) p.rows[r][c] = channels[c][r];
    }
    // Taken before the push, so it is the index the pattern is about to get.
    pattern_index_[p.name] = static_cast<int>(song_.patterns.size());
    song_.patterns.push_back(p);
  }

  // Order lines add up, and the one "|:" allowed counts across all of them.
  void order(const Line& line) {
    if (line.words.size() < 2) throw CompileError(line.number, "expected: order PATTERN...");
    song_.order_line = line.number;
    for (std::size_t k = 1; k < line.words.size(); ++k) {
      if (line.words[k] == "|:") {
        if (repeat_marked_) throw CompileError(line.number, "the order has more than one '|:'");
        repeat_marked_ = true;
        // The mark takes no position itself: in "intro |: a b" one name precedes it, so the song
        // repeats from position 1, which is a.
        song_.repeat_from = static_cast<int>(order_names_.size());
      } else {
        order_names_.push_back({line.words[k], line.number});
      }
    }
  }

  void finish() {
    if (song_.title.empty()) throw CompileError(1, "the song has no title");
    if (order_names_.empty()) throw CompileError(lines_.empty() ? 1 : lines_.back().number, "the song has no order");
    if (order_names_.size() > kMaxOrder) throw CompileError(song_.order_line, "the order is longer than 128");
    // The order is known not to be empty here, so the default of 0 passes and only a mark with
    // nothing after it fails.
    if (song_.repeat_from >= static_cast<int>(order_names_.size()))
      throw CompileError(song_.order_line, "'|:' stands after the last pattern");
    for (const Word& w : order_names_) {
      auto it = pattern_index_.find(w.text);
      if (it == pattern_index_.end()) throw CompileError(w.line, "unknown pattern '" + w.text + "' in the order");
      song_.order.push_back(it->second);
    }
  }

  std::vector<Line> lines_;
  std::size_t at_ = 0;
  Song song_;
  std::map<std::string, Phrase> phrases_;
  std::map<std::string, int> pattern_index_;
  std::vector<Word> order_names_;
  bool repeat_marked_ = false;
};

}  // namespace

Song parse_song(const std::string& text) { return SongParser(text).run(); }

}  // namespace modc
