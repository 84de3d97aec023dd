// The run's trace file and its lines.
#include "platform/trace.h"

#include <zlib.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/windows/backend.h"
#include "platform/clock.h"
#include "platform/base/run_files.h"

namespace zorna::platform {
namespace {

std::FILE* g_trace = nullptr;
std::mutex g_lock;
long g_presents = 0;
bool g_capture = false;
std::vector<std::string> g_captured;
Window* g_presented = nullptr;
long g_frames_wanted = 0;
std::vector<std::vector<uint32_t>> g_frames;

long long tick() { return static_cast<long long>(now_ticks()); }

std::string g_path;
bool g_failed = false;

// Said once; the run goes on without the trace and ends with the status of
// a failed output.
void write_failed() {
  const int error = errno;
  if (g_failed) return;
  g_failed = true;
  output_write_failed("zorna: cannot write trace file '" + g_path + "': " + std::strerror(error));
}

}  // namespace

bool open_trace(const std::string& path) {
  g_path = path;
  g_failed = false;
  if (!path.empty()) g_trace = std::fopen(path.c_str(), "w");
  return path.empty() || g_trace;
}

void close_trace() {
  std::lock_guard<std::mutex> g(g_lock);
  if (g_trace && std::fclose(g_trace) != 0) write_failed();
  g_trace = nullptr;
}

void trace_line(const char* fmt, ...) {
  std::lock_guard<std::mutex> g(g_lock);
  if (!g_trace && !g_capture) return;
  char line[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  if (g_trace && !g_failed && (std::fputs(line, g_trace) == EOF || std::fputc('\n', g_trace) == EOF)) write_failed();
  if (g_capture) g_captured.emplace_back(line);
}

bool tracing() { return g_trace || g_capture; }

long present_count() { return g_presents; }

void capture_trace(bool on) {
  std::lock_guard<std::mutex> g(g_lock);
  g_capture = on;
  g_captured.clear();
}

std::vector<std::string> captured_trace() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_captured;
}

void capture_frames(long count) {
  std::lock_guard<std::mutex> g(g_lock);
  g_frames_wanted = count;
  g_frames.clear();
}

std::vector<std::vector<uint32_t>> captured_frames() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_frames;
}

void reset_trace_counts() { g_presents = 0; }

void trace_message(const IntuiMessage* m) {
  trace_line("msg class=0x%x code=0x%x qual=0x%x x=%d y=%d tick=%lld", static_cast<unsigned>(m->Class),
             static_cast<unsigned>(m->Code), static_cast<unsigned>(m->Qualifier), m->MouseX, m->MouseY, tick());
}

void note_presented_window(Window* w) { g_presented = w; }

void trace_present(const char* fn) {
  ++g_presents;
  {
    std::lock_guard<std::mutex> g(g_lock);
    if (g_frames_wanted > 0 && g_presented) {
      g_frames.push_back(g_presented->RPort->bitmap->pixels);
      --g_frames_wanted;
    }
  }
  if (!tracing()) return;
  std::vector<uint8_t> rgb;
  frame_rgb(g_presented, &rgb);
  unsigned long crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, rgb.data(), static_cast<uInt>(rgb.size()));
  trace_line("present n=%ld fn=%s tick=%lld crc=%08lx", g_presents, fn, tick(), crc);
}

void trace_sound(int slot) { trace_line("sound slot=%d tick=%lld", slot, tick()); }
void trace_music_start(const char* path) { trace_line("music start file=%s tick=%lld", path, tick()); }
void trace_music_stop() { trace_line("music stop tick=%lld", tick()); }

}  // namespace zorna::platform
