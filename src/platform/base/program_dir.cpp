#include "platform/base/program_dir.h"

#include <filesystem>

namespace zorna::platform {

std::string program_dir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute()) return "";
  return exe.parent_path().string();
}

std::string installed_file(std::initializer_list<const char*> relative_paths) {
  const std::string dir = program_dir();
  if (dir.empty()) return "";
  for (const char* relative : relative_paths) {
    std::error_code ec;
    std::filesystem::path file = (std::filesystem::path(dir) / relative).lexically_normal();
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
  }
  return "";
}

}  // namespace zorna::platform
