// The scroll bar: its texture, its height from the article's length, its
// drawing and the drag step that moves the text with it.
#include <cstdio>

#include "platform/files.h"
#include "platform/memory.h"
#include "state/navigation.h"
#include "state/run_settings.h"
#include "text/text.h"

namespace zorna {

uint8_t* bar_buffer = nullptr;
TextureHandle bar_tex = nullptr;
int16_t scroll_by_mouse = 0;
int32_t diff_y = 0;

namespace {
constexpr int32_t kBarBytes = 512;  // 16 x 16 pixels
}

int32_t bar_height(int32_t strips) {
  int32_t n = (256 * strips + 64) / 370;
  if (n < 1) n = 1;  // one strip: as for two
  int32_t h = 370 / n / 16 * 16;
  return h < 16 ? 16 : h;
}

int16_t made_a_bar() {
  bar_buffer = static_cast<uint8_t*>(mem_alloc_clear(kBarBytes));
  if (!bar_buffer) return 0;
  std::FILE* f = open_file("PROGDIR:data/full_picts/bar.raw", "rb");
  if (!f) {
    std::puts("can't open file bar.raw");
    return 0;
  }
  // A short file leaves the rest of the cleared picture black.
  [[maybe_unused]] const size_t got = std::fread(bar_buffer, 1, kBarBytes, f);
  std::fclose(f);
  bar_tex = W3D_AllocTexObj(context, &error, bar_buffer, W3D_R5G6B5, 16, 16);
  return 1;
}

// The texel range is the bar's own height, so the 16-pixel picture repeats
// down the bar; 11 of its 16 columns show.
void draw_a_bar(RenderContext, int32_t x, double top, float alpha) {
  size_of_bar = bar_height(cnt_save);
  const float l = static_cast<float>(x), t = static_cast<float>(top), h = static_cast<float>(size_of_bar);
  const Quad quad = {l, t, l + 11, t + h, 0, 0, 11, h, 0.99f, alpha, bar_tex};
  draw_quads(&quad, 1);
}

int16_t move_by_mouse() {
  const int32_t m = imsg->MouseY;
  y = static_cast<int32_t>(static_cast<float>(58 + diff_y - m) * scroll_value);
  int32_t bar_top = m - diff_y;  // the bar follows the pointer
  if (y <= y_min()) {
    y = y_min();
    bar_top = 420 - size_of_bar;
  } else if (y > 50) {
    y = 50;
    bar_top = 50;
  }
  y_of_bar = static_cast<float>(bar_top + diff_y);
  clear_for_text(context, 0.99f);
  draw_strips(0.99f);
  draw_a_bar(context, 629, bar_top, alp_val);
  SwitchDisplayText(context, screen);
  return 1;
}

}  // namespace zorna
