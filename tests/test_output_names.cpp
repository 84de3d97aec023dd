// An output never destroys an input or another output: each output's name
// is resolved as the file it would write (through links, also to a name not
// made yet) and compared with the other outputs, the script and the data
// folder before anything is written. A clash ends the run at start with
// status 2 and one line naming both; the files stay as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "support/run.h"

namespace fs = std::filesystem;

namespace zorna::test {
namespace {

const std::string kQuit = std::string(kStart) + "wait 600\nkey 0x10\nwait 100\n";
const std::string kTune = "music/01-glasswork_by_tormund.mod";

// A run's own folder and its PROGDIR with the small data set, and the
// places a case's names and lines are written with: "@" the run's folder,
// "%" the data folder, both as resolved paths.
struct Places {
  MinimalProgdir progdir;
  TempDir dir;
  std::string at() const { return fs::canonical(dir.path()).string(); }
  std::string data() const { return fs::canonical(progdir.dir.file("data")).string(); }
  std::string fill(const std::string& text) const {
    return std::regex_replace(std::regex_replace(text, std::regex("@"), at()), std::regex("%"), data());
  }
};

TEST(OutputNames, AnOutputThatWouldReplaceAnInputOrAnotherOutputEndsTheRunAtStart) {
  struct Case {
    const char* what;
    std::function<void(const Places&)> prepare;  // links and files the case needs
    std::vector<std::string> args;
    std::string line;    // on standard error, after "zorna: "
    std::string intact;  // a file that must keep its bytes ("" for none)
    std::string absent;  // a file that must not have been made ("" for none)
  };
  const auto nothing = [](const Places&) {};
  const Case cases[] = {
      {"the trace beneath the data folder", nothing, {"--trace", "%/articles/scene1.txt"},
       "--trace would overwrite a file of the magazine: %/articles/scene1.txt", "%/articles/scene1.txt", ""},
      {"the audio file a link to a tune",
       [](const Places& p) { fs::create_symlink(p.data() + "/" + kTune, p.dir.file("tune.wav")); },
       {"--audio-out", "@/tune.wav"}, "--audio-out would overwrite a file of the magazine: %/" + kTune,
       "%/" + kTune, ""},
      {"the audio file a hard link to a tune",
       [](const Places& p) { fs::create_hard_link(p.data() + "/" + kTune, p.dir.file("hard.wav")); },
       {"--audio-out", "@/hard.wav"}, "--audio-out would overwrite a file of the magazine: @/hard.wav",
       "%/" + kTune, ""},
      {"a link to a name not made yet in the data folder",
       [](const Places& p) { fs::create_symlink(p.data() + "/new.txt", p.dir.file("new.txt")); },
       {"--trace", "@/new.txt"}, "--trace would overwrite a file of the magazine: %/new.txt", "", "%/new.txt"},
      {"the trace on the script", nothing, {"--trace", "@/script.txt"},
       "--script and --trace name the same file: @/script.txt", "@/script.txt", ""},
      {"the trace and the audio file on one file", nothing, {"--trace", "@/t.txt", "--audio-out", "@/t.txt"},
       "--trace and --audio-out name the same file: @/t.txt", "", "@/t.txt"},
      {"one file by two names", nothing, {"--trace", "@/./t.txt", "--audio-out", "@/shots/../t.txt"},
       "--trace and --audio-out name the same file: @/t.txt", "", "@/t.txt"},
      {"the video and the audio file on one file", nothing, {"--video-out", "@/x.mkv", "--audio-out", "@/x.mkv"},
       "--audio-out and --video-out name the same file: @/x.mkv", "", "@/x.mkv"},
      {"the video and the trace on one file", nothing, {"--video-out", "@/x.mkv", "--trace", "@/x.mkv"},
       "--trace and --video-out name the same file: @/x.mkv", "", "@/x.mkv"},
      {"a shot on the trace", nothing, {"--trace", "@/shots/a.png"},
       "--trace and shot a name the same file: @/shots/a.png", "", "@/shots/a.png"},
      {"the shots folder in the data folder", nothing, {"--shots", "%/full_picts"},
       "--shots would write into the magazine's data folder: %/full_picts", "", "%/full_picts/a.png"},
  };
  for (const Case& c : cases) {
    Places p;
    c.prepare(p);
    RunOptions o = p.progdir.options();
    for (const std::string& a : c.args) o.args.push_back(p.fill(a));
    const std::string script = kQuit + "shot a\n", intact = p.fill(c.intact);
    write_text(p.dir.file("script.txt"), script);  // as the run writes it
    const std::vector<uint8_t> before = c.intact.empty() ? std::vector<uint8_t>{} : read_file(intact);
    RunResult r = run_zorna(p.dir, script, o);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.err, "zorna: " + p.fill(c.line) + "\n") << c.what;
    EXPECT_TRUE(r.out.empty()) << c.what;
    if (!c.intact.empty()) {
      EXPECT_EQ(read_file(intact), before) << c.what;
    }
    if (!c.absent.empty()) {
      EXPECT_FALSE(fs::exists(p.fill(c.absent))) << c.what;
    }
  }
}

// Outputs that are none of these are replaced as before; devices and pipes
// are not compared, so two outputs may go to /dev/null.
TEST(OutputNames, OtherOutputsAreReplacedAndDevicesNotCompared) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"an old trace and audio file", {"--trace", "@/old.txt", "--audio-out", "@/old.wav"}},
      {"both to /dev/null", {"--trace", "/dev/null", "--audio-out", "/dev/null"}},
      {"a file beside the data folder in PROGDIR", {"--trace", "#/trace.txt"}},
  };
  for (const Case& c : cases) {
    Places p;
    write_text(p.dir.file("old.txt"), "old trace\n");
    write_text(p.dir.file("old.wav"), "old audio\n");
    RunOptions o = p.progdir.options();
    for (const std::string& a : c.args)
      o.args.push_back(std::regex_replace(p.fill(a), std::regex("#"), p.progdir.dir.path()));
    RunResult r = run_zorna(p.dir, kQuit, o);
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.what;
  }
  Places p;
  RunOptions o = p.progdir.options();
  o.args = {"--trace", p.dir.file("old.txt")};
  write_text(p.dir.file("old.txt"), "old trace\n");
  ASSERT_EQ(run_zorna(p.dir, kQuit, o).status, 0);
  const std::string trace = read_text(p.dir.file("old.txt"));
  EXPECT_EQ(trace.find("old trace"), std::string::npos);
  EXPECT_NE(trace.find("\nexit status=0 "), std::string::npos);
}

}  // namespace
}  // namespace zorna::test
