// The picture readers and uploads: which picture bytes land in which tile,
// short and long files, the textures' sizes and formats, and what a failed
// reader leaves for the shutdown to free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "platform/base/fault.h"
#include "render/render.h"
#include "support/fixture_data.h"
#include "support/headless_display.h"
#include "support/temp_dir.h"

namespace zorna::test {
namespace {

constexpr const char* kLogo = "full_picts/16bit-logo.raw";
constexpr const char* kNavig = "full_picts/16bit-navig.raw";
constexpr const char* kScene = "full_picts/scene.raw";
constexpr const char* kCoding = "full_picts/coding.raw";

// One tile: the picture region it holds (x0, y0, width, filled rows), its
// buffer's rows, its texture and format.
struct Tile {
  const char* name;
  uint8_t** buffer;
  TextureHandle* texture;
  uint32_t format;
  const char* file;
  int x0, y0, width, rows, filled;
};

constexpr uint32_t k565 = W3D_R5G6B5;
constexpr uint32_t k1555 = W3D_A1R5G5B5;

const Tile kTiles[] = {
    {"_1st", &_1st, &tex, k565, kLogo, 0, 0, 256, 256, 256},
    {"_2st", &_2st, &tex2, k565, kLogo, 256, 0, 256, 256, 256},
    {"_3st", &_3st, &tex3, k565, kLogo, 512, 0, 128, 256, 256},
    {"_4st", &_4st, &tex4, k565, kLogo, 0, 256, 256, 256, 224},
    {"_5st", &_5st, &tex5, k565, kLogo, 256, 256, 256, 256, 224},
    {"_6st", &_6st, &tex6, k565, kLogo, 512, 256, 128, 256, 224},
    {"_1sta", &_1sta, &texa, k565, kNavig, 0, 0, 256, 256, 256},
    {"_2sta", &_2sta, &texa2, k565, kNavig, 256, 0, 256, 256, 256},
    {"_3sta", &_3sta, &texa3, k565, kNavig, 512, 0, 128, 256, 256},
    {"_4sta", &_4sta, &texa4, k565, kNavig, 0, 256, 256, 256, 224},
    {"_5sta", &_5sta, &texa5, k565, kNavig, 256, 256, 256, 256, 224},
    {"_6sta", &_6sta, &texa6, k565, kNavig, 512, 256, 128, 256, 224},
    {"clip1_1", &clip1_1, &clip1_1tex, k565, "menu_picts/01-intro.raw", 0, 0, 256, 256, 256},
    {"clip1_2", &clip1_2, &clip1_2tex, k565, "menu_picts/01-intro.raw", 0, 256, 256, 128, 128},
    {"clip2_1", &clip2_1, &clip2_1tex, k565, "menu_picts/02-options.raw", 0, 0, 256, 256, 256},
    {"clip2_2", &clip2_2, &clip2_2tex, k565, "menu_picts/02-options.raw", 0, 256, 256, 128, 128},
    {"clip3_1", &clip3_1, &clip3_1tex, k565, "menu_picts/03-scene.raw", 0, 0, 256, 256, 256},
    {"clip3_2", &clip3_2, &clip3_2tex, k565, "menu_picts/03-scene.raw", 0, 256, 256, 128, 128},
    {"clip4_1", &clip4_1, &clip4_1tex, k565, "menu_picts/04-coding.raw", 0, 0, 256, 256, 256},
    {"clip4_2", &clip4_2, &clip4_2tex, k565, "menu_picts/04-coding.raw", 0, 256, 256, 128, 128},
    {"menu1buf", &menu1buf, &menu1tex, k565, "menu_panel/full_purple.raw", 0, 0, 256, 64, 64},
    {"menu2buf", &menu2buf, &menu2tex, k565, "menu_panel/full_white.raw", 0, 0, 256, 64, 64},
    {"opt0", &opt[0], &opt_tex[0], k1555, "options/module-6.raw", 0, 0, 256, 256, 256},
    {"opt1", &opt[1], &opt_tex[1], k1555, "options/module-8.raw", 0, 0, 256, 256, 256},
    {"opt2", &opt[2], &opt_tex[2], k1555, "options/module-7.raw", 0, 0, 256, 256, 256},
    {"opt3", &opt[3], &opt_tex[3], k1555, "options/module-4-new.raw", 0, 0, 256, 256, 256},
    {"opt4", &opt[4], &opt_tex[4], k1555, "options/module-5-new.raw", 0, 0, 256, 256, 256},
    {"opt_ramka", &opt_ramka, &opt_ramka_tex, k1555, "options/ramka.raw", 0, 0, 256, 256, 256},
    {"menu1opt_buf", &menu1opt_buf, &menu1opt_tex, k1555, "options/track_list_purple.raw", 0, 0, 256, 256, 256},
    {"menu2opt_buf", &menu2opt_buf, &menu2opt_tex, k1555, "options/track_list_white.raw", 0, 0, 256, 256, 256},
    {"s_1st", &s_1st, &s_tex, k1555, kScene, 0, 0, 256, 256, 256},
    {"s_2st", &s_2st, &s_tex2, k1555, kScene, 256, 0, 256, 256, 256},
    {"s_3st", &s_3st, &s_tex3, k1555, kScene, 0, 256, 256, 128, 128},
    {"s_4st", &s_4st, &s_tex4, k1555, kScene, 256, 256, 256, 128, 128},
    {"c_1st", &c_1st, &c_tex, k1555, kCoding, 0, 0, 256, 256, 256},
    {"c_2st", &c_2st, &c_tex2, k1555, kCoding, 256, 0, 256, 256, 256},
    {"c_3st", &c_3st, &c_tex3, k1555, kCoding, 0, 256, 256, 128, 128},
    {"c_4st", &c_4st, &c_tex4, k1555, kCoding, 256, 256, 256, 128, 128},
    {"sar_st", &sar_st, &sar_tex, k1555, "full_picts/sprite_articles.raw", 0, 0, 32, 32, 32},
    {"mct_st", &mct_st, &mct_tex, k1555, "full_picts/mouse_cursor.raw", 0, 0, 32, 32, 32},
    {"but_press_st", &but_press_st, &but_press_tex, k1555, "full_picts/all_buttons_pressed.raw", 0, 0, 64, 64, 64},
};

using Reader = int16_t (*)();
const Reader kReaders[] = {DecompresLogo,        DecompresNavigation,    Decompres_Clips,     Decompres_Menu,
                           DecompresOptions,     DecompresPictScene,     DecompresPictCoding, DecompresSpriteArticles,
                           DecompresMouseCursor, DecompresPressedButtons};
using Upload = int16_t (*)(RenderContext);
const Upload kUploads[] = {Load_Logo,     Load_Navigation, MyLoad_Clips,       MyLoad_Menu,     MyLoadOptions,
                           LoadPictScene, LoadPictCoding,  LoadSpriteArticles, LoadMouseCursor, LoadPressedButtons};

uint16_t word_at(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// A data set and the magazine's display; reads every picture in start-up
// order and frees them all again at the end, before the display goes.
struct Pictures {
  TempDir dir;
  HeadlessDisplay display{dir.path()};
  Pictures() { write_fixture_data(dir.path()); }
  ~Pictures() {
    release_logo();
    release_pictures();
    release_texture(but_press_tex, but_press_st);
  }
  bool read_all() {
    for (Reader read : kReaders)
      if (!read()) return false;
    return true;
  }
};

// Every byte of a tile: the file's byte at the pixel's place when the file
// supplied it, else zero; rows no picture row reaches are zero too.
void expect_tile(const Tile& t, const std::vector<uint8_t>& file, std::size_t supplied) {
  const FixturePicture& p = fixture_picture(t.file);
  ASSERT_NE(*t.buffer, nullptr) << t.name;
  int wrong = 0;
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.width; ++c) {
      const uint8_t* got = *t.buffer + (static_cast<std::size_t>(r) * t.width + c) * 2;
      std::size_t at = ((static_cast<std::size_t>(t.y0) + r) * p.width + t.x0 + c) * 2;
      for (int b = 0; b < 2; ++b) {
        uint8_t want = r < t.filled && at + b < supplied ? file[at + b] : 0;
        if (got[b] != want && ++wrong <= 3)
          ADD_FAILURE() << t.name << " tile (" << c << ", " << r << ") byte " << b << ": " << int(got[b])
                        << " instead of " << int(want);
      }
    }
  }
  EXPECT_EQ(wrong, 0) << t.name;
}

TEST(AssetTiles, EveryTileHoldsItsPartOfThePicture) {
  Pictures pictures;
  ASSERT_TRUE(pictures.read_all());
  for (const Tile& t : kTiles) {
    std::vector<uint8_t> file = fixture_bytes(fixture_picture(t.file));
    expect_tile(t, file, file.size());
  }
}

TEST(AssetTiles, PixelsLandWhereTheCutPutsThem) {
  struct Case {
    uint8_t** buffer;
    int tile_width, tx, ty;
    const char* file;
    int px, py;
  };
  const Case cases[] = {
      {&_2st, 256, 44, 10, kLogo, 300, 10},
      {&_6st, 128, 88, 214, kLogo, 600, 470},
      {&_4st, 256, 0, 0, kLogo, 0, 256},
      {&_3st, 128, 127, 255, kLogo, 639, 255},
      {&s_4st, 256, 144, 44, kScene, 400, 300},
      // Split by byte count: byte 131072 of the clip starts the second tile.
      {&clip2_2, 256, 0, 0, "menu_picts/02-options.raw", 0, 256},
      // The module pictures keep their order: module-4-new is entry 3.
      {&opt[3], 256, 17, 99, "options/module-4-new.raw", 17, 99},
  };
  Pictures pictures;
  ASSERT_TRUE(pictures.read_all());
  for (const Case& c : cases) {
    const uint8_t* got = *c.buffer + (static_cast<std::size_t>(c.ty) * c.tile_width + c.tx) * 2;
    EXPECT_EQ(word_at(got), fixture_picture(c.file).word(c.px, c.py)) << c.file << " " << c.px << "," << c.py;
  }
}

// A short file leaves zeros where it supplies nothing, whatever the memory
// held before; a long one is read only up to the picture's size.
TEST(AssetTiles, ShortAndLongFiles) {
  struct Case {
    const char* file;
    long length;  // bytes written; negative: the picture's size plus -length
  };
  const Case cases[] = {
      {kLogo, 1001},
      {kLogo, 400000},
      {"menu_picts/02-options.raw", 150000},
      {"menu_panel/full_white.raw", 5000},
      {"options/module-4-new.raw", 70000},
      {"options/track_list_white.raw", 0},
      {kScene, 300000},
      {"full_picts/sprite_articles.raw", 100},
      {"full_picts/all_buttons_pressed.raw", 8000},
      {kCoding, -4096},
      {"full_picts/mouse_cursor.raw", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Pictures pictures;
    const FixturePicture& p = fixture_picture(c.file);
    std::vector<uint8_t> file = fixture_bytes(p);
    std::size_t supplied = file.size();
    if (c.length >= 0) {
      supplied = static_cast<std::size_t>(c.length);
      file.resize(supplied);
    } else {
      file.resize(file.size() + static_cast<std::size_t>(-c.length), 0xA5);
    }
    write_file(pictures.dir.file("data/" + p.file), file);
    // Leave used memory of every buffer size behind, so that a reader that
    // does not clear what the file lacks shows it.
    for (std::size_t size : {2048u, 8192u, 32768u, 65536u, 131072u, 196608u, 393216u, 614400u}) {
      void* dirty = std::malloc(size);
      std::memset(dirty, 0x5A, size);
      std::free(dirty);
    }
    ASSERT_TRUE(pictures.read_all());
    for (const Tile& t : kTiles)
      if (p.file == t.file) expect_tile(t, file, supplied);
  }
}

// Each texture has its tile's exact size and format: drawn one to one with
// one texel more in each direction, every texel shows decoded, and the extra
// column and row repeat the first ones.
TEST(AssetTextures, EveryTextureHasItsTilesSizeAndFormat) {
  auto widen5 = [](uint32_t v) { return (v << 3) | (v >> 2); };
  auto widen6 = [](uint32_t v) { return (v << 2) | (v >> 4); };
  constexpr uint32_t kBackground = 0x123456;
  auto decoded = [&](uint16_t w, uint32_t format) -> uint32_t {
    if (format == k565) return widen5(w >> 11) << 16 | widen6((w >> 5) & 63) << 8 | widen5(w & 31);
    if (!(w & 0x8000)) return kBackground;
    return widen5((w >> 10) & 31) << 16 | widen5((w >> 5) & 31) << 8 | widen5(w & 31);
  };
  Pictures pictures;
  ASSERT_TRUE(pictures.read_all());
  for (Upload upload : kUploads) ASSERT_TRUE(upload(context));
  for (const Tile& t : kTiles) {
    SCOPED_TRACE(t.name);
    ASSERT_NE(*t.texture, nullptr);
    W3D_ClearDrawRegion(context, kBackground);
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.rows);
    Quad q = {0, 0, w + 1, h + 1, 0, 0, w + 1, h + 1, 1.0f, 1.0f, *t.texture};
    draw_quads(&q, 1);
    int wrong = 0;
    for (int y = 0; y <= t.rows; ++y) {
      for (int x = 0; x <= t.width; ++x) {
        const uint8_t* texel = *t.buffer + (static_cast<std::size_t>(y % t.rows) * t.width + x % t.width) * 2;
        uint32_t want = decoded(word_at(texel), t.format);
        uint32_t got = pictures.display.back(x, y);
        if (got != want && ++wrong <= 3) ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Whatever a failed reader had allocated is freed by the shutdown path;
// the reader's own file buffer never outlives it (the leak checker of the
// sanitizer build sees that).
TEST(AssetTiles, ShutdownFreesWhatAFailedReadLeft) {
  struct Case {
    const char* faults;
    const char* missing;
  };
  const Case cases[] = {
      {"alloc:1", nullptr},
      {"alloc:6", nullptr},
      {"alloc:13", nullptr},
      {"alloc:20", nullptr},
      {"alloc:29", nullptr},
      {"alloc:35", nullptr},
      {"alloc:42", nullptr},
      {"alloc:49", nullptr},
      {"alloc:53", nullptr},
      {"", kLogo},
      {"", "menu_picts/03-scene.raw"},
      {"", "options/ramka.raw"},
      {"", "full_picts/mouse_cursor.raw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.faults) + (c.missing ? c.missing : ""));
    Pictures pictures;
    if (c.missing) std::remove(pictures.dir.file(std::string("data/") + c.missing).c_str());
    ASSERT_TRUE(platform::parse_faults(c.faults, nullptr));
    EXPECT_FALSE(pictures.read_all());
    if (c.missing && std::string(c.missing) == "options/ramka.raw") {
      for (uint8_t* module : opt) EXPECT_NE(module, nullptr);
    }
    shutdown_sequence();
    for (const Tile& t : kTiles) EXPECT_EQ(*t.buffer, nullptr) << t.name;
  }
}

}  // namespace
}  // namespace zorna::test
