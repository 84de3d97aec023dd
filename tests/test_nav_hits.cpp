// The press rectangles at their edges: the first and last pixel of each
// side inside, the pixel beyond it outside.
#include "test_nav_fixture.h"

namespace zorna::test {
namespace {

struct Rect {
  int32_t left, right, top, bottom;
  int32_t hit;  // what a press inside gives
};

struct Probe {
  int32_t x, y, expect;
};

// Inside at two opposite corners; outside one pixel beyond each side.
std::vector<Probe> edge_probes(const Rect& r) {
  return {{r.left, r.top, r.hit},  {r.right, r.bottom, r.hit},  {r.left - 1, r.top, -1}, {r.right + 1, r.bottom, -1},
          {r.left, r.top - 1, -1}, {r.right, r.bottom + 1, -1}, {r.right, r.top, r.hit}, {r.left, r.bottom, r.hit}};
}

void check(const std::vector<Rect>& rects, int32_t (*hit)(int32_t, int32_t), const char* what) {
  for (const Rect& r : rects)
    for (const Probe& p : edge_probes(r))
      EXPECT_EQ(hit(p.x, p.y), p.expect) << what << " " << r.hit << " at (" << p.x << ", " << p.y << ")";
}

TEST(Hits, MenuItems) {
  std::vector<Rect> items;
  for (int32_t k = 0; k < 5; ++k) items.push_back({23, 165, 363 + 12 * k, 371 + 12 * k, k});
  check(items, menu_item_at, "menu item");
}

TEST(Hits, TrackRows) {
  std::vector<Rect> tracks;
  for (int32_t k = 0; k < 5; ++k) tracks.push_back({201, 339, 156 + 30 * k, 184 + 30 * k, k});
  check(tracks, track_at, "track");
}

TEST(Hits, ListEntriesOfTheListOnView) {
  const std::vector<Rect> scene = {{294, 454, 167, 176, 0}, {294, 404, 191, 199, 1}, {294, 417, 213, 222, 2},
                                   {294, 396, 236, 243, 3}, {294, 429, 258, 266, 4}, {294, 434, 281, 289, 5},
                                   {294, 381, 304, 311, 6}};
  const std::vector<Rect> coding = {{264, 405, 167, 176, 0}, {264, 520, 191, 199, 1}, {264, 492, 213, 222, 2},
                                    {264, 605, 236, 243, 3}, {264, 452, 258, 266, 4}, {264, 417, 281, 289, 5},
                                    {264, 406, 304, 311, 6}, {264, 367, 327, 337, 7}};
  flag_scene_inside = 1;
  check(scene, list_entry_at, "scene entry");
  flag_scene_inside = 0;
  flag_coding_inside = 1;
  check(coding, list_entry_at, "coding entry");
  flag_coding_inside = 0;
  // Without its list on view an entry's place is nothing.
  EXPECT_EQ(list_entry_at(300, 170), -1);
}

// Presses through the pass: the panel buttons and the bar's knob act on
// their edges and not beyond.
class PassHits : public NavTest {};

TEST_F(PassHits, PanelButtons) {
  struct Button {
    Rect rect;
    int16_t* pressed;
    int32_t scroll;
  };
  const Button buttons[] = {
      {{299, 343, 444, 454, 0}, &up_was_pressed, 1},
      {{299, 343, 457, 467, 1}, &down_was_pressed, -1},
      {{249, 295, 451, 461, 2}, &left_was_pressed, 0},
      {{346, 391, 451, 461, 3}, &right_was_pressed, 0},
  };
  for (const Button& b : buttons) {
    for (const Probe& p : edge_probes(b.rect)) {
      SCOPED_TRACE(testing::Message() << "button " << b.rect.hit << " at (" << p.x << ", " << p.y << ")");
      const long frames = pass({lmb_down(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y))});
      const bool inside = p.expect >= 0;
      EXPECT_EQ(*b.pressed, inside);
      EXPECT_EQ(scroll, inside ? b.scroll : 0);
      EXPECT_EQ(frames, inside ? 2 : 0);  // the pressed image, twice
      for (const Button& other : buttons)
        if (&other != &b) {
          EXPECT_EQ(*other.pressed, 0);
        }
      *b.pressed = 0;
      scroll = 0;
    }
  }
}

TEST_F(PassHits, BarKnob) {
  open_list_article(true, 0);  // four strips: a 176-pixel bar
  const int32_t size = size_of_bar;
  ASSERT_GT(size, 0);
  // The knob at the top of its track: the track starts at row 51.
  y_of_bar = 0.0f;
  const Probe at_top[] = {{621, 51, 1}, {639, 50 + size, 1}, {620, 51, -1}, {640, 51, -1}, {630, 50, -1}};
  // Lower down: the knob's own rows.
  const Probe lower[] = {{630, 150, 1}, {630, 150 + size, 1}, {630, 149, -1}, {630, 151 + size, -1}};
  auto run = [&](const Probe& p) {
    SCOPED_TRACE(testing::Message() << "bar at " << y_of_bar << ", press (" << p.x << ", " << p.y << ")");
    EXPECT_EQ(pass({lmb_down(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y))}), 0);
    EXPECT_EQ(scroll_by_mouse, p.expect >= 0);
    if (p.expect >= 0) {
      EXPECT_EQ(diff_y, p.y - static_cast<int32_t>(y_of_bar) - 50);
    }
    scroll_by_mouse = 0;
  };
  for (const Probe& p : at_top) run(p);
  y_of_bar = 100.0f;
  for (const Probe& p : lower) run(p);
  // The track's last row is 419 even where the knob reaches further.
  y_of_bar = static_cast<float>(370 - size + 10);
  run({630, 419, 1});
  run({630, 420, -1});
}

// The options page takes presses on its track column and the menu only.
TEST_F(PassHits, OptionsPageHasNoOtherAreas) {
  free_article_data();
  set_nav_flags({0, 1, 0, 0, 0, 0, 0, 0});
  for (const Probe& p : {Probe{630, 60, 0}, Probe{320, 460, 0}, Probe{200, 170, 0}, Probe{340, 170, 0}}) {
    EXPECT_EQ(pass({lmb_down(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y))}), 0);
    EXPECT_EQ(scroll_by_mouse, 0);
    EXPECT_EQ(down_was_pressed, 0);
  }
  EXPECT_EQ(current_opt_pict, 0);
  // Its first track row's corner picks that track, the second's its own.
  EXPECT_EQ(pass({lmb_down(339, 214)}), 1 + 42);
  EXPECT_EQ(current_opt_pict, 1);
}

// In a list a press between two rows, or right of a row, opens nothing.
TEST_F(PassHits, ListPressesOutsideTheEntriesDoNothing) {
  free_article_data();
  set_nav_flags({0, 0, 1, 0, 0, 0, 0, 0});
  for (const Probe& p : {Probe{300, 180, 0}, Probe{405, 195, 0}, Probe{320, 460, 0}, Probe{630, 60, 0}})
    EXPECT_EQ(pass({lmb_down(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y))}), 0);
  EXPECT_EQ(nav_flags(), (NavFlags{0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(down_was_pressed + scroll_by_mouse, 0);
}

}  // namespace
}  // namespace zorna::test
