#include "platform/base/files_beneath.h"

#include <fcntl.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zorna::platform {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

// Puts the components of a name in front of the ones still to resolve.
void prepend_parts(std::string_view name, std::deque<std::string>* todo) {
  std::vector<std::string> parts;
  while (!name.empty()) {
    const auto slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    name.remove_prefix(slash + 1);
  }
  todo->insert(todo->begin(), parts.begin(), parts.end());
}

// The directories entered below the starting one, closed when it goes.
class Path {
 public:
  explicit Path(int root) : root_(root) {}
  ~Path() {
    for (int d : dirs_) ::close(d);
  }
  Path(const Path&) = delete;
  Path& operator=(const Path&) = delete;
  int current() const { return dirs_.empty() ? root_ : dirs_.back(); }
  bool at_root() const { return dirs_.empty(); }
  void enter(int dir) { dirs_.push_back(dir); }
  void leave() {
    ::close(dirs_.back());
    dirs_.pop_back();
  }

 private:
  int root_;
  std::vector<int> dirs_;
};

int failed(int error) {
  errno = error;
  return -1;
}

}  // namespace

int open_beneath_walk(int dir, const char* rel, int flags) {
  Path path(dir);
  std::deque<std::string> todo;
  prepend_parts(rel, &todo);
  int links = 0;
  while (!todo.empty()) {
    const std::string part = std::move(todo.front());
    todo.pop_front();
    if (part == "..") {
      if (path.at_root()) return failed(EXDEV);
      path.leave();
      continue;
    }
    struct stat st {};
    if (::fstatat(path.current(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return failed(ELOOP);
      char target[PATH_MAX];
      const ssize_t n = ::readlinkat(path.current(), part.c_str(), target, sizeof target);
      if (n < 0) return -1;
      if (n == static_cast<ssize_t>(sizeof target)) return failed(ENAMETOOLONG);
      if (n == 0 || target[0] == '/') return failed(EXDEV);
      prepend_parts(std::string_view(target, static_cast<size_t>(n)), &todo);
      continue;
    }
    // O_NOFOLLOW: a component swapped for a link since it was looked at
    // fails instead of being followed.
    if (todo.empty()) return ::openat(path.current(), part.c_str(), flags | O_NOFOLLOW);
    const int next = ::openat(path.current(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return -1;
    path.enter(next);
  }
  // The name ends on a directory.
  return ::openat(path.current(), ".", flags);
}

int open_beneath(int dir, const char* rel, int flags, bool by_walk) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
  if (!by_walk) {
    open_how how{};
    how.flags = static_cast<uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, dir, rel, &how, sizeof how);
    // Older kernels lack the call; some sandboxes refuse calls they do not
    // know with EPERM.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(fd);
  }
#endif
  return open_beneath_walk(dir, rel, flags);
}

}  // namespace zorna::platform
