// Source text of the notation: lines split into words, and the error that
// names the line it comes from.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace modc {

// A fault in the source; main() prints it as FILE:LINE: message.
struct CompileError : std::runtime_error {
  CompileError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
  int line;
};

struct Line {
  int number = 0;                  // 1-based line number in the file
  std::vector<std::string> words;  // a quoted "..." word keeps its quotes
};

// The non-empty lines of text. A word starting with '#' starts a comment
// (a '#' inside a word, as in F#2, does not).
std::vector<Line> split_lines(const std::string& text);

// Number words, checked against a range; what names the value in errors.
int to_int(const std::string& word, int line, int lo, int hi, const char* what);
double to_real(const std::string& word, int line, double lo, double hi, const char* what);
// A "quoted" word's text, at most max_length bytes long.
std::string to_label(const std::string& word, int line, std::size_t max_length, const char* what);
// A name of an instrument, phrase or pattern: [a-z_][a-z0-9_]*.
bool is_name(const std::string& word);

}  // namespace modc
