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
#include "support/wav_header.h"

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

// The missing and odd names are made in the test's own folder: nothing
// outside it is assumed to exist or not.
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
      {{"--trace", files.file("missing/t")},
       kQuit,
       "zorna: cannot write trace file '" + files.file("missing/t") + "': No such file or directory"},
      {{"--audio-out", files.path()}, kQuit, "zorna: cannot write audio file '" + files.path() + "'"},
      {{"--shots", files.file("missing")}, shot,
       "zorna: cannot write shots into '" + files.file("missing") + "': No such file or directory"},
      {{"--shots", files.file("plain")}, kQuit, "zorna: cannot write shots into '" + files.file("plain") + "': Not a directory"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunOptions o = p.options();
    o.args = c.args;
    expect_refused(run_zorna(dir, c.script, o), c.line, c.args.back());
  }
}

// Whether a WAV file's header gives the size the file has.
// A write that fails during the run (a full disk, a closed pipe, the file
// size limit, a shot that cannot be written) is said once on standard
// error; the run goes on to its end, the other outputs are finished (the
// trace's exit line, the WAV file's header, the video's trailer), and it
// exits with status 4. No signal ends it.
TEST(RunnerFiles, AWriteThatFailsLaterGivesStatusFour) {
  MinimalProgdir p;
  const std::string prlimit = find_program("prlimit");
  struct Case {
    std::vector<std::string> args;  // "@" stands for the run's directory
    std::string script;
    std::string line;
    bool closed_pipe;  // standard output a pipe without a reader
    bool file_limit;   // under a file size limit of 256 KiB
    bool trace;        // the trace in @/trace.txt is to be complete
    std::string wav;   // a WAV file that is to be complete ("" for none)
  };
  const std::string shots = std::string(kStart) + "wait 600\nshot a\nshot b\nkey 0x10\nwait 100\n";
  const Case cases[] = {
      {{"--trace", "/dev/full", "--audio-out", "@/a.wav"}, kQuit,
       "zorna: cannot write trace file '/dev/full': No space left on device", false, false, false, "@/a.wav"},
      {{"--audio-out", "/dev/full"}, kQuit, "zorna: cannot write audio file '/dev/full': No space left on device",
       false, false, true, ""},
      // full.mkv leads to /dev/full.
      {{"--video-out", "@/full.mkv", "--audio-out", "@/a.wav"}, kQuit,
       "zorna: recording @/full.mkv failed: writing: No space left on device", false, false, true, "@/a.wav"},
      // shots/a.png is a directory: that shot fails, the next one is made.
      {{}, shots, "@/script.txt:3: cannot write @/shots/a.png: Is a directory", false, false, true, ""},
      {{"--shots", "@/full"}, shots, "@/script.txt:3: cannot write @/full/a.png: No space left on device", false,
       false, true, ""},
      // Standard output is a pipe whose reader has gone.
      {{"--trace", "/dev/stdout", "--audio-out", "@/a.wav"}, kQuit,
       "zorna: cannot write trace file '/dev/stdout': Broken pipe", true, false, false, "@/a.wav"},
      {{"--audio-out", "/dev/stdout"}, kQuit, "zorna: cannot write audio file '/dev/stdout': Broken pipe", true, false,
       true, ""},
      {{"--video-out", "@/pipe.mkv", "--audio-out", "@/a.wav"}, kQuit,
       "zorna: recording @/pipe.mkv failed: writing: Broken pipe", true, false, true, "@/a.wav"},
      {{"--audio-out", "@/a.wav"}, kQuit, "zorna: cannot write audio file '@/a.wav': File too large", false, true, true,
       "@/a.wav"},
  };
  for (const Case& c : cases) {
    if (c.file_limit && prlimit.empty()) continue;
    TempDir dir;
    fs::create_directories(dir.file("shots/a.png"));
    fs::create_directories(dir.file("full"));
    fs::create_symlink("/dev/full", dir.file("full/a.png"));
    fs::create_symlink("/dev/full", dir.file("full.mkv"));
    fs::create_symlink("/dev/stdout", dir.file("pipe.mkv"));
    auto here = [&](const std::string& text) { return std::regex_replace(text, std::regex("@"), dir.path()); };
    RunOptions o = p.options();
    for (const std::string& arg : c.args) o.args.push_back(here(arg));
    o.stdout_to_closed_pipe = c.closed_pipe;
    if (c.file_limit) o.wrapper = {prlimit, "--fsize=262144"};
    RunResult r = run_zorna(dir, c.script, o);
    const std::string line = here(c.line);
    EXPECT_EQ(r.status, 4) << line;
    EXPECT_EQ(r.err, line + "\n");
    if (!c.closed_pipe) {
      EXPECT_NE(r.out.find("Closing down..."), std::string::npos) << line;
    }
    // The trace's exit line keeps the program's own status.
    if (c.trace) {
      EXPECT_EQ(r.traced_exit(), 0) << line;
    }
    if (!c.wav.empty()) {
      EXPECT_TRUE(complete_wav(here(c.wav))) << line;
    }
    if (c.script == shots) {
      EXPECT_TRUE(fs::is_regular_file(dir.file("shots/b.png")) || fs::is_regular_file(dir.file("full/b.png"))) << line;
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
