// A temporary PROGDIR for a fuzz target's whole run, removed at exit, and
// the quiet output the targets run with.
#pragma once

#include <string>

namespace zorna::fuzz {

// The directory, made on the first call; PROGDIR: names it.
const std::string& progdir();
// Sends the program's standard output to /dev/null (libFuzzer reports on
// standard error).
void silence_stdout();

}  // namespace zorna::fuzz
