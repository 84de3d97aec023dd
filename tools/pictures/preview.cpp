// Composes the magazine's screens from a data directory into PNG files, the
// way the program places the pictures, so an issue's pictures can be judged
// together:
//   zorna_preview FONT_SOURCE DATA_DIR OUT_DIR
// (FONT_SOURCE is content/pictures/font.txt, for the advance widths). Writes logo, scene, coding, options, article, buttons and window .png.
#include <cstdio>
#include <string>
#include <vector>

#include "pixfont.h"
#include "png_io.h"
#include "raw_formats.h"

namespace {

using pics::Format;
using pics::Rgba8;

// Pixels lie row by row, so px must hold w * h entries. at() checks no bounds, so callers have to
// keep x and y inside the picture.
struct Image {
  int w = 0, h = 0;
  std::vector<Rgba8> px;
  Rgba8 at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

struct Rect {
  int x0, y0, x1, y1;  // inclusive
};

std::string g_data;
// Cleared by a failed load or save and not set back, so one bad file does not stop the remaining
// pictures but still makes main return 1.
bool g_ok = true;
pics::PixFont g_font;  // for the advance widths

// Reads a headerless picture, whose size must be exactly w * h * 2 bytes: a 256 x 64 one is 32768.
// On failure the caller still gets an image of the requested dimensions, with all pixels at alpha
// 0, so draw() leaves the screen below it untouched instead of dividing by a zero width.
Image load(const std::string& name, int w, int h, Format f) {
  std::vector<uint8_t> bytes;
  Image img{w, h, std::vector<Rgba8>(static_cast<size_t>(w) * h)};
  if (!pics::read_file(g_data + "/" + name, bytes) || bytes.size() != img.px.size() * 2) {
    std::fprintf(stderr, "zorna_preview: %s missing or of the wrong size\n", name.c_str());
    g_ok = false;
    return img;
  }
  img.px = pics::decode_raw(bytes, f);
  return img;
}

struct Screen {
  // Starts as opaque black, which stays wherever nothing is drawn.
  Image img{640, 480, std::vector<Rgba8>(640 * 480, Rgba8{0, 0, 0, 255})};

  // Texels (u, v).. of src onto (x, y), w x h, one to one, inside clip.
  void draw(const Image& src, int x, int y, int u, int v, int w, int h, Rect clip = {0, 0, 639, 479}) {
    // Walks the destination and skips pixels outside the clip, whose edges are inclusive. This
    // test is the only guard on the write into img.px, so a clip must itself stay within 0..639
    // and 0..479.
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        int sx = x + i, sy = y + j;
        if (sx < clip.x0 || sx > clip.x1 || sy < clip.y0 || sy > clip.y1) continue;
        // Source coordinates wrap around, so a small picture can tile a larger area: the 16-row
        // bar drawn 112 rows high repeats seven times. u and v must not be negative, as % would
        // then give a negative index.
        int tu = (u + i) % src.w, tv = (v + j) % src.h;
        Rgba8 t = src.at(tu, tv);
        // Alpha is a plain on/off mask with no blending. R5G6B5 sources decode to alpha 255 and so
        // cover everything under them.
        if (t.a) img.px[static_cast<size_t>(sy) * 640 + sx] = {t.r, t.g, t.b, 255};
      }
  }
  void write(const std::string& path) const {
    if (!pics::save_png(path, img.w, img.h, img.px)) {
      std::fprintf(stderr, "zorna_preview: cannot write %s\n", path.c_str());
      g_ok = false;
    }
  }
};

const Rect kBand{0, 50, 639, 419};
// Slightly smaller than the 156 x 306 area menu_screen draws at (17, 48). It trims one column on
// the left, two on the right, two rows at the top and one at the bottom.
const Rect kClipWindow{18, 50, 170, 352};

// The member initialisers do the loading, through g_data, so that must be set before a Data is
// constructed. Each missing file is reported in turn, since load() does not stop at the first.
struct Data {
  Image navig = load("full_picts/16bit-navig.raw", 640, 480, Format::r5g6b5);
  Image logo = load("full_picts/16bit-logo.raw", 640, 480, Format::r5g6b5);
  // Indexed by menu_screen's section number, so the order here must match the order of the menu
  // items.
  Image clips[4] = {load("menu_picts/01-intro.raw", 256, 384, Format::r5g6b5),
                    load("menu_picts/02-options.raw", 256, 384, Format::r5g6b5),
                    load("menu_picts/03-scene.raw", 256, 384, Format::r5g6b5),
                    load("menu_picts/04-coding.raw", 256, 384, Format::r5g6b5)};
  Image purple = load("menu_panel/full_purple.raw", 256, 64, Format::r5g6b5);
  Image white = load("menu_panel/full_white.raw", 256, 64, Format::r5g6b5);
  Image scene = load("full_picts/scene.raw", 512, 384, Format::a1r5g5b5);
  Image coding = load("full_picts/coding.raw", 512, 384, Format::a1r5g5b5);
  Image marker = load("full_picts/sprite_articles.raw", 32, 32, Format::a1r5g5b5);
  Image buttons = load("full_picts/all_buttons_pressed.raw", 64, 64, Format::a1r5g5b5);
  Image bar = load("full_picts/bar.raw", 16, 16, Format::r5g6b5);
  Image font = load("16bit-tex_font.raw", 256, 256, Format::a1r5g5b5);
  // Indexed by the chosen row of the track list, hence the order that does not follow the file
  // numbers: row 0 shows module-6, row 2 module-7.
  Image modules[5] = {load("options/module-6.raw", 256, 256, Format::a1r5g5b5),
                      load("options/module-8.raw", 256, 256, Format::a1r5g5b5),
                      load("options/module-7.raw", 256, 256, Format::a1r5g5b5),
                      load("options/module-4-new.raw", 256, 256, Format::a1r5g5b5),
                      load("options/module-5-new.raw", 256, 256, Format::a1r5g5b5)};
  Image frame = load("options/ramka.raw", 256, 256, Format::a1r5g5b5);
  Image tracks_purple = load("options/track_list_purple.raw", 256, 256, Format::a1r5g5b5);
  Image tracks_white = load("options/track_list_white.raw", 256, 256, Format::a1r5g5b5);
};

// The navigation screen with section clip `section` (0..3) and its menu item lit.
Screen menu_screen(const Data& d, int section) {
  Screen s;
  s.draw(d.navig, 0, 0, 0, 0, 640, 480);
  s.draw(d.clips[section], 17, 48, 0, 0, 156, 306, kClipWindow);
  // Both sheets hold the items at the same 12-row pitch as the screen, so item k uses one offset
  // for source and destination. For section 2 the white strip comes from texel rows 24..33 and
  // lands at y = 387. There are five items but four sections, so the last one stays purple.
  for (int k = 0; k < 5; ++k) s.draw(k == section ? d.white : d.purple, 24, 363 + 12 * k, 0, 12 * k, 144, 10);
  return s;
}

// One line of text at (x, y), the font's rows 4..13 on rows y..y+9 of a 16-row line.
int text(Screen& s, const Data& d, int x, int y, const std::string& line, int right = 624) {
  for (unsigned char c : line) {
    int w = g_font.advance(c);
    // right is the last usable column. With right = 624, a 5-wide character at x = 620 fills
    // 620..624 and still fits, while a 6-wide one ends the line.
    if (x + w > right + 1) break;
    // A space, a tab, '~' and bytes above 0x7F draw nothing, but x still moves on by their advance
    // below.
    if (c > 0x20 && c <= 0x7F && c != '~') {
      // The font sheet is a 16 x 16 grid of 16-pixel cells starting at the space. 'A' (0x41) is
      // cell 33, so column 1, row 2, and its glyph rows begin at texel (16, 36).
      int cell = c - 0x20;
      s.draw(d.font, x, y + 4, cell % 16 * 16, cell / 16 * 16 + 4, w, 10, kBand);
    }
    x += w;
  }
  return x;
}

void article_screen(const Data& d, const std::string& out) {
  Screen s = menu_screen(d, 0);
  Image banner = load("articles/intro_banner.raw", 448, 64, Format::a1r5g5b5);
  Image portrait = load("articles/interview_portrait.raw", 256, 128, Format::a1r5g5b5);
  // Only 440 of the 448 columns are shown, so the banner spans 185..624, the same right edge at
  // which text() stops.
  s.draw(banner, 185, 50, 0, 0, 440, 64, kBand);
  const char* lines[] = {"Welcome to The Zorna #1, the disk magazine of the Polaris crew!",
                         "This issue brings a party report, the charts, an interview and",
                         "eight articles for coders: fixed-point maths, texture mapping,",
                         "modules, rawkeys, blending and more. ~ Tab:\tdone. 0123456789",
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
                         "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|} 1997 (c) Polaris @ Nordlicht"};
  int y = 50 + 64;
  for (const char* l : lines) {
    text(s, d, 185, y, l);
    y += 16;
  }
  // y is now 114 + 6 * 16 = 210. The portrait and the side text both start there; the text sits at
  // 185 + 256 = 441, and its seven lines take 112 of the portrait's 128 rows.
  s.draw(portrait, 185, y, 0, 0, 256, 128, kBand);
  const char* side[] = {"Ostik makes music", "since 1991 and lives", "in the north.",
                        "He tracked two of", "the tunes of this", "issue: Riverlight", "and Starwalker."};
  for (const char* l : side) {
    text(s, d, 441, y, l, 624);
    y += 16;
  }
  s.draw(d.bar, 629, 50, 0, 0, 11, 112, kBand);
  s.write(out + "/article.png");
}

void article_pictures(const Data& d, const std::string& out) {
  struct Pic {
    const char* name;
    // w and h must match the file, as load() checks them; shown is the width actually drawn. A
    // right-hand picture at 441 shows 184 of its 256 columns and so ends at 624 too.
    int w, h, x, y, shown;
  };
  // Three pages of article pictures as the typesetter places them: full-width
  // and left pictures at the text's left edge, right pictures at column 256.
  const std::vector<std::vector<Pic>> pages = {
      {{"articles/party_crowd.raw", 448, 96, 185, 50, 440},
       {"articles/charts_header.raw", 448, 48, 185, 162, 440},
       {"articles/tracker_pattern.raw", 448, 128, 185, 226, 440}},
      {{"articles/rawkey_map.raw", 448, 96, 185, 50, 440},
       {"articles/fixed_point.raw", 256, 96, 185, 162, 256},
       {"articles/texture_grid.raw", 256, 128, 185, 274, 256}},
      {{"articles/group_logo.raw", 256, 256, 441, 50, 184},
       {"articles/interview_portrait.raw", 256, 128, 185, 50, 256},
       {"articles/intro_banner.raw", 448, 64, 185, 306, 440}},
      {{"articles/blend_layers.raw", 256, 256, 441, 50, 184}},
  };
  for (size_t page = 0; page < pages.size(); ++page) {
    // Pages 0 and 1 get section 2's clip and lit item, later ones section 1's. The file names
    // count from 1.
    Screen s = menu_screen(d, page < 2 ? 2 : 1);
    for (const Pic& p : pages[page]) {
      Image img = load(p.name, p.w, p.h, Format::a1r5g5b5);
      s.draw(img, p.x, p.y, 0, 0, p.shown, p.h, kBand);
    }
    s.write(out + "/article_pictures" + std::to_string(page + 1) + ".png");
  }
}

void window_screen(const std::string& out) {
  std::vector<uint8_t> bytes;
  // decode_window does not check the length, so a short file must be turned away here. Longer
  // files are accepted and their tail ignored.
  if (!pics::read_file(g_data + "/background.rgb", bytes) || bytes.size() < pics::kWindowBytes) {
    std::fprintf(stderr, "zorna_preview: background.rgb missing or short\n");
    g_ok = false;
    return;
  }
  Image img{pics::kWindowWidth, pics::kWindowHeight, pics::decode_window(bytes)};
  // The gadgets' places (window offsets 4, 11), outlined.
  const Rect gadgets[] = {{124, 21, 268, 42}, {124, 51, 268, 72}, {124, 81, 268, 102},
                          {124, 149, 185, 174}, {204, 149, 265, 174}};
  // Only the border pixels are painted, leaving the background inside each gadget visible. The
  // corners are inclusive and must lie within the 293 x 215 picture, because nothing clips them.
  for (const Rect& g : gadgets)
    for (int y = g.y0; y <= g.y1; ++y)
      for (int x = g.x0; x <= g.x1; ++x)
        if (x == g.x0 || x == g.x1 || y == g.y0 || y == g.y1)
          img.px[static_cast<size_t>(y) * img.w + x] = {255, 255, 0, 255};
  if (!pics::save_png(out + "/window.png", img.w, img.h, img.px)) g_ok = false;
}

}  // namespace

// Returns 2 for wrong usage, and 1 if the font source cannot be loaded or any picture failed to
// load or save.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zorna_preview FONT_SOURCE DATA_DIR OUT_DIR\n");
    return 2;
  }
  std::string error;
  if (!pics::load_font(argv[1], g_font, error)) {
    std::fprintf(stderr, "zorna_preview: %s\n", error.c_str());
    return 1;
  }
  g_data = argv[2];
  const std::string out = argv[3];
  // Must come after g_data is set, because constructing it reads the files.
  Data d;

  Screen logo;
  logo.draw(d.logo, 0, 0, 0, 0, 640, 480);
  logo.write(out + "/logo.png");

  Screen scene = menu_screen(d, 1);
  scene.draw(d.scene, 180, 40, 0, 0, 512, 384, kBand);
  scene.draw(d.marker, 255, 155 + 22 * 2, 0, 0, 32, 32, kBand);
  scene.write(out + "/scene.png");

  Screen coding = menu_screen(d, 2);
  coding.draw(d.coding, 180, 40, 0, 0, 512, 384, kBand);
  coding.draw(d.marker, 230, 155 + 22 * 3, 0, 0, 32, 32, kBand);
  coding.write(out + "/coding.png");

  for (int chosen = 0; chosen < 5; ++chosen) {
    Screen opt = menu_screen(d, 3);
    for (int k = 0; k < 5; ++k)
      opt.draw(k == chosen ? d.tracks_white : d.tracks_purple, 200, 155 + 30 * k, 0, 30 * k, 144, 30, kBand);
    opt.draw(d.modules[chosen], 390, 150, 0, 0, 240, 160, kBand);
    // Drawn after the module picture so that the frame's opaque texels cover it; the transparent
    // ones let it show through.
    opt.draw(d.frame, 390, 150, 0, 0, 240, 160, kBand);
    opt.write(out + "/options" + std::to_string(chosen + 1) + ".png");
  }

  Screen pressed = menu_screen(d, 0);
  // bv is the running sum of bh, as the four buttons are stacked in the sheet: 0, 14, 28, 41. They
  // are drawn without kBand because rows 444..469 lie below it.
  const int bx[4] = {249, 345, 298, 298}, by[4] = {449, 449, 444, 457}, bw[4] = {48, 48, 46, 46},
            bh[4] = {14, 14, 13, 13}, bv[4] = {0, 14, 28, 41};
  for (int k = 0; k < 4; ++k) pressed.draw(d.buttons, bx[k], by[k], 0, bv[k], bw[k], bh[k]);
  pressed.write(out + "/buttons.png");

  article_screen(d, out);
  article_pictures(d, out);
  window_screen(out);
  return g_ok ? 0 : 1;
}
