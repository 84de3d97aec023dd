#include "support/wav_header.h"

#include <cstdint>
#include <vector>

#include "support/temp_dir.h"

namespace zorna::test {

::testing::AssertionResult complete_wav(const std::string& path) {
  const std::vector<uint8_t> wav = read_file(path);
  if (wav.size() < 44) return ::testing::AssertionFailure() << path << " has " << wav.size() << " bytes";
  auto le32 = [&](size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | uint32_t(wav[at + 3]) << 24; };
  if (le32(4) != wav.size() - 8 || le32(40) != wav.size() - 44)
    return ::testing::AssertionFailure() << path << ": the header gives " << le32(40) << " bytes of " << wav.size() - 44;
  return ::testing::AssertionSuccess();
}

}  // namespace zorna::test
