// Draws every picture of the magazine into a data directory:
//   zorna_pictures CONTENT_DIR OUT_DIR
// CONTENT_DIR holds the sources (catalogue.txt, font.txt, lists.txt). A PNG
// at CONTENT_DIR/replace/PATH (PATH with its extension changed to .png)
// stands in for the drawing of that file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>

#include "pictures.h"
#include "png_io.h"
#include "raw_formats.h"

namespace pics {
namespace {

using Maker = std::function<Canvas(const Assets&)>;

// Links the maker names in the catalogue to drawing functions. Where one function draws several
// variants, a lambda fixes the variant; its index counts from 0 while the module names count from
// 1, so module-5 calls make_module(a, 4). The table is built on the first call and kept, so
// iterators into it stay valid.
const std::map<std::string, Maker>& makers() {
  static const std::map<std::string, Maker> m = {
      {"logo", make_logo},
      {"backdrop", make_backdrop},
      {"list-scene", [](const Assets& a) { return make_list(a, false); }},
      {"list-coding", [](const Assets& a) { return make_list(a, true); }},
      {"marker", make_marker},
      {"cursor", make_cursor},
      {"pressed-buttons", make_pressed_buttons},
      {"bar", make_bar},
      {"clip-intro", [](const Assets& a) { return make_clip(a, 0); }},
      {"clip-scene", [](const Assets& a) { return make_clip(a, 1); }},
      {"clip-coding", [](const Assets& a) { return make_clip(a, 2); }},
      {"clip-options", [](const Assets& a) { return make_clip(a, 3); }},
      {"menu-purple", [](const Assets& a) { return make_menu_panel(a, false); }},
      {"menu-white", [](const Assets& a) { return make_menu_panel(a, true); }},
      {"module-1", [](const Assets& a) { return make_module(a, 0); }},
      {"module-2", [](const Assets& a) { return make_module(a, 1); }},
      {"module-3", [](const Assets& a) { return make_module(a, 2); }},
      {"module-4", [](const Assets& a) { return make_module(a, 3); }},
      {"module-5", [](const Assets& a) { return make_module(a, 4); }},
      {"frame", make_frame},
      {"tracks-purple", [](const Assets& a) { return make_track_list(a, false); }},
      {"tracks-white", [](const Assets& a) { return make_track_list(a, true); }},
      {"font", make_font},
      {"window", make_window},
      {"intro-banner", make_intro_banner},
      {"party-crowd", make_party_crowd},
      {"charts-header", make_charts_header},
      {"tracker-pattern", make_tracker_pattern},
      {"rawkey-map", make_rawkey_map},
      {"interview-portrait", make_interview_portrait},
      {"fixed-point", make_fixed_point},
      {"texture-grid", make_texture_grid},
      {"group-logo", make_group_logo},
      {"blend-layers", make_blend_layers},
  };
  return m;
}

// Alpha becomes all or nothing here: 0.5 and above is written as 255, anything lower as a default
// Rgba8, which drops the colour held there. The colour and alpha arrays are read with one index,
// so they must be equally long.
std::vector<Rgba8> to_rgba8(const Canvas& cv) {
  std::vector<Rgba8> px(cv.c.size());
  // Clamping comes before the scaling so that the result fits a byte; 0.5 gives 127.5, which
  // lround takes to 128.
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
  for (size_t i = 0; i < px.size(); ++i) {
    bool opaque = cv.a[i] >= 0.5f;
    px[i] = opaque ? Rgba8{q(cv.c[i].r), q(cv.c[i].g), q(cv.c[i].b), 255} : Rgba8{};
  }
  return px;
}

// Returns 1 so that callers can report and leave in one statement; main passes it on as the exit
// status.
int fail(const std::string& why) {
  std::fprintf(stderr, "zorna_pictures: %s\n", why.c_str());
  return 1;
}

// Font and lists are loaded first because the makers receive them through Assets. Each catalogue
// line then goes through the same steps: find the maker, get pixels, encode, write. The first
// failure ends the run, and files written for earlier lines remain.
int run(const std::string& content, const std::string& out) {
  Assets as;
  std::string error;
  if (!load_font(content + "/font.txt", as.font, error)) return fail(error);
  if (!load_lists(content + "/lists.txt", as.lists, error)) return fail(error);
  std::ifstream cat(content + "/catalogue.txt");
  if (!cat) return fail("cannot open " + content + "/catalogue.txt");
  std::string line;
  int lineno = 0;
  while (std::getline(cat, line)) {
    ++lineno;
    if (line.empty() || line.compare(0, 2, "//") == 0) continue;
    std::istringstream words(line);
    std::string path, format, maker;
    int w = 0, h = 0;
    // Fields are split at white space, so a path cannot contain blanks; anything after the fifth
    // field is ignored.
    if (!(words >> path >> format >> w >> h >> maker))
      return fail("catalogue.txt:" + std::to_string(lineno) + ": path format width height maker");
    // Looked up before the replacement is considered, so a line needs a known maker even when a
    // PNG stands in.
    auto it = makers().find(maker);
    if (it == makers().end()) return fail("catalogue.txt:" + std::to_string(lineno) + ": no drawing '" + maker + "'");
    std::vector<Rgba8> px;
    // For the path gfx/logo.raw this is CONTENT_DIR/replace/gfx/logo.png.
    const std::string replacement =
        (std::filesystem::path(content) / "replace" / std::filesystem::path(path).replace_extension(".png")).string();
    if (std::filesystem::exists(replacement)) {
      if (!load_png_sized(replacement, w, h, px, error)) return fail(error);
    } else {
      Canvas cv = it->second(as);
      // The encoders below get only the pixels and no dimensions, so a wrong size has to be caught
      // here.
      if (cv.w != w || cv.h != h)
        return fail(maker + " draws " + std::to_string(cv.w) + "x" + std::to_string(cv.h) + ", the catalogue says " +
                    std::to_string(w) + "x" + std::to_string(h));
      px = to_rgba8(cv);
    }
    std::vector<uint8_t> bytes;
    // "rgb" counts only at the window's size; at any other size it drops through to the unknown
    // format error. Of the two 16-bit formats only "2" has an alpha bit.
    if (format == "rgb" && w == kWindowWidth && h == kWindowHeight) bytes = encode_window(px);
    else if (format == "2") bytes = encode_raw(px, Format::a1r5g5b5);
    else if (format == "3") bytes = encode_raw(px, Format::r5g6b5);
    else return fail("catalogue.txt:" + std::to_string(lineno) + ": unknown format '" + format + "'");
    if (!write_file(out + "/" + path, bytes)) return fail("cannot write " + out + "/" + path);
  }
  return 0;
}

}  // namespace
}  // namespace pics

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorna_pictures CONTENT_DIR OUT_DIR\n");
    return 2;
  }
  // Makers have no error result, so they report by throwing: the interview portrait's
  // tracks.at(1), for one, throws when the list has fewer than two tracks. That ends up here as a
  // message and status 1.
  try {
    return pics::run(argv[1], argv[2]);
  } catch (const std::exception& e) {
    return pics::fail(e.what());
  }
}
