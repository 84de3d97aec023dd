// Reading the generated pictures in the tests: files, big-endian 16-bit
// words, temporary directories and running the picture tools.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pictest {

inline std::vector<uint8_t> read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path data(const std::string& name) { return std::filesystem::path(ZORNA_DATA) / name; }

// A raw picture: width x height 16-bit words, big-endian.
struct Raw {
  int w = 0, h = 0;
  std::vector<uint8_t> bytes;
  Raw(const std::string& name, int width, int height) : w(width), h(height), bytes(read_bytes(data(name))) {}
  bool sized() const { return bytes.size() == static_cast<size_t>(w) * h * 2; }
  uint16_t word(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * w + x) * 2;
    return static_cast<uint16_t>(bytes.at(i) << 8 | bytes.at(i + 1));
  }
  bool opaque(int x, int y) const { return word(x, y) & 0x8000; }  // format 2
};

// A fresh directory under the system's temporary directory, removed again.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("zorna-" + tag + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

// Runs a command line, its output thrown away; returns its exit status.
inline int run(const std::string& command) {
  int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace pictest
