// The program's own folder, from which it finds the files installed with
// it: the recording module and the window icon. Internal to the platform
// layer.
#pragma once

#include <initializer_list>
#include <string>

namespace zorna::platform {

// The folder of the running executable (from /proc/self/exe, so no
// environment or argument can name another); "" when it cannot be read.
std::string program_dir();

// The first of the paths, relative to program_dir(), that names a regular
// file, as an absolute path; "" when none does.
std::string installed_file(std::initializer_list<const char*> relative_paths);

}  // namespace zorna::platform
