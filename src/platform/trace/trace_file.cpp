// The run's trace file and its lines.
#include "platform/trace/trace_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/base/run_files.h"

namespace zorna::platform {
namespace {

std::FILE* g_trace = nullptr;
std::mutex g_lock;
bool g_capture = false;
std::vector<std::string> g_captured;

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

void trace_frame_line(long n, const char* fn, int64_t tick, const std::vector<uint8_t>& rgb) {
  unsigned long crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, rgb.data(), static_cast<uInt>(rgb.size()));
  trace_line("present n=%ld fn=%s tick=%lld crc=%08lx", n, fn, static_cast<long long>(tick), crc);
}

void capture_trace(bool on) {
  std::lock_guard<std::mutex> g(g_lock);
  g_capture = on;
  g_captured.clear();
}

std::vector<std::string> captured_trace() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_captured;
}

}  // namespace zorna::platform
