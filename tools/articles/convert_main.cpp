// article_convert SOURCE OUTPUT: writes the 8-bit article file for a UTF-8
// article source. Exit status 1 (and the fault as FILE:LINE on standard
// error) when the source cannot be converted; no output is written then.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "latin1.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: article_convert SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto result = zorna::articles::utf8_to_latin1(text.str(), argv[1]);
  if (!result.error.empty()) {
    std::cerr << result.error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
  if (!out.flush()) {
    std::cerr << argv[2] << ": cannot be written\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
