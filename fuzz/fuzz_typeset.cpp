// The article typesetter on arbitrary bytes: text, line breaks, the end
// byte and picture directives with any names and heights. PROGDIR holds the
// font and a few pictures under one-letter names: one shorter than any
// directive reads, one of a full strip, one longer than a strip, an empty
// one, and a directory.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz_dir.h"
#include "platform/graphics.h"
#include "platform/memory.h"
#include "render/render.h"
#include "support/temp_dir.h"
#include "text/text.h"

namespace {

using zorna::test::write_file;

// Picture bytes that are never zero, so that what lands in a strip shows.
std::vector<uint8_t> picture(size_t bytes) {
  std::vector<uint8_t> p(bytes);
  for (size_t n = 0; n < bytes; ++n) p[n] = static_cast<uint8_t>(n * 7 + 1);
  return p;
}

void make_progdir() {
  const std::string& dir = zorna::fuzz::progdir();
  write_file(dir + "/data/16bit-tex_font.raw", zorna::test::raw_picture(256, 256, 0xFFFF));
  write_file(dir + "/s", picture(1000));
  write_file(dir + "/f", picture(zorna::kStripBytes));
  write_file(dir + "/l", picture(3 * zorna::kStripBytes));
  write_file(dir + "/e", {});
  std::filesystem::create_directories(dir + "/d");
  write_file(dir + "/d/p", picture(448 * 2 * 40));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorna::fuzz::silence_stdout();
  make_progdir();
  zorna::BitMap* target = zorna::AllocBitMap(640, 480, 24, zorna::BMF_CLEAR, nullptr);
  int32_t error = 0;
  zorna::context = zorna::W3D_CreateContext(&error, target, 0, 2, true);
  if (!zorna::context || !zorna::load_font()) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  write_file(zorna::fuzz::progdir() + "/article.txt", std::vector<uint8_t>(data, data + size));
  if (zorna::render_text("PROGDIR:article.txt")) {
    if (zorna::cnt_save < 1 || zorna::cnt_save > zorna::kMaxStrips) __builtin_trap();
  } else if (zorna::article_held()) {
    __builtin_trap();  // a failure releases everything it made
  }
  zorna::free_article_data();
  if (zorna::article_held()) __builtin_trap();
  return 0;
}
