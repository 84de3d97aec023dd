// Files and the PROGDIR: assign.
//
// "PROGDIR:" names the program's directory. Names are resolved inside it:
// "PROGDIR:data/x" and the relative "data/x" both name PROGDIR/data/x. A name
// that would leave it (an absolute host path, a ".." component, another
// volume such as "SYS:") opens nothing, exactly as a missing file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zorna {

// fopen on a resolved name; null when the name leaves PROGDIR or the file
// cannot be opened.
std::FILE* open_file(std::string_view name, const char* mode);

}  // namespace zorna

namespace zorna::platform {

void set_progdir(std::string dir);
const std::string& progdir();
// The host path of a name, or "" when it leaves PROGDIR.
std::string resolve_path(std::string_view name);

}  // namespace zorna::platform
