// Start-up to the first presented frame (pictures read and cut, display,
// render context, every texture, the first logo frame), against reading the
// same data files from the page cache, and against bringing in as many
// fresh pages as the start holds (the kernel's part of holding them).
//
// The starts run one after another in this process, with the memory the
// previous start gave back kept by the process (glibc would otherwise hand
// the top of its heap back to the kernel at each shutdown and map large
// blocks afresh, depending on what ran before): so the start is timed
// without fresh pages, as the read is, and BM_FreshPagesOfTheHeldBytes
// shows what a first start in a new process pays the kernel on top.
// Counters: held_bytes, the heap the start holds at its first frame;
// faults, its page faults; x_read, the fastest start against the fastest
// read of its files (best over best) and x_read_mean, the mean against the
// mean; start_best_ms and read_best_ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "machine.h"
#include "pages/pages.h"
#include "platform/runtime.h"
#include "render/render.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgdir = fs::path(ZORNA_BENCH_DATA).parent_path().string();

// The files the start reads before its first frame.
std::vector<std::string> startup_files() {
  std::vector<std::string> files = {ZORNA_BENCH_DATA "/16bit-tex_font.raw"};
  for (const char* dir : {"full_picts", "menu_picts", "menu_panel", "options"})
    for (const auto& e : fs::directory_iterator(fs::path(ZORNA_BENCH_DATA) / dir)) files.push_back(e.path().string());
  return files;
}

// Reads every file once through buf; the bytes read.
size_t read_files(const std::vector<std::string>& files, std::vector<char>& buf) {
  size_t bytes = 0;
  for (const auto& f : files) {
    std::FILE* in = std::fopen(f.c_str(), "rb");
    while (size_t n = std::fread(buf.data(), 1, buf.size(), in)) bytes += n;
    std::fclose(in);
  }
  benchmark::DoNotOptimize(buf.data());
  return bytes;
}

void BM_ReadDataFiles(benchmark::State& state) {
  const auto files = startup_files();
  std::vector<char> buf(1 << 20);
  size_t bytes = 0;
  for (auto _ : state) bytes = read_files(files, buf);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadDataFiles)->Unit(benchmark::kMillisecond);

// The start prints its progress lines: they go to /dev/null meanwhile.
struct QuietStdout {
  int saved;
  QuietStdout() {
    std::fflush(stdout);
    saved = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

size_t heap_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

long page_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}

// Starts up to the first frame; false when the start fails.
bool start() {
  zorna::platform::RunOptions options;
  options.progdir = kProgdir;
  zorna::platform::start_headless_for_tests(options, "");
  zorna::window_mode = 1;
  zorna::alp_val = 0.99f;
  bool ok = zorna::load_data() && zorna::open_display_and_textures();
  zorna::SwitchDisplay(zorna::context, zorna::screen);
  zorna::draw_pict_logo(zorna::context, 0.0f);
  zorna::SwitchDisplay(zorna::context, zorna::screen);
  return ok;
}

void stop() {
  zorna::shutdown_sequence();
  zorna::window_mode = 0;
  zorna::platform::stop_headless_for_tests();
}

using Clock = std::chrono::steady_clock;

double ns_since(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

// The starts of this process reuse the memory of the ones before: freed
// memory stays in the heap, large blocks come from it too.
void keep_the_heap() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// The reads are timed between the starts.
void BM_StartToFirstFrame(benchmark::State& state) {
  QuietStdout quiet;
  keep_the_heap();
  const auto files = startup_files();
  std::vector<char> buf(1 << 20);
  // One start beforehand brings in the pages the timed ones use.
  if (!start()) state.SkipWithError("start-up failed");
  stop();
  double held = 0, faults = 0, best_start = 1e300, best_read = 1e300, sum_start = 0, sum_read = 0;
  for (auto _ : state) {
    const size_t heap0 = heap_in_use();
    const long faults0 = page_faults();
    auto t0 = Clock::now();
    const bool ok = start();
    const double took = ns_since(t0);
    state.PauseTiming();
    best_start = std::min(best_start, took);
    sum_start += took;
    held = double(heap_in_use() - heap0);
    faults += double(page_faults() - faults0);
    stop();
    t0 = Clock::now();
    read_files(files, buf);
    const double read = ns_since(t0);
    best_read = std::min(best_read, read);
    sum_read += read;
    state.ResumeTiming();
    if (!ok) state.SkipWithError("start-up failed");
  }
  state.counters["held_bytes"] = held;
  state.counters["faults"] = faults / double(state.iterations());
  state.counters["x_read"] = best_start / best_read;
  state.counters["x_read_mean"] = sum_start / sum_read;
  state.counters["start_best_ms"] = best_start * 1e-6;
  state.counters["read_best_ms"] = best_read * 1e-6;
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// Maps, clears and unmaps as many bytes as the start holds, in fresh pages.
void BM_FreshPagesOfTheHeldBytes(benchmark::State& state) {
  size_t bytes = 0;
  {
    QuietStdout quiet;
    const size_t heap0 = heap_in_use();
    if (!start()) state.SkipWithError("start-up failed");
    bytes = heap_in_use() - heap0;
    stop();
  }
  for (auto _ : state) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::memset(p, 0, bytes);
    benchmark::DoNotOptimize(p);
    munmap(p, bytes);
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_FreshPagesOfTheHeldBytes)->Unit(benchmark::kMillisecond);


}  // namespace

ZORNA_BENCHMARK_MAIN()
