#include "platform/audio_device/wav.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/audio_device/filter.h"
#include "platform/base/run_files.h"

namespace zorna::platform {
namespace {

constexpr uint32_t kChannels = 2;
constexpr uint32_t kFrameBytes = 2 * kChannels;

void le32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}
void le16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

bool WavWriter::open(const std::string& path) {
  finish();
  file_ = std::fopen(path.c_str(), "wb");
  path_ = path;
  failed_ = false;
  frames_ = 0;
  seekable_ = file_ && std::fseek(file_, 0, SEEK_SET) == 0;
  if (file_) header();
  return file_ != nullptr;
}

void WavWriter::header() {
  // A pipe cannot have its header completed: it gives the largest size.
  constexpr uint64_t kMaxData = 0xFFFFFFFFu - 36;
  const uint64_t data = seekable_ ? std::min<uint64_t>(frames_ * kFrameBytes, kMaxData) : kMaxData;
  uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                   16,  0,   0,   0,   0, 0, 0, 0, 0,   0,   0,   0,   0,   0,   0,   0,
                   0,   0,   0,   0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
  le32(h + 4, static_cast<uint32_t>(36 + data));
  le16(h + 20, 1);  // PCM
  le16(h + 22, kChannels);
  le32(h + 24, kMixRate);
  le32(h + 28, kMixRate * kFrameBytes);
  le16(h + 32, kFrameBytes);
  le16(h + 34, 16);
  le32(h + 40, static_cast<uint32_t>(data));
  check((!seekable_ || std::fseek(file_, 0, SEEK_SET) == 0) && std::fwrite(h, 1, sizeof h, file_) == sizeof h);
}

void WavWriter::check(bool written) {
  const int error = errno;
  if (written || failed_) return;
  failed_ = true;
  output_write_failed("zorna: cannot write audio file '" + path_ + "': " + std::strerror(error));
}

void WavWriter::write(const int16_t* frames, int count) {
  if (!file_ || count <= 0) return;
  uint8_t bytes[4096];
  const size_t samples = static_cast<size_t>(count) * kChannels;
  for (size_t done = 0; done < samples;) {
    const size_t n = std::min(samples - done, sizeof bytes / 2);
    for (size_t k = 0; k < n; ++k) le16(bytes + 2 * k, static_cast<uint16_t>(frames[done + k]));
    check(std::fwrite(bytes, 2, n, file_) == n);
    done += n;
  }
  frames_ += static_cast<uint64_t>(count);
}

void WavWriter::finish() {
  if (!file_) return;
  if (seekable_) {
    // After a failed write (a full disk, the file size limit) the file
    // holds fewer frames than it was given: the header counts those it
    // holds.
    struct stat st {};
    if (failed_) {
      std::fflush(file_);
      if (::fstat(::fileno(file_), &st) == 0)
        frames_ = std::min<uint64_t>(frames_, st.st_size > 44 ? static_cast<uint64_t>(st.st_size - 44) / kFrameBytes : 0);
    }
    header();
  }
  check(std::fclose(file_) == 0);
  file_ = nullptr;
}

}  // namespace zorna::platform
