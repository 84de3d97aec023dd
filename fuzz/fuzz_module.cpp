// The module renderer on arbitrary bytes: the test, the preparation and a
// few blocks of rendering in one of the three output formats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ptplay.h"

namespace {

struct Format {
  int32_t freq, bits, channels;
};
constexpr Format kFormats[3] = {{48000, 16, 2}, {22050, 16, 1}, {11025, 8, 1}};
constexpr int32_t kFrames = 1024;
constexpr int kBlocks = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t bytes = static_cast<uint32_t>(size);
  // The player lets the test examine the first 1200 bytes at most.
  const uint32_t type = zorna::PtTest("fuzz.mod", data, bytes < 1200 ? bytes : 1200);
  if (type == 0) return 0;
  const Format& f = kFormats[size % 3];
  zorna::PtModule* module = zorna::PtInit(data, bytes, f.freq, type);
  if (!module) return 0;
  const int32_t sample = f.bits / 8;
  const int32_t stride = sample * f.channels;
  std::vector<uint8_t> block(static_cast<size_t>(kFrames) * stride);
  for (int b = 0; b < kBlocks; ++b)
    zorna::PtRender(module, block.data(), block.data() + (f.channels == 2 ? sample : 0), stride, kFrames, 1,
                    f.bits, f.channels);
  zorna::PtCleanup(module);
  return 0;
}
