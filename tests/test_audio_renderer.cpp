// The module renderer: what it recognises, and that its blocks continue
// each other in every layout the player asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ptplay.h"
#include "support/mod_file.h"

namespace zorna {
namespace {

// Works on its own copy, so the caller's module keeps its tag. The module must hold at least 1084
// bytes for the four written here.
std::vector<uint8_t> with_tag(std::vector<uint8_t> mod, const char* tag) {
  std::memcpy(&mod[1080], tag, 4);
  return mod;
}

TEST(ModuleRenderer, TestsWhatItCanPlay) {
  const std::vector<uint8_t> mod = test::build_mod();
  const std::vector<uint8_t> text(3000, 'x');
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    // How much of the data PtTest may look at. The tag ends at byte 1084, so 1000 bytes of a good
    // module are not enough to recognise it.
    uint32_t bytes;
    bool playable;
  };
  const Case cases[] = {
      {"M.K. module", mod, 1200, true},
      {"M!K! module", with_tag(mod, "M!K!"), 1200, true},
      {"text", text, 1200, false},
      {"zeros", std::vector<uint8_t>(3000, 0), 1200, false},
      {"a module's first bytes, short of its tag", mod, 1000, false},
      {"ten bytes", std::vector<uint8_t>(mod.begin(), mod.begin() + 10), 10, false},
  };
  for (const Case& c : cases) {
    const uint32_t type = PtTest("x.mod", c.data.data(), c.bytes);
    EXPECT_EQ(type != 0, c.playable) << c.what;
    // PtInit gets the full data even where the test saw less, so a type of 0 alone must make it
    // return null.
    PtModule* m = PtInit(c.data.data(), static_cast<uint32_t>(c.data.size()), 22050, type);
    EXPECT_EQ(m != nullptr, c.playable) << c.what;
    // Also reached with null for the unplayable cases, which PtCleanup has to accept.
    PtCleanup(m);
  }
}

struct Layout {
  int32_t freq, bits, channels;
};
const Layout kLayouts[] = {{48000, 16, 2}, {22050, 16, 1}, {11025, 8, 1}, {44100, 8, 2}};

// Renders frames in calls of block frames, at the player's stride.
std::vector<uint8_t> render(const Layout& l, int32_t frames, int32_t block) {
  const std::vector<uint8_t> mod = test::build_mod();
  PtModule* m = PtInit(mod.data(), static_cast<uint32_t>(mod.size()), l.freq, PtTest("", mod.data(), 1200));
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns one.
  EXPECT_NE(m, nullptr);
  const int32_t stride = l.bits / 8 * l.channels;
  std::vector<uint8_t> out(static_cast<size_t>(frames) * stride);
  // The last call is shortened to what remains: 44100 frames in blocks of 512 make 86 full calls
  // and one of 68.
  for (int32_t at = 0; at < frames; at += block)
    PtRender(m, &out[at * stride], &out[at * stride + l.bits / 8], stride, std::min(block, frames - at), 1, l.bits,
             l.channels);
  PtCleanup(m);
  return out;
}

TEST(ModuleRenderer, BlocksContinueWhereTheLastOneStopped) {
  for (const Layout& l : kLayouts) {
    const int32_t frames = l.freq * 2;
    EXPECT_EQ(render(l, frames, 512), render(l, frames, frames)) << l.freq << "/" << l.bits << "/" << l.channels;
  }
}

TEST(ModuleRenderer, WritesEachChannelAtItsStride) {
  // Stereo into two separate buffers of 16-bit samples, stride 2, against
  // the interleaved frames.
  const std::vector<uint8_t> mod = test::build_mod();
  const std::vector<uint8_t> interleaved = render({48000, 16, 2}, 4096, 4096);
  // A fresh module starts at the beginning of the tune, as the one inside render did, so the
  // frames line up.
  PtModule* m = PtInit(mod.data(), static_cast<uint32_t>(mod.size()), 48000, PtTest("", mod.data(), 1200));
  std::vector<uint8_t> left(2 * 4096), right(2 * 4096);
  PtRender(m, left.data(), right.data(), 2, 4096, 1, 16, 2);
  PtCleanup(m);
  for (size_t n = 0; n < 4096; ++n) {
    // An interleaved frame takes 4 bytes: the left sample is at 4n and the right one at 4n + 2.
    ASSERT_EQ(std::memcmp(&interleaved[4 * n], &left[2 * n], 2), 0) << n;
    ASSERT_EQ(std::memcmp(&interleaved[4 * n + 2], &right[2 * n], 2), 0) << n;
  }
}

TEST(ModuleRenderer, EightBitIsSixteenBitRounded) {
  const std::vector<uint8_t> wide = render({22050, 16, 1}, 22050, 1024);
  const std::vector<uint8_t> narrow = render({22050, 8, 1}, 22050, 1024);
  int loud = 0;
  for (size_t n = 0; n < narrow.size(); ++n) {
    int16_t w;
    std::memcpy(&w, &wide[2 * n], 2);
    // Rounding to steps of 256 is off by at most 128, with 1 more allowed as slack. For example,
    // 300 becomes 1, which stands for 256 and is 44 away.
    ASSERT_NEAR(static_cast<int8_t>(narrow[n]) * 256, w, 128 + 1) << n;
    loud += std::abs(w) > 2000;
  }
  // Silence would pass the comparison above, so more than 1000 samples must be well away from
  // zero.
  EXPECT_GT(loud, 1000);
}

TEST(ModuleRenderer, LoopsForever) {
  // The test tune lasts 7.68 s; twenty seconds on, it still plays.
  const Layout l{11025, 8, 1};
  const std::vector<uint8_t> out = render(l, l.freq * 20, 512);
  int loud = 0;
  // One byte is one frame in this layout, so this covers exactly the last second.
  for (size_t n = out.size() - l.freq; n < out.size(); ++n) loud += std::abs(static_cast<int8_t>(out[n])) > 8;
  // More than 2756 of the 11025 samples must be audible, so a brief leftover click is not enough.
  EXPECT_GT(loud, l.freq / 4);
}

}  // namespace
}  // namespace zorna
