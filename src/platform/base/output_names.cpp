#include "platform/base/output_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>

namespace zorna::platform {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

std::string real_path(const std::string& name) {
  std::string out;
  if (char* real = ::realpath(name.c_str(), nullptr)) {
    out = real;
    std::free(real);
  }
  return out;
}

std::string folder_of(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

std::string last_part(const std::string& name) {
  const auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A file as compared: where it is, and what it is when it exists.
struct Target {
  std::string path;
  bool exists = false;
  struct stat st {};
  // Only regular files, and names that writing would create, can be
  // destroyed by an output.
  bool comparable() const { return !exists || S_ISREG(st.st_mode); }
  bool same_as(const Target& other) const {
    if (exists && other.exists) return st.st_dev == other.st.st_dev && st.st_ino == other.st.st_ino;
    return path == other.path;
  }
};

Target target(const std::string& name) {
  Target t;
  t.path = resolved_output(name);
  t.exists = ::stat(t.path.c_str(), &t.st) == 0;
  return t;
}

bool beneath(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            (folder == "/" || path[folder.size()] == '/'));
}

// Whether the folder (not following links: those out of it are never
// opened) holds the file under another name: a hard link.
bool holds_inode(const std::string& folder, const struct stat& file, int depth = 0) {
  if (depth > 16) return false;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    const std::string path = folder + "/" + name;
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_dev == file.st_dev && st.st_ino == file.st_ino) found = true;
    if (S_ISDIR(st.st_mode)) found = holds_inode(path, file, depth + 1);
    if (found) break;
  }
  ::closedir(dir);
  return found;
}

bool in_data(const Target& t, const std::string& data) {
  if (data.empty()) return false;
  if (beneath(t.path, data)) return true;
  return t.exists && S_ISREG(t.st.st_mode) && t.st.st_nlink > 1 && holds_inode(data, t.st);
}

}  // namespace

std::string resolved_output(const std::string& name) {
  std::string path = name;
  if (path.empty() || path.front() != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  for (int links = 0; links < kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) break;
    const std::string to(target, static_cast<size_t>(n));
    path = to.front() == '/' ? to : folder_of(path) + "/" + to;
  }
  if (std::string real = real_path(path); !real.empty()) return real;
  // Not there yet: the folder it would be made in.
  const std::string folder = real_path(folder_of(path));
  if (folder.empty()) return path;
  return (folder == "/" ? "" : folder) + "/" + last_part(path);
}

std::string output_clash(const std::vector<NamedFile>& outputs, const NamedFile& script,
                         const NamedFile& shots_folder, const std::string& data_folder) {
  const std::string data = data_folder.empty() ? "" : real_path(data_folder);
  if (!shots_folder.path.empty()) {
    const std::string folder = resolved_output(shots_folder.path);
    if (!data.empty() && beneath(folder, data))
      return shots_folder.what + " would write into the magazine's data folder: " + folder;
  }
  std::optional<Target> input;
  if (!script.path.empty()) input = target(script.path);
  std::vector<std::pair<const NamedFile*, Target>> seen;
  for (const NamedFile& out : outputs) {
    if (out.path.empty()) continue;
    Target t = target(out.path);
    if (!t.comparable()) continue;
    if (in_data(t, data)) return out.what + " would overwrite a file of the magazine: " + t.path;
    if (input && input->same_as(t)) return script.what + " and " + out.what + " name the same file: " + t.path;
    for (const auto& [other, earlier] : seen)
      if (earlier.same_as(t)) return other->what + " and " + out.what + " name the same file: " + t.path;
    seen.emplace_back(&out, std::move(t));
  }
  return "";
}

}  // namespace zorna::platform
