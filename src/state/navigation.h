// The navigation state the main loop pass keeps and the pages and the
// article view read: the loop's flags, the message in hand, the lists'
// cursors and the tune on view.
#pragma once

#include <cstdint>

#include "platform/intuition.h"

namespace zorna {

// The magazine's sections in menu order; a section's clip is its number + 1.
enum Section : int32_t { kSectionIntro = 0, kSectionScene = 1, kSectionCoding = 2, kSectionOptions = 3 };
// The menu item after the four sections.
constexpr int32_t kQuitItem = 4;

// The main loop runs until esc is set and makes one scroll step per pass
// while scroll asks for one.
extern int32_t esc;
extern int32_t scroll;

// Navigation flags.
extern int16_t flag_intro_inside;
extern int16_t flag_options_inside;
extern int16_t flag_scene_inside;
extern int16_t flag_coding_inside;
extern int16_t flag_article_inside;
extern int16_t flag_scene_back_from_article;
extern int16_t flag_coding_back_from_article;

// The input message in hand.
extern IntuiMessage* imsg;

// Lists and tracks: each list's cursor and the tune whose picture is on view.
extern int32_t articles_count_scene;
extern int32_t articles_count_coding;
extern int32_t current_opt_pict;

}  // namespace zorna
