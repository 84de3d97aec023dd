// The program's allocation helper. Every buffer the program holds (pictures,
// font, articles, sounds, modules, audio buffers) comes from here, so that
// tests can make any one of them fail (fault entry alloc:N).
#pragma once

#include <cstddef>

namespace zorna {

// A buffer of size bytes (uninitialised), or null when the allocation fails.
void* mem_alloc(std::size_t size);
// The same, starting on a 64-byte cache line (for rows that the renderer
// reads 64 bytes at a time); freed by mem_free_lines.
void* mem_alloc_lines(std::size_t size);
void mem_free_lines(void* p);
// A zero-filled buffer, or null.
void* mem_alloc_clear(std::size_t size);
// Frees a buffer from mem_alloc; null is allowed.
void mem_free(void* p);

}  // namespace zorna
