// Bitmaps, drawing ports and display waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace zorna {

// Memory starting on a 64-byte cache line: the renderer's row kernels load
// and store 64 bytes at a time, and a row starting on a line then costs
// none of them a second line.
template <class T>
struct LineAligned {
  using value_type = T;
  static constexpr std::align_val_t kLine{64};
  LineAligned() = default;
  template <class U>
  LineAligned(const LineAligned<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kLine)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kLine); }
  template <class U>
  bool operator==(const LineAligned<U>&) const {
    return true;
  }
};

using Pixels = std::vector<uint32_t, LineAligned<uint32_t>>;

// A bitmap of 32-bit pixels 0x00RRGGBB, rows top to bottom.
struct BitMap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  Pixels pixels;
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
