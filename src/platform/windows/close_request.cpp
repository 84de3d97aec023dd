#include "platform/windows/close_request.h"

#include <atomic>

#include "platform/windows/input.h"

namespace zorna::platform {
namespace {

std::atomic<bool> g_close_requested{false};
bool g_close_posted = false;

}  // namespace

bool close_requested() { return g_close_requested.load(); }
void request_close() { g_close_requested.store(true); }

void post_close_if_requested() {
  if (!g_close_requested.load() || g_close_posted) return;
  if (Window* w = input_window()) {
    g_close_posted = true;
    post_input(w, IDCMP_CLOSEWINDOW, 0, 0, 0, 0);
  }
}

void clear_close_request() {
  g_close_requested.store(false);
  g_close_posted = false;
}

}  // namespace zorna::platform
