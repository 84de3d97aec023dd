#include "platform/windows/frame.h"

namespace zorna::platform {

void frame_rgb(const Window* window, std::vector<uint8_t>* out) {
  const BitMap* bm = window ? window->RPort->bitmap : nullptr;
  int32_t w = bm ? bm->width : 640, h = bm ? bm->height : 480;
  out->assign(static_cast<size_t>(w) * h * 3, 0);
  if (!bm) return;
  uint8_t* p = out->data();
  for (uint32_t px : bm->pixels) {
    *p++ = static_cast<uint8_t>(px >> 16);
    *p++ = static_cast<uint8_t>(px >> 8);
    *p++ = static_cast<uint8_t>(px);
  }
}

}  // namespace zorna::platform
