#include "platform/base/fault.h"

#include <atomic>
#include <climits>
#include <mutex>
#include <set>

#include "platform/base/numbers.h"

namespace zorna::platform {
namespace {

struct Faults {
  std::set<std::string> flags;
  std::set<long> allocs;
  std::vector<std::pair<long, int>> textures;
  std::vector<std::pair<std::string, int>> codes;
  std::optional<std::vector<std::string>> drivers;
};

Faults g_faults;
std::mutex g_lock;  // allocations also happen in the audio processes
long g_alloc_count = 0;
long g_texture_count = 0;

// A count, from 1.
bool parse_count(std::string_view text, long* out) {
  int64_t v = 0;
  if (!parse_integer(text, &v) || v < 1 || v > LONG_MAX) return false;
  *out = static_cast<long>(v);
  return true;
}

// A reason code: any int.
bool parse_code(std::string_view text, int* out) {
  int64_t v = 0;
  if (!parse_integer(text, &v) || v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

bool parse_entry(std::string_view entry, Faults& f) {
  static const std::set<std::string_view> plain = {
      "w3d-library", "pubscreen", "visualinfo", "gadget-context", "gadget", "options-window",
      "window",      "bitmap",    "ahi-device", "process"};
  if (plain.count(entry)) {
    f.flags.insert(std::string(entry));
    return true;
  }
  auto colon = entry.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view key = entry.substr(0, colon);
  std::string_view arg = entry.substr(colon + 1);
  long n = 0;
  if (key == "alloc") {
    if (!parse_count(arg, &n)) return false;
    f.allocs.insert(n);
    return true;
  }
  if (key == "screen" || key == "context") {
    int code = 0;
    if (!parse_code(arg, &code)) return false;
    f.codes.emplace_back(std::string(key), code);
    return true;
  }
  if (key == "texture") {
    auto c2 = arg.find(':');
    int code = -3;
    if (c2 != std::string_view::npos) {
      if (!parse_code(arg.substr(c2 + 1), &code)) return false;
      arg = arg.substr(0, c2);
    }
    if (!parse_count(arg, &n)) return false;
    f.textures.emplace_back(n, code);
    return true;
  }
  if (key == "w3d-drivers") {
    std::vector<std::string> names;
    while (!arg.empty()) {
      auto semi = arg.find(';');
      names.emplace_back(arg.substr(0, semi));
      if (semi == std::string_view::npos) break;
      arg = arg.substr(semi + 1);
    }
    f.drivers = names;
    return true;
  }
  return false;
}

}  // namespace

bool parse_faults(std::string_view list, std::string* bad) {
  std::lock_guard<std::mutex> g(g_lock);
  Faults f;
  while (!list.empty()) {
    auto comma = list.find(',');
    std::string_view entry = list.substr(0, comma);
    if (!entry.empty() && !parse_entry(entry, f)) {
      if (bad) *bad = std::string(entry);
      return false;
    }
    if (comma == std::string_view::npos) break;
    list = list.substr(comma + 1);
  }
  g_faults = std::move(f);
  g_alloc_count = 0;
  g_texture_count = 0;
  return true;
}

void clear_faults() {
  std::lock_guard<std::mutex> g(g_lock);
  g_faults = Faults{};
  g_alloc_count = 0;
  g_texture_count = 0;
}

bool fault_set(std::string_view name) {
  std::lock_guard<std::mutex> g(g_lock);
  return g_faults.flags.count(std::string(name)) != 0;
}

std::optional<int> fault_code(std::string_view name) {
  std::lock_guard<std::mutex> g(g_lock);
  for (const auto& [k, v] : g_faults.codes)
    if (k == name) return v;
  return std::nullopt;
}

std::optional<std::vector<std::string>> fault_drivers() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_faults.drivers;
}

bool fault_next_alloc() {
  std::lock_guard<std::mutex> g(g_lock);
  ++g_alloc_count;
  return g_faults.allocs.count(g_alloc_count) != 0;
}

int fault_next_texture() {
  std::lock_guard<std::mutex> g(g_lock);
  ++g_texture_count;
  for (const auto& [n, code] : g_faults.textures)
    if (n == g_texture_count) return code;
  return 0;
}

long fault_alloc_count() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_alloc_count;
}

long fault_texture_count() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_texture_count;
}

}  // namespace zorna::platform
