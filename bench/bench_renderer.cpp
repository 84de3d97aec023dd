// Frame drawing costs of the software renderer against the memory floor: a
// memcpy of the same bytes (the texel rows read, the destination rows read
// and written), measured in the same run.
//
//   Backdrop/opaque    six format-3 quads over the whole 640 x 480 area,
//                      colour 0.99, alpha 1.0
//   Backdrop/blended   the same at alpha 0.5
//   View               the backdrop right of the menu (460 x 480, alpha
//                      0.99), three format-2 article strips of 440 x 256
//                      clipped to the text band, the 11 x 368 scroll bar,
//                      each strip and the bar locked on their own
//   OnSse2/...         the same frames on the SSE2 kernels
//   OnAvx2/...         the same frames on the AVX2 kernels (the frames
//                      without a prefix take AVX-512 where it is there)
//   OneThread/...      the same frames with every row drawn on the calling
//                      thread (the others share a large draw's rows among
//                      as many threads as the cores give, at most four)
//   View/after_pause   the view frame drawn 2 ms after the last, as a frame
//                      of the running program is (20 ms apart): the workers
//                      have gone to sleep and wake as the frame is drawn
//                      (also on the AVX2 kernels, which share their rows)
//
// Counters: best_ns and floor_ns are the fastest frame and floor copy of the
// run, x_floor their ratio, ns_px best_ns per drawn pixel. The floor is a
// copy on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "machine.h"
#include "platform/graphics.h"
#include "platform/w3d.h"
#include "platform/renderer3d/rows.h"
#include "platform/renderer3d/span.h"

using namespace zorna;

namespace {

struct Texture {
  uint32_t width, height, format;
  std::vector<uint8_t> image;  // big-endian 16-bit words
  // As many bytes a texel as the renderer reads: format 3 from the 32-bit
  // copy made at its first draw, format 2 from the image.
  uint32_t texel_bytes() const { return format == W3D_R5G6B5 ? 4 : 2; }
  std::vector<uint8_t, LineAligned<uint8_t>> floor_source;  // on a line, as the copies are
  W3D_Texture* handle = nullptr;
};

struct Quad {
  float xl, yt, xr, yb, ul, vt, ur, vb, colour, alpha;
  int texture;
  W3D_Scissor scissor;
};

constexpr W3D_Scissor kWhole{0, 0, 640, 480};
constexpr W3D_Scissor kTextBand{0, 50, 640, 370};

uint32_t lcg(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// A picture of random opaque texels.
Texture opaque_texture(uint32_t width, uint32_t height, uint32_t seed) {
  Texture t{width, height, W3D_R5G6B5, std::vector<uint8_t>(2 * width * height), {}, nullptr};
  for (auto& b : t.image) b = static_cast<uint8_t>(lcg(seed));
  return t;
}

// Typeset text: lines of 16 rows, glyph rows 3-13 holding short opaque runs
// between longer transparent gaps; everything else transparent.
Texture text_texture(uint32_t width, uint32_t seed) {
  Texture t{width, 256, W3D_A1R5G5B5, std::vector<uint8_t>(2 * width * 256), {}, nullptr};
  for (uint32_t y = 0; y < 256; ++y) {
    const bool glyph_row = y % 16 >= 3 && y % 16 <= 13;
    uint32_t x = 0;
    while (x < width) {
      uint32_t gap = 2 + lcg(seed) % 7, run = glyph_row ? 1 + lcg(seed) % 3 : 0;
      for (uint32_t i = 0; i < gap + run && x < width; ++i, ++x) {
        uint16_t w = i >= gap ? static_cast<uint16_t>(0x8000 | (lcg(seed) & 0x7FFF)) : 0x1234;
        t.image[2 * (y * width + x)] = static_cast<uint8_t>(w >> 8);
        t.image[2 * (y * width + x) + 1] = static_cast<uint8_t>(w);
      }
    }
  }
  return t;
}

struct Frame {
  BitMap bm{640, 480, 32, Pixels(640 * 480, 0x203040)};
  W3D_Context* context = nullptr;
  std::vector<Texture> textures;
  std::vector<Quad> quads;
  // The quads that start a lock of their own, as the program locks around
  // each group it draws; the frame is finished at the end, as it presents.
  std::vector<size_t> groups;
  W3D_Vertex vertices[4];
  W3D_Triangles strip;

  Frame() {
    int32_t error = 0;
    context = W3D_CreateContext(&error, &bm, 0, 2, true);
    W3D_SetState(context, W3D_TEXMAPPING, W3D_ENABLE);
    W3D_SetState(context, W3D_GOURAUD, W3D_ENABLE);
    W3D_SetState(context, W3D_SCISSOR, W3D_ENABLE);
    W3D_SetState(context, W3D_BLENDING, W3D_ENABLE);
    W3D_SetBlendMode(context, W3D_SRC_ALPHA, W3D_ONE_MINUS_SRC_ALPHA);
  }
  ~Frame() {
    for (auto& t : textures) W3D_FreeTexObj(context, t.handle);
    W3D_DestroyContext(context);
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  int add(Texture t) {
    int32_t error = 0;
    t.handle = W3D_AllocTexObj(context, &error, t.image.data(), t.format, t.width, t.height);
    t.floor_source.assign(size_t(t.texel_bytes()) * t.width * t.height, 0);
    textures.push_back(std::move(t));
    return int(textures.size()) - 1;
  }

  void draw() {
    W3D_LockHardware(context);
    for (const Quad& q : quads) {
      if (std::find(groups.begin(), groups.end(), size_t(&q - quads.data())) != groups.end()) {
        W3D_UnLockHardware(context);
        W3D_LockHardware(context);
      }
      W3D_SetScissor(context, &q.scissor);
      const float corner[4][4] = {
          {q.xl, q.yt, q.ul, q.vt}, {q.xr, q.yt, q.ur, q.vt}, {q.xl, q.yb, q.ul, q.vb}, {q.xr, q.yb, q.ur, q.vb}};
      for (int n = 0; n < 4; ++n) {
        vertices[n] = {};
        vertices[n].x = corner[n][0];
        vertices[n].y = corner[n][1];
        vertices[n].w = 1.0f;
        vertices[n].u = corner[n][2];
        vertices[n].v = corner[n][3];
        vertices[n].color = {q.colour, q.colour, q.colour, q.alpha};
      }
      strip.vertexcount = 4;
      strip.v = vertices;
      strip.tex = textures[size_t(q.texture)].handle;
      W3D_DrawTriStrip(context, &strip);
    }
    W3D_UnLockHardware(context);
    W3D_FlushFrame(context);
    W3D_WaitIdle(context);
  }

  // The memory floor: each quad's visible rows copied from its texel rows
  // onto the destination rows (the store reads each destination line
  // first). Two-byte texels pass through a row in L1 to fill four bytes.
  uint32_t stage[640];
  void copy_floor() {
    for (const Quad& q : quads) {
      const int x0 = std::max<int>(int(q.xl), int(q.scissor.left));
      const int x1 = std::min<int>(int(q.xr), int(q.scissor.left + q.scissor.width));
      const int y0 = std::max<int>(int(q.yt), int(q.scissor.top));
      const int y1 = std::min<int>({int(q.yb), int(q.scissor.top + q.scissor.height), 480});
      const Texture& t = textures[size_t(q.texture)];
      for (int y = y0; y < y1; ++y) {
        const uint32_t row = uint32_t(int(q.vt) + y - int(q.yt)) % t.height;
        const uint32_t col = uint32_t(int(q.ul) + x0 - int(q.xl));
        const uint8_t* src = &t.floor_source[(size_t(row) * t.width + col) * t.texel_bytes()];
        uint32_t* dst = &bm.pixels[size_t(y) * 640 + size_t(x0)];
        if (t.texel_bytes() == 4) {
          std::memcpy(dst, src, size_t(x1 - x0) * 4);
        } else {
          std::memcpy(stage, src, size_t(x1 - x0) * 2);
          std::memcpy(dst, stage, size_t(x1 - x0) * 4);
        }
      }
    }
  }

  long pixels() const {
    long n = 0;
    for (const Quad& q : quads) {
      const long w = std::min<long>(long(q.xr), q.scissor.left + q.scissor.width) - std::max<long>(long(q.xl), q.scissor.left);
      const long h = std::min<long>({long(q.yb), long(q.scissor.top + q.scissor.height), 480L}) -
                     std::max<long>(long(q.yt), q.scissor.top);
      n += std::max(0L, w) * std::max(0L, h);
    }
    return n;
  }
};

// The navigation backdrop: a top row of 256, 256 and 128 texels wide pieces
// over rows 0-255 and a bottom row of the same sizes over rows 256-479
// (texel rows 0-223), drawn from column `left` on.
void add_backdrop(Frame& f, float left, float alpha) {
  const uint32_t widths[3] = {256, 256, 128};
  const float xs[4] = {0, 256, 512, 640};
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      int tex = f.add(opaque_texture(widths[col], 256, uint32_t(7 + 3 * row + col)));
      const float xl = std::max(xs[col], left), yt = row ? 256.0f : 0.0f, yb = row ? 480.0f : 256.0f;
      if (xl >= xs[col + 1]) continue;
      f.quads.push_back({xl, yt, xs[col + 1], yb, xl - xs[col], 0, xs[col + 1] - xs[col], yb - yt, 0.99f, alpha, tex,
                         kWhole});
    }
  }
}

void add_view(Frame& f) {
  add_backdrop(f, 180, 0.99f);
  for (int i = 0; i < 3; ++i) {
    f.groups.push_back(f.quads.size());
    const float y = -156.0f + 256.0f * float(i);
    int left = f.add(text_texture(256, uint32_t(100 + i)));
    int right = f.add(text_texture(256, uint32_t(200 + i)));
    f.quads.push_back({185, y, 441, y + 256, 0, 0, 256, 256, 0.99f, 0.99f, left, kTextBand});
    f.quads.push_back({441, y, 625, y + 256, 0, 0, 184, 256, 0.99f, 0.99f, right, kTextBand});
  }
  f.groups.push_back(f.quads.size());
  int bar = f.add(opaque_texture(16, 16, 300));
  f.quads.push_back({629, 51, 640, 419, 0, 0, 11, 368, 0.99f, 0.99f, bar, kTextBand});
}

using Clock = std::chrono::steady_clock;

double ns_since(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

// Each iteration draws the frame and then copies the floor; the reported
// time is the drawing's. The counters compare the fastest of each, which
// shrugs off other work on the machine better than the means. The floor is
// copied twice and the second copy timed: after a frame drawn on several
// threads the first would fetch the rows from the other threads' caches,
// which a copy after a frame drawn on one thread does not.
void run(benchmark::State& state, Frame& f, std::chrono::microseconds pause = {}) {
  double best_draw = 1e300, best_floor = 1e300;
  for (auto _ : state) {
    if (pause.count()) {
      state.PauseTiming();
      std::this_thread::sleep_for(pause);
      state.ResumeTiming();
    }
    auto t0 = Clock::now();
    f.draw();
    benchmark::ClobberMemory();
    const double draw = ns_since(t0);
    f.copy_floor();
    benchmark::ClobberMemory();
    t0 = Clock::now();
    f.copy_floor();
    benchmark::ClobberMemory();
    best_floor = std::min(best_floor, ns_since(t0));
    best_draw = std::min(best_draw, draw);
    state.SetIterationTime(draw * 1e-9);
  }
  state.counters["best_ns"] = best_draw;
  state.counters["floor_ns"] = best_floor;
  state.counters["x_floor"] = best_draw / best_floor;
  state.counters["ns_px"] = best_draw / double(f.pixels());
}

void Backdrop(benchmark::State& state, float alpha) {
  Frame f;
  add_backdrop(f, 0, alpha);
  run(state, f);
}

// The same frames on a narrower path's kernels: SSE2, the baseline of
// machines without AVX2, and AVX2, where the processor also has AVX-512.
void OnPath(benchmark::State& state, w3d::SpanPath path, void (*frame)(benchmark::State&)) {
  const w3d::SpanPath saved = w3d::span_path();
  if (!w3d::use_span_path(path)) return state.SkipWithError("the processor lacks these kernels");
  frame(state);
  w3d::use_span_path(saved);
}
void OnSse2(benchmark::State& state, void (*frame)(benchmark::State&)) { OnPath(state, w3d::SpanPath::kSse2, frame); }
void OnAvx2(benchmark::State& state, void (*frame)(benchmark::State&)) { OnPath(state, w3d::SpanPath::kAvx2, frame); }
void Opaque(benchmark::State& state) { Backdrop(state, 1.0f); }
void Blended(benchmark::State& state) { Backdrop(state, 0.5f); }

void View(benchmark::State& state) {
  Frame f;
  add_view(f);
  run(state, f);
}

// The same frames with every draw's rows on the calling thread.
void OneThread(benchmark::State& state, void (*frame)(benchmark::State&)) {
  w3d::set_row_sharing({1, 0, 0});
  frame(state);
  w3d::set_row_sharing({});
}

void ViewAfterPause(benchmark::State& state) {
  Frame f;
  add_view(f);
  run(state, f, std::chrono::microseconds(2000));
}

// Making and freeing one 256 x 256 texture of typeset text (format 2, drawn
// from its image) or of an opaque picture (format 3, converted to a copy).
void Creation(benchmark::State& state, uint32_t format) {
  Frame f;
  const Texture t = format == W3D_A1R5G5B5 ? text_texture(256, 1) : opaque_texture(256, 256, 1);
  for (auto _ : state) {
    int32_t error = 0;
    W3D_Texture* handle = W3D_AllocTexObj(f.context, &error, t.image.data(), format, 256, 256);
    benchmark::DoNotOptimize(handle);
    W3D_FreeTexObj(f.context, handle);
  }
}

BENCHMARK_CAPTURE(Creation, format2, W3D_A1R5G5B5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Creation, format3, W3D_R5G6B5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Backdrop, opaque, 1.0f)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Backdrop, blended, 0.5f)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(View)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnSse2, Backdrop/opaque, Opaque)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnSse2, Backdrop/blended, Blended)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnSse2, View, View)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnAvx2, Backdrop/opaque, Opaque)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnAvx2, Backdrop/blended, Blended)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnAvx2, View, View)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneThread, Backdrop/opaque, Opaque)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneThread, Backdrop/blended, Blended)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneThread, View, View)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ViewAfterPause)->Name("View/after_pause")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OnAvx2, View/after_pause, ViewAfterPause)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The kernel path the frames without a prefix are drawn on, and the most
// threads a draw's rows are shared among.
void add_kernel_context() {
  const char* names[] = {"plain loops", "SSE2", "AVX2", "AVX-512"};
  benchmark::AddCustomContext("kernels", names[int(w3d::span_path())]);
  benchmark::AddCustomContext("draw_threads", std::to_string(w3d::row_threads()));
}

}  // namespace

ZORNA_BENCHMARK_MAIN_WITH(add_kernel_context)
