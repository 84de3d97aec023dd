// The options window open in the test's own process, headless, on a
// background file of a known pattern; and that picture computed on its own
// from the file's bytes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/temp_dir.h"

namespace zorna::test {

// The bytes the window's picture reads: 214 rows 877 bytes apart and the
// last row's 879.
constexpr std::size_t kBackgroundBytes = 214 * 877 + 879;

// size bytes, each a hash of its offset.
std::vector<uint8_t> pattern_background(std::size_t size = kBackgroundBytes);
// The pixel (x, y) of the picture drawn from these bytes: three bytes at
// y × 877 + x × 3, the bytes past the end of the file black.
uint32_t background_pixel(const std::vector<uint8_t>& file, int x, int y);

// A PROGDIR holding nothing but data/background.rgb.
struct BackgroundDir {
  TempDir dir;
  explicit BackgroundDir(const std::vector<uint8_t>& background);
};

class OptionsWindow {
 public:
  explicit OptionsWindow(const std::vector<uint8_t>& background = pattern_background());
  ~OptionsWindow();
  OptionsWindow(const OptionsWindow&) = delete;
  OptionsWindow& operator=(const OptionsWindow&) = delete;

  uint32_t pixel(int x, int y) const;
  const Pixels& pixels() const;

  struct Posted {
    uint32_t cls;
    int gadget_id;  // -1 without a gadget
    uint16_t code;
    bool operator==(const Posted&) const = default;
    friend void PrintTo(const Posted& p, std::ostream* os) {
      *os << "class 0x" << std::hex << p.cls << std::dec << " gadget " << p.gadget_id << " code " << p.code;
    }
  };
  // Takes every message waiting at the window's port.
  std::vector<Posted> take_messages();

 private:
  BackgroundDir progdir_;
};

}  // namespace zorna::test
