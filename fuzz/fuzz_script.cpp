// The runner's script parser on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/runner/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zorna::platform::Script script;
  std::string error;
  if (zorna::platform::parse_script(text, "fuzz.txt", &script, &error)) {
    // Batches are due in order, and the last wait ends no earlier.
    int64_t due = 0;
    for (const auto& batch : script.batches) {
      if (batch.due < due || batch.commands.empty()) __builtin_trap();
      due = batch.due;
    }
    if (script.end_tick < due) __builtin_trap();
  } else if (error.rfind("fuzz.txt:", 0) != 0) {
    __builtin_trap();
  }
  return 0;
}
