// Recording a headless run: the tour of the magazine (scripts/tour.txt:
// the intro, each section, the quit; 1490 ticks, 29.8 s of the magazine's
// time) into the lossless .mkv, against the same run without a recording.
// The counter x_real_time is the magazine's seconds per second of wall
// time, recording included; the goal is at least 10.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "machine.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuild = fs::path(ZORNA_BENCH_DATA).parent_path().string();
constexpr double kTourSeconds = 1490 / 50.0;

// Runs the program headless on the tour, its output to /dev/null.
void run_tour(const std::vector<std::string>& more) {
  fs::path shots = fs::temp_directory_path() / ("zorna-bench-video-" + std::to_string(getpid()));
  fs::create_directories(shots);
  std::vector<std::string> args = {ZORNA_BIN, "--headless", "--progdir", kBuild, "--script",
                                   ZORNA_SOURCE_DIR "/scripts/tour.txt", "--shots", shots.string()};
  args.insert(args.end(), more.begin(), more.end());
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::remove_all(shots);
}

void BM_TourWithoutRecording(benchmark::State& state) {
  for (auto _ : state) run_tour({});
  state.counters["x_real_time"] =
      benchmark::Counter(kTourSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TourWithoutRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TourRecordedLossless(benchmark::State& state) {
  const std::string file = (fs::temp_directory_path() / ("zorna-bench-" + std::to_string(getpid()) + ".mkv")).string();
  for (auto _ : state) run_tour({"--video-out", file});
  state.counters["x_real_time"] =
      benchmark::Counter(kTourSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  fs::remove(file);
}
BENCHMARK(BM_TourRecordedLossless)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

ZORNA_BENCHMARK_MAIN()
