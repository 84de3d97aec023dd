// Article lists and music track choice: the list cursor, opening entries,
// the tracks by click or digit key. One implementation over the table of
// each list.
#include <cstdio>

#include "audio/audio.h"
#include "input/input.h"
#include "pages/pages.h"
#include "platform/clock.h"
#include "platform/trace.h"
#include "render/render.h"

namespace zorna {

// Keeps a cursor for each article list, turns clicks and Enter into opened articles, and starts
// the music tracks. Both lists share one set of functions: on_view picks the ArticleList whose
// inside flag is 1, and the rest works through its references, so writes land in the global flags
// and offsets. An opened entry clears the inside flag and sets the back flag that later leads to
// this list again. Track choice is separate and shares only current_opt_pict with the options
// page.
int32_t articles_count_scene = 0;
// Like its scene twin, holds the marker's pixel offset rather than a number of articles: 0 for the
// first entry, 22 for the second, up to 154.
int32_t articles_count_coding = 0;
// Index 0 to 4 of the last chosen track; the options page highlights this row and shows its
// picture.
int32_t current_opt_pict = 0;

const ArticleFile kIntroArticle = {"PROGDIR:data/articles/intro.txt", 0.61f, 56.0f, 6.5f};
const ArticleFile kSceneArticles[7] = {
    {"PROGDIR:data/articles/scene1.txt", 0.7f, 64.8f, 5.95f},
    {"PROGDIR:data/articles/scene2.txt", 1.2f, 110.0f, 3.5f},
    {"PROGDIR:data/articles/scene3.txt", 0.95f, 87.0f, 4.3f},
    {"PROGDIR:data/articles/scene4.txt", 1.355f, 124.0f, 3.0f},
    {"PROGDIR:data/articles/scene5.txt", 0.86f, 80.0f, 4.6f},
    {"PROGDIR:data/articles/scene6.txt", 0.87f, 80.2f, 4.7f},
    {"PROGDIR:data/articles/scene7.txt", 0.86f, 79.4f, 4.8f},
};
const ArticleFile kCodingArticles[8] = {
    {"PROGDIR:data/articles/coding1.txt", 0.51f, 47.0f, 8.0f},
    {"PROGDIR:data/articles/coding2.txt", 0.55f, 50.5f, 7.6f},
    {"PROGDIR:data/articles/coding3.txt", 0.595f, 55.0f, 6.8f},
    {"PROGDIR:data/articles/coding4.txt", 0.2f, 18.4f, 20.6f},
    {"PROGDIR:data/articles/coding5.txt", 0.53f, 49.0f, 7.9f},
    {"PROGDIR:data/articles/coding6.txt", 0.428f, 40.0f, 9.7f},
    {"PROGDIR:data/articles/coding7.txt", 0.395f, 36.6f, 10.5f},
    {"PROGDIR:data/articles/coding8.txt", 0.525f, 48.2f, 7.8f},
};

namespace {

// An entry: its click rows and right edge, its file and scroll constants.
struct Entry {
  int32_t top, bottom, right;
  const ArticleFile& article;
};

constexpr Entry kSceneEntries[] = {
    {167, 176, 454, kSceneArticles[0]},
    {191, 199, 404, kSceneArticles[1]},
    {213, 222, 417, kSceneArticles[2]},
    {236, 243, 396, kSceneArticles[3]},
    {258, 266, 429, kSceneArticles[4]},
    {281, 289, 434, kSceneArticles[5]},
    {304, 311, 381, kSceneArticles[6]},
};

constexpr Entry kCodingEntries[] = {
    {167, 176, 405, kCodingArticles[0]},
    {191, 199, 520, kCodingArticles[1]},
    {213, 222, 492, kCodingArticles[2]},
    {236, 243, 605, kCodingArticles[3]},
    {258, 266, 452, kCodingArticles[4]},
    {281, 289, 417, kCodingArticles[5]},
    {304, 311, 406, kCodingArticles[6]},
    {327, 337, 367, kCodingArticles[7]},
};

// What the input of one list knows beyond its page.
struct ArticleList {
  const ListPage& page;
  int16_t& inside;      // the list is on view
  int16_t& back;        // "back" leads to this list
  int32_t left, right;  // the entries' column
  const Entry* entries;
  int32_t count;
  bool twice;  // its fade-in presents twice a step
  // The offset of the last entry: 132 for 7 entries, 154 for 8. The 22 must stay equal to
  // kEntryStep.
  int32_t last_offset() const { return 22 * (count - 1); }
};

const ArticleList kScene = {scene_page, flag_scene_inside, flag_scene_back_from_article, 294, 454, kSceneEntries, 7,
                            false};
const ArticleList kCoding = {
    coding_page, flag_coding_inside, flag_coding_back_from_article, 264, 606, kCodingEntries, 8, true};

constexpr int32_t kEntryStep = 22;
// Must match the constant of the same name in lists.cpp, or the marker would jump when
// fade_out_list draws it.
constexpr int32_t kMarkerTop = 155;

// The scene list first, then the coding list.
const ArticleList* on_view() {
  if (flag_scene_inside == 1) return &kScene;
  if (flag_coding_inside == 1) return &kCoding;
  return nullptr;
}

void draw_marker(const ArticleList& l, float a) {
  draw_sprite_articles(context, a, l.page.marker_x, *l.page.offset + kMarkerTop);
}

// The marker at its offset: wiped and drawn on both sides of a present.
void show_marker(const ArticleList& l) {
  for (int n = 0; n < 2; ++n) {
    SwitchDisplay(context, screen);
    wipe_list_marker(l.page, alp_val);
    draw_marker(l, alp_val);
  }
}

constexpr const char* kTrackFiles[5] = {
    "PROGDIR:data/music/01-glasswork_by_tormund.mod", "PROGDIR:data/music/02-riverlight_by_ostik.mod",
    "PROGDIR:data/music/03-trialrun_by_lumo.mod",     "PROGDIR:data/music/04-joyengine_by_marvolt.mod",
    "PROGDIR:data/music/05-starwalker_by_ostik.mod",
};

// A tune that cannot start ends the run after this pass.
bool start_track(int32_t track) {
  if (play_any_module(kTrackFiles[track])) return true;
  std::puts("play_module_false!");
  esc = 1;
  return false;
}

}  // namespace

bool list_on_view() { return on_view() != nullptr; }

// Leaves the inside flag to the caller. The marker is drawn at the stored offset, so a return from
// an article finds the cursor on the same entry.
void enter_list(Section list) {
  const ArticleList& l = list == kSectionScene ? kScene : kCoding;
  step = 0.02f;
  for (alpha = 0.0f; alpha < 0.4; alpha = alpha + step) {
    if (l.twice) SwitchDisplay(context, screen);
    draw_list_picture(l.page, alpha);
    draw_marker(l, alpha);
    SwitchDisplay(context, screen);
    if (l.twice) {
      draw_list_picture(l.page, alpha);
      draw_marker(l, alpha);
    }
  }
}

void move_list_cursor(int32_t direction) {
  const ArticleList* l = on_view();
  if (!l) return;
  int32_t& offset = *l->page.offset;
  offset += kEntryStep * direction;
  // The cursor wraps: in the scene list, up from 0 gives -22 and becomes 132, down from 132 gives
  // 154 and becomes 0.
  if (offset < 0) offset = l->last_offset();
  if (offset > l->last_offset()) offset = 0;
  show_marker(*l);
  Delay(2);
  disable_idcmp_cashing();
  scroll = 0;
}

int32_t list_entry_at(int32_t px, int32_t py) {
  const ArticleList* l = on_view();
  if (!l || !within(px, l->left, l->right)) return -1;
  for (int32_t k = 0; k < l->count; ++k) {
    const Entry& e = l->entries[k];
    // Each entry has its own right edge: in the scene list a click at (430, 170) gives entry 0,
    // but (430, 195) gives -1 because entry 1 ends at 404.
    if (within(py, e.top, e.bottom) && px <= e.right) return k;
  }
  return -1;
}

// Returns 0 only when the article cannot be opened, which ends GetInput with 0; with no list on
// view it does nothing and returns 1. The entry must be a valid index, as it is not checked here.
int16_t open_list_entry(int32_t entry) {
  const ArticleList* l = on_view();
  if (!l) return 1;
  *l->page.offset = kEntryStep * entry;
  click_sound();
  show_marker(*l);
  Delay(3);
  fade_out_list(l->page);
  const Entry& e = l->entries[entry];
  if (!open_article(e.article)) return 0;
  // The flags change only after the article has opened; until then the list still counts as on
  // view.
  l->inside = 0;
  flag_article_inside = 1;
  l->back = 1;
  return 1;
}

int16_t open_entry_under_cursor() {
  const ArticleList* l = on_view();
  return l ? open_list_entry(*l->page.offset / kEntryStep) : 1;
}

int32_t track_at(int32_t px, int32_t py) {
  if (!within(px, 201, 339)) return -1;
  // Rows repeat every 30 pixels: y = 200 falls in 186 to 214, so track 1, while y = 185 lies
  // between two rows and gives -1.
  for (int32_t k = 0; k < 5; ++k)
    if (within(py, 156 + 30 * k, 184 + 30 * k)) return k;
  return -1;
}

void choose_track(int32_t track) {
  for (int n = 0; n < 2; ++n) {
    for (int32_t k = 0; k < 5; ++k) draw_opt_menu(context, 200, 155 + 30 * k, alp_val, k, k == track ? 2 : 1);
    if (n == 0) SwitchDisplayOptions(context, screen);
  }
  stop_any_module();
  // Needs the previous picture as the start of the transition, so current_opt_pict is updated only
  // afterwards.
  draw_effect_options_pict(current_opt_pict, track, 1);
  current_opt_pict = track;
  if (start_track(track)) disable_idcmp_cashing();
}

// Draws nothing, but records the track so that the options page shows it when next opened.
void switch_track(int32_t track) {
  stop_any_module();
  current_opt_pict = track;
  start_track(track);
}

void report_reader_place() {
  char place[24] = "intro";
  const bool article = flag_article_inside == 1 && flag_intro_inside != 1;
  if (article && flag_scene_back_from_article == 1)
    std::snprintf(place, sizeof place, "scene/%d", articles_count_scene / kEntryStep + 1);
  else if (article && flag_coding_back_from_article == 1)
    std::snprintf(place, sizeof place, "coding/%d", articles_count_coding / kEntryStep + 1);
  else if (flag_scene_inside == 1)
    std::snprintf(place, sizeof place, "scene");
  else if (flag_coding_inside == 1)
    std::snprintf(place, sizeof place, "coding");
  else if (flag_options_inside == 1)
    std::snprintf(place, sizeof place, "options");
  platform::report_place(place);
}

}  // namespace zorna
