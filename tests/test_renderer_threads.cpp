// A large draw's rows shared among threads: every row is drawn exactly
// once, each as one thread draws it, so a frame is the same on any number
// of threads, however the rows are cut into bands, and while another
// thread draws into a context of its own. A frame's draws waiting in a
// locked context are drawn together at the flush, to the same frame, and
// before anything that reads or changes their target or textures.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/renderer3d/rows.h"
#include "platform/renderer3d/span.h"
#include "support/renderer_canvas.h"

using namespace zorna;
using namespace zorna::test;

namespace {

// Sets how draws are shared for one test, and goes back to the default.
// The AVX-512 float kernels are never shared, so the test draws with the
// AVX2 ones where those would be taken.
struct Sharing {
  explicit Sharing(const w3d::RowSharing& s) {
    w3d::set_row_sharing(s);
    if (saved == w3d::SpanPath::kAvx512) w3d::use_span_path(w3d::SpanPath::kAvx2);
  }
  ~Sharing() {
    w3d::set_row_sharing({});
    w3d::use_span_path(saved);
  }
  const w3d::SpanPath saved = w3d::span_path();
};

TEST(DrawThreads, EveryRowIsDrawnOnceInAnySlot) {
  struct Case {
    int top, rows, threads, band;
  };
  const Case cases[] = {
      {0, 2, 2, 1},   {0, 480, 4, 8},   {7, 13, 3, 4}, {250, 9, 4, 8},
      {5, 100, 2, 1}, {33, 200, 4, 64}, {1, 3, 4, 1},  {100, 300, 3, 7},
  };
  for (const Case& c : cases) {
    Sharing sharing({c.threads, 1, c.band});
    const int parts = w3d::row_parts(c.rows, 640);
    ASSERT_GE(parts, 1);
    ASSERT_LE(parts, c.threads);
    struct Rows {
      std::vector<std::atomic<int>> hits;
      int parts;
      std::atomic<int> bad_slots{0};
    } rows{std::vector<std::atomic<int>>(size_t(c.rows)), parts};
    for (int round = 0; round < 50; ++round) {
      for (auto& h : rows.hits) h.store(0);
      w3d::draw_row_bands(
          c.top, c.rows, parts,
          [](const void* p, int first, int end, int slot) {
            auto& r = *static_cast<Rows*>(const_cast<void*>(p));
            if (slot < 0 || slot >= r.parts) r.bad_slots.fetch_add(1);
            for (int i = first; i < end; ++i) r.hits[size_t(i)].fetch_add(1);
          },
          &rows);
      for (int i = 0; i < c.rows; ++i)
        ASSERT_EQ(rows.hits[size_t(i)].load(), 1) << "row " << i << " of " << c.rows << " from " << c.top;
    }
    EXPECT_EQ(rows.bad_slots.load(), 0);
  }
}

// Textures of every kind a draw takes: an opaque picture (format 3), text
// with transparent texels (format 2), a small repeating tile.
struct Scene {
  W3D_Texture* picture;
  W3D_Texture* text;
  W3D_Texture* tile;
  explicit Scene(Canvas& c) {
    std::mt19937 rng(24);
    std::vector<uint16_t> words(256 * 256);
    for (auto& w : words) w = uint16_t(rng());
    picture = c.texture(W3D_R5G6B5, 256, 256, [&](uint32_t x, uint32_t y) { return words[y * 256 + x]; });
    text = c.texture(W3D_A1R5G5B5, 128, 64, [&](uint32_t x, uint32_t y) {
      const uint16_t w = words[y * 128 + x];
      return uint16_t(y % 8 < 2 ? w & 0x7FFF : w);
    });
    tile = c.texture(W3D_R5G6B5, 16, 16, [&](uint32_t x, uint32_t y) { return words[60000 + y * 16 + x]; });
  }
};

// A starting frame that differs from pixel to pixel.
void fill_start(Canvas& c) {
  uint32_t seed = 7;
  for (auto& p : c.bm.pixels) {
    seed = seed * 1664525u + 1013904223u;
    p = seed >> 8;
  }
}

// Draws large and small, blended and opaque, stretched, repeating,
// clipped, shaded per vertex, with blending off, from rows that start
// anywhere in a band.
void draw_scene(Canvas& c, const Scene& s) {
  W3D_Scissor whole{0, 0, 640, 480};
  W3D_SetScissor(c.context, &whole);
  c.draw(s.picture, 0, 0, 640, 480, 0, 0, 640, 480, 0.99f, 0.5f);          // the whole area, repeated
  c.draw(s.picture, 13.5f, 7.25f, 400, 333, 3, 5, 500, 700, 0.8f, 0.99f);  // stretched
  c.draw(s.text, 101, 37, 357, 229, 0, 0, 256, 192, 0.99f, 0.99f);         // text over its rows
  c.draw(s.picture, 300, 200, 556, 456, 0, 0, 256, 256, 0.37f, 1.0f);      // a mid colour at alpha 1
  c.draw(s.picture, 40, 300, 296, 470, 0, 0, 256, 170, 0.99f, 1.0f);       // an integer shade
  c.draw(s.tile, 600, 20, 611, 400, 0, 0, 11, 380, 0.99f, 0.99f);          // narrow, repeating down
  const W3D_Scissor band{17, 123, 301, 97};
  W3D_SetScissor(c.context, &band);
  c.draw(s.text, 0, 100, 512, 356, 0, 0, 512, 256, 0.6f, 0.7f);  // clipped
  W3D_SetScissor(c.context, &whole);
  // Per-vertex colours: each pixel shaded on its own.
  const float corner[4][4] = {{50, 60, 0, 0}, {450, 60, 400, 0}, {50, 420, 0, 360}, {450, 420, 400, 360}};
  const W3D_Color colours[4] = {
      {1, 0.2f, 0.5f, 0.9f}, {0.3f, 1, 0.1f, 0.4f}, {0.7f, 0.7f, 1, 0.6f}, {0, 0.5f, 0.9f, 1}};
  for (int n = 0; n < 4; ++n) {
    c.vertices[n] = {};
    c.vertices[n].x = corner[n][0];
    c.vertices[n].y = corner[n][1];
    c.vertices[n].w = 1.0f;
    c.vertices[n].u = corner[n][2];
    c.vertices[n].v = corner[n][3];
    c.vertices[n].color = colours[n];
  }
  c.draw_strip(s.text);
  W3D_SetState(c.context, W3D_BLENDING, W3D_DISABLE);
  c.draw(s.text, 200, 250, 640, 480, 5, 9, 445, 239, 0.5f, 0.3f);
  W3D_SetState(c.context, W3D_BLENDING, W3D_ENABLE);
}

// The scene's frame, its draws finished one by one or left waiting in the
// locked context and finished together by one flush.
Pixels frame_on(int threads, int band, bool together = false) {
  Sharing sharing({threads, 1, band});
  Canvas c;
  const Scene s(c);
  fill_start(c);
  c.finish_each = !together;
  draw_scene(c, s);
  W3D_FlushFrame(c.context);
  return c.bm.pixels;
}

size_t first_difference(const Pixels& a, const Pixels& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return i;
  return a.size();
}

TEST(DrawThreads, FramesAreTheSameOnAnyNumberOfThreads) {
  const Pixels one = frame_on(1, 0);
  for (bool together : {false, true})
    for (int threads : {1, 2, 3, 4})
      for (int band : {1, 5, 0}) {
        if (!together && threads == 1) continue;
        const Pixels shared = frame_on(threads, band, together);
        const size_t at = first_difference(one, shared);
        EXPECT_EQ(at, one.size()) << threads << " threads, bands of " << band
                                  << (together ? ", drawn together" : ", one by one") << ": first difference at ("
                                  << at % 640 << ", " << at / 640 << ")";
      }
}

// Two threads drawing at once, each into a context of its own: one shares
// its rows, the other draws alone meanwhile; both frames as on one thread.
TEST(DrawThreads, TwoContextsDrawingAtOnceKeepTheirFrames) {
  const Pixels one = frame_on(1, 0);
  Sharing sharing({4, 1, 3});
  Canvas a, b;
  const Scene sa(a), sb(b);
  Pixels frames[2];
  auto draw_many = [&one](Canvas& c, const Scene& s, Pixels& last) {
    for (int n = 0; n < 5; ++n) {
      fill_start(c);
      draw_scene(c, s);
      if (c.bm.pixels != one) break;
    }
    last = c.bm.pixels;
  };
  std::thread other([&] { draw_many(b, sb, frames[1]); });
  draw_many(a, sa, frames[0]);
  other.join();
  for (const auto& f : frames) EXPECT_EQ(first_difference(one, f), one.size());
}

// A blended square waits in the locked context; then one step. Whatever
// reads or changes the target, or frees the square's texture, draws the
// square first; a draw made unlocked, or from another context's texture,
// is drawn at once, after it. The reference draws each at once.
TEST(DrawQueue, WhatTouchesTheTargetOrATextureDrawsTheWaitingDrawsFirst) {
  Sharing sharing({4, 1, 0});
  constexpr uint32_t kStart = 0x102030;
  const auto words = [](uint32_t x, uint32_t y) { return uint16_t(x * 31 + y * 7919); };
  const auto others = [](uint32_t x, uint32_t y) { return uint16_t(x * 97 + y * 13); };
  using Step = std::function<void(Canvas& c, W3D_Texture* square, BitMap& other, Canvas& elsewhere)>;
  struct Case {
    const char* what;
    Step step;            // on the canvas whose square waits
    Step reference_step;  // what the reference then draws at once
    bool waits;           // nothing is drawn until the frame is waited for
  };
  const Step none = [](Canvas&, W3D_Texture*, BitMap&, Canvas&) {};
  const Step clear = [](Canvas& c, W3D_Texture*, BitMap&, Canvas&) { W3D_ClearDrawRegion(c.context, 0x445566); };
  // Stretched, and within one band: drawn on the calling thread through
  // the gathered row, which the queue's shared draw has just made room in.
  const Step unlocked = [](Canvas& c, W3D_Texture* t, BitMap&, Canvas&) {
    W3D_UnLockHardware(c.context);
    c.lock = false;
    c.draw(t, 150, 150, 190, 160, 0, 0, 80, 20, 0.7f, 0.6f);
  };
  const Step theirs = [&others](Canvas& c, W3D_Texture*, BitMap&, Canvas& elsewhere) {
    c.draw(elsewhere.texture(W3D_R5G6B5, 256, 256, others), 300, 20, 500, 220, 0, 0, 200, 200, 0.9f, 0.8f);
  };
  const Case cases[] = {
      {"nothing yet", none, none, true},
      {"the frame flushed", [](Canvas& c, W3D_Texture*, BitMap&, Canvas&) { W3D_FlushFrame(c.context); }, none, false},
      {"the area cleared", clear, clear, false},
      {"its texture freed", [](Canvas& c, W3D_Texture* t, BitMap&, Canvas&) { W3D_FreeTexObj(c.context, t); }, none,
       false},
      {"another target",
       [](Canvas& c, W3D_Texture*, BitMap& other, Canvas&) { W3D_SetDrawRegion(c.context, &other, 0, nullptr); },
       none, false},
      {"the context ended",
       [](Canvas& c, W3D_Texture*, BitMap&, Canvas&) {
         W3D_DestroyContext(c.context);
         c.context = nullptr;
       },
       none, false},
      {"a draw made unlocked", unlocked, unlocked, false},
      {"a draw from another context's texture", theirs, theirs, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Canvas c, reference, elsewhere;
    BitMap other{640, 480, 32, Pixels(640 * 480, kStart)};
    W3D_Texture* square = c.texture(W3D_R5G6B5, 256, 256, words);
    W3D_Texture* reference_square = reference.texture(W3D_R5G6B5, 256, 256, words);
    c.fill(kStart);
    reference.fill(kStart);
    const Pixels before = c.bm.pixels;
    c.finish_each = false;
    c.draw(square, 100, 100, 300, 300, 0, 0, 200, 200, 0.99f, 0.5f);
    W3D_LockHardware(c.context);  // draw() unlocked it: the steps run locked
    reference.draw(reference_square, 100, 100, 300, 300, 0, 0, 200, 200, 0.99f, 0.5f);
    k.step(c, square, other, elsewhere);
    k.reference_step(reference, reference_square, other, elsewhere);
    ASSERT_NE(reference.bm.pixels, before);
    const Pixels& want = k.waits ? before : reference.bm.pixels;
    size_t at = first_difference(want, c.bm.pixels);
    EXPECT_EQ(at, want.size()) << "right after the step, first difference at (" << at % 640 << ", " << at / 640
                               << ")";
    if (c.context) W3D_WaitIdle(c.context);
    at = first_difference(reference.bm.pixels, c.bm.pixels);
    EXPECT_EQ(at, c.bm.pixels.size()) << "when finished, first difference at (" << at % 640 << ", " << at / 640
                                      << ")";
    EXPECT_EQ(std::count(other.pixels.begin(), other.pixels.end(), kStart), long(other.pixels.size()));
  }
}

}  // namespace
