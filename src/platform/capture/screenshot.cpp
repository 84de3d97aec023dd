#include "platform/capture/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/windows/frame.h"

// stb's PNG writer, compiled here (its functions private to this file) with
// an allocator of ours: stb asserts, and so aborts the process, when memory
// runs out inside it; ours gives the encoding up instead and frees what it
// had. The bytes it writes are the library's.
namespace zorna::platform {
namespace {

// Every block the encoder holds, linked through a header before it, so
// that all can be freed when it is given up.
struct alignas(16) Block {
  Block* prev;
  Block* next;
};
// One encoding at a time (g_encoding held).
std::mutex g_encoding;
Block* g_blocks = nullptr;
std::jmp_buf* g_give_up = nullptr;

void link(Block* b) {
  b->prev = nullptr;
  b->next = g_blocks;
  if (g_blocks) g_blocks->prev = b;
  g_blocks = b;
}

void unlink(Block* b) {
  if (b->prev) b->prev->next = b->next;
  if (b->next) b->next->prev = b->prev;
  if (g_blocks == b) g_blocks = b->next;
}

[[noreturn]] void give_up() { std::longjmp(*g_give_up, 1); }

void* png_realloc(void* p, size_t size) {
  Block* old = p ? static_cast<Block*>(p) - 1 : nullptr;
  if (old) unlink(old);
  auto* b = static_cast<Block*>(std::realloc(old, sizeof(Block) + size));
  if (!b) {
    if (old) link(old);
    give_up();
  }
  link(b);
  return b + 1;
}

void* png_malloc(size_t size) { return png_realloc(nullptr, size); }

void png_free(void* p) {
  if (!p) return;
  Block* b = static_cast<Block*>(p) - 1;
  unlink(b);
  std::free(b);
}

void free_blocks() {
  while (g_blocks) png_free(g_blocks + 1);
}

}  // namespace
}  // namespace zorna::platform

#define STBIW_MALLOC(size) zorna::platform::png_malloc(size)
#define STBIW_REALLOC(p, size) zorna::platform::png_realloc(p, size)
#define STBIW_FREE(p) zorna::platform::png_free(p)
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace zorna::platform {
namespace {

struct Encoded {
  std::vector<uint8_t> bytes;
  bool out_of_memory = false;
};

// stb's writer hands the file over in pieces.
void append(void* context, void* data, int size) {
  auto* out = static_cast<Encoded*>(context);
  const auto* p = static_cast<const uint8_t*>(data);
  try {
    out->bytes.insert(out->bytes.end(), p, p + size);
  } catch (const std::bad_alloc&) {
    out->out_of_memory = true;
  }
}

// The encoder in a frame of its own, apart from the one that set the jump.
[[gnu::noinline]] bool run_encoder(Encoded* png, int w, int h, const uint8_t* rgb) {
  return stbi_write_png_to_func(append, png, w, h, 3, rgb, w * 3) != 0;
}

// The PNG file's bytes; false when memory ran out on the way.
bool encode(Encoded* png, int w, int h, const uint8_t* rgb) {
  std::lock_guard<std::mutex> g(g_encoding);
  std::jmp_buf give_up_here;
  g_give_up = &give_up_here;
  volatile bool encoded = false;
  if (setjmp(give_up_here) == 0) encoded = run_encoder(png, w, h, rgb);
  g_give_up = nullptr;
  free_blocks();
  return encoded && !png->out_of_memory;
}

bool failed(std::string* why, int error) {
  *why = std::strerror(error);
  return false;
}

}  // namespace

bool write_png(const std::string& path, const Window* window, std::string* why) {
  std::vector<uint8_t> rgb;
  try {
    frame_rgb(window, &rgb);
  } catch (const std::bad_alloc&) {  // a shot that cannot be made, as one that cannot be written
    return failed(why, ENOMEM);
  }
  int32_t w = window ? window->RPort->bitmap->width : 640;
  int32_t h = window ? window->RPort->bitmap->height : 480;
  Encoded png;
  if (!encode(&png, w, h, rgb.data())) return failed(why, ENOMEM);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return failed(why, errno);
  for (size_t done = 0; done < png.bytes.size();) {
    const ssize_t n = ::write(fd, png.bytes.data() + done, png.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      return failed(why, error);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return failed(why, errno);
  return true;
}

}  // namespace zorna::platform
