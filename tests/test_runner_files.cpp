// The runner's own files at their edges: a script that is not a plain file
// or too large, outputs that cannot be made at start or written later,
// closed standard descriptors, and the signals that end a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "support/child.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace zorna::test {
namespace {

const std::string kQuit = std::string(kStart) + "wait 600\nkey 0x10\nwait 100\n";

// A run that ended before the program started: status 2, one line on
// standard error, nothing on standard output.
void expect_refused(const RunResult& r, const std::string& line, const std::string& what) {
  EXPECT_EQ(r.status, 2) << what;
  EXPECT_EQ(r.err, line + "\n") << what;
  EXPECT_TRUE(r.out.empty()) << what;
}

TEST(RunnerFiles, ScriptMustBeABoundedRegularFile) {
  TempDir files;
  fs::create_directory(files.file("dir"));
  ASSERT_EQ(::mkfifo(files.file("fifo").c_str(), 0644), 0);
  write_text(files.file("huge"), "wait 1\n");
  fs::resize_file(files.file("huge"), (16u << 20) + 1);  // sparse
  struct Case {
    std::string path;
    std::string why;
  };
  const Case cases[] = {
      {"/dev/zero", "not a regular file"},
      {files.file("dir"), "not a regular file"},
      {files.file("fifo"), "not a regular file"},
      {files.file("huge"), "larger than 16 MiB"},
      {files.file("none"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunOptions o;
    o.args = {"--script", c.path};
    expect_refused(run_zorna(dir, kQuit, o), "zorna: cannot read script '" + c.path + "': " + c.why, c.path);
  }
}

TEST(RunnerFiles, OutputsThatCannotBeMadeEndTheRunAtStart) {
  MinimalProgdir p;
  TempDir files;
  write_text(files.file("plain"), "");
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string line;
  };
  const std::string shot = kQuit + "shot a\n";
  const Case cases[] = {
      {{"--trace", files.path()}, kQuit, "zorna: cannot write trace file '" + files.path() + "': Is a directory"},
      {{"--trace", "/nonexistent/t"},
       kQuit,
       "zorna: cannot write trace file '/nonexistent/t': No such file or directory"},
      {{"--audio-out", files.path()}, kQuit, "zorna: cannot write audio file '" + files.path() + "'"},
      {{"--shots", "/nonexistent"}, shot, "zorna: cannot write shots into '/nonexistent': No such file or directory"},
      {{"--shots", files.file("plain")}, kQuit, "zorna: cannot write shots into '" + files.file("plain") + "': Not a directory"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunOptions o = p.options();
    o.args = c.args;
    expect_refused(run_zorna(dir, c.script, o), c.line, c.args.back());
  }
}

// A write that fails during the run is said once on standard error; the
// run goes on to its end and exits with status 4.
TEST(RunnerFiles, AWriteThatFailsLaterGivesStatusFour) {
  MinimalProgdir p;
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string line;  // in dir, "@" stands for the run's directory
  };
  const Case cases[] = {
      {{"--trace", "/dev/full"}, kQuit, "zorna: cannot write trace file '/dev/full': No space left on device"},
      {{"--audio-out", "/dev/full"}, kQuit, "zorna: cannot write audio file '/dev/full': No space left on device"},
      // full.mkv leads to /dev/full.
      {{"--video-out", "@/full.mkv"}, kQuit, "zorna: recording @/full.mkv failed: writing: No space left on device"},
      // shots/a.png is a directory: that shot fails, the next one is made.
      {{}, std::string(kStart) + "wait 600\nshot a\nshot b\nkey 0x10\nwait 100\n", "@/script.txt:3: cannot write @/shots/a.png: Is a directory"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directories(dir.file("shots/a.png"));
    fs::create_symlink("/dev/full", dir.file("full.mkv"));
    RunOptions o = p.options();
    for (const std::string& arg : c.args) o.args.push_back(std::regex_replace(arg, std::regex("@"), dir.path()));
    RunResult r = run_zorna(dir, c.script, o);
    const std::string line = std::regex_replace(c.line, std::regex("@"), dir.path());
    EXPECT_EQ(r.status, 4) << line;
    EXPECT_EQ(r.err, line + "\n");
    EXPECT_NE(r.out.find("Closing down..."), std::string::npos) << line;
    if (c.args.empty()) {
      EXPECT_TRUE(fs::is_regular_file(dir.file("shots/b.png")));
      // The trace's exit line keeps the program's own status.
      EXPECT_EQ(r.traced_exit(), 0);
    }
  }
}

// With standard output closed at start, no output file takes its
// descriptor: the progress lines do not land in the trace.
TEST(RunnerFiles, ClosedStandardDescriptorsAreNotReused) {
  MinimalProgdir p;
  TempDir dir;
  RunOptions o = p.options();
  o.closed_stdout = true;
  RunResult r = run_zorna(dir, kQuit, o);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.trace.empty());
  const std::regex trace_line(R"((present|delay|msg|sound|music|exit) .*)");
  for (const std::string& line : r.trace) EXPECT_TRUE(std::regex_match(line, trace_line)) << line;
  EXPECT_EQ(r.traced_exit(), 0);
}

// SIGHUP ends a run as SIGINT and SIGTERM do: through the quit, with the
// trace's exit line and a finished audio file.
TEST(RunnerFiles, HangupEndsTheRunAsAnInterruptDoes) {
  MinimalProgdir p;
  for (int number : {SIGHUP, SIGTERM, SIGINT}) {
    TempDir dir;
    write_text(dir.file("script.txt"), std::string(kStart) + "wait 100000000\n");
    Child run({ZORNA_BIN, "--headless", "--script", dir.file("script.txt"), "--progdir", p.dir.path(), "--trace",
               dir.file("trace.txt"), "--audio-out", dir.file("out.wav")},
              {{"ZORNA_FAULT", ""}}, dir.file("out.txt"), dir.file("err.txt"));
    // Virtual time runs far ahead of the clock; the script's wait takes
    // hours of it. The signal goes once the program has its handler.
    ASSERT_TRUE(run.wait_until_it_catches(number, 60)) << "signal " << number;
    usleep(300 * 1000);
    run.signal(number);
    EXPECT_EQ(run.wait(60), 0) << "signal " << number << ": " << read_text(dir.file("err.txt"));
    const std::string trace = read_text(dir.file("trace.txt"));
    EXPECT_TRUE(std::regex_search(trace, std::regex("\nexit status=0 tick=\\d+\n$"))) << "signal " << number;
    const std::vector<uint8_t> wav = read_file(dir.file("out.wav"));
    ASSERT_GT(wav.size(), 44u) << "signal " << number;
    const uint32_t data = wav[40] | wav[41] << 8 | wav[42] << 16 | uint32_t(wav[43]) << 24;
    EXPECT_EQ(data, wav.size() - 44) << "signal " << number;
  }
}

}  // namespace
}  // namespace zorna::test
