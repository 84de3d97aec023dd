// Files and the PROGDIR: assign.
//
// "PROGDIR:" names the program's directory. Names are resolved inside it:
// "PROGDIR:data/x" and the relative "data/x" both name PROGDIR/data/x. A name
// that would leave it (an absolute host path, a ".." component, another
// volume such as "SYS:") opens nothing, exactly as a missing file.
//
// The data folder is not trusted: what a name resolves to must stay inside
// PROGDIR too, so a symbolic link that leads out of it (an absolute one, or
// one whose ".." climbs above PROGDIR) opens nothing, while one that stays
// inside is followed. Only regular files are read: a directory, a FIFO or a
// device acts as a missing file, and opening never blocks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zorna {

// Opens a file for reading (mode "r" or "rb"); null when the name or what it
// resolves to leaves PROGDIR, when it is not a regular file or cannot be
// opened.
std::FILE* open_file(std::string_view name, const char* mode);

// The length in bytes of a file that open_file opened.
int64_t file_length(std::FILE* f);

}  // namespace zorna

namespace zorna::platform {

void set_progdir(std::string dir);
const std::string& progdir();

// Resolves names by walking their components in user space even where the
// kernel could do it (for tests of that path).
void set_resolve_by_walk(bool on);

}  // namespace zorna::platform
