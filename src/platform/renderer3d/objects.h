// The renderer's context and texture objects, shared by its source files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/w3d.h"
#include "platform/renderer3d/row_draw.h"
#include "platform/renderer3d/texels.h"

namespace zorna {

struct W3D_Texture {
  W3D_Context* owner = nullptr;
  W3D_Texture* prev = nullptr;  // the owner's list of live textures
  W3D_Texture* next = nullptr;
  uint32_t width = 0, height = 0, format = 0;
  const uint8_t* image = nullptr;  // width x height big-endian words
  const w3d::TexelTables* tables = nullptr;
  // Making a texture reads none of its texels. Format 3 (opaque pictures,
  // drawn whole and blended in fades) gets a converted copy, rows top to
  // bottom, which the kernels read in place: its memory is taken at its
  // first draw, its texels converted at the first draw that reads them (a
  // draw at colour 0 does not). Until then, or where the copy cannot be
  // had, it is drawn from the image as format 2 always is (the article
  // strips among them, made by the hundred), each row's span converted as
  // it is drawn.
  struct FreeCopy {
    void operator()(uint32_t* p) const;
  };
  std::unique_ptr<uint32_t[], FreeCopy> texels;
  bool texels_converted = false;
  bool has_transparent = false;  // format 2: texels may be transparent
  // Per texel row, the columns [first, end) holding its opaque texels
  // (first = end for a row without any): all of it for format 3; found for
  // format 2 when it is first drawn with blending.
  struct Extent {
    uint16_t first, end;
  };
  std::unique_ptr<Extent[]> extents;
  bool extents_found = false;
};

struct W3D_Context {
  BitMap* target = nullptr;
  int32_t yoffset = 0;
  uint32_t states = 0;
  // The one clip rectangle: set by W3D_SetScissor and by the rectangle of
  // W3D_SetDrawRegion, whichever came last.
  W3D_Scissor scissor{0, 0, 640, 480};
  W3D_Texture* textures = nullptr;  // head of the live textures
  // Per-draw scratch, sized to the target's width: texel column of each
  // pixel and a gathered texel row.
  std::vector<uint32_t> columns;
  std::vector<uint32_t> gathered;
  // Draws made while the context is locked wait here until the frame is
  // flushed (see queue.cpp): the draws, and the texel columns of those
  // whose columns are not consecutive.
  bool locked = false;
  std::vector<w3d::QueuedDraw> queued;
  std::vector<uint32_t> queued_columns;
};

namespace w3d {

// Whether a bitmap's pixel store matches its size and yoffset leaves it
// rows to draw into.
bool valid_target(const BitMap* bm, int32_t yoffset);
// Makes the per-draw scratch hold at least n pixels; false when out of memory.
bool fit_scratch(W3D_Context* c, int n);
// Finds a texture's row extents where they are not known yet.
void find_extents(W3D_Texture& t);

}  // namespace w3d
}  // namespace zorna
