// A headless magazine window with its back buffer and render context, set
// up as the start-up leaves them before the intro, for tests that draw in
// one process. Only one may exist at a time.
#pragma once

#include <cstdint>
#include <string>

namespace zorna::test {

class HeadlessDisplay {
 public:
  // progdir: what PROGDIR: names; script: input delivered to the window.
  explicit HeadlessDisplay(const std::string& progdir = ".", const std::string& script = "");
  ~HeadlessDisplay();
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

  // A pixel of the back buffer (being drawn) and of the frame on view.
  uint32_t back(int x, int y) const;
  uint32_t shown(int x, int y) const;
};

}  // namespace zorna::test
