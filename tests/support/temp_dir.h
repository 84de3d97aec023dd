// Temporary directories and small files for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorna::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

// Writes bytes to path, making the parent directories.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
void write_text(const std::string& path, const std::string& text);
std::vector<uint8_t> read_file(const std::string& path);
std::string read_text(const std::string& path);

// A raw picture of width x height big-endian 16-bit words, every pixel the
// same word.
std::vector<uint8_t> raw_picture(int width, int height, uint16_t word);

// A copy of the directory tree from in to, made of hard links where it can
// be (else of copies), leaving out the named files (paths under from). A
// test removes a file before it writes another in its place.
void copy_data_tree(const std::string& from, const std::string& to, const std::vector<std::string>& leave_out);

// The data directory the tests give the program: the build's (build/data),
// or ZORNA_TEST_DATA when that is set (an installed program's, as a
// package's checks run the tests).
const std::string& data_under_test();

// A copy of the data directory under test in dir/data.
void link_data_copy(const std::string& dir);

}  // namespace zorna::test
