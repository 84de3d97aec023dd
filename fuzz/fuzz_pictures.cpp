// The picture readers on files of any length: the whole data set is the
// fixture's, and the input replaces some of its pictures. Input: one byte
// naming an allocation to fail (0: none), then records of
//   [picture index] [length: 3 bytes, big-endian] [pattern length] [pattern]
// each making that picture a file of `length` bytes of the pattern repeated
// (zeros without a pattern); index bit 7 removes the file instead.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz_dir.h"
#include "platform/base/fault.h"
#include "render/render.h"
#include "support/fixture_data.h"
#include "support/temp_dir.h"

namespace {

using zorna::test::fixture_pictures;

std::string path_of(size_t picture) { return zorna::fuzz::progdir() + "/data/" + fixture_pictures()[picture].file; }

// The pictures the last input changed, restored before the next one.
std::set<size_t> g_changed;

void restore_changed() {
  static std::vector<std::vector<uint8_t>> originals(fixture_pictures().size());
  for (size_t p : g_changed) {
    if (originals[p].empty()) originals[p] = zorna::test::fixture_bytes(fixture_pictures()[p]);
    zorna::test::write_file(path_of(p), originals[p]);
  }
  g_changed.clear();
}

void apply_records(const uint8_t* data, size_t size) {
  const size_t count = fixture_pictures().size();
  while (size >= 5) {
    const size_t picture = (data[0] & 0x7F) % count;
    const bool remove = (data[0] & 0x80) != 0;
    // Up to twice the largest picture, so that long files occur too.
    const size_t length = (size_t{data[1]} << 16 | size_t{data[2]} << 8 | data[3]) % (2 * 640 * 480 * 2 + 1);
    const size_t pattern = std::min<size_t>(data[4], size - 5);
    const uint8_t* bytes = data + 5;
    data += 5 + pattern;
    size -= 5 + pattern;
    g_changed.insert(picture);
    if (remove) {
      std::filesystem::remove(path_of(picture));
      continue;
    }
    std::vector<uint8_t> file(length, 0);
    for (size_t n = 0; pattern && n < length; ++n) file[n] = bytes[n % pattern];
    zorna::test::write_file(path_of(picture), file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zorna::fuzz::silence_stdout();
  zorna::test::write_fixture_data(zorna::fuzz::progdir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  restore_changed();
  apply_records(data + 1, size - 1);
  if (!zorna::platform::parse_faults(data[0] ? "alloc:" + std::to_string(data[0]) : "", nullptr)) __builtin_trap();
  // In start-up order, up to the first failure; then the shutdown's releases.
  int16_t (*const readers[])() = {
      zorna::DecompresLogo,      zorna::DecompresNavigation,  zorna::Decompres_Clips,
      zorna::Decompres_Menu,     zorna::DecompresOptions,     zorna::DecompresPictScene,
      zorna::DecompresPictCoding, zorna::DecompresSpriteArticles, zorna::DecompresMouseCursor,
      zorna::DecompresPressedButtons};
  for (auto read : readers)
    if (!read()) break;
  zorna::release_logo();
  zorna::release_pictures();
  zorna::release_texture(zorna::but_press_tex, zorna::but_press_st);
  zorna::platform::clear_faults();
  return 0;
}
