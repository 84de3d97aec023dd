// The picture catalogue shared by the readers, the uploads and the
// releases: every tile buffer with its texture, format and size.
#pragma once

#include <cstdint>

#include "render/render.h"

namespace zorna {

// One tile: the buffer the reader fills, the texture made from it, and the
// texture's format and size in texels (the buffer holds width x height
// 16-bit words).
struct PictureTile {
  uint8_t** buffer;
  TextureHandle* texture;
  uint32_t format;
  uint32_t width;
  uint32_t height;
  uint32_t bytes() const { return width * height * 2; }
};

// A run of consecutive tiles of the catalogue.
struct TileRange {
  int first;
  int count;
};

// Every tile in texture creation order, which is also the release order.
extern const PictureTile kPictureTiles[];

constexpr TileRange kLogoTiles{0, 6};
constexpr TileRange kNavigationTiles{6, 6};
constexpr TileRange kClipTiles{12, 8};
constexpr TileRange kMenuTiles{20, 2};
constexpr TileRange kOptionsTiles{22, 8};
constexpr TileRange kSceneTiles{30, 4};
constexpr TileRange kCodingTiles{34, 4};
constexpr TileRange kSpriteTiles{38, 1};
constexpr TileRange kCursorTiles{39, 1};
constexpr TileRange kPressedButtonsTiles{40, 1};
// From the navigation backdrop to the mouse cursor: what release_pictures
// releases.
constexpr TileRange kLastingTiles{6, 34};

}  // namespace zorna
