// The intro logo, the navigation backdrop and the intro's skip check.
#include "pages/pages.h"

namespace zorna {

int32_t esc_logo = 0;

namespace {

// Where the six tiles of a 640 x 480 picture go: screen rectangles mapped
// one to one onto the tiles' texels, top band then bottom band.
struct TilePlace {
  float xl, yt, xr, yb;
  float ur, vb;
};

constexpr TilePlace kPlaces[6] = {
    {0, 0, 256, 256, 256, 256},   {256, 0, 512, 256, 256, 256},   {512, 0, 640, 256, 128, 256},
    {0, 256, 256, 480, 256, 224}, {256, 256, 512, 480, 256, 224}, {512, 256, 640, 480, 128, 224},
};

void draw_full_picture(const TextureHandle (&tiles)[6], float colour, float alpha) {
  Quad quads[6];
  for (int n = 0; n < 6; ++n) {
    const TilePlace& p = kPlaces[n];
    quads[n] = {p.xl, p.yt, p.xr, p.yb, 0, 0, p.ur, p.vb, colour, alpha, tiles[n]};
  }
  draw_quads(quads, 6);
}

// Raw key codes and button codes that skip the intro.
constexpr uint16_t kSpace = 64;
constexpr uint16_t kReturn = 68;
constexpr uint16_t kEscape = 69;

// The desktop's request to close the window skips the intro too.
bool skip_request(uint32_t cls, uint16_t code) {
  if (cls == IDCMP_CLOSEWINDOW) return true;
  if (cls == IDCMP_RAWKEY && (code == kSpace || code == kReturn || code == kEscape)) return true;
  return (cls == IDCMP_MOUSEBUTTONS || cls == IDCMP_RAWKEY) && (code == SELECTDOWN || code == MENUDOWN);
}

}  // namespace

// The logo fades through its vertex colour and is drawn almost opaque.
void draw_pict_logo(RenderContext, float brightness) {
  draw_full_picture({tex, tex2, tex3, tex4, tex5, tex6}, brightness, 0.99f);
}

// The backdrop fades through its vertex alpha over what the buffer holds.
void draw_pict_navigation(RenderContext, float alpha) {
  draw_full_picture({texa, texa2, texa3, texa4, texa5, texa6}, 0.99f, alpha);
}

void GetInputLogo(Window* w) {
  while (auto* m = static_cast<IntuiMessage*>(GetMsg(w->UserPort))) {
    uint32_t cls = m->Class;
    uint16_t code = m->Code;
    ReplyMsg(m);
    if (skip_request(cls, code)) {
      esc_logo = 1;
      disable_idcmp_cashing();
    }
  }
}

}  // namespace zorna
