// Reading the raw 16-bit pictures into their tile buffers. Nothing is
// decoded: pixel words are moved, never changed, so the tiles hold the
// file's bytes in file order, only cut into blocks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/memory.h"
#include "render/assets_catalogue.h"

namespace zorna {

namespace {

constexpr const char* kNoMemory = "sorry, can't malloc";

struct PictureFile {
  const char* path;
  const char* open_failure;
};

// A picture cut into a grid of tiles: `columns` tiles side by side in a top
// band of 256 rows and a bottom band of the remaining rows, the tiles taken
// from the catalogue from `first_tile` on, top band first.
struct GridPicture {
  PictureFile file;
  int first_tile;
  int columns;
  int height;
  bool tiles_first;  // the tiles are allocated before the file is read
};

constexpr int kBandRows = 256;

const GridPicture kLogo = {
    {"PROGDIR:data/full_picts/16bit-logo.raw", "can't open file 16bit-logo"}, kLogoTiles.first, 3, 480, false};
const GridPicture kNavigation = {{"PROGDIR:data/full_picts/16bit-navig.raw", "can't open file 16bit-navig.raw"},
                                 kNavigationTiles.first,
                                 3,
                                 480,
                                 false};
const GridPicture kClips[4] = {
    {{"PROGDIR:data/menu_picts/01-intro.raw", "can't open file 01-intro.raw"}, kClipTiles.first, 1, 384, true},
    {{"PROGDIR:data/menu_picts/02-options.raw", "can't open file 02-options.raw"}, kClipTiles.first + 2, 1, 384, true},
    {{"PROGDIR:data/menu_picts/03-scene.raw", "can't open file 03-scene.raw"}, kClipTiles.first + 4, 1, 384, true},
    {{"PROGDIR:data/menu_picts/04-coding.raw", "can't open file 04-coding.raw"}, kClipTiles.first + 6, 1, 384, true},
};
const GridPicture kScene = {
    {"PROGDIR:data/full_picts/scene.raw", "can't open file scene.raw"}, kSceneTiles.first, 2, 384, false};
const GridPicture kCoding = {
    {"PROGDIR:data/full_picts/coding.raw", "can't open file coding.raw"}, kCodingTiles.first, 2, 384, false};

const PictureFile kMenuFiles[2] = {
    {"PROGDIR:data/menu_panel/full_purple.raw", "can't open file full_purple.raw"},
    {"PROGDIR:data/menu_panel/full_white.raw", "can't open file full_white.raw"},
};
const char* const kMenuNoMemory[2] = {"sorry, can't malloc for menu1", "sorry, can't malloc for menu2"};

const PictureFile kOptionsFiles[8] = {
    {"PROGDIR:data/options/module-6.raw", "can't open file module-6.raw"},
    {"PROGDIR:data/options/module-8.raw", "can't open file module-8.raw"},
    {"PROGDIR:data/options/module-7.raw", "can't open file module-7.raw"},
    {"PROGDIR:data/options/module-4-new.raw", "can't open file module-4-new.raw"},
    {"PROGDIR:data/options/module-5-new.raw", "can't open file module-5-new.raw"},
    {"PROGDIR:data/options/ramka.raw", "can't open file ramka.raw"},
    {"PROGDIR:data/options/track_list_purple.raw", "can't open file track_list_purple.raw"},
    {"PROGDIR:data/options/track_list_white.raw", "can't open file track_list_white.raw"},
};

static_assert(sizeof kOptionsFiles / sizeof kOptionsFiles[0] == kOptionsTiles.count);
static_assert(kMenuTiles.count == 2);

const PictureFile kSpriteFile = {"PROGDIR:data/full_picts/sprite_articles.raw", "can't open file sprite_articles.raw"};
const PictureFile kCursorFile = {"PROGDIR:data/full_picts/mouse_cursor.raw", "can't open file mouse_cursor.raw"};
const PictureFile kPressedButtonsFile = {"PROGDIR:data/full_picts/all_buttons_pressed.raw",
                                         "can't open file all_buttons_pressed.raw"};

// A buffer of size bytes, or null after printing the failure line.
uint8_t* allocate(uint32_t size, const char* failure) {
  auto* p = static_cast<uint8_t*>(mem_alloc(size));
  if (!p) std::puts(failure);
  return p;
}

// Allocates the tile buffers of count catalogue tiles. They are not
// cleared: every byte is written by the reader before anything reads it
// (a short file's missing bytes and the rows no file data reaches are set
// to zero where they are read).
bool allocate_tiles(const PictureTile* tiles, int count, const char* failure) {
  for (int n = 0; n < count; ++n) {
    *tiles[n].buffer = static_cast<uint8_t*>(mem_alloc(tiles[n].bytes()));
    if (!*tiles[n].buffer) {
      std::puts(failure);
      return false;
    }
  }
  return true;
}

// Reads the next size bytes of an open picture into `into`; the bytes past
// the file's end are zero.
void read_on(std::FILE* f, uint8_t* into, std::size_t size) {
  std::size_t got = std::fread(into, 1, size, f);
  std::memset(into + got, 0, size - got);
}

std::FILE* open_picture(const PictureFile& file) {
  std::FILE* f = open_file(file.path, "rb");
  if (!f) std::puts(file.open_failure);
  return f;
}

// Reads size bytes of a picture into `into` with one read. A shorter file
// leaves the bytes it does not supply zero; a longer one is read only up to
// size.
bool read_picture(const PictureFile& file, uint8_t* into, uint32_t size) {
  std::FILE* f = open_picture(file);
  if (!f) return false;
  read_on(f, into, size);
  std::fclose(f);
  return true;
}

// Copies `rows` picture rows, read sequentially from src, into side-by-side
// tiles from tile row `first` on: each row is split at the tiles' widths,
// left to right.
void cut_rows(const uint8_t* src, int first, int rows, const PictureTile* tiles, int columns) {
  for (int r = first; r < first + rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      std::size_t stride = tiles[c].width * 2;
      std::memcpy(*tiles[c].buffer + r * stride, src, stride);
      src += stride;
    }
  }
}

// A grid picture is read a few rows at a time through one small buffer that
// stays in the cache, rather than whole into a buffer of its own size.
constexpr int kChunkRows = 16;

int16_t read_grid(const GridPicture& g) {
  const PictureTile* tiles = &kPictureTiles[g.first_tile];
  uint32_t width = 0;
  for (int c = 0; c < g.columns; ++c) width += tiles[c].width;
  const uint32_t row_bytes = width * 2;
  const int band_rows[2] = {kBandRows, g.height - kBandRows};

  uint8_t* chunk = allocate(row_bytes * kChunkRows, kNoMemory);
  if (!chunk) return 0;
  bool ok = !g.tiles_first || allocate_tiles(tiles, 2 * g.columns, kNoMemory);
  std::FILE* f = ok ? open_picture(g.file) : nullptr;
  ok = ok && f;
  for (int band = 0; ok && band < 2; ++band) {
    const PictureTile* row = tiles + band * g.columns;
    ok = g.tiles_first || allocate_tiles(row, g.columns, kNoMemory);
    for (int r = 0; ok && r < band_rows[band]; r += kChunkRows) {
      const int rows = std::min(kChunkRows, band_rows[band] - r);
      read_on(f, chunk, row_bytes * rows);
      cut_rows(chunk, r, rows, row, g.columns);
    }
    // Tile rows below the picture's (the logo's and the backdrop's bottom
    // 32) hold zeros.
    for (int c = 0; ok && c < g.columns; ++c) {
      const size_t filled = size_t(band_rows[band]) * row[c].width * 2;
      std::memset(*row[c].buffer + filled, 0, row[c].bytes() - filled);
    }
  }
  if (f) std::fclose(f);
  // The chunk is freed on every path; tile buffers stay for the shutdown
  // to release.
  mem_free(chunk);
  return ok ? 1 : 0;
}

// A small picture: read into a file buffer, then copied into its tile.
int16_t read_small(const PictureFile& file, TileRange range) {
  const PictureTile& tile = kPictureTiles[range.first];
  uint8_t* buffer = allocate(tile.bytes(), kNoMemory);
  if (!buffer) return 0;
  bool ok = read_picture(file, buffer, tile.bytes()) && allocate_tiles(&tile, 1, kNoMemory);
  if (ok) std::memcpy(*tile.buffer, buffer, tile.bytes());
  mem_free(buffer);
  return ok ? 1 : 0;
}

}  // namespace

int16_t DecompresLogo() { return read_grid(kLogo); }

int16_t DecompresNavigation() { return read_grid(kNavigation); }

int16_t Decompres_Clips() {
  for (const GridPicture& clip : kClips)
    if (!read_grid(clip)) return 0;
  return 1;
}

// One file buffer serves both panels: each is read into it and copied out.
int16_t Decompres_Menu() {
  const PictureTile* tiles = &kPictureTiles[kMenuTiles.first];
  const uint32_t size = tiles[0].bytes();
  uint8_t* file = allocate(size, kMenuNoMemory[0]);
  if (!file) return 0;
  bool ok = true;
  for (int n = 0; ok && n < 2; ++n) {
    ok = allocate_tiles(&tiles[n], 1, kMenuNoMemory[n]) && read_picture(kMenuFiles[n], file, size);
    if (ok) std::memcpy(*tiles[n].buffer, file, size);
  }
  mem_free(file);
  return ok ? 1 : 0;
}

// The options pictures are read straight into their tiles.
int16_t DecompresOptions() {
  const PictureTile* tiles = &kPictureTiles[kOptionsTiles.first];
  for (int n = 0; n < kOptionsTiles.count; ++n) {
    if (!allocate_tiles(&tiles[n], 1, kNoMemory)) return 0;
    if (!read_picture(kOptionsFiles[n], *tiles[n].buffer, tiles[n].bytes())) return 0;
  }
  return 1;
}

int16_t DecompresPictScene() { return read_grid(kScene); }

int16_t DecompresPictCoding() { return read_grid(kCoding); }

int16_t DecompresSpriteArticles() { return read_small(kSpriteFile, kSpriteTiles); }

int16_t DecompresMouseCursor() { return read_small(kCursorFile, kCursorTiles); }

int16_t DecompresPressedButtons() { return read_small(kPressedButtonsFile, kPressedButtonsTiles); }

}  // namespace zorna
