#include "platform/capture/screenshot.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/windows/frame.h"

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

bool failed(std::string* why, int error) {
  *why = std::strerror(error);
  return false;
}

}  // namespace

bool write_png(const std::string& path, const Window* window, std::string* why) {
  std::vector<uint8_t> rgb;
  frame_rgb(window, &rgb);
  int32_t w = window ? window->RPort->bitmap->width : 640;
  int32_t h = window ? window->RPort->bitmap->height : 480;
  Encoded png;
  if (!stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3) || png.out_of_memory)
    return failed(why, ENOMEM);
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
