// The PNG <-> raw converter: exact round trips in every format, and clear
// refusals of pictures of the wrong size.
#include <gtest/gtest.h>

#include "pictures_support.h"

namespace {

const std::string kTool = ZORNA_RAWCONV_TOOL;

// The string goes to pictest::run as one command line, so callers wrap each path in
// pictest::quoted before it gets here.
std::string cmd(const std::string& args) { return kTool + " " + args; }

// Every 16-bit word once: all colour levels, opaque and transparent alike.
std::vector<uint8_t> all_words() {
  // Each word is stored high byte first, so 0x1234 becomes 0x12, 0x34. The 65536 words make 131072
  // bytes, exactly a 256 x 256 picture at two bytes a pixel.
  std::vector<uint8_t> bytes;
  for (unsigned w = 0; w < 65536; ++w) {
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    bytes.push_back(static_cast<uint8_t>(w & 255));
  }
  return bytes;
}

TEST(Rawconv, RawToPngAndBackIsExact) {
  pictest::TempDir dir("rawconv");
  pictest::write_bytes(dir / "all.raw", all_words());
  for (const char* format : {"2", "3"}) {
    const std::string args = std::string(" ") + format + " 256 256";
    // Both passes reuse the same file names. Stopping on a failed command keeps the second format
    // from being judged by the back.raw the first one left.
    ASSERT_EQ(pictest::run(cmd("raw2png " + pictest::quoted(dir / "all.raw") + " " + pictest::quoted(dir / "all.png") + args)), 0);
    ASSERT_EQ(pictest::run(cmd("png2raw " + pictest::quoted(dir / "all.png") + " " + pictest::quoted(dir / "back.raw") + args)), 0);
    EXPECT_TRUE(pictest::read_bytes(dir / "back.raw") == all_words()) << "format " << format;
  }
}

TEST(Rawconv, WindowBackgroundToPngAndBackIsExact) {
  pictest::TempDir dir("rawconv");
  const auto original = pictest::read_bytes(pictest::data("background.rgb"));
  // A row of 293 three-byte pixels takes 879 bytes, but the size fits 215 rows starting 877 bytes
  // apart: 214 * 877 + 879 = 188557.
  ASSERT_EQ(original.size(), 214u * 877 + 879);
  ASSERT_EQ(pictest::run(cmd("rgb2png " + pictest::quoted(pictest::data("background.rgb")) + " " +
                             pictest::quoted(dir / "bg.png"))),
            0);
  ASSERT_EQ(pictest::run(cmd("png2rgb " + pictest::quoted(dir / "bg.png") + " " + pictest::quoted(dir / "bg.rgb"))), 0);
  EXPECT_TRUE(pictest::read_bytes(dir / "bg.rgb") == original);
}

TEST(Rawconv, RefusesWrongSizesAndArguments) {
  pictest::TempDir dir("rawconv");
  pictest::write_bytes(dir / "small.raw", std::vector<uint8_t>(100));
  pictest::write_bytes(dir / "short.rgb", std::vector<uint8_t>(214 * 877 + 878));
  const std::string raw = pictest::quoted(pictest::data("full_picts/bar.raw"));
  // The PNG cases below need a valid 16 x 16 picture, so that the refusal comes from their
  // arguments.
  ASSERT_EQ(pictest::run(cmd("raw2png " + raw + " " + pictest::quoted(dir / "bar.png") + " 3 16 16")), 0);
  const std::string png = pictest::quoted(dir / "bar.png"), out = pictest::quoted(dir / "out");
  const std::vector<std::string> refused = {
      "raw2png " + pictest::quoted(dir / "small.raw") + " " + out + " 2 16 16",  // 100 bytes, not 512
      "png2raw " + png + " " + out + " 3 32 16",                                 // the PNG is 16 x 16
      "png2rgb " + png + " " + out,                                              // not 293 x 215
      "rgb2png " + pictest::quoted(dir / "short.rgb") + " " + out,               // a byte short
      "raw2png " + raw + " " + out + " 4 16 16",                                 // no format 4
      "raw2png " + raw + " " + out + " 3 sixteen 16",
      "png2raw " + pictest::quoted(dir / "missing.png") + " " + out + " 3 16 16",
      "convert " + raw,
  };
  for (const std::string& args : refused) EXPECT_EQ(pictest::run(cmd(args)), 1) << args;
  // The cases that name an output share this path, so one check after the loop shows that no
  // refusal left a file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace
