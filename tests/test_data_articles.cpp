// The magazine's articles, their conversion to 8-bit files and the article
// checker: every generated article typesets cleanly and suits its scroll
// constants; the checker's layout model agrees with the typesetter and finds
// the faults it is there for; the converter refuses what has no 8-bit form.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "fit.h"
#include "latin1.h"
#include "magazine.h"
#include "support/temp_dir.h"

namespace zorna::articles {
namespace {

struct Picture {
  const char* name;
  int width, height;
};

// The pictures the articles may name, with their sizes in pixels.
constexpr Picture kPictures[] = {
    {"intro_banner", 448, 64},        {"party_crowd", 448, 96},   {"charts_header", 448, 48},
    {"tracker_pattern", 448, 128},    {"rawkey_map", 448, 96},    {"interview_portrait", 256, 128},
    {"fixed_point", 256, 96},         {"texture_grid", 256, 128}, {"group_logo", 256, 256},
    {"blend_layers", 256, 256},
};

// A PROGDIR with a blank font and blank pictures of the right sizes: the
// layout does not depend on their pixels.
class ArticleDir {
 public:
  ArticleDir() {
    test::write_file(dir_.file("data/16bit-tex_font.raw"), std::vector<uint8_t>(131072));
    for (const Picture& p : kPictures)
      test::write_file(dir_.file(std::string("data/articles/") + p.name + ".raw"),
                       test::raw_picture(p.width, p.height, 0x8000));
  }
  const std::string& progdir() const { return dir_.path(); }
  std::string put(const std::string& name, const std::string& bytes) const {
    const std::string path = dir_.file("data/articles/" + name);
    test::write_text(path, bytes);
    return path;
  }

 private:
  test::TempDir dir_;
};

std::string report_text(const Report& r) {
  std::ostringstream out;
  print_report(out, r, false);
  return out.str();
}

TEST(MagazineArticles, EachTypesetsCleanlyAndSuitsItsScrollConstants) {
  ArticleDir dir;
  for (const MagazineArticle& a : magazine_articles()) {
    SCOPED_TRACE(std::string(a.file));
    const std::string bytes = test::read_text(std::string(ZORNA_DATA) + "/articles/" + std::string(a.file));
    ASSERT_FALSE(bytes.empty());
    const Report r = check_article(dir.progdir(), dir.put(std::string(a.file), bytes));
    // No finding at all: no wrapping line, no byte without a glyph, no
    // picture of the wrong size, no text over a right picture.
    EXPECT_TRUE(r.scan.findings.empty()) << report_text(r);
    ASSERT_TRUE(r.typeset.ok) << report_text(r);
    ASSERT_TRUE(r.fit.has_value());
    EXPECT_TRUE(suits(*r.fit, *r.best)) << report_text(r);
    // The fit's bar is the one the reader draws.
    EXPECT_EQ(r.typeset.bar, bar_height(r.typeset.strips));
  }
}

TEST(MagazineArticles, SourcesConvertToTheGeneratedFiles) {
  for (const MagazineArticle& a : magazine_articles()) {
    SCOPED_TRACE(std::string(a.file));
    const std::string source =
        test::read_text(std::string(ZORNA_SOURCE_DIR) + "/content/articles/" + std::string(a.file));
    const Conversion c = utf8_to_latin1(source, a.file);
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.bytes, test::read_text(std::string(ZORNA_DATA) + "/articles/" + std::string(a.file)));
  }
}

// A text of n lines, each a single letter.
std::string lines(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "x\n";
  return s;
}

// A line of exactly `pixels` pixels: letters of 6 and one of 2 or 4.
std::string line_of(int pixels) {
  std::string s(static_cast<size_t>(pixels / 6), 'a');
  if (pixels % 6 == 2) s += 'i';
  if (pixels % 6 == 4) s += 'r';
  return s;
}

const std::string kFull = "\xB0PROGDIR:data/articles/party_crowd.raw\xB0" "6\xB0";
const std::string kLeft = "\xB6PROGDIR:data/articles/interview_portrait.raw\xB6" "8\xB6";
const std::string kRight = "\xBEPROGDIR:data/articles/group_logo.raw\xBE";

struct LayoutCase {
  const char* what;
  std::string text;
  int strips, end_strip, end_line;
  const char* finding;  // a part of the one expected finding, or "" for none
};

// Each case is checked against the typesetter too: the checker reports a
// finding when its model and the typesetter disagree.
TEST(ArticleChecker, LayoutAndFindings) {
  const std::vector<LayoutCase> cases = {
      {"end byte on line 5 of strip 3", lines(53) + "\xA4\n", 5, 3, 5, ""},
      {"sixteen breaks fill a strip", lines(16) + "\xA4", 3, 1, 0, ""},
      {"picture carried into the next strip", lines(12) + kFull + "\xA4", 3, 1, 2, ""},
      {"line of 440 pixels", line_of(440) + "\n\xA4", 2, 0, 1, ""},
      {"tab and tilde widths", "\t" + line_of(424) + "~\n\xA4", 2, 0, 1, ""},
      {"Latin-1 letter", "caf\xE9\n\xA4", 2, 0, 1, ""},
      {"line wider than 440 pixels", line_of(438) + "ab\n\xA4", 2, 0, 2, "wider than 440 pixels (450 pixels)"},
      {"right column beside a left picture", kLeft + line_of(186) + "\n\xA4", 2, 0, 2,
       "wider than 184 pixels (186 pixels)"},
      {"control byte", "a\x01" "b\n\xA4", 2, 0, 1, "byte 0x01 has no glyph"},
      {"high byte", "a\x85" "b\n\xA4", 2, 0, 1, "byte 0x85 has no glyph"},
      {"no end byte", lines(3), 2, -1, -1, "no end byte"},
      {"text after the end byte", "a\n\xA4\nmore\n", 2, 0, 1, "text after the end byte"},
      {"text over a right picture", kRight + line_of(300) + "\n\xA4", 2, 0, 1, "replaces the picture's pixels"},
      {"text under a right picture", line_of(300) + "\n" + kRight + "\xA4", 2, 0, 1, "overwritten by the right picture"},
      {"picture of the wrong height", "\xB0PROGDIR:data/articles/party_crowd.raw\xB0" "5\xB0\n\xA4", 2, 0, 6,
       "needs 71680"},
      {"height that is not a number", "\xB0PROGDIR:data/articles/party_crowd.raw\xB0 6\xB0\n\xA4", 2, 0, 7,
       "reads as 6"},
  };
  ArticleDir dir;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Report r = check_article(dir.progdir(), dir.put("case.txt", c.text));
    ASSERT_TRUE(r.typeset.ok) << report_text(r);
    EXPECT_EQ(r.typeset.strips, c.strips);
    EXPECT_EQ(r.scan.end_strip, c.end_strip);
    if (c.end_strip >= 0) {
      EXPECT_EQ(r.typeset.end_line, c.end_line);
    }
    if (*c.finding) {
      ASSERT_EQ(r.scan.findings.size(), 1u) << report_text(r);
      EXPECT_NE(r.scan.findings[0].text.find(c.finding), std::string::npos) << report_text(r);
    } else {
      EXPECT_TRUE(r.scan.findings.empty()) << report_text(r);
    }
  }
}

TEST(ArticleChecker, ReportsWhatTheTypesetterCannotUse) {
  ArticleDir dir;
  struct Case {
    const char* what;
    std::string text;
    const char* finding;
  };
  const std::vector<Case> cases = {
      {"missing picture", "\xBEPROGDIR:data/articles/none.raw\xBE\xA4", "none.raw not found"},
      {"directive without its end", "a\n\xB0PROGDIR:data/articles/party_crowd.raw\xB0" "6\n\xA4\n", "not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Report r = check_article(dir.progdir(), dir.put("case.txt", c.text));
    EXPECT_FALSE(r.ok());
    ASSERT_FALSE(r.scan.findings.empty());
    EXPECT_NE(r.scan.findings[0].text.find(c.finding), std::string::npos) << report_text(r);
  }
}

TEST(ArticleChecker, ArticleOutsideProgdirIsNotTypeset) {
  ArticleDir dir;
  test::TempDir elsewhere;
  const std::string path = elsewhere.file("a.txt");
  test::write_text(path, "a\n\xA4");
  const Report r = check_article(dir.progdir(), path);
  EXPECT_FALSE(r.typeset.ok);
  EXPECT_FALSE(r.ok());
}

TEST(ScrollFit, LengthAgainstConstants) {
  // Constants that agree with each other: 4 / arrow = 370 / page =
  // scroll_value, and 8 x scroll_value = 50, so every way of moving asks for
  // the same length.
  const ScrollConstants agree{0.64f, 59.2f, 6.25f};
  const ScrollConstants intro{0.61f, 56.0f, 6.5f};
  struct Case {
    ScrollConstants c;
    int strips, end_line;
    bool suits;
  };
  const Case cases[] = {
      {agree, 11, 4, true},     // 3.5 pixels too long
      {agree, 11, 3, true},     // 12.5 pixels short: within one line
      {agree, 11, 5, false},    // 19.5 pixels too long
      {agree, 12, 4, false},    // a strip more: a shorter bar and far more text
      {intro, 11, 10, true},    // the closest the intro's constants allow
      {intro, 11, 11, false},   // one line longer is worse than that
      {intro, 2, 0, false},     // far too short
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.strips) + " strips, end line " + std::to_string(k.end_line));
    const Fit f = fit_of(k.strips, k.end_line, k.c);
    EXPECT_EQ(suits(f, best_fit(k.c)), k.suits) << "worst " << f.worst;
  }
  const Fit best = best_fit(agree);
  EXPECT_EQ(best.strips, 11);
  EXPECT_EQ(best.end_line, 4);
  EXPECT_FALSE(fit_of(2, 0, agree).paging);  // page keys do nothing below 3 strips
}

TEST(ArticleConverter, ConvertsUtf8ToLatin1OrSaysWhere) {
  struct Case {
    const char* what;
    std::string in;
    std::string bytes;  // expected output when error is ""
    std::string error;
  };
  const std::vector<Case> cases = {
      {"directives and letters", "\xC2\xB0p\xC2\xB0" "4\xC2\xB0 caf\xC3\xA9 \xC2\xA4\n", "\xB0p\xB0" "4\xB0 caf\xE9 \xA4\n",
       ""},
      {"plain text", "a\tb~\r\n", "a\tb~\r\n", ""},
      {"beyond Latin-1, line 3", "a\nb\nthe \xE2\x82\xAC sign\n", "", "x.txt:3: U+20AC has no 8-bit form"},
      {"four-byte character", "\xF0\x9F\x98\x80", "", "x.txt:1: U+1F600 has no 8-bit form"},
      {"lone continuation byte", "ok\n\x80", "", "x.txt:2: malformed UTF-8 (byte 0x80)"},
      {"sequence cut short", "\xC3", "", "x.txt:1: malformed UTF-8 (a sequence is cut short)"},
      {"overlong form", "\xC0\xAF", "", "x.txt:1: malformed UTF-8 (byte 0xC0)"},
      {"overlong three bytes", "\xE0\x80\xAF", "", "x.txt:1: malformed UTF-8 (overlong or invalid code point)"},
      {"surrogate", "\xED\xA0\x80", "", "x.txt:1: malformed UTF-8 (overlong or invalid code point)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Conversion r = utf8_to_latin1(c.in, "x.txt");
    if (c.error.empty()) {
      EXPECT_EQ(r.error, "");
      EXPECT_EQ(r.bytes, c.bytes);
    } else {
      EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
    }
  }
}

}  // namespace
}  // namespace zorna::articles
