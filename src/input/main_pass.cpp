// The main loop pass: every queued message to its action, the sections, the
// way back and quitting.
#include "app/app.h"
#include "input/input.h"
#include "render/render.h"

namespace zorna {

int16_t flag_intro_inside = 1;
int16_t flag_options_inside = 0;
int16_t flag_scene_inside = 0;
int16_t flag_coding_inside = 0;
int16_t flag_article_inside = 0;
int16_t flag_scene_back_from_article = 0;
int16_t flag_coding_back_from_article = 0;
IntuiMessage* imsg = nullptr;

// Until the navigation is in: Q or Esc ends the run, all else is answered.
int16_t GetInput(Window* w) {
  while ((imsg = static_cast<IntuiMessage*>(GetMsg(w->UserPort)))) {
    if (imsg->Class == IDCMP_RAWKEY && (imsg->Code == 0x10 || imsg->Code == 0x45)) esc = 1;
    if (imsg->Class == IDCMP_CLOSEWINDOW) esc = 1;
    ReplyMsg(imsg);
  }
  return 1;
}

}  // namespace zorna
