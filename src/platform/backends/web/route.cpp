#include "platform/backends/web/route.h"

#include <cstdlib>

#include "platform/backends/web/input.h"
#include "platform/windows/keymap.h"

namespace zorna::platform {
namespace {

struct Section {
  const char* name;
  int key;       // its key in the main loop
  int articles;  // entries of its list (0: none)
};

constexpr Section kSections[] = {
    {"intro", 0, 0}, {"scene", kKeyS, 7}, {"coding", kKeyC, 8}, {"options", kKeyO, 0}};

}  // namespace

bool Route::set(const std::string& address) {
  *this = Route();
  const size_t slash = address.find('/');
  const std::string name = address.substr(0, slash);
  for (const Section& s : kSections) {
    if (name != s.name) continue;
    // The intro article is on view when the main loop first waits.
    if (s.key) keys_.push_back(s.key);
    if (slash != std::string::npos) {
      const std::string number = address.substr(slash + 1);
      char* end = nullptr;
      const long entry = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end || number[0] == '0' || entry < 1 || entry > s.articles) return false;
      // The list's cursor starts on its first entry and wraps at both ends:
      // the shorter way round.
      const int down = static_cast<int>(entry) - 1;
      const int up = s.articles - down;
      for (int k = 0; k < (down <= up ? down : up); ++k) keys_.push_back(down <= up ? kKeyDown : kKeyUp);
      keys_.push_back(kKeyReturn);
    }
    active_ = true;
    return true;
  }
  return false;
}

void Route::window_opened() {
  if (!active_) return;
  ++windows_;
  if (windows_ == 1) feed_key(kKeyReturn);
  if (windows_ == 2) feed_key(kKeySpace);
}

void Route::main_loop_waits() {
  if (!active_ || windows_ < 2) return;
  if (next_ < keys_.size()) {
    feed_key(keys_[next_++]);
    return;
  }
  // Every key taken: the reader is where the address leads.
  active_ = false;
}

}  // namespace zorna::platform
