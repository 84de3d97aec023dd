// Input and navigation: the main loop pass, the section state machine, the
// lists and tracks, the article view controls.
#pragma once

#include <cstdint>

#include "platform/intuition.h"

namespace zorna {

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

// Lists and tracks.
extern int32_t articles_count_scene;
extern int32_t articles_count_coding;
extern int32_t current_opt_pict;

// Article view controls.
extern int16_t up_was_pressed;
extern int16_t down_was_pressed;
extern int16_t left_was_pressed;
extern int16_t right_was_pressed;

// One pass: handles every queued message. 0 when typesetting an article
// failed, else 1.
int16_t GetInput(Window* window);

}  // namespace zorna
