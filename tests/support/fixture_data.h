// A complete, small data set for the magazine, written into a temporary
// PROGDIR so that tests never depend on the generated art: every picture at
// its exact size with a known pattern, the options window's background, a
// font, a scroll bar, the intro, scene and coding articles, the two click
// sounds and the five tunes (one tiny module).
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

// The five tunes (paths under data/), each the same tiny module.
const std::vector<std::string>& fixture_tunes();

// The scene and coding articles: scene1-7, then coding1-8, each of 3 to 5
// strips with its own file name on its first line.
struct FixtureArticle {
  std::string file;  // under data/
  int strips;
};
const std::vector<FixtureArticle>& fixture_articles();
std::string fixture_article_text(const FixtureArticle& article);

// Writes the whole data set into progdir/data.
void write_fixture_data(const std::string& progdir);

// Makes to/data a copy of from/data (hard links), leaving out the named
// files (paths under data/).
void link_fixture_copy(const std::string& from, const std::string& to, const std::vector<std::string>& leave_out);

}  // namespace zorna::test
