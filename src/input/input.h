// Input and navigation: the main loop pass, the section state machine, the
// lists and tracks, the article view controls.
#pragma once

#include <cstdint>

#include "platform/intuition.h"
#include "state/navigation.h"

namespace zorna {

// Article view controls.
extern int16_t up_was_pressed;
extern int16_t down_was_pressed;
extern int16_t left_was_pressed;
extern int16_t right_was_pressed;

// One pass: handles every queued message. 0 when typesetting an article
// failed, else 1.
int16_t GetInput(Window* window);

// Whether x lies in first..last (input rectangles include both edges).
constexpr bool within(int32_t x, int32_t first, int32_t last) { return first <= x && x <= last; }

// The main loop pass (main_pass.cpp). Each returns 0 when typesetting an
// article failed.
// The click, when sound effects are on.
void click_sound();

// An article file and the scroll constants the view takes when it is
// opened: the intro, and the entries of the scene and coding lists in list
// order.
struct ArticleFile {
  const char* file;
  float arrow_keys_y, page_keys_y, scroll_value;
};
extern const ArticleFile kIntroArticle;
extern const ArticleFile kSceneArticles[7];
extern const ArticleFile kCodingArticles[8];
int16_t open_article(const ArticleFile& article);
// Fades the article out and frees its strips; a drag of the bar ends with it.
void leave_article();
int16_t section_switch(Section section);
// The way back to a list: the second half of a section switch.
int16_t back_path(Section list);
void quit_sequence();

// The menu item under a press, or -1.
int32_t menu_item_at(int32_t x, int32_t y);

// Lists and tracks (lists_tracks.cpp).
bool list_on_view();
// The list's fade-in on entering its section.
void enter_list(Section list);
// Moves the cursor of the list on view one entry up (-1) or down (+1).
void move_list_cursor(int32_t direction);
// The entry of the list on view under a press, or -1.
int32_t list_entry_at(int32_t x, int32_t y);
int16_t open_list_entry(int32_t entry);
// Enter: the entry under the cursor; nothing without a list on view.
int16_t open_entry_under_cursor();
// The track row under a press (options page), or -1.
int32_t track_at(int32_t x, int32_t y);
// A digit key or a click on a track: on the page with its transition,
// elsewhere at once without drawing.
void choose_track(int32_t track);
void switch_track(int32_t track);
// Tells the platform where the reader is: the intro, a list, the options
// page, or an article by its place in its list ("scene/3").
void report_reader_place();

// Article view controls (view_controls.cpp).
bool article_on_view();
// Page, Home and End keys: the view's move, then the queue is discarded
// when the text moved.
void page_move(int16_t (*move)());
// Press test 6: a press on the bar's knob grabs it.
void grab_bar(int32_t x, int32_t y);
// Press test 7: the four panel buttons.
void press_panel(int32_t x, int32_t y);
// The left button's release, wherever the pointer is.
void release_left(int32_t y);

}  // namespace zorna
