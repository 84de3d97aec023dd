#include "platform/memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/fault.h"

namespace zorna {

void* mem_alloc(std::size_t size) {
  if (platform::fault_next_alloc()) return nullptr;
  return std::malloc(size ? size : 1);
}

void* mem_alloc_clear(std::size_t size) {
  void* p = mem_alloc(size);
  if (p) std::memset(p, 0, size);
  return p;
}

void mem_free(void* p) { std::free(p); }

}  // namespace zorna
