// Splitting the notation into lines and words, and reading numbers.
#include "text.h"

#include <cerrno>
#include <cstdlib>

namespace modc {

// Scans the text once, character by character, with two flags for being inside a quote or a
// comment. One Line object is refilled for each row, so its number advances even when a blank or
// comment-only row is not stored.
std::vector<Line> split_lines(const std::string& text) {
  std::vector<Line> lines;
  Line current;
  current.number = 1;
  std::string word;
  bool quoted = false, comment = false;
  auto end_word = [&] {
    // A run of spaces or tabs ends the word several times over, and the empty ones are dropped
    // here.
    if (!word.empty()) current.words.push_back(word);
    word.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      if (quoted) throw CompileError(current.number, "unterminated quote");
      end_word();
      if (!current.words.empty()) lines.push_back(current);
      current.words.clear();
      ++current.number;
      comment = false;
    } else if (comment) {
    } else if (quoted) {
      // Spaces and '#' are plain characters inside quotes. The opening quote is already in word,
      // so an empty "" survives as a two-character word.
      word += c;
      if (c == '"') {
        quoted = false;
        end_word();
      }
    } else if (c == '"') {
      end_word();
      word = "\"";
      quoted = true;
    } else if (c == '#' && word.empty()) {
      comment = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      end_word();
    } else {
      word += c;
    }
  }
  // The last line may lack a newline, so its open quote, word and words are settled again after
  // the loop.
  if (quoted) throw CompileError(current.number, "unterminated quote");
  end_word();
  if (!current.words.empty()) lines.push_back(current);
  return lines;
}

int to_int(const std::string& word, int line, int lo, int hi, const char* what) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(word.c_str(), &end, 10);
  // strtol stops at the first bad character, so "12x" leaves end at 'x'; errno catches numbers too
  // big for a long.
  if (word.empty() || *end != '\0' || errno != 0)
    throw CompileError(line, std::string(what) + " must be a whole number, not '" + word + "'");
  if (value < lo || value > hi)
    throw CompileError(line, std::string(what) + " " + word + " is out of range " + std::to_string(lo) + ".." +
                                 std::to_string(hi));
  return static_cast<int>(value);
}

double to_real(const std::string& word, int line, double lo, double hi, const char* what) {
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(word.c_str(), &end);
  // NaN differs from itself. It must be refused here, since both range comparisons below are false
  // for it.
  if (word.empty() || *end != '\0' || errno != 0 || value != value)
    throw CompileError(line, std::string(what) + " must be a number, not '" + word + "'");
  if (value < lo || value > hi)
    throw CompileError(line, std::string(what) + " " + word + " is out of range");
  return value;
}

std::string to_label(const std::string& word, int line, std::size_t max_length, const char* what) {
  // A lone quote mark is both front and back; without the length test, size() - 2 would wrap
  // around.
  if (word.size() < 2 || word.front() != '"' || word.back() != '"')
    throw CompileError(line, std::string(what) + " must be in double quotes");
  std::string label = word.substr(1, word.size() - 2);
  if (label.size() > max_length)
    throw CompileError(line, std::string(what) + " \"" + label + "\" is longer than " + std::to_string(max_length) +
                                 " characters");
  return label;
}

bool is_name(const std::string& word) {
  if (word.empty() || !((word[0] >= 'a' && word[0] <= 'z') || word[0] == '_')) return false;
  for (char c : word)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace modc
