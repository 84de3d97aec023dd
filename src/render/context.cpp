// The render context, the clipping rectangles and the drawing bracket that
// every page uses to draw its textured rectangles.
#include "render/render.h"

namespace zorna {

RenderContext context = nullptr;
float alp_val = 0.0f;
int32_t error = 0;

const ClipRect SwiDisp = {0, 0, 640, 480};
const ClipRect s = {0, 50, 640, 370};
const ClipRect menuclip_s = {18, 50, 153, 303};
const ClipRect options_s = {0, 150, 640, 158};
const ClipRect DownPanel = {0, 430, 640, 480};

namespace {

void fill_vertex(W3D_Vertex& v, float px, float py, float u, float tv, float colour, float alpha) {
  v.x = px;
  v.y = py;
  v.z = 0.0;
  v.w = static_cast<float>(1.0 - v.z);
  v.u = u;
  v.v = tv;
  v.color = {colour, colour, colour, alpha};
}

// Vertex arrays and strips refilled by every drawing call: drawing allocates
// nothing. Eight rectangles are the most one bracket draws.
constexpr int kMaxQuads = 8;
W3D_Vertex g_vertices[kMaxQuads][4];
QuadStrip g_strips[kMaxQuads];

}  // namespace

void fill_quad(QuadStrip& strip, W3D_Vertex* vertices, const Quad& q) {
  fill_vertex(vertices[0], q.xl, q.yt, q.ul, q.vt, q.colour, q.alpha);
  fill_vertex(vertices[1], q.xr, q.yt, q.ur, q.vt, q.colour, q.alpha);
  fill_vertex(vertices[2], q.xl, q.yb, q.ul, q.vb, q.colour, q.alpha);
  fill_vertex(vertices[3], q.xr, q.yb, q.ur, q.vb, q.colour, q.alpha);
  strip.vertexcount = 4;
  strip.v = vertices;
  strip.tex = q.texture;
}

void draw_quads(const Quad* quads, int count) {
  for (int n = 0; n < count && n < kMaxQuads; ++n) fill_quad(g_strips[n], g_vertices[n], quads[n]);
  W3D_LockHardware(context);
  for (int n = 0; n < count && n < kMaxQuads; ++n) W3D_DrawTriStrip(context, &g_strips[n]);
  W3D_UnLockHardware(context);
}

}  // namespace zorna
