// The main loop pass: every queued message to its action, the sections, the
// way back and quitting.
#include <cstdio>

#include "audio/audio.h"
#include "input/input.h"
#include "pages/pages.h"
#include "platform/clock.h"
#include "platform/runtime.h"
#include "render/render.h"
#include "state/run_settings.h"
#include "text/text.h"

namespace zorna {

int16_t flag_intro_inside = 1;
int16_t flag_options_inside = 0;
int16_t flag_scene_inside = 0;
int16_t flag_coding_inside = 0;
int16_t flag_article_inside = 0;
int16_t flag_scene_back_from_article = 0;
int16_t flag_coding_back_from_article = 0;
IntuiMessage* imsg = nullptr;

namespace {

constexpr int32_t kMenuX = 24;
constexpr int32_t kMenuY = 363;

void clip_to(const ClipRect& r) { W3D_SetScissor(context, &r); }

void highlight_item(int32_t item) {
  draw_menu_item(context, kMenuX, kMenuY, alp_val, item);
  SwitchDisplayText(context, screen);
  draw_menu_item(context, kMenuX, kMenuY, alp_val, item);
}

// Fades out the list or options page on view; the flags stay.
void fade_out_page() {
  if (flag_options_inside) fade_out_options();
  if (flag_scene_inside) fade_out_scene();
  if (flag_coding_inside) fade_out_coding();
}

// Steps 6 to 10 of a section switch: the empty text area, the clip's
// slide, the section itself and its flags, the queue discarded.
int16_t enter_section(Section section) {
  for (int n = 0; n < 2; ++n) {
    clear_for_text(context, alp_val);
    SwitchDisplay(context, screen);
  }
  const int32_t clip = section + 1;
  random_func();
  effect_clip(context, clip, rand_a);
  SwitchDisplayText(context, screen);
  draw_clip(context, 17, 48, alp_val, clip);
  SwitchDisplayText(context, screen);
  current_clip = clip;
  switch (section) {
    case kSectionIntro:
      if (!open_article(kIntroArticle)) return 0;
      flag_article_inside = 1;
      break;
    case kSectionScene:
      enter_list(kSectionScene);
      scroll = 0;
      flag_scene_inside = 1;
      flag_coding_back_from_article = 0;
      flag_intro_inside = 0;
      break;
    case kSectionCoding:
      enter_list(kSectionCoding);
      scroll = 0;
      flag_coding_inside = 1;
      flag_scene_back_from_article = 0;
      break;
    case kSectionOptions:
      fade_in_options();
      scroll = 0;
      flag_options_inside = 1;
      flag_scene_back_from_article = 0;
      flag_coding_back_from_article = 0;
      break;
  }
  disable_idcmp_cashing();
  return 1;
}

// Back to the list an article was opened from; else quit (Esc) or nothing
// (the right button).
int16_t go_back(bool or_quit) {
  if (flag_scene_back_from_article == 1) {
    flag_scene_back_from_article = 0;
    return back_path(kSectionScene);
  }
  if (flag_coding_back_from_article == 1) {
    flag_coding_back_from_article = 0;
    return back_path(kSectionCoding);
  }
  if (or_quit) quit_sequence();
  return 1;
}

bool intro_article_on_view() { return flag_article_inside == 1 && flag_intro_inside == 1; }

int16_t escape() {
  if (intro_article_on_view()) {
    leave_article();
    flag_article_inside = 0;
    quit_sequence();
    return 1;
  }
  if (flag_article_inside == 1) {
    leave_article();
    flag_article_inside = 0;
  }
  return go_back(true);
}

int16_t right_button() {
  if (intro_article_on_view()) return 1;
  if (flag_article_inside == 1) {
    leave_article();
    flag_article_inside = 0;
  }
  return go_back(false);
}

// Step up (-1) or down (+1): on the options page nothing, in a list the
// cursor, in an article the scroll that the main loop steps.
void step(int32_t direction) {
  if (flag_options_inside == 1)
    scroll = 0;
  else if (list_on_view())
    move_list_cursor(direction);
  else
    scroll = -direction;
}

int16_t run_menu_item(int32_t item) {
  if (item == kQuitItem) {
    quit_sequence();
    return 1;
  }
  return section_switch(static_cast<Section>(item));
}

// What a raw key code does.
enum class KeyAction {
  kTrack,  // a digit: the track (arg)
  kMenu,   // a menu item's key (arg)
  kEscape,
  kCursor,  // cursor up (-1) or down (+1): a step, or a page with Shift
  kStep,    // keypad 8 (-1) or 2 (+1)
  kEnter,
  kPage,        // a page up (-1) or down (+1)
  kEnd,         // to the beginning (-1) or the end (+1)
  kWheel,       // wheel up (-1) or down (+1)
  kStopScroll,  // every other code, releases of the scroll keys too
};

struct KeyBinding {
  uint16_t code;
  KeyAction action;
  int32_t arg;
};

constexpr KeyBinding kKeys[] = {
    {0x01, KeyAction::kTrack, 0},
    {0x02, KeyAction::kTrack, 1},
    {0x03, KeyAction::kTrack, 2},
    {0x04, KeyAction::kTrack, 3},
    {0x05, KeyAction::kTrack, 4},
    {0x17, KeyAction::kMenu, kSectionIntro},    // I
    {0x21, KeyAction::kMenu, kSectionScene},    // S
    {0x33, KeyAction::kMenu, kSectionCoding},   // C
    {0x18, KeyAction::kMenu, kSectionOptions},  // O
    {0x10, KeyAction::kMenu, kQuitItem},        // Q
    {0x45, KeyAction::kEscape, 0},              // Esc
    {0x4C, KeyAction::kCursor, -1},             // cursor up
    {0x4D, KeyAction::kCursor, 1},              // cursor down
    {0x3E, KeyAction::kStep, -1},               // keypad 8
    {0x1E, KeyAction::kStep, 1},                // keypad 2
    {0x43, KeyAction::kEnter, 0},
    {0x44, KeyAction::kEnter, 0},  // keypad Enter, Return
    {0x48, KeyAction::kPage, -1},
    {0x4F, KeyAction::kPage, -1},  // Page Up, cursor left
    {0x2D, KeyAction::kPage, -1},
    {0x3F, KeyAction::kPage, -1},  // keypad 4, 9
    {0x49, KeyAction::kPage, 1},
    {0x4E, KeyAction::kPage, 1},  // Page Down, cursor right
    {0x40, KeyAction::kPage, 1},
    {0x2F, KeyAction::kPage, 1},  // Space, keypad 6
    {0x1F, KeyAction::kPage, 1},  // keypad 3
    {0x70, KeyAction::kEnd, -1},
    {0x3D, KeyAction::kEnd, -1},  // Home, keypad 7
    {0x71, KeyAction::kEnd, 1},
    {0x1D, KeyAction::kEnd, 1},  // End, keypad 1
    {0x7A, KeyAction::kWheel, -1},
    {0x7B, KeyAction::kWheel, 1},
};

KeyBinding binding(uint16_t code) {
  for (const KeyBinding& b : kKeys)
    if (b.code == code) return b;
  return {code, KeyAction::kStopScroll, 0};
}

void page(int32_t direction) { page_move(direction < 0 ? pgup : pgdown); }

int16_t key(const IntuiMessage& m, int16_t& wheel) {
  if (m.Qualifier & IEQUALIFIER_REPEAT) return 1;  // a held key acts once
  if (scroll_by_mouse == 1) return 1;
  const KeyBinding b = binding(m.Code);
  switch (b.action) {
    case KeyAction::kTrack:
      if (flag_options_inside == 1) {
        clip_to(options_s);
        choose_track(b.arg);
      } else {
        switch_track(b.arg);
      }
      break;
    case KeyAction::kMenu:
      clip_to(s);
      return run_menu_item(b.arg);
    case KeyAction::kEscape:
      clip_to(s);
      return escape();
    case KeyAction::kCursor:
      if (wheel) break;
      if (m.Qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT))
        page(b.arg);
      else
        step(b.arg);
      break;
    case KeyAction::kStep:
      step(b.arg);
      break;
    case KeyAction::kEnter:
      return open_entry_under_cursor();
    case KeyAction::kPage:
      page(b.arg);
      break;
    case KeyAction::kEnd:
      page_move(b.arg < 0 ? go_to_begin : go_to_end);
      break;
    case KeyAction::kWheel:
      if (flag_article_inside == 1) {
        b.arg < 0 ? up_wheel() : down_wheel();
        wheel = 1;
      }
      break;
    case KeyAction::kStopScroll:
      scroll = 0;
      break;
  }
  return 1;
}

// The press hit test, in its order; the first test that matches ends it,
// except a grab of the bar.
int16_t press(int32_t px, int32_t py) {
  const int32_t entry = list_entry_at(px, py);
  if (entry >= 0) return open_list_entry(entry);
  if (flag_options_inside == 1) {
    clip_to(options_s);
    const int32_t track = track_at(px, py);
    if (track >= 0) {
      choose_track(track);
      return 1;
    }
    clip_to(s);
  }
  const int32_t item = menu_item_at(px, py);
  if (item >= 0) return run_menu_item(item);
  if (flag_options_inside == 1) return 1;
  grab_bar(px, py);
  press_panel(px, py);
  return 1;
}

int16_t button(const IntuiMessage& m) {
  switch (m.Code) {
    case SELECTDOWN:
      return press(m.MouseX, m.MouseY);
    case SELECTUP:
      release_left(m.MouseY);
      break;
    case MENUDOWN:
      return right_button();
    default:
      break;
  }
  return 1;
}

// The desktop asked to close the window: quit as Q does, once.
void close_request() {
  if (esc != 0) return;
  clip_to(s);
  quit_sequence();
}

}  // namespace

int32_t menu_item_at(int32_t px, int32_t py) {
  if (!within(px, 23, 165)) return -1;
  for (int32_t item = 0; item <= kQuitItem; ++item)
    if (within(py, 363 + 12 * item, 371 + 12 * item)) return item;
  return -1;
}

void click_sound() {
  if (fx_on()) play_sound(0);
}

int16_t open_article(const ArticleFile& article) {
  if (!render_text(article.file)) {
    std::puts("can't render text");
    return 0;
  }
  y = 50;
  y_of_bar = 0.0f;
  arrow_keys_y = article.arrow_keys_y;
  page_keys_y = article.page_keys_y;
  scroll_value = article.scroll_value;
  fadeup();
  return 1;
}

void leave_article() {
  fadedown();
  free_article_data();
  scroll_by_mouse = 0;  // the bar went with the article
}

int16_t section_switch(Section section) {
  flag_intro_inside = section == kSectionIntro;
  click_sound();
  if (flag_article_inside == 1) {
    draw_current_text();
    SwitchDisplay(context, screen);
  }
  highlight_item(section);
  fade_out_page();
  if (section != kSectionOptions) flag_options_inside = 0;
  if (section != kSectionScene) flag_scene_inside = 0;
  if (section != kSectionCoding) flag_coding_inside = 0;
  if (flag_article_inside == 1) {
    leave_article();
    if (section != kSectionIntro) flag_article_inside = 0;
  }
  return enter_section(section);
}

int16_t back_path(Section list) { return enter_section(list); }

void quit_sequence() {
  click_sound();
  highlight_item(kQuitItem);
  Delay(20);
  stop_any_module();
  fade_out_page();
  if (flag_article_inside == 1) {
    leave_article();
    flag_article_inside = 0;
    scroll = 0;
  }
  esc = 1;
  disable_idcmp_cashing();
}

int16_t GetInput(Window* w) {
  int16_t wheel = 0;  // a wheel message scrolled the article in this pass
  // The close message may have been discarded during an animation.
  if (platform::close_requested()) close_request();
  while ((imsg = static_cast<IntuiMessage*>(GetMsg(w->UserPort)))) {
    int16_t ok = 1;
    switch (imsg->Class) {
      case IDCMP_RAWKEY:
        ok = key(*imsg, wheel);
        break;
      case IDCMP_MOUSEMOVE:
        if (scroll_by_mouse == 1) move_by_mouse();
        break;
      case IDCMP_MOUSEBUTTONS:
        ok = button(*imsg);
        break;
      case IDCMP_CLOSEWINDOW:
        close_request();
        break;
      default:
        break;  // ticks
    }
    ReplyMsg(imsg);
    imsg = nullptr;
    if (!ok) return 0;
  }
  return 1;
}

}  // namespace zorna
