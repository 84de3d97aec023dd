/*
 * Builds the data set from code alone, so that each run writes the same bytes. Picture pixels come
 * from a hash seeded by the file name, and FixturePicture::word and fixture_bytes share it, so a
 * test can ask for the expected word at a position without reading the file. The lists of
 * pictures, tunes and articles are built once and drive write_fixture_data, which puts everything
 * under data/.
 */
#include "support/fixture_data.h"

#include <filesystem>
#include <stdexcept>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace zorna::test {

namespace {

// FNV-1a, used because its result is the same on every platform, which std::hash does not promise.
// The unsigned char keeps bytes above 0x7F from being sign-extended.
uint32_t seed_of(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// A ProTracker module of one pattern and one short sample: a note at the
// start, then silence.
std::vector<uint8_t> tiny_module() {
  constexpr int kSampleWords = 16;
  // 1084 bytes of header, one pattern of 64 rows x 4 channels x 4 bytes, and 32 bytes of sample:
  // 2140 in all.
  std::vector<uint8_t> m(1084 + 1024 + kSampleWords * 2, 0);
  const char title[] = "zorna fixture";
  std::copy(title, title + sizeof title - 1, m.begin());
  uint8_t* sample = &m[20];  // first sample header
  sample[22] = 0;
  // Lengths in a sample header are big-endian counts of words, so 16 here means 32 bytes.
  sample[23] = kSampleWords;
  sample[25] = 64;  // volume
  sample[29] = 1;   // no loop
  m[950] = 1;       // song length
  m[951] = 127;
  m[1080] = 'M';
  m[1081] = '.';
  m[1082] = 'K';
  m[1083] = '.';
  // Row 0, channel 0: sample 1, period 428 (C-2).
  m[1084] = 0x01;
  // The period's top four bits sit in the byte before: 0x1AC = 428. The sample number is split
  // too, its low half being the high half of the next byte.
  m[1085] = 0xAC;
  m[1086] = 0x10;
  // A square wave of signed bytes: four of -64, then four of +64, four times over.
  for (int n = 0; n < kSampleWords * 2; ++n) m[1084 + 1024 + n] = (n & 4) ? 0x40 : 0xC0;
  return m;
}

// Unsigned arithmetic makes the overflow wrap in a defined way. The shifts fold high bits down, as
// only the low 16 bits are returned.
uint16_t pattern(uint32_t seed, int x, int y) {
  uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(y) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<uint16_t>(h);
}

}  // namespace

uint16_t FixturePicture::word(int x, int y) const { return pattern(seed_of(file), x, y); }

const std::vector<FixturePicture>& fixture_pictures() {
  static const std::vector<FixturePicture> pictures = {
      {"full_picts/16bit-logo.raw", 640, 480},
      {"full_picts/16bit-navig.raw", 640, 480},
      {"menu_picts/01-intro.raw", 256, 384},
      {"menu_picts/02-options.raw", 256, 384},
      {"menu_picts/03-scene.raw", 256, 384},
      {"menu_picts/04-coding.raw", 256, 384},
      {"menu_panel/full_purple.raw", 256, 64},
      {"menu_panel/full_white.raw", 256, 64},
      {"options/module-6.raw", 256, 256},
      {"options/module-8.raw", 256, 256},
      {"options/module-7.raw", 256, 256},
      {"options/module-4-new.raw", 256, 256},
      {"options/module-5-new.raw", 256, 256},
      {"options/ramka.raw", 256, 256},
      {"options/track_list_purple.raw", 256, 256},
      {"options/track_list_white.raw", 256, 256},
      {"full_picts/scene.raw", 512, 384},
      {"full_picts/coding.raw", 512, 384},
      {"full_picts/sprite_articles.raw", 32, 32},
      {"full_picts/mouse_cursor.raw", 32, 32},
      {"full_picts/all_buttons_pressed.raw", 64, 64},
  };
  return pictures;
}

const FixturePicture& fixture_picture(const std::string& file) {
  for (const FixturePicture& p : fixture_pictures())
    if (p.file == file) return p;
  // A misspelt name stops the test here. A found picture is a reference into the static list and
  // stays valid.
  throw std::invalid_argument("no fixture picture " + file);
}

std::vector<uint8_t> fixture_bytes(const FixturePicture& p) {
  std::vector<uint8_t> bytes;
  bytes.reserve(p.bytes());
  // Hashing the name once per picture spares doing it for every pixel, as word() does.
  const uint32_t seed = seed_of(p.file);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      uint16_t w = pattern(seed, x, y);
      // High byte first whatever the host's byte order: 0xF800 is stored as F8 00.
      bytes.push_back(static_cast<uint8_t>(w >> 8));
      bytes.push_back(static_cast<uint8_t>(w));
    }
  }
  return bytes;
}

void write_fixture_data(const std::string& progdir) {
  const std::string data = progdir + "/data/";
  for (const FixturePicture& p : fixture_pictures()) write_file(data + p.file, fixture_bytes(p));
  write_file(data + "background.rgb", std::vector<uint8_t>(214 * 877 + 879, 0x40));
  write_file(data + "16bit-tex_font.raw", raw_picture(256, 256, 0xFFFF));
  write_file(data + "full_picts/bar.raw", raw_picture(16, 16, 0xF800));
  write_text(data + "articles/intro.txt", "The Zorna #1\n");
  write_file(data + "sounds/click.raw", std::vector<uint8_t>(256, 0x20));
  write_file(data + "sounds/flip_page.raw", std::vector<uint8_t>(256, 0xE0));
  for (const std::string& tune : fixture_tunes()) write_file(data + tune, tiny_module());
  for (const FixtureArticle& a : fixture_articles()) write_text(data + a.file, fixture_article_text(a));
}

const std::vector<std::string>& fixture_tunes() {
  static const std::vector<std::string> tunes = {
      "music/01-glasswork_by_tormund.mod", "music/02-riverlight_by_ostik.mod", "music/03-trialrun_by_lumo.mod",
      "music/04-joyengine_by_marvolt.mod", "music/05-starwalker_by_ostik.mod",
  };
  return tunes;
}

const std::vector<FixtureArticle>& fixture_articles() {
  static const std::vector<FixtureArticle> articles = [] {
    std::vector<FixtureArticle> list;
    // The strip counts cycle with k: 4, 5, 3, 4 and so on, so articles of different lengths are
    // covered.
    for (int k = 1; k <= 7; ++k) list.push_back({"articles/scene" + std::to_string(k) + ".txt", 3 + k % 3});
    for (int k = 1; k <= 8; ++k) list.push_back({"articles/coding" + std::to_string(k) + ".txt", 3 + k % 3});
    return list;
  }();
  return articles;
}

// The name on the first line, then enough empty lines that the end byte
// stands on the first line of the last strip but one.
std::string fixture_article_text(const FixtureArticle& a) {
  return a.file + std::string(static_cast<size_t>(16 * (a.strips - 2)), '\n') + "\xA4";
}

void link_fixture_copy(const std::string& from, const std::string& to, const std::vector<std::string>& leave_out) {
  copy_data_tree(from + "/data", to + "/data", leave_out);
}

}  // namespace zorna::test
