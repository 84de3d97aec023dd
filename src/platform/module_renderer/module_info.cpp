// What libopenmpt makes of a module file: format, channels, duration and
// the loader's complaints.
#include <libopenmpt/libopenmpt.h>

#include <cstring>

#include "platform/ptplay.h"

namespace zorna::platform {

namespace {

// Collects the loader's log; libopenmpt prefixes each message with its
// level ("warning: ...", "error: ...").
void collect_log(const char* message, void* user) {
  auto* info = static_cast<ModuleInfo*>(user);
  if (!message) return;
  info->log += message;
  info->log += '\n';
  if (std::strncmp(message, "warning", 7) == 0 || std::strncmp(message, "error", 5) == 0) ++info->warnings;
}

std::string metadata(openmpt_module* module, const char* key) {
  const char* value = openmpt_module_get_metadata(module, key);
  std::string text = value ? value : "";
  openmpt_free_string(value);
  return text;
}

}  // namespace

ModuleInfo inspect_module(const uint8_t* data, std::size_t size) {
  ModuleInfo info;
  int error = 0;
  const char* error_message = nullptr;
  openmpt_module* module = openmpt_module_create_from_memory2(data, size, collect_log, &info, openmpt_error_func_ignore,
                                                              nullptr, &error, &error_message, nullptr);
  if (error_message) {  // why the load failed
    info.log += error_message;
    info.log += '\n';
    ++info.warnings;
    openmpt_free_string(error_message);
  }
  if (!module) return info;
  info.ok = true;
  info.format = metadata(module, "type");
  info.format_name = metadata(module, "type_long");
  info.tracker = metadata(module, "tracker");
  info.title = metadata(module, "title");
  info.channels = openmpt_module_get_num_channels(module);
  info.duration_seconds = openmpt_module_get_duration_seconds(module);
  openmpt_module_destroy(module);
  return info;
}

}  // namespace zorna::platform
