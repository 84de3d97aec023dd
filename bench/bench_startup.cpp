// Start-up to the first presented frame (pictures read and cut, display,
// render context, every texture, the first logo frame), against reading the
// same data files from the page cache. Counters: held_bytes, the heap the
// start holds at its first frame; faults, its page faults.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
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

void BM_ReadDataFiles(benchmark::State& state) {
  const auto files = startup_files();
  std::vector<char> buf(1 << 20);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& f : files) {
      std::FILE* in = std::fopen(f.c_str(), "rb");
      while (size_t n = std::fread(buf.data(), 1, buf.size(), in)) bytes += n;
      std::fclose(in);
    }
    benchmark::DoNotOptimize(buf.data());
  }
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

void BM_StartToFirstFrame(benchmark::State& state) {
  QuietStdout quiet;
  double held = 0, faults = 0;
  for (auto _ : state) {
    const size_t heap0 = heap_in_use();
    const long faults0 = page_faults();
    zorna::platform::RunOptions options;
    options.progdir = kProgdir;
    zorna::platform::start_headless_for_tests(options, "");
    zorna::window_mode = 1;
    zorna::alp_val = 0.99f;
    bool ok = zorna::load_data() && zorna::open_display_and_textures();
    zorna::SwitchDisplay(zorna::context, zorna::screen);
    zorna::draw_pict_logo(zorna::context, 0.0f);
    zorna::SwitchDisplay(zorna::context, zorna::screen);
    state.PauseTiming();
    held = double(heap_in_use() - heap0);
    faults += double(page_faults() - faults0);
    zorna::shutdown_sequence();
    zorna::window_mode = 0;
    zorna::platform::stop_headless_for_tests();
    state.ResumeTiming();
    if (!ok) state.SkipWithError("start-up failed");
  }
  state.counters["held_bytes"] = held;
  state.counters["faults"] = faults / double(state.iterations());
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
