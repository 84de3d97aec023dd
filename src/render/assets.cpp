// The picture tile buffers and textures, and their catalogue.
#include "render/assets_catalogue.h"

namespace zorna {

// Holds a null-initialised buffer pointer and texture handle for each picture tile, and ties them
// together in one table of addresses. The readers store an allocated buffer through an entry, the
// uploads make a texture from it, and the release clears both, so reading must come before
// uploading. Each step picks its tiles by index range.
uint8_t *_1st, *_2st, *_3st, *_4st, *_5st, *_6st;
TextureHandle tex, tex2, tex3, tex4, tex5, tex6;
uint8_t *_1sta, *_2sta, *_3sta, *_4sta, *_5sta, *_6sta;
TextureHandle texa, texa2, texa3, texa4, texa5, texa6;
uint8_t *clip1_1, *clip1_2, *clip2_1, *clip2_2, *clip3_1, *clip3_2, *clip4_1, *clip4_2;
TextureHandle clip1_1tex, clip1_2tex, clip2_1tex, clip2_2tex, clip3_1tex, clip3_2tex, clip4_1tex, clip4_2tex;
uint8_t *menu1buf, *menu2buf;
TextureHandle menu1tex, menu2tex;
// The index follows the order of the options file list, not the module number: opt[0] receives
// module-6 and opt[1] module-8.
uint8_t* opt[5];
TextureHandle opt_tex[5];
uint8_t* opt_ramka;
TextureHandle opt_ramka_tex;
uint8_t *menu1opt_buf, *menu2opt_buf;
TextureHandle menu1opt_tex, menu2opt_tex;
uint8_t *s_1st, *s_2st, *s_3st, *s_4st;
TextureHandle s_tex, s_tex2, s_tex3, s_tex4;
uint8_t *c_1st, *c_2st, *c_3st, *c_4st;
TextureHandle c_tex, c_tex2, c_tex3, c_tex4;
uint8_t* sar_st;
TextureHandle sar_tex;
uint8_t* mct_st;
TextureHandle mct_tex;
uint8_t* but_press_st;
TextureHandle but_press_tex;

namespace {
// Both formats take two bytes per texel, so a tile's byte size does not depend on which is chosen;
// only the masked one carries an alpha bit.
constexpr uint32_t kOpaque = W3D_R5G6B5;
constexpr uint32_t kMasked = W3D_A1R5G5B5;
}  // namespace

// Positions matter: the header's ranges are plain indices into this table, so a moved or inserted
// row shifts every later range. Within a grid picture the top band comes first, left to right, and
// both bands need the same column widths, since the row length is summed from the top band alone:
// 256 + 256 + 128 = 640 texels, or 1280 bytes.
const PictureTile kPictureTiles[] = {
    // Logo and navigation backdrop: three columns (256, 256, 128) in two
    // bands; the bottom tiles are 256 rows high, 224 of them filled.
    {&_1st, &tex, kOpaque, 256, 256},
    {&_2st, &tex2, kOpaque, 256, 256},
    {&_3st, &tex3, kOpaque, 128, 256},
    {&_4st, &tex4, kOpaque, 256, 256},
    {&_5st, &tex5, kOpaque, 256, 256},
    {&_6st, &tex6, kOpaque, 128, 256},
    {&_1sta, &texa, kOpaque, 256, 256},
    {&_2sta, &texa2, kOpaque, 256, 256},
    {&_3sta, &texa3, kOpaque, 128, 256},
    {&_4sta, &texa4, kOpaque, 256, 256},
    {&_5sta, &texa5, kOpaque, 256, 256},
    {&_6sta, &texa6, kOpaque, 128, 256},
    // Section clips: rows 0-255, then rows 256-383.
    {&clip1_1, &clip1_1tex, kOpaque, 256, 256},
    {&clip1_2, &clip1_2tex, kOpaque, 256, 128},
    {&clip2_1, &clip2_1tex, kOpaque, 256, 256},
    {&clip2_2, &clip2_2tex, kOpaque, 256, 128},
    {&clip3_1, &clip3_1tex, kOpaque, 256, 256},
    {&clip3_2, &clip3_2tex, kOpaque, 256, 128},
    {&clip4_1, &clip4_1tex, kOpaque, 256, 256},
    {&clip4_2, &clip4_2tex, kOpaque, 256, 128},
    // Menu panels.
    {&menu1buf, &menu1tex, kOpaque, 256, 64},
    {&menu2buf, &menu2tex, kOpaque, 256, 64},
    // Options page: module pictures, frame, track lists.
    {&opt[0], &opt_tex[0], kMasked, 256, 256},
    {&opt[1], &opt_tex[1], kMasked, 256, 256},
    {&opt[2], &opt_tex[2], kMasked, 256, 256},
    {&opt[3], &opt_tex[3], kMasked, 256, 256},
    {&opt[4], &opt_tex[4], kMasked, 256, 256},
    {&opt_ramka, &opt_ramka_tex, kMasked, 256, 256},
    {&menu1opt_buf, &menu1opt_tex, kMasked, 256, 256},
    {&menu2opt_buf, &menu2opt_tex, kMasked, 256, 256},
    // Scene and coding pictures: two columns in two bands (256 and 128 rows).
    {&s_1st, &s_tex, kMasked, 256, 256},
    {&s_2st, &s_tex2, kMasked, 256, 256},
    {&s_3st, &s_tex3, kMasked, 256, 128},
    {&s_4st, &s_tex4, kMasked, 256, 128},
    {&c_1st, &c_tex, kMasked, 256, 256},
    {&c_2st, &c_tex2, kMasked, 256, 256},
    {&c_3st, &c_tex3, kMasked, 256, 128},
    {&c_4st, &c_tex4, kMasked, 256, 128},
    // Small pictures.
    {&sar_st, &sar_tex, kMasked, 32, 32},
    {&mct_st, &mct_tex, kMasked, 32, 32},
    {&but_press_st, &but_press_tex, kMasked, 64, 64},
};

// The last range ends at 40 + 1 = 41, which must equal the number of rows. This catches a row
// added or dropped, but not two rows swapped.
static_assert(sizeof kPictureTiles / sizeof kPictureTiles[0] ==
              kPressedButtonsTiles.first + kPressedButtonsTiles.count);

}  // namespace zorna
