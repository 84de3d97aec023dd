// The article lists' drawing: the picture's four quads, the marker, the
// two wipes of the marker's column, the fade-out and the fade-in on
// entering the section.
#include "test_nav_fixture.h"

namespace zorna::test {
namespace {

constexpr const char* kNavig = "full_picts/16bit-navig.raw";
constexpr const char* kSprite = "full_picts/sprite_articles.raw";

using Lists = NavTest;

TEST_F(Lists, PicturesFromTheirFourQuads) {
  struct Case {
    void (*draw)(RenderContext, float);
    const char* file;
  };
  for (const Case& c :
       {Case{draw_pict_scene, "full_picts/scene.raw"}, Case{draw_pict_coding, "full_picts/coding.raw"}}) {
    SCOPED_TRACE(c.file);
    draw_on_black(SwiDisp);
    c.draw(context, 1.0f);
    // The right 52 columns of the 512 lie beyond the screen.
    expect_spots({{180, 40, c.file, 0, 0},
                  {435, 295, c.file, 255, 255},
                  {436, 40, c.file, 256, 0},
                  {180, 296, c.file, 0, 256},
                  {639, 423, c.file, 459, 383},
                  {179, 40, nullptr},
                  {180, 39, nullptr},
                  {180, 424, nullptr}},
                 0.99f, 1.0f);
  }
}

TEST_F(Lists, MarkerAndTheWipesOfItsColumn) {
  draw_on_black(SwiDisp);
  draw_sprite_articles(context, 1.0f, 255, 287);  // scene title 6
  expect_spots({{255, 287, kSprite, 0, 0}, {286, 318, kSprite, 31, 31}, {287, 287, nullptr}, {255, 319, nullptr}},
               0.99f, 1.0f);
  // The wipes repaint rows 150-379 of their columns from the backdrop, in
  // place, whatever the marker's width.
  struct Case {
    void (*wipe)(RenderContext, float);
    int left, right;
  };
  for (const Case& c :
       {Case{clear_for_articles_scene_sprite, 256, 281}, Case{clear_for_articles_coding_sprite, 180, 255}}) {
    SCOPED_TRACE(c.left);
    draw_on_black(SwiDisp);
    c.wipe(context, 1.0f);
    expect_spots({{c.left, 150, kNavig, c.left, 150},
                  {c.right, 255, kNavig, c.right, 255},
                  {c.left, 256, kNavig, c.left, 256},
                  {c.right, 379, kNavig, c.right, 379},
                  {c.left - 1, 200, nullptr},
                  {c.right + 1, 200, nullptr},
                  {c.left, 149, nullptr},
                  {c.left, 380, nullptr}},
                 0.99f, 1.0f);
  }
}

// A cursor move wipes the marker's column and draws the marker at the new
// entry, in each list's own column.
TEST_F(Lists, CursorMoveDrawsTheMarkerInItsColumn) {
  struct Case {
    NavFlags flags;
    int x;
  };
  for (const Case& c : {Case{{0, 0, 1, 0, 0, 0, 0, 0}, 255}, Case{{0, 0, 0, 1, 0, 0, 0, 0}, 230}}) {
    SCOPED_TRACE(c.x);
    free_article_data();
    set_nav_flags(c.flags);
    draw_on_black(SwiDisp);
    pass({press_key(0x4D)});  // to the second entry: y 177
    // Drawn twice at 0.99 over the wipe: within 3 of one drawing over black.
    expect_spots({{c.x, 177, kSprite, 0, 0},
                  {c.x + 31, 208, kSprite, 31, 31},
                  {c.x + 10, 190, kSprite, 10, 13},
                  {c.x + 32, 190, nullptr}},
                 0.99f, 0.99f, 3);
    // Above the marker its column shows the backdrop again.
    expect_spots({{c.x + 5, 176, kNavig, c.x + 5, 176}}, 0.99f, 1.0f, 3);
  }
}

// 48 frames from 0.99 to just above 0.05 and one of the bare backdrop:
// afterwards the area right of the menu shows the backdrop only.
TEST_F(Lists, FadeOutLeavesTheBackdrop) {
  for (void (*fade)() : {fade_out_scene, fade_out_coding}) {
    draw_on_black(SwiDisp);
    draw_pict_scene(context, 1.0f);
    W3D_SetScissor(context, &s);
    const long before = platform::present_count();
    fade();
    EXPECT_EQ(platform::present_count() - before, 48 + 1);
    EXPECT_NEAR(alpha, 0.05f - 0.02f, 1e-6);  // the level after the last frame's
    // clear_for_text at 0.99 over 0.99 of itself: the backdrop within 3.
    W3D_WaitIdle(context);
    for (const Spot& spot : std::vector<Spot>{{300, 200, kNavig, 300, 200}, {600, 400, kNavig, 600, 400}}) {
      const uint32_t got = bm->pixels[static_cast<size_t>(spot.y) * bm->width + spot.x];
      const auto want = texel_channels(kNavig, fixture_picture(kNavig).word(spot.u, spot.v));
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(static_cast<int>(got >> (16 - 8 * k) & 0xFF), want[k], 3);
    }
  }
}

// Entering a list: 20 steps up to a level below 0.4; the coding list
// presents twice a step.
TEST_F(Lists, EntryFadesInTheListWithItsMarker) {
  struct Case {
    Section list;
    long frames;
  };
  for (const Case& c : {Case{kSectionScene, 20}, Case{kSectionCoding, 40}}) {
    const long before = platform::present_count();
    enter_list(c.list);
    EXPECT_EQ(platform::present_count() - before, c.frames);
  }
}

}  // namespace
}  // namespace zorna::test
