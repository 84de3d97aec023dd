#include "platform/graphics.h"

#include <new>

#include "platform/base/fault.h"
#include "platform/windows/backend.h"

namespace zorna {

void InitRastPort(RastPort* rp) { rp->bitmap = nullptr; }

BitMap* AllocBitMap(int32_t width, int32_t height, int32_t depth, uint32_t /*flags*/,
                    const BitMap* /*friend_bitmap*/) {
  if (platform::fault_set("bitmap") || width <= 0 || height <= 0) return nullptr;
  auto* bm = new (std::nothrow) BitMap();
  if (!bm) return nullptr;
  bm->width = width;
  bm->height = height;
  bm->depth = depth;
  try {
    bm->pixels.assign(static_cast<size_t>(width) * height, 0u);
  } catch (const std::bad_alloc&) {
    delete bm;
    return nullptr;
  }
  return bm;
}

void FreeBitMap(BitMap* bm) { delete bm; }

void WaitBlit() {}

void WaitTOF() { platform::backend().wait_vblank(); }

}  // namespace zorna
