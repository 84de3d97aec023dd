#include "platform/backends/desktop/shutdown.h"

#include <dlfcn.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/base/run_end.h"
#include "platform/windows/close_request.h"

namespace zorna::platform {
namespace {

// How long the program's own quit may take after a termination signal
// before the watchdog ends the run: the quit of the magazine takes about
// 1.4 s (its last click, the music's stop, the display's release), and
// finishing the outputs takes some of the second that is left.
constexpr auto kQuitGrace = std::chrono::milliseconds(600);

sem_t g_wake;
std::atomic<bool> g_watching{false};
std::atomic<bool> g_display_lost{false};

// A termination signal, or a failure in a device's thread: async-signal-safe.
void on_termination() {
  request_close();
  if (g_watching.load()) sem_post(&g_wake);
}

void watch() {
  while (sem_wait(&g_wake) != 0 && errno == EINTR) {
  }
  std::this_thread::sleep_for(kQuitGrace);
  end_program(0);
}

// Xlib's handler of a broken connection, which must not return (Xlib
// exits then). Its signature without Xlib's header: the display is an
// opaque pointer here.
using IOErrorHandler = int (*)(void* display);

int on_display_lost(void*) {
  g_display_lost.store(true);
  end_run_refused("zorna: the connection to the display was lost");
}

// SDL loads libX11 itself; its XSetIOErrorHandler is taken from the loaded
// library.
void handle_display_loss() {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  using SetHandler = IOErrorHandler (*)(IOErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(on_display_lost);
  dlclose(x11);
}

}  // namespace

bool watch_shutdown(const char* video_driver) {
  static bool started = false;
  if (started) return g_watching.load();
  started = true;
  if (video_driver && std::strcmp(video_driver, "x11") == 0) handle_display_loss();
  set_termination_hook(on_termination);
  if (sem_init(&g_wake, 0, 0) != 0) return false;
  try {
    std::thread(watch).detach();
    g_watching.store(true);
  } catch (const std::exception&) {
    // No thread for it: a signal still asks the program to quit.
  }
  return g_watching.load();
}

bool display_lost() { return g_display_lost.load(); }

}  // namespace zorna::platform
