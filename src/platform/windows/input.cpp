#include "platform/windows/input.h"

#include <atomic>
#include <mutex>

namespace zorna::platform {
namespace {
std::atomic<long> g_messages_taken{0};
}

long messages_taken() { return g_messages_taken.load(); }
void count_message_taken() { ++g_messages_taken; }

void post_input(Window* window, uint32_t cls, uint16_t code, uint16_t qualifier, int16_t mx, int16_t my,
                Gadget* gadget) {
  // A window gets only the classes it asked for, and the desktop's close
  // request in any case: the program turns that into a quit.
  if (!window || (!(window->IDCMPFlags & cls) && cls != IDCMP_CLOSEWINDOW)) return;
  auto* m = new IntuiMessage();
  m->Class = cls;
  m->Code = code;
  m->Qualifier = qualifier;
  m->MouseX = mx;
  m->MouseY = my;
  m->IAddress = gadget;
  m->IDCMPWindow = window;
  PutMsg(window->UserPort, m);
}

bool port_holds(Window* window, uint32_t cls) {
  std::lock_guard<std::mutex> g(window->UserPort->lock);
  for (Message* m : window->UserPort->queue)
    if (static_cast<IntuiMessage*>(m)->Class == cls) return true;
  return false;
}

bool port_empty(Window* window) {
  std::lock_guard<std::mutex> g(window->UserPort->lock);
  return window->UserPort->queue.empty();
}

}  // namespace zorna::platform
