// The run's outputs against each other, its script and the magazine's data
// folder, before anything is written: an output that would replace an
// input or another output refuses the run. Internal to the platform layer.
#pragma once

#include <string>
#include <vector>

namespace zorna::platform {

// A file the run names, by the option or script line that names it.
struct NamedFile {
  std::string what;  // "--trace", "shot intro" ...
  std::string path;
};

// The file a name would write: links followed all the way (also a link to
// a name that does not exist yet, which writing would create), as an
// absolute name; for a name that does not exist, its folder resolved and
// its last part.
std::string resolved_output(const std::string& name);

// The line that refuses the run ("--trace and --audio-out name the same
// file: PATH", "--trace would overwrite a file of the magazine: PATH"), or
// "" when no output replaces the script, another output or anything in
// the data folder. Outputs are compared as the regular files they are or
// will be; devices and pipes (/dev/null, a FIFO) are not. The shots are
// checked by their folder (shots_folder, empty when the run takes none)
// and by the files the script names in it.
std::string output_clash(const std::vector<NamedFile>& outputs, const NamedFile& script,
                         const NamedFile& shots_folder, const std::string& data_folder);

}  // namespace zorna::platform
