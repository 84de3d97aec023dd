#include "platform/base/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace zorna::platform {
namespace {

std::atomic<bool> g_output_failed{false};
std::mutex g_said_lock;  // the audio device writes from its own thread
std::set<std::string> g_said;

}  // namespace

void guard_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) ::close(null);
  }
}

bool read_script_file(const std::string& path, std::string* text, std::string* why) {
  const std::string too_large = "larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) *why = std::strerror(errno);
  if (ok && !S_ISREG(st.st_mode)) {
    ok = false;
    *why = "not a regular file";
  }
  if (ok && st.st_size > kMaxScriptBytes) {
    ok = false;
    *why = too_large;
  }
  // Read straight into the text (the stack may be small), in pieces of
  // 64 KiB, and one byte further than the limit to see a file that grew.
  constexpr size_t kPiece = 65536;
  size_t have = 0;
  text->clear();
  while (ok) {
    const size_t room = std::min(kPiece, static_cast<size_t>(kMaxScriptBytes) + 1 - have);
    text->resize(have + room);
    const ssize_t n = ::read(fd, text->data() + have, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      *why = std::strerror(errno);
    } else if (n == 0) {
      break;
    } else if (have + static_cast<size_t>(n) > static_cast<size_t>(kMaxScriptBytes)) {
      ok = false;  // it grew while read
      *why = too_large;
    } else {
      have += static_cast<size_t>(n);
    }
  }
  text->resize(ok ? have : 0);
  ::close(fd);
  return ok;
}

bool writable_directory(const std::string& path, std::string* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = std::strerror(ENOTDIR);
    return false;
  }
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  return true;
}

void output_write_failed(const std::string& line) {
  g_output_failed.store(true);
  std::lock_guard<std::mutex> g(g_said_lock);
  if (g_said.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
}

bool output_failed() { return g_output_failed.load(); }

}  // namespace zorna::platform
