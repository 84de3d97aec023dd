// An address of the page ("scene/3", after the '#') as the input a reader
// gives to get there from the start: Return in the options window (its
// defaults), the skip in the logo, the section's key, the cursor moves to
// the article's entry and Return. Each is fed, through the page's input,
// as soon as the screen on view takes it: Return when the options window
// opens, the skip when the magazine's window opens (the logo reads it at
// its first step), every later key when the main loop next waits, once
// the key before it has been handled.
#pragma once

#include <string>
#include <vector>

namespace zorna::platform {

class Route {
 public:
  // False (and no route) for anything that is not an address of the
  // magazine: "intro", "scene", "coding", "options", "scene/1" to
  // "scene/7", "coding/1" to "coding/8".
  bool set(const std::string& address);
  // Whether keys are still to come, or the place they lead to not yet
  // reported.
  bool active() const { return active_; }
  // A window opened: the first is the options window, the second the
  // magazine's.
  void window_opened();
  // The main loop is about to wait (it has reported its place).
  void main_loop_waits();

 private:
  bool active_ = false;
  int windows_ = 0;
  std::vector<int> keys_;  // for the main loop, by key position
  size_t next_ = 0;
};

}  // namespace zorna::platform
