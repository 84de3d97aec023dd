// Allocation-failure sweep: a start that quits at once is run again and
// again, with its first, second, third ... allocation failing, until a run
// no longer fails. Every run must report its failure (or, where the program
// goes on without the buffer, run as normal), join the shutdown and end
// with status 0; under the sanitizers a leak or a bad access changes the
// status and writes to standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "app/app.h"
#include "platform/base/fault.h"
#include "platform/runtime.h"
#include "support/fixture_data.h"
#include "support/run.h"

namespace zorna::test {
namespace {

// Takes the options window's defaults, skips the intro and quits with Q as
// soon as the main loop reads input (a Q that arrives during the intro is
// only discarded, so it comes again and again).
std::string quick_quit_script() {
  std::string s = std::string(kStart) + "wait 12\nkey 0x40\n";
  for (int n = 0; n < 20; ++n) s += "wait 20\nkey 0x10\n";
  return s + "wait 100\n";
}

// How many allocations the same start makes without faults, counted in
// this process.
long allocations_of_normal_start(const std::string& progdir) {
  platform::RunOptions o;
  o.progdir = progdir;
  platform::start_headless_for_tests(o, quick_quit_script());
  platform::parse_faults("", nullptr);
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  zorna_main();
  std::fflush(stdout);
  ::testing::internal::GetCapturedStdout();
  const long count = platform::fault_alloc_count();
  platform::stop_headless_for_tests();
  return count;
}

// Runs every n of 0 .. last - 1 as run(n), in parallel.
template <class Run>
void for_each_parallel(long last, Run run) {
  std::atomic<long> next{0};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (long n; (n = next++) < last;) run(n);
    });
  for (auto& t : pool) t.join();
}

TEST(AllocSweep, EveryAllocationOfTheStartFailsCleanly) {
  TempDir data;
  write_fixture_data(data.path());
  const long count = allocations_of_normal_start(data.path());
  ASSERT_GT(count, 0);

  RunOptions options;
  options.progdir = data.path();
  TempDir normal_dir;
  const RunResult normal = run_zorna(normal_dir, quick_quit_script(), options);
  ASSERT_EQ(normal.status, 0) << normal.err;
  ASSERT_TRUE(normal.err.empty()) << normal.err;
  const std::vector<std::string> normal_lines = normal.out_lines();
  const std::set<std::string> normal_set(normal_lines.begin(), normal_lines.end());

  // Runs 1 .. count fail one allocation each; run count + 1 is past the
  // last allocation and must be the normal run again.
  std::vector<RunResult> runs(static_cast<size_t>(count + 1));
  for_each_parallel(count + 1, [&](long n) {
    TempDir dir;
    RunOptions o = options;
    o.faults = "alloc:" + std::to_string(n + 1);
    runs[static_cast<size_t>(n)] = run_zorna(dir, quick_quit_script(), o);
  });

  long tolerated = 0;
  for (long n = 1; n <= count; ++n) {
    const RunResult& r = runs[static_cast<size_t>(n - 1)];
    SCOPED_TRACE("alloc:" + std::to_string(n));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.traced_exit(), 0);
    EXPECT_TRUE(r.err.empty()) << r.err;
    // A failure the program goes on without (a click sound's buffer) leaves
    // the run as it was; any other shows as a line the normal run never
    // prints, and the run ends with it or with the shutdown's line.
    const std::vector<std::string> lines = r.out_lines();
    ASSERT_FALSE(lines.empty());
    const bool reported = std::any_of(lines.begin(), lines.end(),
                                      [&](const std::string& l) { return normal_set.count(l) == 0; });
    EXPECT_TRUE(reported || r.out == normal.out) << r.out;
    EXPECT_TRUE(lines.back() == "Closing down..." || normal_set.count(lines.back()) == 0) << r.out;
    if (!reported) ++tolerated;
  }
  RecordProperty("allocations", std::to_string(count));
  RecordProperty("tolerated", std::to_string(tolerated));
  const RunResult& past = runs.back();
  EXPECT_EQ(past.status, 0) << past.err;
  EXPECT_EQ(past.out, normal.out) << "alloc:" << count + 1 << " is past the start's last allocation";
  EXPECT_EQ(past.trace, normal.trace);
}

}  // namespace
}  // namespace zorna::test
