// Files and the PROGDIR: assign.
//
// "PROGDIR:" names the program's directory. Names are resolved inside it:
// "PROGDIR:data/x" and the relative "data/x" both name PROGDIR/data/x. A name
// that would leave it (an absolute host path, a ".." component, another
// volume such as "SYS:") opens nothing, exactly as a missing file.
//
// The data folder may itself be a link (a relocated installation): its own
// path is resolved once, when PROGDIR is set. What lies in it is not
// trusted: what a name in data/ resolves to must stay inside the data
// folder, so a symbolic link that leads out of it (an absolute one, or one
// whose ".." climbs above it) opens nothing, while one that stays inside is
// followed. Only regular files are read: a directory, a FIFO or a device
// acts as a missing file, and opening never blocks. A file refused for
// either reason is named on standard error, once, with the reason.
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

// Says once on standard error that a data file is not used, and why ("a
// link out of the data folder, not opened", "larger than 16 MiB, not
// read"); the caller still prints its own failure line. open_file says it
// itself for the files it refuses.
void refuse_file(std::string_view name, const std::string& why);

}  // namespace zorna

namespace zorna::platform {

// Sets PROGDIR; its data folder (PROGDIR/data, through links) is resolved
// here, or the first time it is used if it is not there yet, and then held.
void set_progdir(std::string dir);
const std::string& progdir();
// The data folder's own path, links resolved; "" when there is none.
const std::string& data_folder();

// Resolves names by walking their components in user space even where the
// kernel could do it (for tests of that path).
void set_resolve_by_walk(bool on);

}  // namespace zorna::platform
