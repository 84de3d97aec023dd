// The article view controls and the list and track input, driven through
// the pass: keys and their releases, the wheel's flag, the page keys, the
// panel buttons, the bar's drag, the list cursor, entries and tracks.
#include "test_nav_fixture.h"

namespace zorna::test {
namespace {

constexpr NavFlags kSceneList{0, 0, 1, 0, 0, 0, 0, 0};
constexpr NavFlags kOptions{0, 1, 0, 0, 0, 0, 0, 0};

class Controls : public NavTest {
 protected:
  // The second scene article: five strips, a page and more to scroll.
  void open_scene_article() { open_list_article(true, 1); }
  void show_page(const NavFlags& f) {
    free_article_data();
    set_nav_flags(f);
  }
};

TEST_F(Controls, KeysSetAndClearTheScroll) {
  struct Case {
    const char* what;
    std::vector<Input> inputs;
    int32_t before, after;
  };
  const Input wheel_down = press_key(0x7B);
  const Case cases[] = {
      {"cursor up", {press_key(0x4C)}, 0, 1},
      {"keypad 8", {press_key(0x3E)}, 0, 1},
      {"cursor down", {press_key(0x4D)}, 0, -1},
      {"keypad 2", {press_key(0x1E)}, 0, -1},
      {"release of cursor up", {release_key(0x4C)}, 1, 0},
      {"release of keypad 8", {release_key(0x3E)}, 1, 0},
      {"release of cursor down", {release_key(0x4D)}, -1, 0},
      {"release of keypad 2", {release_key(0x1E)}, -1, 0},
      {"a key outside the table", {press_key(0x20)}, -1, 0},
      {"its release", {release_key(0x20)}, 1, 0},
      {"the release of a table key", {release_key(0x10)}, 1, 0},
      {"auto-repeat of cursor down", {press_key(0x4D, IEQUALIFIER_REPEAT)}, 0, 0},
      {"auto-repeat of a key outside the table", {press_key(0x20, IEQUALIFIER_REPEAT)}, 1, 1},
      {"cursor down after the wheel in one pass", {wheel_down, press_key(0x4D)}, 0, 0},
      {"cursor up after the wheel in one pass", {wheel_down, press_key(0x4C)}, 0, 0},
      {"keypad 2 after the wheel in one pass", {wheel_down, press_key(0x1E)}, 0, -1},
      {"keypad 8 after the wheel in one pass", {wheel_down, press_key(0x3E)}, 0, 1},
      {"a left-button release anywhere", {lmb_up(5, 5)}, -1, 0},
  };
  open_scene_article();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    y = 50;
    y_of_bar = 0.0f;
    scroll = c.before;
    pass(c.inputs);
    EXPECT_EQ(scroll, c.after);
  }
  // In a later pass the cursor key acts again.
  pass({wheel_down});
  pass({press_key(0x4D)});
  EXPECT_EQ(scroll, -1);
}

TEST_F(Controls, StepKeysOnTheOptionsPageOnlyStopTheScroll) {
  show_page(kOptions);
  scroll = 1;
  EXPECT_EQ(pass({press_key(0x4D)}), 0);
  EXPECT_EQ(scroll, 0);
}

// Page keys page the article with their fades (42 frames) and drop the
// queued input when the text moved; at a limit, or without an article on
// view, they do nothing and the queue is kept.
TEST_F(Controls, PageKeysMoveAndDiscardOnlyWhenTheTextMoved) {
  struct Case {
    const char* what;
    uint16_t code, qualifier;
    bool at_end;
    long frames;
    int32_t scroll_after;  // the cursor-down queued behind it acted or not
  };
  const Case cases[] = {
      {"Page Down", 0x49, 0, false, 42, 0},
      {"Space", 0x40, 0, false, 42, 0},
      {"cursor right", 0x4E, 0, false, 42, 0},
      {"keypad 3", 0x1F, 0, false, 42, 0},
      {"keypad 6", 0x2F, 0, false, 42, 0},
      {"Shift cursor down", 0x4D, IEQUALIFIER_LSHIFT, false, 42, 0},
      {"End", 0x71, 0, false, 42, 0},
      {"keypad 1", 0x1D, 0, false, 42, 0},
      {"Page Down at the end", 0x49, 0, true, 0, -1},
      {"End at the end", 0x71, 0, true, 0, -1},
      {"Page Up", 0x48, 0, true, 42, 0},
      {"cursor left", 0x4F, 0, true, 42, 0},
      {"keypad 4", 0x2D, 0, true, 42, 0},
      {"keypad 9", 0x3F, 0, true, 42, 0},
      {"Shift cursor up", 0x4C, IEQUALIFIER_RSHIFT, true, 42, 0},
      {"Home", 0x70, 0, true, 42, 0},
      {"keypad 7", 0x3D, 0, true, 42, 0},
      {"Page Up at the top", 0x48, 0, false, 0, -1},
      {"Home at the top", 0x70, 0, false, 0, -1},
  };
  open_scene_article();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    y = c.at_end ? y_min() : 50;
    y_of_bar = 0.0f;
    scroll = 0;
    EXPECT_EQ(pass({press_key(c.code, c.qualifier), press_key(0x4D)}), c.frames);
    EXPECT_EQ(y != (c.at_end ? y_min() : 50), c.frames > 0);
    EXPECT_EQ(scroll, c.scroll_after);
  }
}

TEST_F(Controls, ArticleControlsDoNothingOnListsAndTheOptionsPage) {
  for (const NavFlags& f : {kSceneList, kOptions}) {
    show_page(f);
    for (uint16_t code : {0x49, 0x48, 0x70, 0x71, 0x7A, 0x7B}) EXPECT_EQ(pass({press_key(code)}), 0) << code;
    // The panel's buttons and the bar.
    EXPECT_EQ(pass({lmb_down(320, 460), lmb_up(320, 460), lmb_down(360, 455), lmb_up(360, 455)}), 0);
    EXPECT_EQ(pass({lmb_down(630, 60), mouse_to(630, 200), lmb_up(630, 200)}), 0);
    EXPECT_EQ(up_was_pressed + down_was_pressed + left_was_pressed + right_was_pressed + scroll_by_mouse, 0);
    EXPECT_EQ(nav_flags(), f);
  }
}

TEST_F(Controls, PanelScrollButtonsScrollFromPressToRelease) {
  open_scene_article();
  EXPECT_EQ(pass({lmb_down(320, 460)}), 2);
  EXPECT_EQ(scroll, -1);
  EXPECT_EQ(down_was_pressed, 1);
  // Released anywhere: the panel is shown released again.
  EXPECT_EQ(pass({mouse_to(100, 100), lmb_up(100, 100)}), 2);
  EXPECT_EQ(scroll, 0);
  EXPECT_EQ(down_was_pressed, 0);
  EXPECT_EQ(pass({lmb_down(320, 450)}), 2);
  EXPECT_EQ(scroll, 1);
  EXPECT_EQ(pass({lmb_up(320, 450)}), 2);
  EXPECT_EQ(up_was_pressed + scroll, 0);
}

TEST_F(Controls, PageButtonsPageOnTheirReleaseWhereverThePointerIs) {
  open_scene_article();
  // Page down pressed, released over page up: one page down.
  EXPECT_EQ(pass({lmb_down(360, 455)}), 2);
  EXPECT_EQ(right_was_pressed, 1);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(pass({mouse_to(270, 455), lmb_up(270, 455)}), 2 + 42);
  EXPECT_EQ(y, 50 - 370);
  EXPECT_EQ(right_was_pressed, 0);
  // Page up pressed, released far away.
  pass({lmb_down(270, 455)});
  EXPECT_EQ(pass({lmb_up(600, 10)}), 2 + 42);
  EXPECT_EQ(y, 50);
  // At the top the release changes nothing and keeps the queue.
  pass({lmb_down(270, 455)});
  EXPECT_EQ(pass({lmb_up(270, 455), press_key(0x4D)}), 2);
  EXPECT_EQ(scroll, -1);
}

TEST_F(Controls, BarDragMovesTheTextAndDropsTheBarInItsTrack) {
  open_scene_article();
  const int32_t size = size_of_bar;
  const int32_t grab = 10;  // pressed 10 pixels below the knob's top
  struct Case {
    const char* what;
    int16_t to;
    int32_t y_after;     // the text position
    float bar_dragging;  // y_of_bar while dragging
    float bar_dropped;   // y_of_bar after the release
  };
  const Case cases[] = {
      {"to the middle", 110, static_cast<int32_t>((58 + grab - 110) * scroll_value), 110, 110 - grab - 50},
      {"against the bottom", 400, y_min(), static_cast<float>(420 - size + grab), static_cast<float>(370 - size)},
      {"above the top", 30, 50, grab + 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    y = 50;
    y_of_bar = 0.0f;
    EXPECT_EQ(pass({lmb_down(630, 50 + grab)}), 0);
    ASSERT_EQ(scroll_by_mouse, 1);
    EXPECT_EQ(diff_y, grab);
    EXPECT_EQ(pass({mouse_to(630, c.to)}), 1);
    EXPECT_EQ(y, c.y_after);
    EXPECT_EQ(y_of_bar, c.bar_dragging);
    pass({lmb_up(630, c.to)});
    EXPECT_EQ(scroll_by_mouse, 0);
    EXPECT_EQ(y_of_bar, c.bar_dropped);
  }
}

TEST_F(Controls, KeysAreIgnoredWhileDragging) {
  open_scene_article();
  const NavFlags before = nav_flags();
  pass({lmb_down(630, 60)});
  ASSERT_EQ(scroll_by_mouse, 1);
  for (uint16_t code : {0x45, 0x10, 0x21, 0x4D, 0x49, 0x01})
    EXPECT_EQ(pass({press_key(code), release_key(code)}), 0) << code;
  EXPECT_EQ(nav_flags(), before);
  EXPECT_EQ(scroll, 0);
  EXPECT_EQ(current_opt_pict, 0);
}

// Leaving the article ends a drag: a right-button press while dragging goes
// back to the list, and the pointer's later moves no longer draw the
// article over it.
TEST_F(Controls, LeavingTheArticleEndsTheDrag) {
  open_scene_article();
  pass({lmb_down(630, 60)});
  ASSERT_EQ(scroll_by_mouse, 1);
  pass({rmb_down()});
  EXPECT_EQ(nav_flags(), kSceneList);
  EXPECT_EQ(scroll_by_mouse, 0);
  EXPECT_EQ(pass({mouse_to(630, 200), lmb_up(630, 200)}), 0);
}

TEST_F(Controls, ReleaseOnTheOptionsPageOnlyStopsTheScroll) {
  show_page(kOptions);
  scroll = -1;
  scroll_by_mouse = 1;
  y_of_bar = 33.0f;
  EXPECT_EQ(pass({lmb_up(320, 460)}), 0);
  EXPECT_EQ(scroll, 0);
  EXPECT_EQ(scroll_by_mouse, 1);
  EXPECT_EQ(y_of_bar, 33.0f);
  scroll_by_mouse = 0;
}

TEST_F(Controls, ListCursorMovesAndWraps) {
  struct Case {
    bool scene;
    int32_t from;
    uint16_t code;
    int32_t to;
  };
  const Case cases[] = {
      {true, 0, 0x4D, 22},  {true, 22, 0x4C, 0},   {true, 0, 0x4C, 132},  {true, 132, 0x4D, 0},    {true, 66, 0x3E, 44},
      {true, 66, 0x1E, 88}, {false, 0, 0x4C, 154}, {false, 154, 0x4D, 0}, {false, 132, 0x4D, 154}, {false, 22, 0x3E, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.scene ? "scene " : "coding ") << c.from << " key " << c.code);
    show_page(c.scene ? kSceneList : NavFlags{0, 0, 0, 1, 0, 0, 0, 0});
    int32_t& offset = c.scene ? articles_count_scene : articles_count_coding;
    offset = c.from;
    scroll = 1;
    platform::capture_trace(true);  // afresh
    // The marker drawn twice around a present, a pause, the queue dropped.
    EXPECT_EQ(pass({press_key(c.code), press_key(0x21)}), 2);
    EXPECT_EQ(offset, c.to);
    EXPECT_EQ(scroll, 0);
    long delayed = 0;
    for (const std::string& l : platform::captured_trace()) delayed += l.rfind("delay n=2 ", 0) == 0;
    EXPECT_EQ(delayed, 1);
  }
}

// Each entry opens its own file with its own scroll constants and leaves
// the cursor on it; Enter opens the entry under the cursor.
TEST_F(Controls, EntriesOpenTheirArticles) {
  struct Case {
    bool scene;
    int k;
    float arrow, page, scroll;
  };
  const Case cases[] = {
      {true, 0, 0.7f, 64.8f, 5.95f}, {true, 1, 1.2f, 110, 3.5f},       {true, 2, 0.95f, 87, 4.3f},
      {true, 3, 1.355f, 124, 3},     {true, 4, 0.86f, 80, 4.6f},       {true, 5, 0.87f, 80.2f, 4.7f},
      {true, 6, 0.86f, 79.4f, 4.8f}, {false, 0, 0.51f, 47, 8},         {false, 1, 0.55f, 50.5f, 7.6f},
      {false, 2, 0.595f, 55, 6.8f},  {false, 3, 0.2f, 18.4f, 20.6f},   {false, 4, 0.53f, 49, 7.9f},
      {false, 5, 0.428f, 40, 9.7f},  {false, 6, 0.395f, 36.6f, 10.5f}, {false, 7, 0.525f, 48.2f, 7.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.scene ? "scene " : "coding ") << c.k);
    show_page(c.scene ? kSceneList : NavFlags{0, 0, 0, 1, 0, 0, 0, 0});
    int32_t& offset = c.scene ? articles_count_scene : articles_count_coding;
    offset = 22 * c.k;
    // The marker twice, the list's fade-out and last frame, the fade-in.
    EXPECT_EQ(pass({press_key(0x43)}), 2 + 48 + 1 + 21);
    EXPECT_EQ(offset, 22 * c.k);
    EXPECT_EQ(cnt_save, fixture_articles()[(c.scene ? 0 : 7) + c.k].strips);
    EXPECT_EQ(arrow_keys_y, c.arrow);
    EXPECT_EQ(page_keys_y, c.page);
    EXPECT_EQ(scroll_value, c.scroll);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(y_of_bar, 0.0f);
  }
}

TEST_F(Controls, ClickedEntryTakesTheCursorBeforeTheListGoes) {
  show_page(kSceneList);
  pass({lmb_down(300, 308)});
  EXPECT_EQ(articles_count_scene, 132);
  EXPECT_EQ(nav_flags(), (NavFlags{0, 0, 0, 0, 1, 1, 0, 0}));
}

TEST_F(Controls, EnterOutsideTheListsDoesNothing) {
  EXPECT_EQ(pass({press_key(0x44), press_key(0x43)}), 0);
  show_page(kOptions);
  EXPECT_EQ(pass({press_key(0x44)}), 0);
  EXPECT_EQ(nav_flags(), kOptions);
}

// Digit keys choose the tune: on the options page with the rows and the
// picture's transition, elsewhere at once without drawing.
TEST_F(Controls, DigitKeysChooseTheTrack) {
  EXPECT_EQ(pass({press_key(0x04)}), 0);
  EXPECT_EQ(current_opt_pict, 3);
  show_page(kOptions);
  EXPECT_EQ(pass({press_key(0x02), press_key(0x21)}), 1 + 42);
  EXPECT_EQ(current_opt_pict, 1);
  // The queue was dropped after the choice: S did not act.
  EXPECT_EQ(nav_flags(), kOptions);
  // The track that plays already starts again, with its transition.
  EXPECT_EQ(pass({press_key(0x02)}), 1 + 42);
  EXPECT_EQ(current_opt_pict, 1);
}

}  // namespace
}  // namespace zorna::test
