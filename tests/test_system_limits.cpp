// When the system says no: the real program under prlimit. No thread for a
// process is a process that cannot be created, as the program knows it; a
// limit on memory ends a run either through the program's own failure
// lines or with one line on standard error and status 1, never in
// std::terminate or a signal, and always with its outputs finished; a stack
// too small for the run is said at start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "support/child.h"
#include "support/desktop_run.h"
#include "support/run.h"
#include "support/sanitizers.h"
#include "support/wav_header.h"

namespace fs = std::filesystem;

namespace zorna::test {
namespace {

const std::string kTour = std::string(kStart) +
                          "wait 600\nkey 0x21\nwait 200\nkey 0x44\nwait 200\nkey 0x45\nwait 100\nkey 0x10\nwait 100\n";
const std::string kStartFailed = "some think going wrong whyle trying to crate mod_player process!";

bool has_line(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l == line) return true;
  return false;
}

// The program as the run's user can start it: the superuser's run goes as
// nobody, who may not reach the build (a checkout in a private folder), so
// it runs a copy, with its recording module beside it, from a folder open
// to everyone.
std::string program_for_run(const TempDir& open_folder) {
  if (::geteuid() != 0) return program_under_test();
  const fs::path from = program_under_test();
  const std::string copy = open_folder.file(from.filename().string());
  fs::copy_file(from, copy, fs::copy_options::overwrite_existing);
  const fs::path module = from.parent_path() / "zorna-recorder.so";
  if (fs::exists(module))
    fs::copy_file(module, open_folder.file("zorna-recorder.so"), fs::copy_options::overwrite_existing);
  return copy;
}

// The wrapper that runs the program with no thread to spare: the limit of
// one process for its user, who has at least this one. The superuser is
// not held to the limit, so a run of the superuser's goes as nobody (and
// its folders are opened to everyone).
std::vector<std::string> one_process_only(const std::vector<const TempDir*>& folders) {
  const std::string prlimit = find_program("prlimit");
  if (prlimit.empty()) return {};
  // The sanitizers' leak check needs a thread of its own at the end.
  std::vector<std::string> wrapper = {find_program("env"), "ASAN_OPTIONS=detect_leaks=0"};
  if (::geteuid() == 0) {
    const std::string setpriv = find_program("setpriv");
    if (setpriv.empty()) return {};
    for (const TempDir* f : folders) fs::permissions(f->path(), fs::perms::all);
    wrapper.insert(wrapper.end(), {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  wrapper.insert(wrapper.end(), {prlimit, "--nproc=1"});
  return wrapper;
}

TEST(SystemLimits, NoThreadForAProcessIsOneThatCannotBeCreated) {
  if (kThreadSanitizer) GTEST_SKIP() << "the thread sanitizer starts a thread of its own";
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> args;  // "@" stands for the run's folder
    int status;
    std::vector<std::string> out;  // lines standard output holds
    std::string err;               // standard error
  };
  const Case cases[] = {
      {"the tune's process", kTour, {}, 0, {kStartFailed, "can't play module", "Closing down..."}, ""},
      // The clicks' processes do not start: the magazine runs on in silence.
      {"the clicks' processes", "cycle 1 2\n" + kTour, {}, 0, {"Closing down..."}, ""},
      {"the video encoders' threads", kTour, {"--video-out", "@/v.mkv"}, 2, {},
       "zorna: cannot write video file '@/v.mkv': Resource temporarily unavailable\n"},
  };
  for (const Case& c : cases) {
    MinimalProgdir p;
    TempDir dir;
    RunOptions o = p.options();
    TempDir bin;
    o.wrapper = one_process_only({&p.dir, &dir, &bin});
    if (o.wrapper.empty()) GTEST_SKIP() << "prlimit (or setpriv, for the superuser) is not installed";
    o.program = program_for_run(bin);
    o.audio_out = dir.file("a.wav");
    o.args = {"--shots", dir.path()};  // a folder open to the run's user
    for (const std::string& a : c.args) o.args.push_back(std::regex_replace(a, std::regex("@"), dir.path()));
    RunResult r = run_zorna(dir, c.script, o);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_EQ(r.err, std::regex_replace(c.err, std::regex("@"), dir.path())) << c.what;
    for (const std::string& line : c.out) EXPECT_TRUE(has_line(r.out, line)) << c.what << ": " << line << "\n" << r.out;
    if (c.status == 0) {
      EXPECT_EQ(r.traced_exit(), 0) << c.what;
      EXPECT_TRUE(complete_wav(o.audio_out)) << c.what;
    }
  }
}

// On the desktop too: the windows come without the threads a GL driver
// would want (it would wait for them for ever), the tune does not start,
// and the magazine quits as ever.
TEST(SystemLimits, NoThreadToSpareOnTheDesktop) {
  if (kThreadSanitizer) GTEST_SKIP() << "the thread sanitizer starts a thread of its own";
  START_XVFB(x, 1024, 768);
  Progdir p;
  TempDir out, bin;
  const std::vector<std::string> wrapper = one_process_only({&p.dir, &out, &bin});
  if (wrapper.empty()) GTEST_SKIP() << "prlimit (or setpriv, for the superuser) is not installed";
  // The run's files in a folder open to the run's user.
  write_text(out.file("script.txt"), "char 13\n");
  DesktopRun run(x, p, "", {"--script", out.file("script.txt"), "--trace", out.file("trace.txt"), "--shots", out.path()},
                 {}, wrapper, program_for_run(bin));
  ASSERT_FALSE(x.wait_window(kMagazineTitle, kWindowSeconds).empty()) << run.err();
  EXPECT_EQ(quit(x, run), 0) << run.err();
  const std::string stdout_text = read_text(run.dir.file("out.txt"));
  EXPECT_TRUE(has_line(stdout_text, kStartFailed)) << stdout_text;
  EXPECT_TRUE(has_line(stdout_text, "Closing down...")) << stdout_text;
  EXPECT_NE(read_text(out.file("trace.txt")).find("\nexit status=0 "), std::string::npos);
}

// Runs that fail for lack of memory: at each limit the run ends through a
// failure line of the program (its allocations fail) or with one line on
// standard error and status 1; its trace ends with its exit line and its
// WAV file is complete. The limits start where the program can just be
// loaded and go up until runs go through.
TEST(SystemLimits, MemoryThatRunsOutEndsTheRunWithItsOutputsFinished) {
  if (kAddressSanitizer || kThreadSanitizer)
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
  const std::string prlimit = find_program("prlimit");
  if (prlimit.empty()) GTEST_SKIP() << "prlimit is not installed";
  // The least address space in which the program starts at all.
  auto starts = [&](long kib) {
    int status = -1;
    run_program({prlimit, "--as=" + std::to_string(kib << 10), ZORNA_BIN, "--version"}, {}, &status);
    return status == 0;
  };
  long low = 1024, high = 4 << 20;
  ASSERT_TRUE(starts(high));
  while (high - low > 256) (starts((low + high) / 2) ? high : low) = (low + high) / 2;
  // With shots: their encoder allocates as it goes.
  const std::string script = std::string(kStart) + "wait 600\nshot a\nkey 0x21\nwait 200\nkey 0x44\nwait 200\nshot b\n" +
                             "key 0x45\nwait 100\nkey 0x10\nwait 100\n";
  constexpr long kStep = 3 << 10, kSteps = 24;
  struct Outcome {
    long kib = 0;
    RunResult r;
    std::string trace, wav;
  };
  std::vector<Outcome> outcomes(kSteps);
  std::vector<std::unique_ptr<TempDir>> dirs;
  for (long k = 0; k < kSteps; ++k) dirs.push_back(std::make_unique<TempDir>());
  std::vector<std::thread> runs;
  for (long k = 0; k < kSteps; ++k)
    runs.emplace_back([&, k] {
      Outcome& o = outcomes[k];
      o.kib = high + k * kStep;
      RunOptions opts;
      o.wav = opts.audio_out = dirs[k]->file("a.wav");
      o.trace = dirs[k]->file("trace.txt");
      opts.wrapper = {prlimit, "--as=" + std::to_string(o.kib << 10)};
      o.r = run_zorna(*dirs[k], script, opts);
    });
  for (std::thread& t : runs) t.join();
  int refused = 0, failed_in_program = 0;
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(std::to_string(o.kib) + " KiB");
    const RunResult& r = o.r;
    if (r.status == 127) continue;  // not loaded after all (the loader's own needs vary)
    EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 4) << "status " << r.status << "\n" << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    if (r.status == 1) {
      ++refused;
      // Its line is the last: said once, after what failed before it.
      const std::regex refusal("(^|\n)zorna: (out of memory|Resource temporarily unavailable)\n$");
      EXPECT_TRUE(std::regex_search(r.err, refusal)) << r.err;
    }
    if (r.out.find("can't") != std::string::npos) ++failed_in_program;
    // A refusal before the outputs are made leaves none.
    if (!fs::exists(o.trace)) continue;
    ASSERT_FALSE(r.trace.empty()) << r.err;
    EXPECT_EQ(r.trace.back().rfind("exit status=", 0), 0u) << r.trace.back();
    if (fs::exists(o.wav)) {
      EXPECT_TRUE(complete_wav(o.wav));
    }
  }
  EXPECT_GT(refused + failed_in_program, 0) << "no limit was low enough to fail";
}

// A stack too small for the run is said at start, before anything is
// written; a megabyte holds everything, the headless video encoders (which
// need the most) included.
TEST(SystemLimits, AStackTooSmallForTheRunIsSaidAtStart) {
  const std::string prlimit = find_program("prlimit");
  if (prlimit.empty()) GTEST_SKIP() << "prlimit is not installed";
  struct Case {
    long kib;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {64, 1, "zorna: a stack of 64 KiB is too small: the run needs 1024 KiB (ulimit -s 1024)\n"},
      {1024, 3, ""},
  };
  for (const Case& c : cases) {
    MinimalProgdir p;
    TempDir dir;
    RunOptions o = p.options();
    o.wrapper = {prlimit, "--stack=" + std::to_string(c.kib << 10)};
    o.args = {"--video-out", dir.file("v.mp4")};
    RunResult r = run_zorna(dir, std::string(kStart) + "wait 200\n", o);
    EXPECT_EQ(r.status, c.status) << c.kib << " KiB: " << r.err;
    EXPECT_EQ(r.err, c.err) << c.kib << " KiB";
    EXPECT_EQ(fs::exists(dir.file("trace.txt")), c.status != 1) << c.kib << " KiB";
  }
}

}  // namespace
}  // namespace zorna::test
