#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "platform/base/files_beneath.h"

namespace zorna::platform {
namespace {

std::string g_progdir = ".";
// The data folder's own path, resolved once (it may be a link, as a
// relocated installation makes it), and the folder held open from then on.
std::string g_data;
int g_data_dir = -1;
std::mutex g_data_lock;
bool g_by_walk = false;

std::mutex g_said_lock;
std::set<std::string> g_said;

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

// The name as the user knows it: without the assign.
std::string shown(std::string_view name) {
  constexpr std::string_view kAssign = "PROGDIR:";
  if (name.substr(0, kAssign.size()) == kAssign) name.remove_prefix(kAssign.size());
  return std::string(name);
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Why an open beneath a folder failed, for the line on standard error;
// null for a file that is simply not there.
const char* refusal(int error, bool in_data) {
  switch (error) {
    case EXDEV: return in_data ? "a link out of the data folder, not opened" : "a link out of PROGDIR, not opened";
    case ELOOP: return "a loop of links, not opened";
    default: return nullptr;
  }
}

// Resolves the data folder the first time it is there.
int data_dir() {
  std::lock_guard<std::mutex> g(g_data_lock);
  if (g_data_dir >= 0) return g_data_dir;
  if (char* real = ::realpath((g_progdir + "/data").c_str(), nullptr)) {
    g_data_dir = ::open(real, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (g_data_dir >= 0) g_data = real;
    std::free(real);
  }
  return g_data_dir;
}

std::FILE* open_data(std::string_view name) {
  const auto rel = relative_name(name);
  if (!rel) {
    refuse_file(name, "a name out of the data folder, not opened");
    return nullptr;
  }
  // Names in data/ are confined beneath the data folder itself, others
  // beneath PROGDIR.
  const bool in_data = *rel == "data" || rel->compare(0, 5, "data/") == 0;
  int dir = -1;
  std::string beneath = *rel;
  if (in_data) {
    const int data = data_dir();
    if (data < 0) return nullptr;
    beneath = *rel == "data" ? "." : rel->substr(5);
    dir = ::fcntl(data, F_DUPFD_CLOEXEC, 0);
  } else {
    dir = ::open(g_progdir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (dir < 0) return nullptr;
  // O_NONBLOCK: a FIFO opens at once (and is then refused) instead of
  // waiting for a writer.
  const int fd = open_beneath(dir, beneath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, g_by_walk);
  const int error = errno;
  ::close(dir);
  if (fd < 0) {
    if (const char* why = refusal(error, in_data)) refuse_file(name, why);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (st.st_mode != 0 && !S_ISREG(st.st_mode)) refuse_file(name, std::string(kind_of(st.st_mode)) + ", not opened");
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

}  // namespace

void set_progdir(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  g_progdir = dir.empty() ? "." : dir;
  {
    std::lock_guard<std::mutex> g(g_data_lock);
    if (g_data_dir >= 0) ::close(g_data_dir);
    g_data_dir = -1;
    g_data.clear();
  }
  data_dir();
  std::lock_guard<std::mutex> g(g_said_lock);
  g_said.clear();
}

const std::string& progdir() { return g_progdir; }
const std::string& data_folder() {
  data_dir();
  return g_data;
}

void set_resolve_by_walk(bool on) { g_by_walk = on; }

}  // namespace zorna::platform

namespace zorna {

std::FILE* open_file(std::string_view name, const char* mode) {
  // Data files are only read.
  if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0) return nullptr;
  try {
    return platform::open_data(name);
  } catch (const std::bad_alloc&) {  // no memory for the name: it cannot be opened
    return nullptr;
  }
}

int64_t file_length(std::FILE* f) {
  struct stat st {};
  if (::fstat(::fileno(f), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

void refuse_file(std::string_view name, const std::string& why) {
  std::string line = "zorna: " + platform::shown(name) + ": " + why;
  std::lock_guard<std::mutex> g(platform::g_said_lock);
  if (platform::g_said.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace zorna
