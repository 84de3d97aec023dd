// A complete, small data set for the magazine, written into a temporary
// PROGDIR so that tests never depend on the generated art: every picture at
// its exact size with a known pattern, the options window's background, a
// font, a scroll bar, an intro article, the two click sounds and a tiny
// first tune.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorna::test {

// One raw 16-bit picture of the data set.
struct FixturePicture {
  std::string file;  // under data/
  int width;
  int height;
  // The pixel word at (x, y): a hash of the file name and the position, so
  // that a pixel moved to a wrong place shows.
  uint16_t word(int x, int y) const;
  std::size_t bytes() const { return static_cast<std::size_t>(width) * height * 2; }
};

// Every picture the start-up reads, in reading order.
const std::vector<FixturePicture>& fixture_pictures();
const FixturePicture& fixture_picture(const std::string& file);
// The picture's file contents (big-endian words, rows top to bottom).
std::vector<uint8_t> fixture_bytes(const FixturePicture& picture);

// Writes the whole data set into progdir/data.
void write_fixture_data(const std::string& progdir);

// Makes to/data a copy of from/data out of symbolic links, leaving out the
// named files (paths under data/).
void link_fixture_copy(const std::string& from, const std::string& to, const std::vector<std::string>& leave_out);

}  // namespace zorna::test
