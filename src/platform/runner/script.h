// Input scripts for the runner: one command a line, delivered in batches
// at their ticks to the window that has the input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorna::platform {

struct ScriptCommand {
  enum Kind {
    kPress, kRelease, kKey, kQualifier, kMove, kLmbDown, kLmbUp, kRmbDown, kRmbUp, kClick,
    kWheelUp, kWheelDown, kChar, kCycle, kGadget, kClose, kShot
  };
  Kind kind = kKey;
  int a = 0;
  int b = 0;
  std::string name;
  int line = 0;
};

struct ScriptBatch {
  int64_t due = 0;  // tick at which the batch is delivered
  std::vector<ScriptCommand> commands;
};

struct Script {
  std::string file;
  std::vector<ScriptBatch> batches;
  int64_t end_tick = 0;  // when the last wait has passed
};

// Parses a script; on error returns false with "FILE:LINE: what" in *error.
bool parse_script(const std::string& text, const std::string& file, Script* out, std::string* error);

// Delivers a script's batches to the window open at the time.
class ScriptPlayer {
 public:
  // shots: the folder the shot command writes into.
  void load(Script script, std::string shots) {
    script_ = std::move(script);
    shots_ = std::move(shots);
  }
  bool loaded() const { return !script_.file.empty(); }
  // Delivers every batch due at or before now (when a window is open).
  void deliver_due(int64_t now);
  // Everything delivered and the last wait passed: nothing more arrives.
  bool finished(int64_t now) const;
  int64_t end_tick() const { return script_.end_tick; }

 private:
  void deliver(const ScriptCommand& c);
  Script script_;
  std::string shots_ = ".";
  size_t next_ = 0;
  uint16_t qualifier_ = 0;
  int16_t mouse_x_ = 0;
  int16_t mouse_y_ = 0;
  bool left_to_toolkit_ = false;  // the left button's press went to the gadgets
};

// The run's script (loaded at the start of the run).
ScriptPlayer& script_player();

}  // namespace zorna::platform
