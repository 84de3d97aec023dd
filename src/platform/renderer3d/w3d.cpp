// The 3D library's driver list, context, states and texture objects.
#include "platform/w3d.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/base/fault.h"
#include "platform/graphics.h"
#include "platform/renderer3d/objects.h"
#include "platform/renderer3d/texels.h"

namespace zorna {

const char* const W3D_SOFTWARE_DRIVER_NAME = "Zorna software renderer";

namespace {

// Format 3: every texel is opaque, every row drawn whole.
void opaque_extents(W3D_Texture& t) {
  for (uint32_t y = 0; y < t.height; ++y) t.extents[y] = {0, static_cast<uint16_t>(t.width)};
  t.extents_found = true;
}

bool power_of_two(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

constexpr uint32_t kMaxTextureSide = 2048;

int32_t texture_error(W3D_Context* c, const void* image, uint32_t format, uint32_t width, uint32_t height) {
  if (int code = platform::fault_next_texture()) return code;
  if (!c || !image || width == 0 || height == 0) return W3D_ILLEGALINPUT;
  if (format == W3D_CHUNKY) return W3D_NOPALETTE;
  if (format != W3D_A1R5G5B5 && format != W3D_R5G6B5) return W3D_UNSUPPORTEDTEXFMT;
  if (!power_of_two(width) || !power_of_two(height) || width > kMaxTextureSide || height > kMaxTextureSide)
    return W3D_UNSUPPORTEDTEXSIZE;
  return W3D_SUCCESS;
}

// A texture over image, linked into c's list; null when out of memory.
W3D_Texture* make_texture(W3D_Context* c, const void* image, uint32_t format, uint32_t width, uint32_t height) {
  std::unique_ptr<W3D_Texture> t(new (std::nothrow) W3D_Texture());
  if (!t) return nullptr;
  t->extents.reset(new (std::nothrow) W3D_Texture::Extent[height]);
  if (!t->extents) return nullptr;
  t->width = width;
  t->height = height;
  t->format = format;
  t->image = static_cast<const uint8_t*>(image);
  t->tables = &w3d::texel_tables(format);
  if (format == W3D_R5G6B5)
    opaque_extents(*t);
  else
    t->has_transparent = true;
  t->owner = c;
  t->next = c->textures;
  if (c->textures) c->textures->prev = t.get();
  c->textures = t.get();
  return t.release();
}

void unlink(W3D_Texture* t) {
  if (t->prev) t->prev->next = t->next;
  if (t->next) t->next->prev = t->prev;
  if (t->owner && t->owner->textures == t) t->owner->textures = t->next;
}

void set_error(int32_t* error, int32_t code) {
  if (error) *error = code;
}

}  // namespace

namespace w3d {

bool valid_target(const BitMap* bm, int32_t yoffset) {
  return bm && bm->width > 0 && bm->height > 0 && bm->pixels.size() >= size_t(bm->width) * size_t(bm->height) &&
         yoffset >= 0 && yoffset < bm->height;
}

// Format 2: each row's opaque extent, from its first and last word with
// the alpha bit (bit 7 of the first byte) set.
void find_extents(W3D_Texture& t) {
  if (t.extents_found) return;
  for (uint32_t y = 0; y < t.height; ++y) {
    const uint8_t* row = t.image + 2 * size_t(y) * t.width;
    uint32_t first = 0, end = t.width;
    while (first < t.width && !(row[2 * first] & 0x80)) ++first;
    while (end > first && !(row[2 * (end - 1)] & 0x80)) --end;
    t.extents[y] = {static_cast<uint16_t>(first), static_cast<uint16_t>(end)};
  }
  t.extents_found = true;
}

bool fit_scratch(W3D_Context* c, int n) {
  if (c->columns.size() >= size_t(n)) return true;
  try {
    c->columns.resize(size_t(n));
    c->gathered.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace w3d

std::vector<W3D_Driver> W3D_GetDrivers() {
  if (auto names = platform::fault_drivers()) {
    std::vector<W3D_Driver> list;
    for (auto& n : *names) list.push_back({n});
    return list;
  }
  return {{W3D_SOFTWARE_DRIVER_NAME}};
}

W3D_Context* W3D_CreateContext(int32_t* error, BitMap* bitmap, int32_t yoffset, uint32_t, bool) {
  int32_t code = platform::fault_code("context").value_or(W3D_SUCCESS);
  if (code == W3D_SUCCESS && W3D_GetDrivers().empty()) code = W3D_NODRIVER;
  if (code == W3D_SUCCESS && !w3d::valid_target(bitmap, 0)) code = W3D_ILLEGALBITMAP;
  if (code == W3D_SUCCESS && bitmap->depth >= 1 && bitmap->depth <= 8) code = W3D_UNSUPPORTEDFMT;
  if (code == W3D_SUCCESS && !w3d::valid_target(bitmap, yoffset)) code = W3D_ILLEGALINPUT;
  W3D_Context* c = nullptr;
  if (code == W3D_SUCCESS) {
    c = new (std::nothrow) W3D_Context();
    if (!c || !w3d::fit_scratch(c, bitmap->width)) {
      delete c;
      c = nullptr;
      code = W3D_NOMEMORY;
    }
  }
  if (c) {
    c->target = bitmap;
    c->yoffset = yoffset;
  }
  set_error(error, code);
  return c;
}

void W3D_DestroyContext(W3D_Context* c) {
  if (!c) return;
  w3d::draw_queued(c);
  while (c->textures) W3D_FreeTexObj(c, c->textures);
  delete c;
}

uint32_t W3D_SetState(W3D_Context* c, uint32_t state, uint32_t action) {
  if (!c || (action != W3D_ENABLE && action != W3D_DISABLE)) return W3D_ILLEGALINPUT;
  if (action == W3D_ENABLE)
    c->states |= state;
  else
    c->states &= ~state;
  return W3D_SUCCESS;
}

uint32_t W3D_SetBlendMode(W3D_Context* c, uint32_t src, uint32_t dst) {
  return c && src == W3D_SRC_ALPHA && dst == W3D_ONE_MINUS_SRC_ALPHA ? W3D_SUCCESS : W3D_ILLEGALINPUT;
}

uint32_t W3D_ClearDrawRegion(W3D_Context* c, uint32_t color) {
  if (!c) return W3D_ILLEGALINPUT;
  if (!w3d::valid_target(c->target, c->yoffset)) return W3D_ILLEGALBITMAP;
  w3d::draw_queued(c);
  BitMap& bm = *c->target;
  uint32_t* const first = bm.pixels.data() + ptrdiff_t(c->yoffset) * bm.width;
  const size_t count = size_t(bm.height - c->yoffset) * size_t(bm.width);
  // Black, as the program clears, is a memset: the C library's writes
  // whole lines without reading them first.
  if ((color & 0xFFFFFFu) == 0)
    std::memset(first, 0, count * sizeof(uint32_t));
  else
    std::fill(first, first + count, color & 0xFFFFFFu);
  return W3D_SUCCESS;
}

uint32_t W3D_SetScissor(W3D_Context* c, const W3D_Scissor* r) {
  if (!c || !r) return W3D_ILLEGALINPUT;
  c->scissor = *r;
  return W3D_SUCCESS;
}

uint32_t W3D_SetDrawRegion(W3D_Context* c, BitMap* bitmap, int32_t yoffset, const W3D_Scissor* r) {
  if (!c) return W3D_ILLEGALINPUT;
  if (!w3d::valid_target(bitmap, yoffset)) return W3D_ILLEGALBITMAP;
  if (!w3d::fit_scratch(c, bitmap->width)) return W3D_NOMEMORY;
  w3d::draw_queued(c);
  c->target = bitmap;
  c->yoffset = yoffset;
  c->scissor = r ? *r : W3D_Scissor{0, 0, uint32_t(bitmap->width), uint32_t(bitmap->height - yoffset)};
  return W3D_SUCCESS;
}

// Draws made while the context is locked wait in its queue until the frame
// is flushed or waited for; a draw made unlocked is drawn at once, after
// those.
uint32_t W3D_LockHardware(W3D_Context* c) {
  if (!c) return W3D_ILLEGALINPUT;
  c->locked = true;
  return W3D_SUCCESS;
}
void W3D_UnLockHardware(W3D_Context* c) {
  if (c) c->locked = false;
}
uint32_t W3D_FlushFrame(W3D_Context* c) {
  if (!c) return W3D_ILLEGALINPUT;
  w3d::draw_queued(c);
  return W3D_SUCCESS;
}
uint32_t W3D_WaitIdle(W3D_Context* c) { return W3D_FlushFrame(c); }

W3D_Texture* W3D_AllocTexObj(W3D_Context* c, int32_t* error, const void* image, uint32_t format, uint32_t width,
                             uint32_t height) {
  int32_t code = texture_error(c, image, format, width, height);
  W3D_Texture* t = code == W3D_SUCCESS ? make_texture(c, image, format, width, height) : nullptr;
  if (code == W3D_SUCCESS && !t) code = W3D_NOMEMORY;
  set_error(error, code);
  return t;
}

void W3D_FreeTexObj(W3D_Context*, W3D_Texture* t) {
  if (!t) return;
  if (t->owner) w3d::draw_queued(t->owner);
  unlink(t);
  delete t;
}

}  // namespace zorna
