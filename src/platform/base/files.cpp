#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/base/files_beneath.h"

namespace zorna::platform {
namespace {

std::string g_progdir = ".";
bool g_by_walk = false;

// The name relative to PROGDIR ("." for PROGDIR itself), or nothing when it
// leaves PROGDIR.
std::optional<std::string> relative_name(std::string_view name) {
  constexpr std::string_view kAssign = "PROGDIR:";
  if (name.substr(0, kAssign.size()) == kAssign) name.remove_prefix(kAssign.size());
  // Another volume or assign, or an absolute host path, is outside.
  if (name.empty() || name.front() == '/' || name.find(':') != std::string_view::npos) return std::nullopt;
  std::string rel;
  while (!name.empty()) {
    auto slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!rel.empty()) rel += '/';
      rel += part;
    }
    if (slash == std::string_view::npos) break;
    name.remove_prefix(slash + 1);
  }
  return rel.empty() ? "." : rel;
}

}  // namespace

void set_progdir(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  g_progdir = dir.empty() ? "." : dir;
}

const std::string& progdir() { return g_progdir; }

void set_resolve_by_walk(bool on) { g_by_walk = on; }

}  // namespace zorna::platform

namespace zorna {

std::FILE* open_file(std::string_view name, const char* mode) {
  // Data files are only read.
  if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0) return nullptr;
  const auto rel = platform::relative_name(name);
  if (!rel) return nullptr;
  const int dir = ::open(platform::g_progdir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return nullptr;
  // O_NONBLOCK: a FIFO opens at once (and is then refused) instead of
  // waiting for a writer.
  const int fd = platform::open_beneath(dir, rel->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                        platform::g_by_walk);
  ::close(dir);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

int64_t file_length(std::FILE* f) {
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

}  // namespace zorna
