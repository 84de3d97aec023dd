// VideoOut through the recording module: the FFmpeg writer is a shared
// object of its own (zorna-recorder.so, in a package of its own), loaded
// with dlopen when the first recording starts, so that reading the magazine
// needs none of FFmpeg's libraries. The module is looked for only at fixed
// places relative to the program's own file: beside it (the build tree),
// then in the private library folder of an installation. No environment
// variable or option can name another file to load.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/base/program_dir.h"
#include "platform/capture/video_module.h"
#include "platform/capture/video_out.h"

namespace zorna::platform {
namespace {

struct Module {
  const ZornaVideoModule* table = nullptr;
  std::string why;  // when there is no table
};

Module load() {
  const std::string file = installed_file(
      {"zorna-recorder.so", "../lib/zorna/zorna-recorder.so", "../lib/games/zorna/zorna-recorder.so"});
  if (file.empty()) return {nullptr, "video recording needs the zorna-recorder package, which is not installed"};
  // Kept loaded to the end: a writer's threads may run until the exit.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return {nullptr, "the recording module cannot be loaded (" + std::string(dlerror()) + ")"};
  auto entry = reinterpret_cast<ZornaVideoEntry>(dlsym(handle, ZORNA_VIDEO_ENTRY));
  const ZornaVideoModule* table = entry ? entry(ZORNA_VIDEO_ABI) : nullptr;
  if (!table) {
    dlclose(handle);
    return {nullptr, "the recording module " + file + " belongs to another version of zorna"};
  }
  return {table, ""};
}

const Module& module() {
  static const Module m = load();
  return m;
}

}  // namespace

bool video_module_ready(std::string* why) {
  if (module().table) return true;
  if (why) *why = module().why;
  return false;
}

bool video_module_ready_or_say_once() {
  static std::atomic<bool> said{false};
  std::string why;
  if (video_module_ready(&why)) return true;
  if (!said.exchange(true)) std::fprintf(stderr, "zorna: %s\n", why.c_str());
  return false;
}

bool video_extension_known(const std::string& path) { return video_extension_index(path) >= 0; }

struct VideoOut::State {
  const ZornaVideoModule* table;
  ZornaVideoWriter* writer;
};

VideoOut::VideoOut() = default;
VideoOut::~VideoOut() {
  std::string ignored;
  finish(&ignored);
}

bool VideoOut::open(const std::string& path, bool exact, int scale, std::string* why) {
  std::string ignored;
  finish(&ignored);
  if (!video_module_ready(why)) return false;
  char text[512] = "";
  ZornaVideoWriter* writer = module().table->open(path.c_str(), exact, scale, text, sizeof text);
  if (!writer) {
    *why = text;
    return false;
  }
  state_ = std::make_unique<State>(State{module().table, writer});
  return true;
}

bool VideoOut::frame(const uint32_t* pixels) { return state_ && state_->table->frame(state_->writer, pixels); }
bool VideoOut::audio(const int16_t* frames, int count) {
  return state_ && state_->table->audio(state_->writer, frames, count);
}

bool VideoOut::finish(std::string* why) {
  if (!state_) return true;
  char text[512] = "";
  const bool ok = state_->table->finish(state_->writer, text, sizeof text);
  state_.reset();
  if (!ok) *why = text;
  return ok;
}

}  // namespace zorna::platform
