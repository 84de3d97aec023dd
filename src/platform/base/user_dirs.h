// Where the desktop's keys put their files: the user's folders for videos
// and pictures, and the dated names of the files. Internal to the platform
// layer.
#pragma once

#include <string>

namespace zorna::platform {

// The folder named by the environment variable (XDG_VIDEOS_DIR,
// XDG_PICTURES_DIR), else by its line in the user's user-dirs.dirs, else
// ~/fallback, else the current directory: the first that is a directory.
std::string user_dir(const char* variable, const char* fallback);

// dir/zorna-YYYYMMDD-HHMMSS.extension in local time; -2, -3 … before the
// extension when a file of that name is already there. The name is made
// here alone, so the file stays inside dir whatever dir came from.
std::string dated_file(const std::string& dir, const char* extension);

}  // namespace zorna::platform
