// A hostile data folder: each reader given a link out of the data folder, a
// special file, a directory or a file too large to use prints that file's
// own failure line, as for a missing file, and the run ends as it would
// then; standard error names the file and the reason, once. Nothing
// blocks, nothing outside is read, nothing huge is allocated.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixture_data.h"
#include "support/hostile.h"
#include "support/run.h"

namespace zorna::test {
namespace {

const std::string kW3d = "warp3d.library init ..ok";
const std::string kLoaded = "load graphics data......ok!";
const std::string kSounds = "load sounds over ahi...ok!";
const std::string kContext = "create Warp3D context success!";
const std::string kClosing = "Closing down...";
const std::string kIntro = "PROGDIR:data/articles/intro.txt";

struct HostileCase {
  std::string file;  // under data/
  Hostile kind;
  std::vector<std::string> lines;  // the last lines of standard output
};

// The line on standard error that names the refused file and the reason.
std::string refusal(const HostileCase& c) {
  const bool module = c.file.rfind("music/", 0) == 0;
  std::string why;
  switch (c.kind) {
    case Hostile::kLinkOut:
    case Hostile::kLinkClimbing:
    case Hostile::kLinkZero:
    case Hostile::kLinkCmdline: why = "a link out of the data folder, not opened"; break;
    case Hostile::kFifo: why = "a FIFO, not opened"; break;
    case Hostile::kDirectory: why = "a directory, not opened"; break;
    case Hostile::kHuge: why = module ? "larger than 64 MiB, not read" : "larger than 16 MiB, not read"; break;
  }
  return "zorna: data/" + c.file + ": " + why + "\n";
}

std::vector<HostileCase> hostile_cases() {
  const std::vector<std::string> module = {
      "can't open module", "some think going wrong whyle trying to crate mod_player process!", "can't play module",
      kClosing};
  const std::vector<std::string> intro = {"can't open file " + kIntro, "can't render text", kClosing};
  return {
      {"background.rgb", Hostile::kFifo, {kW3d, "can't open file"}},
      {"background.rgb", Hostile::kLinkOut, {kW3d, "can't open file"}},
      {"full_picts/16bit-logo.raw",
       Hostile::kLinkZero,
       {"load graphics data......can't open file 16bit-logo", "can't do decompres logo", kClosing}},
      {"full_picts/scene.raw",
       Hostile::kFifo,
       {"load graphics data......can't open file scene.raw", "can't do decompres pict_scene", kClosing}},
      {"16bit-tex_font.raw",
       Hostile::kLinkCmdline,
       {kLoaded, kSounds, kContext, "can't open file PROGDIR:data/16bit-tex_font.raw",
        "can't upload font for text to video memory", kClosing}},
      {"full_picts/bar.raw",
       Hostile::kDirectory,
       {kLoaded, kSounds, kContext, "can't open file bar.raw", "cat't construct a progress bar data", kClosing}},
      {"articles/intro.txt", Hostile::kLinkOut, intro},
      {"articles/intro.txt", Hostile::kFifo, intro},
      {"articles/intro.txt",
       Hostile::kHuge,
       {"sorry, can't malloc for article " + kIntro, "can't render text", kClosing}},
      {"music/01-glasswork_by_tormund.mod", Hostile::kLinkClimbing, module},
      {"music/01-glasswork_by_tormund.mod", Hostile::kFifo, module},
      {"music/01-glasswork_by_tormund.mod",
       Hostile::kHuge,
       {"can't malloc for module", "some think going wrong whyle trying to crate mod_player process!",
        "can't play module", kClosing}},
      {"sounds/click.raw", Hostile::kLinkZero, {"load sounds over ahi...can't open sound file"}},
      {"sounds/flip_page.raw", Hostile::kDirectory, {"load sounds over ahi...can't open sound file"}},
      {"sounds/click.raw", Hostile::kHuge, {"load sounds over ahi...can't open sound file"}},
  };
}

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.file << " " << hostile_name(c.kind); }

std::string case_name(const HostileCase& c) {
  std::string name;
  for (char ch : c.file) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + "_" + hostile_name(c.kind);
}

std::vector<std::string> last_lines(const RunResult& r, std::size_t n) {
  std::vector<std::string> all = r.out_lines();
  return {all.end() - static_cast<long>(std::min(n, all.size())), all.end()};
}

// The fixture data set in a PROGDIR of its own, and a text file outside it
// that no run may show.
struct HostileProgdir {
  TempDir progdir, outside;
  HostileProgdir() {
    write_fixture_data(progdir.path());
    write_text(outside.file("secret.txt"), "secret text outside PROGDIR\n");
  }
  std::string data(const std::string& file) const { return progdir.file("data/" + file); }
  RunResult run(const std::string& input) const {
    TempDir dir;
    RunOptions o;
    o.progdir = progdir.path();
    RunResult r = run_zorna(dir, std::string(kStart) + input, o);
    return r;
  }
};

class HostileData : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileData, FailsAsTheMissingFile) {
  const HostileCase& c = GetParam();
  HostileProgdir p;
  make_hostile(p.data(c.file), c.kind, p.outside.file("secret.txt"));
  RunResult r = p.run("wait 1000\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.traced_exit(), 0);
  EXPECT_EQ(last_lines(r, c.lines.size()), c.lines) << r.out;
  // Once, however often the file is tried.
  EXPECT_EQ(r.err, refusal(c));
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileData, ::testing::ValuesIn(hostile_cases()),
                         [](const auto& info) { return case_name(info.param); });

// Links that stay inside PROGDIR are followed, and a picture file larger
// than its picture is read only as far as the picture goes: the start
// completes and the intro article is typeset.
TEST(HostileData, LinksInsideAndLongPicturesStillWork) {
  HostileProgdir p;
  make_hostile(p.data("background.rgb"), Hostile::kHuge, "");
  make_hostile(p.data("full_picts/16bit-logo.raw"), Hostile::kHuge, "");
  std::filesystem::remove(p.data("articles/intro.txt"));
  std::filesystem::create_symlink("scene1.txt", p.data("articles/intro.txt"));
  RunResult r = p.run("wait 1000\n");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.out.find(kLoaded), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("can't"), std::string::npos) << r.out;
  EXPECT_FALSE(r.trace_of("present").empty());
}

// A relocated installation links its data folder, or all of PROGDIR,
// elsewhere: the magazine starts from there; beneath the data folder the
// confinement is the same, so a link out of it (even to a file beside it in
// PROGDIR) is refused and named.
TEST(DataFolder, MayBeALinkWithTheSameConfinementBeneathIt) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    // Makes the run's PROGDIR in root from the data set in elsewhere/data;
    // returns the PROGDIR.
    std::string (*layout)(const std::string& root, const std::string& elsewhere);
    std::string err;  // standard error; "" for a clean start
  };
  const Case cases[] = {
      {"data/ a link",
       [](const std::string& root, const std::string& elsewhere) {
         fs::create_directories(root + "/progdir");
         fs::create_symlink(elsewhere + "/data", root + "/progdir/data");
         return root + "/progdir";
       },
       ""},
      {"PROGDIR a link",
       [](const std::string& root, const std::string& elsewhere) {
         fs::create_symlink(elsewhere, root + "/progdir");
         return root + "/progdir";
       },
       ""},
      {"a relative link from the linked data folder to a file beside it",
       [](const std::string& root, const std::string& elsewhere) {
         fs::create_directories(root + "/progdir");
         fs::create_symlink(elsewhere + "/data", root + "/progdir/data");
         fs::rename(elsewhere + "/data/articles/intro.txt", root + "/progdir/intro.txt");
         fs::create_symlink("../../intro.txt", elsewhere + "/data/articles/intro.txt");
         return root + "/progdir";
       },
       "zorna: data/articles/intro.txt: a link out of the data folder, not opened\n"},
  };
  for (const Case& c : cases) {
    TempDir root, elsewhere, dir;
    write_fixture_data(elsewhere.path());
    RunOptions o;
    o.progdir = c.layout(root.path(), elsewhere.path());
    RunResult r = run_zorna(dir, std::string(kStart) + "wait 1000\n", o);
    EXPECT_EQ(r.err, c.err) << c.what;
    if (c.err.empty()) {
      EXPECT_EQ(r.status, 3) << c.what;  // the intro ran; the magazine waits
      EXPECT_EQ(r.out.find("can't"), std::string::npos) << c.what << "\n" << r.out;
    } else {
      EXPECT_NE(r.out.find("can't open file " + kIntro + "\ncan't render text\n"), std::string::npos) << r.out;
    }
  }
}

}  // namespace
}  // namespace zorna::test
