#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zorna::test {

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "zorna-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable buffer ending in a null.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code form does not throw on a file system error, as a destructor must not.
  fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  // Opening truncates the file in place, so writing through a hard link would change the source as
  // well.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::string& path, const std::string& text) {
  write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint8_t> raw_picture(int width, int height, uint16_t word) {
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 2);
  for (size_t n = 0; n < bytes.size(); n += 2) {
    bytes[n] = static_cast<uint8_t>(word >> 8);
    bytes[n + 1] = static_cast<uint8_t>(word);
  }
  return bytes;
}

void copy_data_tree(const std::string& from, const std::string& to, const std::vector<std::string>& leave_out) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path rel = fs::relative(entry.path(), from);
    const fs::path dst = fs::path(to) / rel;
    bool skip = false;
    // Names match the whole relative path, with forward slashes. Naming a directory does not leave
    // out its contents, which are visited on their own.
    for (const std::string& name : leave_out) skip = skip || name == rel.generic_string();
    if (skip) continue;
    if (entry.is_directory()) {
      fs::create_directories(dst);
      continue;
    }
    fs::create_directories(dst.parent_path());
    // A hard link where the file system allows it, else a copy: the program
    // follows no link out of its PROGDIR.
    std::error_code ec;
    fs::create_hard_link(entry.path(), dst, ec);
    // This throws if the destination file already exists, so the target tree must not hold the
    // same files beforehand.
    if (ec) fs::copy_file(entry.path(), dst);
  }
}

const std::string& data_under_test() {
  static const std::string dir = [] {
    const char* installed = std::getenv("ZORNA_TEST_DATA");
    return std::string(installed && *installed ? installed : ZORNA_DATA);
  }();
  return dir;
}

void link_data_copy(const std::string& dir) { copy_data_tree(data_under_test(), dir + "/data", {}); }

}  // namespace zorna::test
