// The browser build records no video: it has no FFmpeg. --video-out then
// fails at start with its one line, as any file that cannot be made does.
#include "platform/capture/video_module.h"
#include "platform/capture/video_out.h"

namespace zorna::platform {

bool video_module_ready(std::string* why) {
  if (why) *why = "video recording is not part of the browser build";
  return false;
}
bool video_module_ready_or_say_once() { return false; }

struct VideoOut::State {};

bool video_extension_known(const std::string&) { return true; }

VideoOut::VideoOut() = default;
VideoOut::~VideoOut() = default;

bool VideoOut::open(const std::string&, bool, int, std::string* why) {
  if (why) *why = "video recording is not part of the browser build";
  return false;
}
bool VideoOut::frame(const uint32_t*) { return false; }
bool VideoOut::audio(const int16_t*, int) { return false; }
bool VideoOut::finish(std::string*) { return true; }

}  // namespace zorna::platform
