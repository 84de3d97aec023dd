// Typesetting article texts into strips, checked on the strip buffers.
#include "test_text_fixture.h"

namespace zorna::test {
namespace {

// Runs short article texts through typeset and compares chosen pixels of the strip buffers, the
// strip count and the place where the text ended with expected values. Font and picture pixels
// carry their own row and column, so a mark tells which source pixel landed where, not just that
// something was drawn. Small builders turn glyphs and blank columns into lists of marks that a
// table row joins with +. The results sit in globals that the next typeset call releases and fills
// again, so they have to be read before it.
struct Mark {
  int strip, x, y;
  uint16_t word;
};
using Marks = std::vector<Mark>;

// The 16 rows of a line where cols columns of a font cell, from column
// `from`, stand at text column x: glyph rows 4-13, the others blank.
Marks cell_at(int s, int line, int x, int cell, int from, int cols) {
  // Blank rows become marks of word 0 too, so stray pixels above or below the glyph count as
  // errors. Each column gives 16 marks: an 'a', 6 columns wide, gives 96.
  Marks m;
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < 16; ++r)
      m.push_back({s, x + c, line * 16 + r, r >= 4 && r <= 13 ? font_word(cell, r, from + c) : uint16_t{0}});
  return m;
}
// The font's cells start at the space, so 'a' (97) is cell 65. The casts keep bytes above 127 from
// turning negative where char is signed. The width comes from glyph_for itself, so these marks
// cannot reveal a wrong width; EveryWidthOfTheTable checks widths against plain numbers.
Marks glyph_at(int s, int line, int x, char c) {
  return cell_at(s, line, x, static_cast<uint8_t>(c) - 32, 0, glyph_for(static_cast<uint8_t>(c)).width);
}
// One text column from y0 to y1, both included. Used where a dropped glyph, or picture rows that
// the file lacks, would otherwise show.
Marks blank_rows(int s, int x, int y0, int y1) {
  Marks m;
  for (int y = y0; y <= y1; ++y) m.push_back({s, x, y, 0});
  return m;
}
// The left list is taken by value, so it can grow and be returned while the operands stay as they
// were.
Marks operator+(Marks a, const Marks& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

using Pictures = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

struct Case {
  const char* what;
  std::string text;
  Pictures pictures;
  int strips;
  int last_count;
  Marks marks;
};

class Typeset : public TextTest {};

TEST_F(Typeset, TextDirectivesAndEndsLandInTheirPixels) {
  const std::string a74 = std::string(74, 'a');
  const Case cases[] = {
      {"a line longer than 440 pixels splits at the seam and drops the glyph that wraps",
       a74 + "b" + kEnd, {}, 2, 15,
       glyph_at(0, 0, 0, 'a') + cell_at(0, 0, 252, 'a' - 32, 0, 4) + cell_at(0, 0, 256, 'a' - 32, 4, 2) +
           glyph_at(0, 0, 432, 'a') + blank_rows(0, 438, 0, 15) + blank_rows(0, 439, 0, 15) +
           glyph_at(0, 1, 0, 'b')},
      {"sixteen line breaks fill a strip", lines(16) + "x" + kEnd, {}, 3, 16, glyph_at(1, 0, 0, 'x')},
      {"a wrap on the last line ends the strip", lines(15) + a74 + "b" + kEnd, {}, 3, 16,
       glyph_at(0, 15, 432, 'a') + glyph_at(1, 0, 0, 'b') + blank_rows(1, 6, 0, 15)},
      {"the end byte on line 5 of strip 3", lines(53) + kEnd + "\n", {}, 5, 11, {}},
      {"tab, tilde and carriage returns", "\ta~b\r\rc" + kEnd, {}, 2, 16,
       cell_at(0, 0, 0, 0, 0, 15) + glyph_at(0, 0, 15, 'a') + cell_at(0, 0, 21, 0, 0, 1) + glyph_at(0, 0, 22, 'b') +
           glyph_at(0, 0, 28, 'c') + blank_rows(0, 34, 0, 15)},
      {"Latin-1 letters show their plain letter; other bytes without a glyph show nothing",
       std::string("\xE9\xC5\x01\x85\xD7") + "x" + kEnd, {}, 2, 16,
       glyph_at(0, 0, 0, 'e') + glyph_at(0, 0, 6, 'A') + glyph_at(0, 0, 14, 'x')},
      {"a full-width picture of 6 lines on line 12 runs on into the next strip",
       lines(12) + full_pict("pics/p.raw", "6") + "z" + kEnd, {{"pics/p.raw", coded_picture(448, 96)}}, 3, 14,
       Marks{{0, 0, 191, 0},
             {0, 0, 192, picture_word(0, 0)},
             {0, 255, 255, picture_word(63, 255)},
             {0, 256, 255, picture_word(63, 256)},
             {1, 0, 0, picture_word(64, 0)},
             {1, 447, 31, picture_word(95, 447)}} +
           glyph_at(1, 2, 0, 'z')},
      {"a full-width picture that ends on the last line ends the strip",
       lines(12) + full_pict("p.raw", "4") + "z" + kEnd, {{"p.raw", coded_picture(448, 64)}}, 3, 16,
       Marks{{0, 100, 255, picture_word(63, 100)}} + glyph_at(1, 0, 0, 'z')},
      {"text after a full-width picture keeps its pen", "ab" + full_pict("p.raw", "1") + "c" + kEnd,
       {{"p.raw", coded_picture(448, 16)}}, 2, 15, Marks{{0, 0, 8, picture_word(8, 0)}} + glyph_at(0, 1, 12, 'c')},
      {"a left picture on line 0 sends the strip's text to the right column",
       left_pict("l.raw", "3") + std::string(31, 'a') + "b" + lines(15) + "c" + kEnd,
       {{"l.raw", coded_picture(256, 48)}}, 3, 16,
       Marks{{0, 0, 0, picture_word(0, 0)}, {0, 255, 47, picture_word(47, 255)}, {0, 0, 48, 0}} +
           glyph_at(0, 0, 256, 'a') + glyph_at(0, 0, 256 + 174, 'a') + blank_rows(0, 256 + 180, 0, 15) +
           glyph_at(0, 1, 256, 'b') + glyph_at(1, 0, 0, 'c')},
      {"a left picture taller than the rest of its strip is cut there", lines(14) + left_pict("l.raw", "4") + kEnd,
       {{"l.raw", coded_picture(256, 64)}}, 2, 2,
       Marks{{0, 0, 223, 0}, {0, 0, 224, picture_word(0, 0)}, {0, 9, 255, picture_word(31, 9)}, {1, 0, 0, 0}}},
      {"a left picture of height 0 copies no rows", left_pict("l.raw", "0") + "a" + kEnd,
       {{"l.raw", coded_picture(256, 16)}}, 2, 16, Marks{{0, 0, 0, 0}} + glyph_at(0, 0, 256, 'a')},
      {"a left picture above 16 lines copies 16", left_pict("l.raw", "20") + kEnd, {{"l.raw", coded_picture(256, 320)}},
       2, 16, Marks{{0, 3, 255, picture_word(255, 3)}, {1, 3, 0, 0}}},
      {"a right picture replaces the right buffer, later text goes over it",
       std::string(43, 'a') + right_pict("r.raw") + "c" + kEnd, {{"r.raw", coded_picture(256, 256)}}, 2, 16,
       Marks{{0, 256, 4, picture_word(4, 0)},
             {0, 356, 100, picture_word(100, 100)},
             {0, 258, 3, picture_word(3, 2)},
             {0, 258, 4, font_word('c' - 32, 4, 0)}} +
           cell_at(0, 0, 252, 'a' - 32, 0, 4)},
      {"a short full-width picture leaves the rows it lacks zero", "a" + full_pict("s.raw", "2") + kEnd,
       {{"s.raw", coded_picture(448, 5)}}, 2, 14,
       Marks{{0, 0, 4, picture_word(4, 0)}, {0, 300, 4, picture_word(4, 300)}} + blank_rows(0, 0, 5, 31)},
      {"a short right picture leaves the rows it lacks zero", std::string(50, 'x') + right_pict("s.raw") + kEnd,
       {{"s.raw", coded_picture(256, 3)}}, 2, 16,
       Marks{{0, 256, 2, picture_word(2, 0)}, {0, 20, 8, font_word('x' - 32, 8, 2)}} + blank_rows(0, 276, 3, 15)},
      {"a directive whose closing marker is missing ends at the end of the text", "\xB0p.raw",
       {{"p.raw", coded_picture(448, 32)}}, 2, 15, Marks{{0, 0, 15, picture_word(15, 0)}, {0, 0, 16, 0}}},
      {"a height whose closing marker is missing counts", "\xB0p.raw\xB0" "2", {{"p.raw", coded_picture(448, 48)}}, 2,
       14, Marks{{0, 0, 31, picture_word(31, 0)}, {0, 0, 32, 0}}},
      {"an article without the end byte ends on its last line", "ab\ncd\n", {}, 2, 14, glyph_at(0, 1, 0, 'c')},
      {"an empty article is one line", "", {}, 2, 16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Picture files stay in PROGDIR from one row to the next, and p.raw has a different height in
    // several rows, so a row that uses a picture must bring its own.
    for (const auto& [name, bytes] : c.pictures) write_file(prog(name), bytes);
    last_tex_count = -99;  // what an earlier article would leave
    // A failure here leaves the whole test, since the marks below would otherwise be read through
    // strip buffers that may not be there.
    ASSERT_EQ(typeset(c.text), 1);
    EXPECT_EQ(cnt_save, c.strips);
    EXPECT_EQ(last_tex_count, c.last_count);
    // The count includes the strip after the one where the article ends, and that strip needs both
    // of its textures as well.
    for (int n = 0; n < cnt_save; ++n) {
      EXPECT_NE(tex_text[n], nullptr);
      EXPECT_NE(tex_text2[n], nullptr);
    }
    int wrong = 0;
    for (const Mark& m : c.marks) {
      if (strip_word(m.strip, m.x, m.y) == m.word) continue;
      // A misplaced glyph spoils dozens of marks, so only the first five of a row are reported.
      if (++wrong <= 5)
        ADD_FAILURE() << "strip " << m.strip << " x " << m.x << " y " << m.y << ": " << std::hex
                      << strip_word(m.strip, m.x, m.y) << " instead of " << m.word;
    }
  }
}

TEST_F(Typeset, EveryWidthOfTheTable) {
  // Widths are written out as numbers instead of being taken from glyph_for, so a changed table
  // entry fails here.
  const struct {
    const char* chars;
    int width;
  } widths[] = {
      {"~", 1},          {"ilI!',.", 2}, {"j:", 3},     {"frt1\"()-/\\", 4}, {"kJ", 5},       {" TEFLPaz0}\x7F", 6},
      {"BCDHKNRSUXZ&", 7}, {"mAGMOQVY", 8}, {"w%", 10}, {"@", 11},          {"W", 12},       {"\t", 15},
  };
  for (const auto& row : widths) {
    // The loop stops at the string's closing zero, so byte 0 cannot be listed in a row.
    for (const char* c = row.chars; *c; ++c) {
      SCOPED_TRACE(std::string("byte ") + std::to_string(static_cast<uint8_t>(*c)));
      ASSERT_EQ(typeset(std::string(1, *c) + "x" + kEnd), 1);
      // The 'x' serves as a probe: its first column, on the first glyph row, must stand exactly
      // where the tested byte's width ends. For "W" that is column 12.
      EXPECT_EQ(strip_word(0, row.width, 4), font_word('x' - 32, 4, 0));
      EXPECT_NE(strip_word(0, row.width - 1, 4), font_word('x' - 32, 4, 0));
    }
  }
}

// The leading number counts and what follows it is ignored; the result is held between 1 and 16,
// and text without a number gives 1. A left picture differs: there a height of 0 copies no rows.
TEST_F(Typeset, HeightTextGivesTheLinesOfAFullWidthPicture) {
  const struct {
    const char* height;
    int lines;
  } cases[] = {{"0", 1}, {"40", 16}, {" +3", 3}, {"-2", 1}, {"two", 1}, {"5 lines", 5}, {"999999999999", 16}};
  // 256 rows are enough for the tallest result, 16 lines, so the last row checked below is always
  // in the file.
  write_file(prog("p.raw"), coded_picture(448, 256));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    ASSERT_EQ(typeset(full_pict("p.raw", c.height) + "z" + kEnd), 1);
    EXPECT_EQ(strip_word(0, 1, c.lines * 16 - 1), picture_word(c.lines * 16 - 1, 1));
    // The text goes on below the picture, on the next strip when it filled this one.
    const int s = c.lines / 16, line = c.lines % 16;
    // A height of 3 puts 'z' on strip 0, row 52; a height of 16 puts it on strip 1, row 4.
    EXPECT_EQ(strip_word(s, 0, line * 16 + 4), font_word('z' - 32, 4, 0));
  }
}

TEST_F(Typeset, ALongArticleIsCutAfter250Strips) {
  // An end on strip 249 would ask for 251 strips by the usual count, so the end byte there already
  // brings the message. Text that merely runs out on that strip keeps to 250 without one.
  const struct {
    const char* what;
    std::string text;
    bool cut_line;
    int end_line;  // where the article ends, in lines below strip 0's top
  } cases[] = {
      {"text beyond the limit", lines(16 * 251), true, 16 * 250},
      {"the end byte on the last strip's first line", lines(16 * 249) + kEnd, true, 16 * 249},
      {"text that runs out on the last strip", lines(16 * 249) + "x", false, 16 * 249},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int16_t ok = 0;
    std::string out = output_of([&] { ok = typeset(c.text); });
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(out, c.cut_line ? "article PROGDIR:article.txt too long, cut after 250 strips\n" : "");
    EXPECT_EQ(cnt_save, 250);
    // At the lowest position the end stands where it does in any article.
    EXPECT_EQ(y_min() + 16 * c.end_line, 402);
  }
}

// The second release finds nothing held and must still return 1. A one-line article has two
// strips, hence the two buffers looked at in the end.
TEST_F(Typeset, ReleasingIsSafeWhenNothingIsHeld) {
  ASSERT_EQ(typeset("abc" + kEnd), 1);
  EXPECT_TRUE(article_held());
  EXPECT_EQ(free_article_data(), 1);
  EXPECT_FALSE(article_held());
  EXPECT_EQ(free_article_data(), 1);
  EXPECT_FALSE(article_held());
  for (int n = 0; n < 2; ++n) EXPECT_EQ(buff[n], nullptr);
}

}  // namespace
}  // namespace zorna::test
