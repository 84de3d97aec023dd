// The 3D library: a software renderer with the operations the program uses.
//
// It draws textured, blended, scissored rectangles into a persistent draw
// area (the target bitmap below its y offset; 640 x 480 in the program) of
// 8 bits per channel. Drawing is immediate: a call has changed the pixels
// when it returns, so flush and idle waits have nothing to wait for.
//
// Textures are made from 16-bit texel words stored big-endian (the order the
// picture files use). The image buffer must stay allocated and unchanged
// until its texture is freed: format-2 textures are drawn from it, format-3
// textures from a converted copy made at creation.
//
// A strip is four vertices of an axis-aligned rectangle, top-left,
// top-right, bottom-left, bottom-right; its position and texel coordinates
// are taken from the top-left and bottom-right vertices. A pixel is drawn
// when its centre (x + 0.5, y + 0.5) lies inside [xl, xr) x [yt, yb); its
// texel is the floor of the linear mapping of that centre from the corners'
// u, v, wrapped modulo the texture's size (textures repeat), with no
// filtering. Colour and alpha may differ between the vertices: they are then
// interpolated linearly inside each of the strip's two triangles
// (top-left, top-right, bottom-left) and (top-right, bottom-left,
// bottom-right); equal vertices take a faster path with the same result.
//
// Pixel result, per channel in 32-bit float (texel channels widened to
// 8 bits by bit replication, format 3 texels opaque), in this order:
//   destination := round(clamp(texel * (colour * alpha)
//                              + destination * (1 - alpha), 0, 255))
// rounding to nearest, ties to even: the same bits on every machine (the
// SSE2 path equals the plain one). With blending on, a transparent texel
// leaves the destination unchanged; with blending off alpha is 1 for every
// texel. Drawing is clipped to the draw area and, while the scissor state
// is on, to the context's one clip rectangle: W3D_SetScissor and the
// rectangle of W3D_SetDrawRegion both set it, the later call replacing what
// the earlier one set. The texture
// mapping and Gouraud states are recorded but change nothing: strips are
// always textured and shaded as above.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorna {

struct BitMap;

struct W3D_Color {
  float r = 0, g = 0, b = 0, a = 0;
};

// One vertex: position in pixels, texel coordinates in texels (not
// normalised), colour and alpha. tex3d and spec are never written.
struct W3D_Vertex {
  float x = 0, y = 0;
  double z = 0;
  float w = 0;
  float u = 0, v = 0, tex3d = 0;
  W3D_Color color;
  W3D_Color spec;
};

struct W3D_Texture;  // opaque
struct W3D_Context;  // opaque

// A triangle strip. The program always passes four vertices in the order
// top-left, top-right, bottom-left, bottom-right of an axis-aligned rectangle.
struct W3D_Triangles {
  int32_t vertexcount = 0;
  W3D_Vertex* v = nullptr;
  W3D_Texture* tex = nullptr;
};

// A rectangle in draw-area pixels: left, top, width, height.
struct W3D_Scissor {
  uint32_t left = 0, top = 0, width = 0, height = 0;
};

// Texture formats. Palette textures (W3D_CHUNKY) cannot be made: no palette
// can be given.
constexpr uint32_t W3D_CHUNKY = 1;
constexpr uint32_t W3D_A1R5G5B5 = 2;  // bit 15 alpha, then 5:5:5
constexpr uint32_t W3D_R5G6B5 = 3;    // opaque 5:6:5

// Results and error codes.
constexpr int32_t W3D_SUCCESS = 0;
constexpr int32_t W3D_ILLEGALINPUT = -2;
constexpr int32_t W3D_NOMEMORY = -3;
constexpr int32_t W3D_NODRIVER = -4;
constexpr int32_t W3D_UNSUPPORTEDFMT = -18;
constexpr int32_t W3D_UNSUPPORTEDTEXSIZE = -19;
constexpr int32_t W3D_ILLEGALBITMAP = -22;
constexpr int32_t W3D_NOPALETTE = -24;
constexpr int32_t W3D_UNSUPPORTEDTEXFMT = -28;

// States and actions.
constexpr uint32_t W3D_AUTOTEXMANAGEMENT = 0x2;
constexpr uint32_t W3D_TEXMAPPING = 0x100;
constexpr uint32_t W3D_GOURAUD = 0x400;
constexpr uint32_t W3D_BLENDING = 0x2000;
constexpr uint32_t W3D_SCISSOR = 0x2000000;
constexpr uint32_t W3D_ENABLE = 1;
constexpr uint32_t W3D_DISABLE = 2;

// Blend factors: source alpha, one minus source alpha is the only blend
// mode; W3D_SetBlendMode refuses others with W3D_ILLEGALINPUT.
constexpr uint32_t W3D_SRC_ALPHA = 7;
constexpr uint32_t W3D_ONE_MINUS_SRC_ALPHA = 8;

// Library and drivers.
struct W3D_Driver {
  std::string name;
};
// The name of this renderer's one driver.
extern const char* const W3D_SOFTWARE_DRIVER_NAME;

// The installed drivers; empty when none. The library itself is opened with
// OpenLibrary("Warp3D.library", 2) (exec.h).
std::vector<W3D_Driver> W3D_GetDrivers();

// Context creation on a bitmap. On failure returns null with a negative code
// in *error; on success *error is 0. Codes: W3D_NODRIVER when the driver list
// is empty, W3D_ILLEGALBITMAP for a missing bitmap or one whose pixel store
// does not match its size, W3D_UNSUPPORTEDFMT for a palette depth (1-8),
// W3D_ILLEGALINPUT for a y offset outside the bitmap, W3D_NOMEMORY; fault
// entry context:CODE makes it fail with CODE. driver_type and fast change
// nothing. Destroying the context frees the textures still made on it.
W3D_Context* W3D_CreateContext(int32_t* error, BitMap* bitmap, int32_t yoffset, uint32_t driver_type,
                               bool fast);
void W3D_DestroyContext(W3D_Context* context);

uint32_t W3D_SetState(W3D_Context* context, uint32_t state, uint32_t action);
uint32_t W3D_SetBlendMode(W3D_Context* context, uint32_t src, uint32_t dst);
// Fills the whole draw area with color (0x00RRGGBB), whatever the clip
// rectangle.
uint32_t W3D_ClearDrawRegion(W3D_Context* context, uint32_t color);
// Sets the clip rectangle (the rectangle W3D_SetScissor sets too).
uint32_t W3D_SetScissor(W3D_Context* context, const W3D_Scissor* rect);
// Later drawing goes to bitmap below yoffset, and the clip rectangle becomes
// rect (the whole area when rect is null). Refused (W3D_ILLEGALBITMAP) for
// an invalid bitmap.
uint32_t W3D_SetDrawRegion(W3D_Context* context, BitMap* bitmap, int32_t yoffset, const W3D_Scissor* rect);
// A strip drawn while the context is locked may wait, with the others of
// its frame, until W3D_FlushFrame or W3D_WaitIdle; it is finished there, or
// before W3D_ClearDrawRegion, W3D_SetDrawRegion, freeing one of the
// context's textures, destroying the context, or a strip drawn unlocked.
// Until then the bitmap need not show it: look at it, or free it, after
// W3D_WaitIdle.
uint32_t W3D_LockHardware(W3D_Context* context);
void W3D_UnLockHardware(W3D_Context* context);
// Draws one strip (see the top of this file). W3D_ILLEGALINPUT for a strip
// that is not four vertices with a texture or has a non-finite position or
// texel coordinate; the draw area is then unchanged. The vertices and the
// context's state are taken at the call; the texture's image is read when
// the strip is finished.
uint32_t W3D_DrawTriStrip(W3D_Context* context, W3D_Triangles* strip);
// Both finish every strip that waits.
uint32_t W3D_FlushFrame(W3D_Context* context);
uint32_t W3D_WaitIdle(W3D_Context* context);

// Texture objects. image holds width x height big-endian 16-bit words and
// must stay allocated until W3D_FreeTexObj. Null on failure, with a negative
// code in *error: W3D_ILLEGALINPUT (no context or image, a zero side),
// W3D_NOPALETTE (W3D_CHUNKY), W3D_UNSUPPORTEDTEXFMT (another unknown format),
// W3D_UNSUPPORTEDTEXSIZE (a side not a power of two or above 2048),
// W3D_NOMEMORY; fault entry texture:N[:CODE] fails the N-th creation.
W3D_Texture* W3D_AllocTexObj(W3D_Context* context, int32_t* error, const void* image, uint32_t format,
                             uint32_t width, uint32_t height);
void W3D_FreeTexObj(W3D_Context* context, W3D_Texture* texture);

}  // namespace zorna
