// A virtual X server of a test's own (Debian's Xvfb) and the X tools that
// drive and watch programs on it: xdotool for input, xwd for shots.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/image.h"

namespace zorna::test {

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class Xvfb {
 public:
  // Starts a server with one screen of width × height on a free display
  // number. When the tools are missing or the server does not start,
  // missing() says why.
  Xvfb(int width, int height);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& missing() const { return missing_; }
  // Ends the server now (the programs on it lose their connection).
  void stop();
  // The environment that puts a program on this server.
  std::map<std::string, std::string> env() const;

  // xdotool with these arguments; its output.
  std::string xdotool(const std::vector<std::string>& args) const;
  // The id of the window of exactly that name, once it is on view (waiting
  // up to seconds); "" when it did not come.
  std::string wait_window(const std::string& name, double seconds) const;
  Geometry geometry(const std::string& window) const;
  // A shot of a window (or of the whole screen for "root"); false with the
  // reason in *why.
  bool shot(const std::string& window, Image* out, std::string* why) const;

 private:
  std::string missing_;
  std::string display_;
  std::string xdotool_, xwd_;
  pid_t pid_ = -1;
};

// Decodes an XWD file of 24 or 32 bits a pixel, as xwd writes it.
bool decode_xwd(const std::vector<uint8_t>& bytes, Image* out, std::string* why);

}  // namespace zorna::test
