// The software renderer behind the 3D library's operations.
#include "platform/w3d.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/fault.h"
#include "platform/graphics.h"

namespace zorna {

const char* const W3D_SOFTWARE_DRIVER_NAME = "Zorna software renderer";

struct W3D_Texture {
  uint32_t width = 0, height = 0, format = 0;
  const void* image = nullptr;
  std::vector<uint32_t> texels;  // converted copy: 0xAARRGGBB, alpha 0 or 255
};

struct W3D_Context {
  BitMap* target = nullptr;
  uint32_t states = 0;
  W3D_Scissor scissor{0, 0, 640, 480};
  W3D_Scissor region{0, 0, 640, 480};
  uint32_t blend_src = W3D_SRC_ALPHA, blend_dst = W3D_ONE_MINUS_SRC_ALPHA;
};

namespace {

uint32_t widen5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t widen6(uint32_t v) { return (v << 2) | (v >> 4); }

uint32_t convert_texel(uint16_t w, uint32_t format) {
  if (format == W3D_R5G6B5) {
    return 0xFF000000u | widen5((w >> 11) & 31) << 16 | widen6((w >> 5) & 63) << 8 | widen5(w & 31);
  }
  uint32_t a = (w & 0x8000) ? 0xFFu : 0u;
  return a << 24 | widen5((w >> 10) & 31) << 16 | widen5((w >> 5) & 31) << 8 | widen5(w & 31);
}

// 8 & 7 is 0, but 6 & 5 is 4. Zero is ruled out separately, as it would pass the second test.
bool power_of_two(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

std::vector<W3D_Driver> W3D_GetDrivers() {
  if (auto names = platform::fault_drivers()) {
    // The injected list replaces the real one and may be empty, which makes W3D_CreateContext fail
    // with W3D_NODRIVER.
    std::vector<W3D_Driver> list;
    for (auto& n : *names) list.push_back({n});
    return list;
  }
  return {{W3D_SOFTWARE_DRIVER_NAME}};
}

W3D_Context* W3D_CreateContext(int32_t* error, BitMap* bitmap, int32_t, uint32_t, bool) {
  int32_t code = W3D_SUCCESS;
  if (auto f = platform::fault_code("context")) code = *f;
  if (code == W3D_SUCCESS && !bitmap) code = W3D_ILLEGALBITMAP;
  W3D_Context* c = nullptr;
  if (code == W3D_SUCCESS) {
    c = new (std::nothrow) W3D_Context();
    if (!c) code = W3D_NOMEMORY;
  }
  if (c) c->target = bitmap;
  if (error) *error = code;
  return c;
}

void W3D_DestroyContext(W3D_Context* context) { delete context; }

uint32_t W3D_SetState(W3D_Context* c, uint32_t state, uint32_t action) {
  if (!c) return 0;
  if (action == W3D_ENABLE)
    c->states |= state;
  else
    c->states &= ~state;
  return W3D_SUCCESS;
}

uint32_t W3D_SetBlendMode(W3D_Context* c, uint32_t src, uint32_t dst) {
  if (!c) return 0;
  c->blend_src = src;
  c->blend_dst = dst;
  return W3D_SUCCESS;
}

uint32_t W3D_ClearDrawRegion(W3D_Context* c, uint32_t color) {
  if (!c || !c->target) return 0;
  std::fill(c->target->pixels.begin(), c->target->pixels.end(), color & 0xFFFFFFu);
  return W3D_SUCCESS;
}

uint32_t W3D_SetScissor(W3D_Context* c, const W3D_Scissor* r) {
  if (c && r) c->scissor = *r;
  return W3D_SUCCESS;
}

uint32_t W3D_SetDrawRegion(W3D_Context* c, BitMap* bitmap, int32_t, const W3D_Scissor* r) {
  if (!c) return 0;
  c->target = bitmap;
  if (r) c->region = *r;
  return W3D_SUCCESS;
}

uint32_t W3D_LockHardware(W3D_Context*) { return W3D_SUCCESS; }
void W3D_UnLockHardware(W3D_Context*) {}
uint32_t W3D_FlushFrame(W3D_Context*) { return W3D_SUCCESS; }
uint32_t W3D_WaitIdle(W3D_Context*) { return W3D_SUCCESS; }

W3D_Texture* W3D_AllocTexObj(W3D_Context* c, int32_t* error, const void* image, uint32_t format, uint32_t width,
                             uint32_t height) {
  int32_t code = platform::fault_next_texture();
  if (code == 0 && (!c || !image)) code = W3D_ILLEGALINPUT;
  if (code == 0 && format != W3D_A1R5G5B5 && format != W3D_R5G6B5) code = W3D_UNSUPPORTEDTEXFMT;
  if (code == 0 && (!power_of_two(width) || !power_of_two(height) || width > 2048 || height > 2048))
    code = W3D_UNSUPPORTEDTEXSIZE;
  W3D_Texture* t = nullptr;
  if (code == 0) {
    t = new (std::nothrow) W3D_Texture();
    if (!t) code = W3D_NOMEMORY;
  }
  if (t) {
    t->width = width;
    t->height = height;
    t->format = format;
    t->image = image;
    t->texels.resize(static_cast<size_t>(width) * height);
    const auto* bytes = static_cast<const uint8_t*>(image);
    for (size_t n = 0; n < t->texels.size(); ++n)
      t->texels[n] = convert_texel(static_cast<uint16_t>(bytes[2 * n] << 8 | bytes[2 * n + 1]), format);
  }
  if (error) *error = code;
  return t;
}

void W3D_FreeTexObj(W3D_Context*, W3D_Texture* t) { delete t; }

uint32_t W3D_DrawTriStrip(W3D_Context* c, W3D_Triangles* strip) {
  if (!c || !c->target || !strip || strip->vertexcount != 4 || !strip->v || !strip->tex) return 0;
  const W3D_Vertex& tl = strip->v[0];
  const W3D_Vertex& br = strip->v[3];
  const W3D_Texture& t = *strip->tex;
  BitMap& bm = *c->target;
  // Clip: the draw area, the draw region, and the scissor when it is on.
  double cx0 = 0, cy0 = 0, cx1 = bm.width, cy1 = bm.height;
  auto clip = [&](const W3D_Scissor& r) {
    cx0 = std::max(cx0, double(r.left));
    cy0 = std::max(cy0, double(r.top));
    cx1 = std::min(cx1, double(r.left) + r.width);
    cy1 = std::min(cy1, double(r.top) + r.height);
  };
  clip(c->region);
  if (c->states & W3D_SCISSOR) clip(c->scissor);
  // Pixels whose centre lies in [xl, xr) x [yt, yb).
  double xl = tl.x, xr = br.x, yt = tl.y, yb = br.y;
  if (xr <= xl || yb <= yt) return 0;
  int px0 = static_cast<int>(std::max(std::ceil(xl - 0.5), cx0));
  int px1 = static_cast<int>(std::min(std::ceil(xr - 0.5), cx1));
  int py0 = static_cast<int>(std::max(std::ceil(yt - 0.5), cy0));
  int py1 = static_cast<int>(std::min(std::ceil(yb - 0.5), cy1));
  if (px0 >= px1 || py0 >= py1) return 0;
  const double du = (double(br.u) - tl.u) / (xr - xl);
  const double dv = (double(br.v) - tl.v) / (yb - yt);
  const float vc = tl.color.r;
  const float va = tl.color.a;
  const bool blend = (c->states & W3D_BLENDING) != 0;
  for (int py = py0; py < py1; ++py) {
    double vv = tl.v + (py + 0.5 - yt) * dv;
    long ti = static_cast<long>(std::floor(vv)) % static_cast<long>(t.height);
    if (ti < 0) ti += t.height;
    uint32_t* row = &bm.pixels[static_cast<size_t>(py) * bm.width];
    const uint32_t* trow = &t.texels[static_cast<size_t>(ti) * t.width];
    for (int px = px0; px < px1; ++px) {
      double uu = tl.u + (px + 0.5 - xl) * du;
      long tj = static_cast<long>(std::floor(uu)) % static_cast<long>(t.width);
      if (tj < 0) tj += t.width;
      uint32_t texel = trow[tj];
      float ta = (texel >> 24) ? 1.0f : 0.0f;
      float sa = blend ? ta * va : 1.0f;
      uint32_t d = row[px];
      uint32_t out = 0;
      for (int shift = 16; shift >= 0; shift -= 8) {
        float tc = static_cast<float>((texel >> shift) & 0xFF);
        float dc = static_cast<float>((d >> shift) & 0xFF);
        float src = tc * vc;
        float o = src * sa + dc * (1.0f - sa);
        int q = static_cast<int>(o + 0.5f);
        q = std::clamp(q, 0, 255);
        out |= static_cast<uint32_t>(q) << shift;
      }
      row[px] = out;
    }
  }
  return W3D_SUCCESS;
}

}  // namespace zorna
