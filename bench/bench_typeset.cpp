// Typesetting the largest article: 250 strips of full 440-pixel lines.
//
// BM_TypesetLargestArticle times render_text with free_article_data and, in
// the same iterations, the floor: allocating and zero-filling the same 500
// strip buffers and freeing them; and the renderer's share: making the 500
// textures of zeroed buffers. Its counters:
//   x_floor      typesetting time / floor time (goal: within 2)
//   own_x_floor  the same, less the renderer's share
//   held_x_need  heap held by the open article / the bytes its buffers and
//                text need (goal: within 1.25)
//   own_x_need   the same, less the renderer's texture objects
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/memory.h"
#include "render/render.h"
#include "text/text.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr size_t kStrips = zorna::kMaxStrips;
constexpr size_t kBuffers = 2 * kStrips;

size_t heap_in_use() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// A PROGDIR with a font whose every pixel is set and the article: 4 000
// lines of 73 glyphs (438 pixels), the last without its line break, so the
// text ends on the last line of strip 249.
struct Setup {
  fs::path dir = fs::temp_directory_path() / ("zorna-bench-typeset-" + std::to_string(::getpid()));
  zorna::BitMap bitmap;
  size_t text_bytes = 0;

  Setup() {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/16bit-tex_font.raw", std::ios::binary) << std::string(zorna::kFontBytes, '\xFF');
    std::string line(73, 'a');
    std::string text;
    for (int n = 0; n < 16 * static_cast<int>(kStrips); ++n)
      text += line + (n + 1 < 16 * static_cast<int>(kStrips) ? "\n" : "");
    text_bytes = text.size();
    std::ofstream(dir / "article.txt", std::ios::binary) << text;
    zorna::platform::set_progdir(dir.string());
    bitmap.width = 640;
    bitmap.height = 480;
    bitmap.depth = 32;
    bitmap.pixels.assign(640 * 480, 0);
    int32_t code = 0;
    zorna::context = zorna::W3D_CreateContext(&code, &bitmap, 0, 2, true);
    zorna::load_font();
  }
  ~Setup() {
    zorna::mem_free(zorna::image_font);
    zorna::W3D_DestroyContext(zorna::context);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Written out: a cleared allocation (calloc) may leave fresh pages
// untouched, and the floor is to bring them in.
void zero_fill_buffers(std::vector<void*>& buffers) {
  for (void*& b : buffers) {
    b = std::malloc(zorna::kStripBytes);
    std::memset(b, 0, zorna::kStripBytes);
  }
  benchmark::DoNotOptimize(buffers.data());
  for (void* b : buffers) std::free(b);
}

// Makes and frees the textures of 500 zeroed strip buffers.
void make_textures(const std::vector<uint8_t>& image, std::vector<zorna::TextureHandle>& textures) {
  for (auto& t : textures) t = zorna::W3D_AllocTexObj(zorna::context, nullptr, image.data(), 2, 256, 256);
  for (auto t : textures) zorna::W3D_FreeTexObj(zorna::context, t);
}

// Heap held by the renderer's textures of 500 strip buffers.
size_t texture_bytes() {
  std::vector<uint8_t> image(zorna::kStripBytes, 0);
  std::vector<zorna::TextureHandle> textures(kBuffers);
  const size_t before = heap_in_use();
  for (auto& t : textures) t = zorna::W3D_AllocTexObj(zorna::context, nullptr, image.data(), 2, 256, 256);
  const size_t held = heap_in_use() - before;
  for (auto t : textures) zorna::W3D_FreeTexObj(zorna::context, t);
  return held;
}

void BM_TypesetLargestArticle(benchmark::State& state) {
  Setup setup;
  std::vector<void*> buffers(kBuffers);
  const std::vector<uint8_t> image(zorna::kStripBytes, 0);
  std::vector<zorna::TextureHandle> textures(kBuffers);
  const double need = static_cast<double>(kBuffers * zorna::kStripBytes + setup.text_bytes);
  Clock::duration floor{}, typeset{}, renderer{};
  size_t held = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    zero_fill_buffers(buffers);
    const auto t1 = Clock::now();
    const size_t before = heap_in_use();
    if (!zorna::render_text("PROGDIR:article.txt") || zorna::cnt_save != static_cast<int32_t>(kStrips)) {
      state.SkipWithError("the article did not typeset into 250 strips");
      break;
    }
    held = heap_in_use() - before;
    zorna::free_article_data();
    const auto t2 = Clock::now();
    make_textures(image, textures);
    floor += t1 - t0;
    typeset += t2 - t1;
    renderer += Clock::now() - t2;
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const size_t texture_heap = texture_bytes();
  const double floor_s = std::chrono::duration<double>(floor).count();
  state.counters["x_floor"] = std::chrono::duration<double>(typeset).count() / floor_s;
  state.counters["own_x_floor"] = std::chrono::duration<double>(typeset - renderer).count() / floor_s;
  state.counters["held_x_need"] = static_cast<double>(held) / need;
  state.counters["own_x_need"] = static_cast<double>(held - texture_heap) / need;
  state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floor).count() / state.iterations();
}
BENCHMARK(BM_TypesetLargestArticle)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

ZORNA_BENCHMARK_MAIN()
