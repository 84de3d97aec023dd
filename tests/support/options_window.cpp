#include "support/options_window.h"

#include <stdexcept>

#include "app/app.h"
#include "platform/runtime.h"

namespace zorna::test {

std::vector<uint8_t> pattern_background(std::size_t size) {
  std::vector<uint8_t> bytes(size);
  // Keeps bits 13 to 20 of the product; offset 1 gives 187.
  for (std::size_t n = 0; n < size; ++n) bytes[n] = static_cast<uint8_t>((n * 2654435761u) >> 13);
  return bytes;
}

uint32_t background_pixel(const std::vector<uint8_t>& file, int x, int y) {
  // A row reads 293 × 3 = 879 bytes but starts only 877 after the last, so neighbouring rows share
  // two bytes.
  std::size_t at = static_cast<std::size_t>(y) * 877 + static_cast<std::size_t>(x) * 3;
  uint32_t rgb = 0;
  for (std::size_t k = 0; k < 3; ++k) rgb = rgb << 8 | (at + k < file.size() ? file[at + k] : 0u);
  return rgb;
}

BackgroundDir::BackgroundDir(const std::vector<uint8_t>& background) {
  write_file(dir.file("data/background.rgb"), background);
}

// The member is built first, so the background file exists before the runtime starts.
OptionsWindow::OptionsWindow(const std::vector<uint8_t>& background) : progdir_(background) {
  platform::RunOptions options;
  options.progdir = progdir_.dir.path();
  platform::start_headless_for_tests(options, "");
  if (SetupScreen() != 0 || OpenProject0Window() != 0) throw std::runtime_error("the options window did not open");
}

OptionsWindow::~OptionsWindow() {
  CloseProject0Window();
  delete dragbar;
  dragbar = nullptr;
  CloseDownScreen();
  sel = 0;
  esc_options = 0;
  platform::stop_headless_for_tests();
}

const Pixels& OptionsWindow::pixels() const { return Project0Wnd->RPort->bitmap->pixels; }

uint32_t OptionsWindow::pixel(int x, int y) const {
  return pixels()[static_cast<std::size_t>(y) * Project0Wnd->RPort->bitmap->width + x];
}

std::vector<OptionsWindow::Posted> OptionsWindow::take_messages() {
  std::vector<Posted> out;
  while (IntuiMessage* m = GT_GetIMsg(Project0Wnd->UserPort)) {
    // The fields are copied before the reply, which gives the message back.
    out.push_back({m->Class, m->IAddress ? m->IAddress->GadgetID : -1, m->Code});
    GT_ReplyIMsg(m);
  }
  return out;
}

}  // namespace zorna::test
