// The generated pictures: sizes, repeatable generation, the texture font's
// widths, and that every place the program tests clicks on lies on drawn
// pixels of the picture shown there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "pictures_support.h"

using pictest::Raw;

namespace {

TEST(PictureFiles, HaveTheirExactSizes) {
  const std::map<std::string, size_t> sizes = {
      {"full_picts/16bit-logo.raw", 614400},        {"full_picts/16bit-navig.raw", 614400},
      {"full_picts/scene.raw", 393216},             {"full_picts/coding.raw", 393216},
      {"full_picts/sprite_articles.raw", 2048},     {"full_picts/mouse_cursor.raw", 2048},
      {"full_picts/all_buttons_pressed.raw", 8192}, {"full_picts/bar.raw", 512},
      {"menu_picts/01-intro.raw", 196608},          {"menu_picts/02-options.raw", 196608},
      {"menu_picts/03-scene.raw", 196608},          {"menu_picts/04-coding.raw", 196608},
      {"menu_panel/full_purple.raw", 32768},        {"menu_panel/full_white.raw", 32768},
      {"options/module-6.raw", 131072},             {"options/module-8.raw", 131072},
      {"options/module-7.raw", 131072},             {"options/module-4-new.raw", 131072},
      {"options/module-5-new.raw", 131072},         {"options/ramka.raw", 131072},
      {"options/track_list_purple.raw", 131072},    {"options/track_list_white.raw", 131072},
      {"16bit-tex_font.raw", 131072},               {"background.rgb", 214 * 877 + 879},
      {"articles/intro_banner.raw", 448 * 64 * 2},  {"articles/party_crowd.raw", 448 * 96 * 2},
      {"articles/charts_header.raw", 448 * 48 * 2}, {"articles/tracker_pattern.raw", 448 * 128 * 2},
      {"articles/rawkey_map.raw", 448 * 96 * 2},    {"articles/interview_portrait.raw", 256 * 128 * 2},
      {"articles/fixed_point.raw", 256 * 96 * 2},   {"articles/texture_grid.raw", 256 * 128 * 2},
      {"articles/group_logo.raw", 131072},          {"articles/blend_layers.raw", 131072},
  };
  for (const auto& [name, bytes] : sizes) {
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(pictest::data(name), ec), bytes) << name << " " << ec.message();
  }
}

// Every file under a directory, by its path relative to it.
std::map<std::string, std::vector<uint8_t>> tree(const std::filesystem::path& root) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[std::filesystem::relative(e.path(), root).string()] = pictest::read_bytes(e.path());
  return files;
}

TEST(PictureFiles, GenerationIsRepeatable) {
  pictest::TempDir a("pictures-a"), b("pictures-b");
  const std::string tool = std::string(ZORNA_PICTURES_TOOL) + " " ZORNA_SOURCE_DIR "/content/pictures ";
  ASSERT_EQ(pictest::run(tool + pictest::quoted(a.path)), 0);
  ASSERT_EQ(pictest::run(tool + pictest::quoted(b.path)), 0);
  auto first = tree(a.path), second = tree(b.path);
  EXPECT_EQ(first.size(), 34u);
  for (const auto& [name, bytes] : first) EXPECT_TRUE(second[name] == bytes) << name << " differs between runs";
}

TEST(PictureFiles, ReplacementPngStandsInForTheDrawing) {
  pictest::TempDir content("pictures-content");
  for (const char* src : {"catalogue.txt", "font.txt", "lists.txt"})
    std::filesystem::copy_file(std::filesystem::path(ZORNA_SOURCE_DIR) / "content/pictures" / src, content / src);
  std::filesystem::create_directories(content / "replace/options");
  // The white track list, put in place of the purple one.
  const std::string png = pictest::quoted(content / "replace/options/track_list_purple.png");
  ASSERT_EQ(pictest::run(std::string(ZORNA_RAWCONV_TOOL) + " raw2png " +
                         pictest::quoted(pictest::data("options/track_list_white.raw")) + " " + png + " 2 256 256"),
            0);
  const std::string tool = std::string(ZORNA_PICTURES_TOOL) + " " + pictest::quoted(content.path) + " ";
  ASSERT_EQ(pictest::run(tool + pictest::quoted(content / "out")), 0);
  EXPECT_TRUE(pictest::read_bytes(content / "out/options/track_list_purple.raw") ==
              pictest::read_bytes(pictest::data("options/track_list_white.raw")));
  EXPECT_TRUE(pictest::read_bytes(content / "out/options/track_list_white.raw") ==
              pictest::read_bytes(pictest::data("options/track_list_white.raw")));

  // A replacement of the wrong size stops the generator.
  ASSERT_EQ(pictest::run(std::string(ZORNA_RAWCONV_TOOL) + " raw2png " +
                         pictest::quoted(pictest::data("full_picts/bar.raw")) + " " + png + " 3 16 16"),
            0);
  EXPECT_EQ(pictest::run(tool + pictest::quoted(content / "out2")), 1);
}

// The typesetter's advance widths: every code 0x20..0x7F not listed is 6.
int advance(char c) {
  static const std::map<int, std::string> table = {
      {2, "ilI!',."}, {3, "j:"}, {4, "frt1\"()-/\\"}, {5, "kJ"}, {7, "BCDHKNRSUXZ&"}, {8, "mAGMOQVY"},
      {10, "w%"},     {11, "@"}, {12, "W"}};
  for (const auto& [w, chars] : table)
    if (chars.find(c) != std::string::npos) return w;
  return 6;
}

TEST(TextureFont, GlyphsFitTheirAdvanceWidths) {
  Raw font("16bit-tex_font.raw", 256, 256);
  ASSERT_TRUE(font.sized());
  auto ink = [&](int cell, int x, int y) { return font.opaque(cell % 16 * 16 + x, cell / 16 * 16 + y); };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_FALSE(ink(0, x, y)) << "the space cell, which also sets tab and tilde, has ink";

  for (int code = 0x21; code <= 0x7D; ++code) {
    const char c = static_cast<char>(code);
    const int cell = code - 0x20, w = advance(c);
    int left = 16, right = -1;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (!ink(cell, x, y)) continue;
        EXPECT_TRUE(y >= 4 && y <= 13) << "'" << c << "' has ink on cell row " << y << ", outside the copied rows";
        left = std::min(left, x);
        right = std::max(right, x);
      }
    ASSERT_GE(right, 0) << "'" << c << "' has no ink";
    // The last column of the advance is the space to the next glyph.
    EXPECT_LE(right, w - 2) << "'" << c << "' runs into its spacing column (advance " << w << ")";
    if (std::isalnum(static_cast<unsigned char>(c))) {
      EXPECT_EQ(left, 0) << "'" << c << "' does not start at the pen";
      EXPECT_EQ(right, w - 2) << "'" << c << "' leaves its advance " << w << " partly unused";
    }
  }
}

// Inclusive screen rectangle.
struct Rect {
  int x0, y0, x1, y1;
};

// Every pixel of the rectangle, placed on screen at picture position (px, py)
// (texel row offset v0), is opaque in the format-2 picture.
void expect_opaque(const Raw& pic, Rect r, int px, int py, int v0, const std::string& what) {
  int holes = 0;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) {
      int u = x - px, v = y - py + v0;
      if (u < 0 || v < 0 || u >= pic.w || v >= pic.h || !pic.opaque(u, v)) ++holes;
    }
  EXPECT_EQ(holes, 0) << what << ": " << holes << " click pixels fall on transparent or missing texels";
}

TEST(ClickAreas, ListEntriesLieOnTheirTitlePlates) {
  const std::vector<Rect> scene = {{294, 167, 454, 176}, {294, 191, 404, 199}, {294, 213, 417, 222},
                                   {294, 236, 396, 243}, {294, 258, 429, 266}, {294, 281, 434, 289},
                                   {294, 304, 381, 311}};
  const std::vector<Rect> coding = {{264, 167, 405, 176}, {264, 191, 520, 199}, {264, 213, 492, 222},
                                    {264, 236, 605, 243}, {264, 258, 452, 266}, {264, 281, 417, 289},
                                    {264, 304, 406, 311}, {264, 327, 367, 337}};
  const struct {
    const char* file;
    const std::vector<Rect>& rows;
  } lists[] = {{"full_picts/scene.raw", scene}, {"full_picts/coding.raw", coding}};
  for (const auto& list : lists) {
    Raw pic(list.file, 512, 384);
    ASSERT_TRUE(pic.sized()) << list.file;
    for (size_t k = 0; k < list.rows.size(); ++k) {
      const Rect& r = list.rows[k];
      expect_opaque(pic, r, 180, 40, 0, std::string(list.file) + " entry " + std::to_string(k));
      // The plate ends at the row's right edge: a click right of it opens nothing.
      EXPECT_FALSE(pic.opaque(r.x1 + 1 - 180, (r.y0 + r.y1) / 2 - 40)) << list.file << " entry " << k;
    }
  }
}

TEST(ClickAreas, MarkerStaysWhereTheWipesRepaint) {
  // The wipes repaint screen columns 256..281 (scene, marker at 255) and
  // 180..255 (coding, marker at 230) of rows 150..379 from the backdrop: the
  // lists are transparent there and the marker draws nothing the wipes miss.
  Raw marker("full_picts/sprite_articles.raw", 32, 32);
  ASSERT_TRUE(marker.sized());
  int ink = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!marker.opaque(x, y)) continue;
      ++ink;
      EXPECT_TRUE(255 + x >= 256 && 255 + x <= 281 && 230 + x >= 180 && 230 + x <= 255)
          << "marker texel (" << x << "," << y << ") is left behind by a wipe";
    }
  EXPECT_GT(ink, 50);
  const struct {
    const char* file;
    int x0, x1;
  } wipes[] = {{"full_picts/scene.raw", 256, 281}, {"full_picts/coding.raw", 180, 255}};
  for (const auto& w : wipes) {
    Raw pic(w.file, 512, 384);
    int drawn = 0;
    for (int y = 150; y <= 379; ++y)
      for (int x = w.x0; x <= w.x1; ++x) drawn += pic.opaque(x - 180, y - 40);
    EXPECT_EQ(drawn, 0) << w.file << " draws where the marker's wipe repaints";
  }
}

TEST(ClickAreas, TrackRowsLieOnBothTrackLists) {
  for (const char* file : {"options/track_list_purple.raw", "options/track_list_white.raw"}) {
    Raw pic(file, 256, 256);
    ASSERT_TRUE(pic.sized()) << file;
    // Row k is drawn at (200, 155 + 30k) from texel rows 30k..30k+29.
    for (int k = 0; k < 5; ++k)
      expect_opaque(pic, {201, 156 + 30 * k, 339, 184 + 30 * k}, 200, 155 + 30 * k, 30 * k,
                    std::string(file) + " track " + std::to_string(k));
  }
}

TEST(ClickAreas, ModulePicturesFillTheFrame) {
  for (const char* file : {"options/module-6.raw", "options/module-8.raw", "options/module-7.raw",
                           "options/module-4-new.raw", "options/module-5-new.raw"}) {
    Raw pic(file, 256, 256);
    ASSERT_TRUE(pic.sized()) << file;
    expect_opaque(pic, {390, 150, 629, 309}, 390, 150, 0, file);
  }
  // The frame lets the picture show inside its border.
  Raw frame("options/ramka.raw", 256, 256);
  ASSERT_TRUE(frame.sized());
  EXPECT_TRUE(frame.opaque(0, 80) && frame.opaque(239, 80) && frame.opaque(120, 159));
  int covered = 0;
  for (int y = 20; y < 140; ++y)
    for (int x = 20; x < 220; ++x) covered += frame.opaque(x, y);
  EXPECT_EQ(covered, 0);
}

TEST(ClickAreas, PanelButtonsLieOnTheirPressedImages) {
  Raw pressed("full_picts/all_buttons_pressed.raw", 64, 64);
  ASSERT_TRUE(pressed.sized());
  const struct {
    const char* name;
    Rect click;
    int x, y, v0;  // where the image is drawn and its first texel row
  } buttons[] = {{"page up", {249, 451, 295, 461}, 249, 449, 0},
                 {"page down", {346, 451, 391, 461}, 345, 449, 14},
                 {"scroll up", {299, 444, 343, 454}, 298, 444, 28},
                 {"scroll down", {299, 457, 343, 467}, 298, 457, 41}};
  for (const auto& b : buttons) {
    // The images are stacked: a click row past an image's height would read
    // the next image's texels.
    const int h = b.v0 < 28 ? 14 : 13;
    EXPECT_LE(b.click.y1, b.y + h - 1) << b.name << " click rows reach past its image";
    expect_opaque(pressed, b.click, b.x, b.y, b.v0, b.name);
  }
}

TEST(ClickAreas, MenuRowsLieOnTheirItems) {
  Raw purple("menu_panel/full_purple.raw", 256, 64), white("menu_panel/full_white.raw", 256, 64);
  ASSERT_TRUE(purple.sized() && white.sized());
  const int rows[5][2] = {{363, 371}, {375, 383}, {387, 395}, {399, 407}, {411, 419}};
  for (int k = 0; k < 5; ++k) {
    // Item k is drawn at (24, 363 + 12k), 144 x 10, from texel rows 12k.
    const int top = 363 + 12 * k;
    EXPECT_GE(rows[k][0], top);
    EXPECT_LE(rows[k][1], top + 9) << "item " << k << " click rows reach past its band";
    // The band carries lettering (more than one colour) and the two panel
    // colours differ, so the highlight shows.
    std::map<uint16_t, int> colours;
    int differ = 0;
    for (int y = rows[k][0]; y <= rows[k][1]; ++y)
      for (int x = 24; x <= 165; ++x) {
        uint16_t p = purple.word(x - 24, y - 363), w = white.word(x - 24, y - 363);
        ++colours[p];
        differ += p != w;
      }
    EXPECT_GT(colours.size(), 3u) << "item " << k << " has no lettering";
    EXPECT_GT(differ, 500) << "item " << k << " looks the same highlighted";
  }
}

}  // namespace
