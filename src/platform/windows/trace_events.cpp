// What the program reports to the trace (presentations, sounds, music) and
// the windows' own lines (messages taken), at the clock's tick.
#include "platform/windows/trace_events.h"

#include <mutex>

#include "platform/clock.h"
#include "platform/trace.h"
#include "platform/windows/backend.h"
#include "platform/windows/frame.h"

namespace zorna::platform {
namespace {

std::mutex g_lock;
long g_presents = 0;
Window* g_presented = nullptr;
long g_frames_wanted = 0;
std::vector<std::vector<uint32_t>> g_frames;

long long tick() { return static_cast<long long>(now_ticks()); }

}  // namespace

void trace_message(const IntuiMessage* m) {
  trace_line("msg class=0x%x code=0x%x qual=0x%x x=%d y=%d tick=%lld", static_cast<unsigned>(m->Class),
             static_cast<unsigned>(m->Code), static_cast<unsigned>(m->Qualifier), m->MouseX, m->MouseY, tick());
}

void note_presented_window(Window* w) { g_presented = w; }

void reset_present_count() { g_presents = 0; }

long present_count() { return g_presents; }

void capture_frames(long count) {
  std::lock_guard<std::mutex> g(g_lock);
  g_frames_wanted = count;
  g_frames.clear();
}

std::vector<std::vector<uint32_t>> captured_frames() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_frames;
}

void trace_present(const char* fn) {
  ++g_presents;
  {
    std::lock_guard<std::mutex> g(g_lock);
    if (g_frames_wanted > 0 && g_presented) {
      const Pixels& pixels = g_presented->RPort->bitmap->pixels;
      g_frames.emplace_back(pixels.begin(), pixels.end());
      --g_frames_wanted;
    }
  }
  if (!tracing()) return;
  // One buffer for every frame: presenting allocates nothing.
  static std::vector<uint8_t> rgb;
  frame_rgb(g_presented, &rgb);
  trace_frame_line(g_presents, fn, now_ticks(), rgb);
}

void trace_sound(int slot) { trace_line("sound slot=%d tick=%lld", slot, tick()); }
void trace_music_start(const char* path) { trace_line("music start file=%s tick=%lld", path, tick()); }
void trace_music_stop() { trace_line("music stop tick=%lld", tick()); }

void report_place(const char* place) { backend().show_place(place); }

}  // namespace zorna::platform
