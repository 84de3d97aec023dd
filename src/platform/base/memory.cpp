#include "platform/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/base/fault.h"

namespace zorna {

void* mem_alloc(std::size_t size) {
  if (platform::fault_next_alloc()) return nullptr;
  return std::malloc(size ? size : 1);
}

// aligned_alloc wants a whole number of lines.
void* mem_alloc_lines(std::size_t size) {
  if (platform::fault_next_alloc()) return nullptr;
  constexpr std::size_t kLine = 64;
  if (size > SIZE_MAX - kLine) return nullptr;
  return std::aligned_alloc(kLine, std::max<std::size_t>(1, (size + kLine - 1) / kLine) * kLine);
}

// calloc: fresh pages from the system come cleared and are not written again.
void* mem_alloc_clear(std::size_t size) {
  if (platform::fault_next_alloc()) return nullptr;
  return std::calloc(size ? size : 1, 1);
}

void mem_free(void* p) { std::free(p); }

}  // namespace zorna
