// Failures of the font and of typesetting: their lines, and nothing held
// afterwards.
#include "test_text_fixture.h"

namespace zorna::test {
namespace {

// Makes the font and the typesetting fail on purpose, through armed faults or files that are
// absent or out of reach, and compares the captured output, the returned 0 and the released
// strips. A fault is armed just before the call under test and cleared after it. The destructor
// clears again for tests that an assertion ends early, and it does so before the base class
// releases its font and display.
class TypesetFailure : public TextTest {
 protected:
  ~TypesetFailure() override { platform::clear_faults(); }
};

TEST_F(TypesetFailure, EachFailurePrintsItsLinesAndReleasesTheStrips) {
  // The file exists and is a complete picture, so the two rows that name it fail because of where
  // it lies, not because it is missing.
  write_file(dir_.file("outside.raw"), coded_picture(448, 16));
  write_file(prog("p.raw"), coded_picture(448, 16));
  // The 'x' stands on strip 1, so a fault there strikes when strip 0 already has its buffers,
  // which must be released too.
  const std::string two_strips = lines(16) + "x" + kEnd;
  // Allocations count from the text: 1 is the text, 2 and 3 are the left and right buffers of
  // strip 0, 4 is the left buffer of strip 1. Textures count the same way, left before right, so
  // texture 3 belongs to strip 1. Failing to get memory for the text prints one line; later
  // failures add "can't do render text".
  const struct {
    const char* what;
    std::string text;
    const char* faults;
    std::string out;
  } cases[] = {
      {"no memory for the text", "abc", "alloc:1", "sorry, can't malloc for article PROGDIR:article.txt\n"},
      {"no memory for a left buffer", two_strips, "alloc:4",
       "sorry, can't malloc for buff[1], too big text\ncan't do render text\n"},
      {"no memory for a right buffer", "abc", "alloc:3",
       "sorry, can't malloc for buff[0], too big text\ncan't do render text\n"},
      {"a missing full-width picture", "ab" + full_pict("pics/none.raw", "2"), "",
       "can't open file pics/none.raw\ncan't do render text\n"},
      {"a missing left picture", two_strips + left_pict("none.raw", "2"), "",
       "can't open file none.raw\ncan't do render text\n"},
      {"a missing right picture", right_pict("none.raw"), "", "can't open file none.raw\ncan't do render text\n"},
      {"a picture outside PROGDIR", full_pict("../outside.raw", "1"), "",
       "can't open file ../outside.raw\ncan't do render text\n"},
      {"a picture by a host path", full_pict(dir_.file("outside.raw"), "1"), "",
       "can't open file " + dir_.file("outside.raw") + "\ncan't do render text\n"},
      {"a left texture: illegal input", "a", "texture:1:-2",
       "Error generating texture: Illegal input\ncan't do render text\n"},
      {"a right texture: no memory", "a", "texture:2:-3",
       "Error generating texture: Out of memory\ncan't do render text\n"},
      {"a later strip's texture: size", two_strips, "texture:3:-19",
       "Error generating texture: Unsupported texture size\ncan't do render text\n"},
      {"texture: palette", "a", "texture:1:-24",
       "Error generating texture: Chunky texture without palette specified\ncan't do render text\n"},
      {"texture: format", "a", "texture:1:-28",
       "Error generating texture: Texture format not supported\ncan't do render text\n"},
      {"texture: another code", "a", "texture:1:-7",
       "Error generating texture: ahem... An error has occured\ncan't do render text\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    free_article_data();
    // The text is written before the fault is armed and render_text is called directly, so the
    // counts start with its own requests.
    write_text(prog("article.txt"), c.text);
    ASSERT_TRUE(platform::parse_faults(c.faults, nullptr));
    int16_t ok = 1;
    std::string out = output_of([&] { ok = render_text("PROGDIR:article.txt"); });
    platform::clear_faults();
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(out, c.out);
    EXPECT_FALSE(article_held());
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(buff[n], nullptr);
      EXPECT_EQ(buff2[n], nullptr);
      EXPECT_EQ(tex_text[n], nullptr);
      EXPECT_EQ(tex_text2[n], nullptr);
    }
  }
}

// No second line is expected, as the failure comes before any typesetting.
TEST_F(TypesetFailure, AMissingArticleNamesItsPath) {
  int16_t ok = 1;
  EXPECT_EQ(output_of([&] { ok = render_text("PROGDIR:data/articles/none.txt"); }),
            "can't open file PROGDIR:data/articles/none.txt\n");
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(article_held());
}

TEST_F(TypesetFailure, TheFontFailsWithoutMemoryOrFile) {
  // The fixture has already loaded a font. The pointer is cleared because the fixture's destructor
  // frees it again.
  mem_free(image_font);
  image_font = nullptr;
  ASSERT_TRUE(platform::parse_faults("alloc:1", nullptr));
  int16_t ok = 1;
  EXPECT_EQ(output_of([&] { ok = load_font(); }), "sorry, can't malloc for texfont\n");
  EXPECT_EQ(ok, 0);
  // With the fault still armed, the second load might stop at its memory request and never reach
  // the missing file.
  platform::clear_faults();

  std::remove(prog("data/16bit-tex_font.raw").c_str());
  EXPECT_EQ(output_of([&] { ok = load_font(); }), "can't open file PROGDIR:data/16bit-tex_font.raw\n");
  EXPECT_EQ(ok, 0);
}

}  // namespace
}  // namespace zorna::test
