// Where the program puts the pictures on the 640 x 480 screen and where it
// tests clicks: the pictures are drawn to fit these places.
#pragma once

namespace pics::layout {

constexpr int kScreenW = 640, kScreenH = 480;

// Title rows above the article band.
constexpr int kTitleRows = 50;

// The section clip: drawn with its top-left at (17, 48), seen through the
// clip window (inclusive corners).
constexpr int kClipX = 17, kClipY = 48;
constexpr int kClipWinX0 = 18, kClipWinY0 = 50, kClipWinX1 = 170, kClipWinY1 = 352;

// The menu panel: item k is 144 x 10 at (24, 363 + 12k), from texel rows 12k.
constexpr int kMenuX = 24, kMenuY = 363, kMenuItemW = 144, kMenuItemH = 10, kMenuPitch = 12, kMenuItems = 5;

// The article band and its text columns; everything from x 180 is repainted
// from the backdrop when a page changes.
constexpr int kBandX0 = 180, kBandY0 = 50, kBandY1 = 419;
constexpr int kTextX0 = 185, kTextX1 = 624;

// The scroll bar's track.
constexpr int kTrackX0 = 629, kTrackX1 = 639;

// The bottom panel.
constexpr int kPanelY0 = 430;

// The four panel buttons: where their images go (inclusive corners of w x h)
// and the rows of the pressed-buttons picture that hold them.
struct Button {
  int x, y, w, h, texel_y;
};
enum ButtonKind { kPageUp = 0, kPageDown = 1, kScrollUp = 2, kScrollDown = 3 };
constexpr Button kButtons[4] = {
    {249, 449, 48, 14, 0}, {345, 449, 48, 14, 14}, {298, 444, 46, 13, 28}, {298, 457, 46, 13, 41}};

// The article lists: a 512 x 384 picture at (180, 40), a 32 x 32 marker at
// (column, 155 + 22k), titles starting at x 294 (scene) or 264 (coding).
constexpr int kListX = 180, kListY = 40;
struct Row {
  int y0, y1, x1;  // click rows and right edge, inclusive
};
constexpr Row kSceneRows[7] = {{167, 176, 454}, {191, 199, 404}, {213, 222, 417}, {236, 243, 396},
                               {258, 266, 429}, {281, 289, 434}, {304, 311, 381}};
constexpr Row kCodingRows[8] = {{167, 176, 405}, {191, 199, 520}, {213, 222, 492}, {236, 243, 605},
                                {258, 266, 452}, {281, 289, 417}, {304, 311, 406}, {327, 337, 367}};
constexpr int kSceneTitleX = 294, kCodingTitleX = 264;
constexpr int kSceneMarkerX = 255, kCodingMarkerX = 230, kMarkerY = 155, kMarkerPitch = 22;
// The columns the marker's wipe repaints from the backdrop (rows 150..379):
// the list pictures stay transparent there.
constexpr int kSceneWipeX0 = 256, kSceneWipeX1 = 281, kCodingWipeX0 = 180, kCodingWipeX1 = 255;
constexpr int kWipeY0 = 150, kWipeY1 = 379;

// The options page: track rows of 144 x 30 at (200, 155 + 30k), the module
// picture and its frame, 240 x 160 at (390, 150).
constexpr int kTrackListX = 200, kTrackListY = 155, kTrackRowW = 144, kTrackRowH = 30, kTracks = 5;
constexpr int kModuleX = 390, kModuleY = 150, kModuleW = 240, kModuleH = 160;

}  // namespace pics::layout
