// Bitmaps, drawing ports and display waits.
#pragma once

#include <cstdint>
#include <vector>

namespace zorna {

// A bitmap of 32-bit pixels 0x00RRGGBB, rows top to bottom.
struct BitMap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  std::vector<uint32_t> pixels;
};

struct RastPort {
  zorna::BitMap* bitmap = nullptr;
};

constexpr uint32_t BMF_CLEAR = 0x1;
constexpr uint32_t BMF_DISPLAYABLE = 0x2;
constexpr uint32_t BMF_MINPLANES = 0x10;

void InitRastPort(RastPort* rp);
// A cleared bitmap; null when it cannot be allocated.
BitMap* AllocBitMap(int32_t width, int32_t height, int32_t depth, uint32_t flags, const BitMap* friend_bitmap);
void FreeBitMap(BitMap* bm);
// Waits until blits are done (they always are: blits are immediate).
void WaitBlit();
// Waits for the next vertical blank of the display.
void WaitTOF();

}  // namespace zorna
