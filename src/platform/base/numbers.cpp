#include "platform/base/numbers.h"

#include <charconv>

namespace zorna::platform {

bool parse_integer(std::string_view text, int64_t* out) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // from_chars of an unsigned type takes no sign of its own, so the one
  // sign above is the only one.
  uint64_t magnitude = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, magnitude, base);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return false;
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(INT64_MAX);
  if (magnitude > kMaxPositive + (negative ? 1 : 0)) return false;
  // Negated in unsigned arithmetic: -2^63 has no positive counterpart.
  *out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

}  // namespace zorna::platform
