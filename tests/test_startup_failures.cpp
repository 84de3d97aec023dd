// Start-up failures, one row each: a missing picture, a failed allocation,
// texture, render context or display. Every row prints its lines, joins the
// one shutdown path and ends with status 0 (leak-free under the sanitizers,
// which would change the status).
#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/base/fault.h"
#include "render/render.h"
#include "support/fixture_data.h"
#include "support/headless_display.h"
#include "support/run.h"
#include "text/text.h"

namespace zorna::test {
namespace {

// The options window's background is the run's first allocation; the
// pictures' allocations follow it.
constexpr int kFirstPictureAlloc = 2;

const char* const kWindowMode = "cycle 0 1\n";

struct FailureCase {
  std::string name;
  std::string faults;
  std::string missing;             // file under data/ left out of the data set
  std::string settings;            // options window input before Return
  std::vector<std::string> lines;  // the last lines of standard output
  std::string err;
};

std::string alloc(int picture_alloc) { return "alloc:" + std::to_string(kFirstPictureAlloc + picture_alloc - 1); }

const std::string kLoaded = "load graphics data......ok!";
const std::string kSounds = "load sounds over ahi...ok!";
const std::string kContext = "create Warp3D context success!";
const std::string kClosing = "Closing down...";

std::vector<std::string> read_failure(const std::string& reason, const std::string& line) {
  return {"load graphics data......" + reason, line, kClosing};
}

std::vector<std::string> upload_failure(const std::string& line) {
  return {kLoaded, kSounds, kContext, line, kClosing};
}

std::vector<FailureCase> failure_cases() {
  std::vector<FailureCase> c;
  auto missing = [&](const std::string& name, const std::string& file, const std::string& reason, const char* line) {
    c.push_back({name, "", file, "", read_failure(reason, line), ""});
  };
  missing("Logo", "full_picts/16bit-logo.raw", "can't open file 16bit-logo", "can't do decompres logo");
  missing("Navigation", "full_picts/16bit-navig.raw", "can't open file 16bit-navig.raw",
          "can't do decompres navigation");
  missing("Clip1", "menu_picts/01-intro.raw", "can't open file 01-intro.raw", "can't do decompres clips");
  missing("Clip2", "menu_picts/02-options.raw", "can't open file 02-options.raw", "can't do decompres clips");
  missing("Clip3", "menu_picts/03-scene.raw", "can't open file 03-scene.raw", "can't do decompres clips");
  missing("Clip4", "menu_picts/04-coding.raw", "can't open file 04-coding.raw", "can't do decompres clips");
  missing("MenuPurple", "menu_panel/full_purple.raw", "can't open file full_purple.raw", "can't do decompres menu");
  missing("MenuWhite", "menu_panel/full_white.raw", "can't open file full_white.raw", "can't do decompres menu");
  const char* options[] = {"module-6",     "module-8", "module-7",          "module-4-new",
                           "module-5-new", "ramka",    "track_list_purple", "track_list_white"};
  for (const std::string o : options) {
    std::string name = "Options_" + o;
    for (char& ch : name)
      if (ch == '-') ch = '_';
    missing(name, "options/" + o + ".raw", "can't open file " + o + ".raw", "can't do decompres options");
  }
  missing("Scene", "full_picts/scene.raw", "can't open file scene.raw", "can't do decompres pict_scene");
  missing("Coding", "full_picts/coding.raw", "can't open file coding.raw", "can't do decompres pict_coding");
  missing("Sprite", "full_picts/sprite_articles.raw", "can't open file sprite_articles.raw",
          "can't do decompres sprite for articles");
  missing("Cursor", "full_picts/mouse_cursor.raw", "can't open file mouse_cursor.raw",
          "can't do decompres Mouse Cursor");
  missing("PressedButtons", "full_picts/all_buttons_pressed.raw", "can't open file all_buttons_pressed.raw",
          "can't do decompres pressed buttons");

  // One allocation of each kind: the picture allocations counted from 1 in
  // reading order (logo: file 1, top tiles 2-4, bottom tiles 5-7; navigation
  // 8-14; clips 15-26, three each; menu 27-29; options 30-37; scene 38-42;
  // coding 43-47; sprite 48-49; cursor 50-51; pressed buttons 52-53).
  const std::string nomem = "sorry, can't malloc";
  struct AllocRow {
    const char* name;
    int n;
    std::string reason;
    const char* line;
  };
  const AllocRow allocs[] = {
      {"AllocLogoFile", 1, nomem, "can't do decompres logo"},
      {"AllocLogoTopTile", 3, nomem, "can't do decompres logo"},
      {"AllocLogoBottomTile", 7, nomem, "can't do decompres logo"},
      {"AllocNavigationFile", 8, nomem, "can't do decompres navigation"},
      {"AllocNavigationBottomTile", 12, nomem, "can't do decompres navigation"},
      {"AllocClip3File", 21, nomem, "can't do decompres clips"},
      {"AllocClip4SecondTile", 26, nomem, "can't do decompres clips"},
      {"AllocMenuFile", 27, nomem + " for menu1", "can't do decompres menu"},
      {"AllocMenu1", 28, nomem + " for menu1", "can't do decompres menu"},
      {"AllocMenu2", 29, nomem + " for menu2", "can't do decompres menu"},
      {"AllocOptionsFirst", 30, nomem, "can't do decompres options"},
      {"AllocOptionsRamka", 35, nomem, "can't do decompres options"},
      {"AllocSceneFile", 38, nomem, "can't do decompres pict_scene"},
      {"AllocSceneBottomTile", 41, nomem, "can't do decompres pict_scene"},
      {"AllocCodingTopTile", 45, nomem, "can't do decompres pict_coding"},
      {"AllocSpriteFile", 48, nomem, "can't do decompres sprite for articles"},
      {"AllocSpriteTile", 49, nomem, "can't do decompres sprite for articles"},
      {"AllocCursorTile", 51, nomem, "can't do decompres Mouse Cursor"},
      {"AllocPressedButtonsFile", 52, nomem, "can't do decompres pressed buttons"},
      {"AllocPressedButtonsTile", 53, nomem, "can't do decompres pressed buttons"},
  };
  for (const AllocRow& a : allocs) c.push_back({a.name, alloc(a.n), "", "", read_failure(a.reason, a.line), ""});

  // One texture of each upload, counted from 1 in upload order (logo 1-6,
  // navigation 7-12, clips 13-20, menu 21-22, options 23-30, scene 31-34,
  // coding 35-38, sprite 39, cursor 40).
  struct TextureRow {
    const char* name;
    const char* faults;
    const char* line;
  };
  const TextureRow textures[] = {
      {"TextureLogoFirst", "texture:1", "can't upload textures to video memory"},
      {"TextureLogoLast", "texture:6:-19", "can't upload textures to video memory"},
      {"TextureNavigation", "texture:7", "can't upload textures2 to video memory"},
      {"TextureClips", "texture:20", "can't upload Clips to video memory"},
      {"TextureMenu", "texture:21", "can't upload Menu to video memory"},
      {"TextureOptions", "texture:27", "can't upload options to video memory"},
      {"TextureScene", "texture:31", "can't upload pict_scene to video memory"},
      {"TextureCoding", "texture:38", "can't upload pict_coding to video memory"},
      {"TextureSprite", "texture:39", "can't upload sprite articles to video memory"},
      {"TextureCursor", "texture:40", "can't upload mouse cursor to video memory"},
  };
  for (const TextureRow& t : textures) c.push_back({t.name, t.faults, "", "", upload_failure(t.line), ""});

  // The scroll bar and the font are read while the textures are made; the
  // intro article after the intro, with the tune playing.
  auto upload_missing = [&](const std::string& name, const std::string& file, const std::string& reason,
                            const std::string& line) {
    c.push_back({name, "", file, "", {kLoaded, kSounds, kContext, reason, line, kClosing}, ""});
  };
  upload_missing("Bar", "full_picts/bar.raw", "can't open file bar.raw", "cat't construct a progress bar data");
  upload_missing("Font", "16bit-tex_font.raw", "can't open file PROGDIR:data/16bit-tex_font.raw",
                 "can't upload font for text to video memory");

  struct ContextRow {
    const char* name;
    const char* faults;
    const char* line;  // null: none
  };
  const ContextRow contexts[] = {
      {"ContextIllegalInput", "context:-2", "Illigal input!"},
      {"ContextNoMemory", "context:-3", "no memory"},
      {"ContextNoDriver", "context:-4", "no driver"},
      {"ContextUnsupportedFormat", "context:-18", "usupportedfmt"},
      {"ContextIllegalBitmap", "context:-22", "illegal bitmap"},
      {"ContextOtherCode", "context:-7", nullptr},
  };
  for (const ContextRow& x : contexts) {
    std::vector<std::string> lines = {kLoaded, kSounds};
    if (x.line) lines.push_back(x.line);
    lines.push_back(kClosing);
    c.push_back({x.name, x.faults, "", "", lines, ""});
  }

  c.push_back(
      {"Screen", "screen:-3", "", "", {kLoaded, kSounds, kClosing}, "Unable to open screen. Reason: Error code -3\n"});
  c.push_back({"Window", "window", "", "", {kLoaded, kSounds, "Unable to open window", kClosing}, ""});
  c.push_back(
      {"WindowInWindowMode", "window", "", kWindowMode, {kLoaded, kSounds, "Unable to open window", kClosing}, ""});
  c.push_back({"Bitmap", "bitmap", "", "", {kLoaded, kSounds, "No Bitmap", kClosing}, ""});
  // The options window: a failure to set it up joins the shutdown; no 3D
  // library, no driver or no background ends the program there.
  const std::string kW3d = "warp3d.library init ..ok";
  const std::string kQuarkTex = "Sorry, but you have OLD version of QuarkTex. Version 0.53 is minimum";
  c.push_back({"NoW3dLibrary", "w3d-library", "", "", {"warp3d.library init ..Error opening Warp3D library"}, ""});
  c.push_back(
      {"NoDrivers", "w3d-drivers:", "", "", {kW3d, "Panic: No Drivers found. Need to setup correctly warp3d?"}, ""});
  c.push_back({"OldDriver",
               "w3d-drivers:QuarkTex",
               "",
               "",
               {kW3d, kQuarkTex, "Get the latest version from the QuarkTex web site."},
               ""});
  c.push_back({"OpenGlWrapper",
               "w3d-drivers:OpenGL Wrapper",
               "",
               "",
               {kW3d, kQuarkTex, "Get the latest version from the QuarkTex web site."},
               ""});
  // Only the first driver is looked at.
  c.push_back({"OldDriverBeforeAGoodOne",
               "w3d-drivers:QuarkTex;Zorna software renderer",
               "",
               "",
               {kW3d, kQuarkTex, "Get the latest version from the QuarkTex web site."},
               ""});
  c.push_back({"PubScreen", "pubscreen", "", "", {kW3d, "can't do LockPubScreen", kClosing}, ""});
  c.push_back({"VisualInfo", "visualinfo", "", "", {kW3d, "can't do GetVisualInfo", kClosing}, ""});
  c.push_back({"GadgetContext", "gadget-context", "", "", {kW3d, "can't create Gadget Context", kClosing}, ""});
  c.push_back({"Gadget", "gadget", "", "", {kW3d, "can't construct Gadgets ", kClosing}, ""});
  c.push_back({"OptionsWindow", "options-window", "", "", {kW3d, "can't open Options window", kClosing}, ""});
  c.push_back({"AllocBackground", "alloc:1", "", "", {kW3d, "can't open file"}, ""});
  c.push_back({"NoBackground", "", "background.rgb", "", {kW3d, "can't open file"}, ""});
  c.push_back({"BitmapInWindowMode", "bitmap", "", kWindowMode, {kLoaded, kSounds, "No Bitmap", kClosing}, ""});
  return c;
}

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The last n lines of standard output.
std::vector<std::string> last_lines(const RunResult& r, std::size_t n) {
  std::vector<std::string> all = r.out_lines();
  return {all.end() - static_cast<long>(std::min(n, all.size())), all.end()};
}

class StartupFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailure, PrintsItsLinesAndShutsDown) {
  const FailureCase& c = GetParam();
  TempDir full, data, dir;
  write_fixture_data(full.path());
  std::string progdir = full.path();
  if (!c.missing.empty()) {
    link_fixture_copy(full.path(), data.path(), {c.missing});
    progdir = data.path();
  }
  RunOptions o;
  o.progdir = progdir;
  o.faults = c.faults;
  RunResult r = run_zorna(dir, c.settings + kStart + "wait 1000\n", o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.traced_exit(), 0);
  EXPECT_EQ(last_lines(r, c.lines.size()), c.lines) << r.out;
  EXPECT_EQ(r.err, c.err);
  // Past the options window the renderer library was opened first; a
  // picture that was not read stops the start before the display opens.
  if (c.lines.front().rfind("load graphics data", 0) == 0) {
    EXPECT_NE(r.out.find("\nopen ptplay.library (ahi) ...ok!\nload graphics data"), std::string::npos) << r.out;
  }
  if (c.lines.front() != kLoaded) {
    EXPECT_TRUE(r.trace_of("present").empty());
  }
}

// Articles missing when they are opened: the intro after the intro (with
// the tune playing since the intro, stopped in the shutdown), a scene
// article from its list (the main loop ends).
struct ArticleFailure {
  const char* name;
  const char* file;
  const char* input;  // after Return in the options window
  bool main_loop;     // the failure ends the main loop
};

class MissingArticle : public ::testing::TestWithParam<ArticleFailure> {};

TEST_P(MissingArticle, EndsTheRunWithItsLines) {
  const ArticleFailure& c = GetParam();
  TempDir full, data, dir;
  write_fixture_data(full.path());
  link_fixture_copy(full.path(), data.path(), {std::string("articles/") + c.file});
  RunOptions o;
  o.progdir = data.path();
  RunResult r = run_zorna(dir, std::string(kStart) + c.input, o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.traced_exit(), 0);
  std::vector<std::string> tail = {std::string("can't open file PROGDIR:data/articles/") + c.file,
                                   "can't render text"};
  if (c.main_loop) tail.push_back("main input func failed");
  tail.push_back(kClosing);
  EXPECT_EQ(last_lines(r, tail.size()), tail) << r.out;
  // The tune stops after the last frame.
  ASSERT_EQ(r.trace_of("music start").size(), 1u);
  ASSERT_EQ(r.trace_of("music stop").size(), 1u);
  auto presents = r.trace_of("present");
  ASSERT_FALSE(presents.empty());
  auto at = [&](const std::string& line) { return std::find(r.trace.begin(), r.trace.end(), line) - r.trace.begin(); };
  EXPECT_LT(at(presents.back()), at(r.trace_of("music stop").front()));
}

const ArticleFailure kArticleFailures[] = {
    {"Intro", "intro.txt", "wait 1000\n", false},
    // S for the scene list, then Return for its first entry.
    {"SceneFromItsList", "scene1.txt", "wait 600\nkey 0x21\nwait 300\nkey 0x44\nwait 300\n", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, MissingArticle, ::testing::ValuesIn(kArticleFailures),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Rows, StartupFailure, ::testing::ValuesIn(failure_cases()),
                         [](const auto& info) { return info.param.name; });

// The pressed buttons are uploaded last, after the scroll bar and the font:
// their texture is the one after every texture those two make.
TEST(StartupFailure, PressedButtonsUploadIsTheLastTexture) {
  TempDir full, dir;
  write_fixture_data(full.path());
  long before_buttons = 0;
  {
    HeadlessDisplay display(full.path());
    platform::parse_faults("", nullptr);
    int16_t (*const readers[])() = {DecompresLogo,       DecompresNavigation,     Decompres_Clips,
                                    Decompres_Menu,      DecompresOptions,        DecompresPictScene,
                                    DecompresPictCoding, DecompresSpriteArticles, DecompresMouseCursor};
    for (auto read : readers) ASSERT_TRUE(read());
    int16_t (*const uploads[])(RenderContext) = {Load_Logo,      Load_Navigation,    MyLoad_Clips,
                                                 MyLoad_Menu,    MyLoadOptions,      LoadPictScene,
                                                 LoadPictCoding, LoadSpriteArticles, LoadMouseCursor};
    for (auto upload : uploads) ASSERT_TRUE(upload(context));
    EXPECT_EQ(platform::fault_texture_count(), 40);
    made_a_bar();
    load_font();
    before_buttons = platform::fault_texture_count();
    shutdown_sequence();
  }
  RunOptions o;
  o.progdir = full.path();
  o.faults = "texture:" + std::to_string(before_buttons + 1);
  RunResult r = run_zorna(dir, std::string(kStart) + "wait 1000\n", o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(last_lines(r, 5), upload_failure("can't upload Pressed Buttons for Down Menu to video memory"));
}

}  // namespace
}  // namespace zorna::test
