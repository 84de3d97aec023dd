#include "platform/files.h"

#include <sys/stat.h>

#include <string>

namespace zorna::platform {
namespace {
std::string g_progdir = ".";
}

void set_progdir(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  g_progdir = dir.empty() ? "." : dir;
}

const std::string& progdir() { return g_progdir; }

std::string resolve_path(std::string_view name) {
  constexpr std::string_view kAssign = "PROGDIR:";
  if (name.substr(0, kAssign.size()) == kAssign) name.remove_prefix(kAssign.size());
  // Another volume or assign, or an absolute host path, is outside.
  if (name.empty() || name.front() == '/' || name.find(':') != std::string_view::npos) return {};
  std::string path = g_progdir;
  while (!name.empty()) {
    auto slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    if (part == "..") return {};
    if (!part.empty() && part != ".") {
      path += '/';
      path += part;
    }
    if (slash == std::string_view::npos) break;
    name.remove_prefix(slash + 1);
  }
  return path;
}

}  // namespace zorna::platform

namespace zorna {

std::FILE* open_file(std::string_view name, const char* mode) {
  std::string path = platform::resolve_path(name);
  if (path.empty()) return nullptr;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
  return std::fopen(path.c_str(), mode);
}

}  // namespace zorna
