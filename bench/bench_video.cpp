// Recording a headless run: the tour of the magazine (scripts/tour.txt:
// the intro, each section, the quit; 1490 ticks, 29.8 s of the magazine's
// time) into each format, against the same run without a recording, on
// every core the benchmark may use and on two of them. Counters:
// x_real_time, the magazine's seconds per second of wall time, recording
// included (goal for the .mkv: at least 10 on 15 cores); peak_RSS_MB, the
// largest resident memory of the program during the run (goal for the
// .mkv: at most 150 on any number of cores); file_MB, the file's size;
// same_bytes, 1 when the .mkv on two cores is the same file as on every
// core.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuild = fs::path(ZORNA_BENCH_DATA).parent_path().string();
constexpr double kTourSeconds = 1490 / 50.0;

// Runs the program headless on the tour, its output to /dev/null, on the
// first `cores` cores this process may use (0: all of them); its peak
// resident memory in MB.
double run_tour(const std::vector<std::string>& more, int cores = 0) {
  fs::path shots = fs::temp_directory_path() / ("zorna-bench-video-" + std::to_string(getpid()));
  fs::create_directories(shots);
  std::vector<std::string> args = {ZORNA_BIN, "--headless", "--progdir", kBuild, "--script",
                                   ZORNA_SOURCE_DIR "/scripts/tour.txt", "--shots", shots.string()};
  args.insert(args.end(), more.begin(), more.end());
  pid_t pid = fork();
  if (pid == 0) {
    if (cores > 0) {
      cpu_set_t all, some;
      sched_getaffinity(0, sizeof all, &all);
      CPU_ZERO(&some);
      for (int c = 0, n = cores; c < CPU_SETSIZE && n > 0; ++c)
        if (CPU_ISSET(c, &all)) {
          CPU_SET(c, &some);
          --n;
        }
      sched_setaffinity(0, sizeof some, &some);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  fs::remove_all(shots);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string temp_file(const std::string& name) {
  return (fs::temp_directory_path() / ("zorna-bench-" + std::to_string(getpid()) + "-" + name)).string();
}

std::vector<char> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void report(benchmark::State& state, double rss) {
  state.counters["x_real_time"] =
      benchmark::Counter(kTourSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_RSS_MB"] = rss;
}

void BM_TourWithoutRecording(benchmark::State& state) {
  double rss = 0;
  for (auto _ : state) rss = std::max(rss, run_tour({}, static_cast<int>(state.range(0))));
  report(state, rss);
}
BENCHMARK(BM_TourWithoutRecording)->ArgName("cores")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The .mkv (FFV1 + FLAC); the file of every run on all cores is kept to
// compare the two-core run's with.
void BM_TourRecordedLossless(benchmark::State& state) {
  const int cores = static_cast<int>(state.range(0));
  const std::string file = temp_file(std::to_string(cores) + ".mkv"), all = temp_file("0.mkv");
  double rss = 0;
  for (auto _ : state) rss = std::max(rss, run_tour({"--video-out", file}, cores));
  report(state, rss);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  if (cores > 0 && fs::exists(all)) {
    state.counters["same_bytes"] = bytes_of(file) == bytes_of(all) ? 1 : 0;
    fs::remove(file);
    fs::remove(all);
  }
}
BENCHMARK(BM_TourRecordedLossless)->ArgName("cores")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The formats for the web, at their scale of 2.
void BM_TourRecordedForTheWeb(benchmark::State& state, const char* extension) {
  const std::string file = temp_file(std::string("web") + extension);
  double rss = 0;
  for (auto _ : state) rss = std::max(rss, run_tour({"--video-out", file}));
  report(state, rss);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  fs::remove(file);
}
BENCHMARK_CAPTURE(BM_TourRecordedForTheWeb, mp4, ".mp4")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TourRecordedForTheWeb, webm, ".webm")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

ZORNA_BENCHMARK_MAIN()
