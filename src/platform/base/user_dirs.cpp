#include "platform/base/user_dirs.h"

#include <ctime>
#include <filesystem>
#include <fstream>

namespace zorna::platform {
namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool is_dir(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// The variable's line in user-dirs.dirs: VARIABLE="$HOME/Videos" or an
// absolute path.
std::string from_user_dirs(const char* variable) {
  std::string home = env("HOME");
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty()) config = home.empty() ? "" : home + "/.config";
  if (config.empty()) return "";
  std::ifstream in(config + "/user-dirs.dirs");
  const std::string key = std::string(variable) + "=";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME/", 0) == 0 && !home.empty()) return home + value.substr(5);
    return value.rfind('/', 0) == 0 ? value : "";
  }
  return "";
}

}  // namespace

std::string user_dir(const char* variable, const char* fallback) {
  for (const std::string& dir : {env(variable), from_user_dirs(variable),
                                 env("HOME").empty() ? std::string() : env("HOME") + "/" + fallback})
    if (is_dir(dir)) return dir;
  return ".";
}

std::string dated_file(const std::string& dir, const char* extension) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "zorna-%Y%m%d-%H%M%S", &local);
  std::string base = dir + "/" + stamp;
  std::string path = base + extension;
  std::error_code ec;
  for (int n = 2; fs::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + extension;
  return path;
}

}  // namespace zorna::platform
