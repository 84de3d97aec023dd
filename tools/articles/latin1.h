// Article sources are UTF-8; the magazine reads 8-bit files in which every
// byte is one Latin-1 character (the directive bytes included). This turns
// one into the other.
#pragma once

#include <string>
#include <string_view>

namespace zorna::articles {

struct Conversion {
  std::string bytes;  // the 8-bit text, when error is empty
  std::string error;  // "FILE:LINE: reason" for the first fault
};

// Converts UTF-8 text to one byte per character. Characters above U+00FF,
// malformed or overlong sequences and surrogates are errors; file names the
// source in the error line.
Conversion utf8_to_latin1(std::string_view utf8, std::string_view file);

}  // namespace zorna::articles
