#include "platform/memory.h"

#include <cstdint>
#include <cstdlib>

#include "platform/base/fault.h"

namespace zorna {

void* mem_alloc(std::size_t size) {
  if (platform::fault_next_alloc()) return nullptr;
  return std::malloc(size ? size : 1);
}

// A block on a line inside a plain one 64 bytes longer; the byte before it
// says how far in it starts. (glibc's memalign frees the ends it splits off,
// and the start then touched a fresh page each time.)
void* mem_alloc_lines(std::size_t size) {
  if (platform::fault_next_alloc()) return nullptr;
  constexpr std::size_t kLine = 64;
  if (size > SIZE_MAX - kLine) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(size + kLine));
  if (!raw) return nullptr;
  const std::size_t in = kLine - reinterpret_cast<std::uintptr_t>(raw) % kLine;  // 1 to 64
  raw[in - 1] = static_cast<unsigned char>(in);
  return raw + in;
}

void mem_free_lines(void* p) {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p);
  std::free(block - block[-1]);
}

// calloc: fresh pages from the system come cleared and are not written again.
void* mem_alloc_clear(std::size_t size) {
  if (platform::fault_next_alloc()) return nullptr;
  return std::calloc(size ? size : 1, 1);
}

void mem_free(void* p) { std::free(p); }

}  // namespace zorna
