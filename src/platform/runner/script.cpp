#include "platform/runner/script.h"

#include <sstream>

#include "platform/base/numbers.h"
#include "platform/base/run_end.h"
#include "platform/base/run_files.h"
#include "platform/capture/screenshot.h"
#include "platform/windows/backend.h"
#include "platform/windows/close_request.h"
#include "platform/windows/gadget_toolkit.h"
#include "platform/windows/input.h"

namespace zorna::platform {
namespace {

bool valid_shot_name(const std::string& n) {
  if (n.empty() || n == "." || n == "..") return false;
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

constexpr int64_t kMaxTicks = int64_t{1} << 62;

struct Syntax {
  const char* word;
  ScriptCommand::Kind kind;
  int args;         // numeric arguments
  int64_t lo, hi;   // the range of every argument
  const char* range;  // the error when one is outside it
};

const Syntax kSyntax[] = {
    {"press", ScriptCommand::kPress, 1, 0, 0x7F, "key codes are 0 to 0x7f"},
    {"release", ScriptCommand::kRelease, 1, 0, 0x7F, "key codes are 0 to 0x7f"},
    {"key", ScriptCommand::kKey, 1, 0, 0x7F, "key codes are 0 to 0x7f"},
    {"qualifier", ScriptCommand::kQualifier, 1, 0, 0xFFFF, "qualifier is 16 bits"},
    {"move", ScriptCommand::kMove, 2, -32768, 32767, "pointer position out of range"},
    {"click", ScriptCommand::kClick, 2, -32768, 32767, "pointer position out of range"},
    {"char", ScriptCommand::kChar, 1, 0, 255, "char codes are 0 to 255"},
    {"cycle", ScriptCommand::kCycle, 2, 0, 0xFFFF, "gadget ids and entries are 0 to 0xffff"},
    {"gadget", ScriptCommand::kGadget, 1, 0, 0xFFFF, "gadget ids are 0 to 0xffff"},
    {"close", ScriptCommand::kClose, 0, 0, 0, ""},
};

}  // namespace

bool parse_script(const std::string& text, const std::string& file, Script* out, std::string* error) {
  Script script;
  script.file = file;
  int64_t now = 0;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  auto fail = [&](const std::string& what) {
    *error = file + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++line;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    ScriptCommand c;
    c.line = line;
    std::vector<int64_t> nums;
    auto numbers = [&](size_t count) {
      if (w.size() != count + 1) return false;
      for (size_t k = 1; k <= count; ++k) {
        int64_t v = 0;
        if (!parse_integer(w[k], &v)) return false;
        nums.push_back(v);
      }
      return true;
    };
    if (cmd == "wait") {
      if (!numbers(1) || nums[0] < 0) return fail("wait takes a number of ticks");
      // Ticks stay far from overflow wherever the runner adds to them.
      if (nums[0] > kMaxTicks - now)
        return fail("the waits add up to more than " + std::to_string(kMaxTicks) + " ticks");
      now += nums[0];
      continue;
    }
    bool known = false;
    for (const Syntax& s : kSyntax) {
      if (cmd != s.word) continue;
      known = true;
      if (!numbers(static_cast<size_t>(s.args)))
        return fail(cmd + " takes " + std::to_string(s.args) + (s.args == 1 ? " number" : " numbers"));
      for (int64_t v : nums)
        if (v < s.lo || v > s.hi) return fail(s.range);
      c.kind = s.kind;
      if (s.args > 0) c.a = static_cast<int>(nums[0]);
      if (s.args > 1) c.b = static_cast<int>(nums[1]);
    }
    if (!known) {
      if (cmd == "lmb" || cmd == "rmb") {
        if (w.size() != 2 || (w[1] != "down" && w[1] != "up")) return fail(cmd + " takes down or up");
        bool down = w[1] == "down";
        c.kind = cmd == "lmb" ? (down ? ScriptCommand::kLmbDown : ScriptCommand::kLmbUp)
                              : (down ? ScriptCommand::kRmbDown : ScriptCommand::kRmbUp);
      } else if (cmd == "wheel") {
        if (w.size() != 2 || (w[1] != "up" && w[1] != "down")) return fail("wheel takes up or down");
        c.kind = w[1] == "up" ? ScriptCommand::kWheelUp : ScriptCommand::kWheelDown;
      } else if (cmd == "shot") {
        if (w.size() != 2 || !valid_shot_name(w[1]))
          return fail("shot takes a file name of letters, digits, '.', '_' and '-'");
        c.kind = ScriptCommand::kShot;
        c.name = w[1];
      } else {
        return fail("unknown command '" + cmd + "'");
      }
    }
    if (script.batches.empty() || script.batches.back().due != now) script.batches.push_back({now, {}});
    script.batches.back().commands.push_back(c);
  }
  script.end_tick = now;
  *out = std::move(script);
  return true;
}

void ScriptPlayer::deliver_due(int64_t now) {
  while (next_ < script_.batches.size() && script_.batches[next_].due <= now && input_window()) {
    for (const ScriptCommand& c : script_.batches[next_].commands) deliver(c);
    ++next_;
  }
}

bool ScriptPlayer::finished(int64_t now) const {
  return next_ >= script_.batches.size() && now >= script_.end_tick;
}

ScriptPlayer& script_player() {
  static ScriptPlayer player;
  return player;
}

void ScriptPlayer::deliver(const ScriptCommand& c) {
  Window* w = input_window();
  auto key = [&](uint16_t code) { post_input(w, IDCMP_RAWKEY, code, qualifier_, mouse_x_, mouse_y_); };
  auto button = [&](uint16_t code) { post_input(w, IDCMP_MOUSEBUTTONS, code, qualifier_, mouse_x_, mouse_y_); };
  // In a window with gadgets the left button goes to the toolkit first, as
  // on the desktop; a press that would drag the window does nothing here.
  auto left = [&](bool down) {
    if (down) {
      left_to_toolkit_ = false;
      if (w->FirstGadget) {
        Press p = gadget_press(w, mouse_x_, mouse_y_, qualifier_);
        left_to_toolkit_ = p != Press::kNone;
        if (p == Press::kGadget) backend().show(w);
      }
      if (!left_to_toolkit_) button(SELECTDOWN);
      return;
    }
    if (!left_to_toolkit_ || !w->FirstGadget) return button(SELECTUP);
    left_to_toolkit_ = false;
    gadget_release(w, mouse_x_, mouse_y_, qualifier_);
    backend().show(w);
  };
  auto move = [&](int mx, int my) {
    mouse_x_ = static_cast<int16_t>(mx);
    mouse_y_ = static_cast<int16_t>(my);
    post_input(w, IDCMP_MOUSEMOVE, 0xFF, qualifier_, mouse_x_, mouse_y_);
  };
  auto gadget = [&](int id) -> Gadget* {
    for (Gadget* g = w->FirstGadget; g; g = g->NextGadget)
      if (!g->context && g->kind != 0 && g->GadgetID == id) {
        if (g->disabled)
          fail_usage(script_.file + ":" + std::to_string(c.line) + ": gadget " + std::to_string(id) + " is disabled");
        return g;
      }
    fail_usage(script_.file + ":" + std::to_string(c.line) + ": the open window has no gadget " +
               std::to_string(id));
  };
  switch (c.kind) {
    case ScriptCommand::kPress: key(static_cast<uint16_t>(c.a)); break;
    case ScriptCommand::kRelease: key(static_cast<uint16_t>(c.a + 0x80)); break;
    case ScriptCommand::kKey:
      key(static_cast<uint16_t>(c.a));
      key(static_cast<uint16_t>(c.a + 0x80));
      break;
    case ScriptCommand::kQualifier: qualifier_ = static_cast<uint16_t>(c.a); break;
    case ScriptCommand::kMove: move(c.a, c.b); break;
    case ScriptCommand::kLmbDown: left(true); break;
    case ScriptCommand::kLmbUp: left(false); break;
    case ScriptCommand::kRmbDown: button(MENUDOWN); break;
    case ScriptCommand::kRmbUp: button(MENUUP); break;
    case ScriptCommand::kClick:
      move(c.a, c.b);
      left(true);
      left(false);
      break;
    case ScriptCommand::kWheelUp: key(0x7A); break;
    case ScriptCommand::kWheelDown: key(0x7B); break;
    case ScriptCommand::kChar:
      post_input(w, IDCMP_VANILLAKEY, static_cast<uint16_t>(c.a), qualifier_, mouse_x_, mouse_y_);
      break;
    case ScriptCommand::kCycle: {
      Gadget* g = gadget(c.a);
      if (g->kind != CYCLE_KIND || c.b < 0 || c.b >= static_cast<int>(g->entries.size()))
        fail_usage(script_.file + ":" + std::to_string(c.line) + ": gadget " + std::to_string(c.a) +
                   " has no entry " + std::to_string(c.b));
      g->active = c.b;
      draw_gadgets(w);
      backend().show(w);
      post_input(w, IDCMP_GADGETUP, static_cast<uint16_t>(c.b), qualifier_, mouse_x_, mouse_y_, g);
      break;
    }
    case ScriptCommand::kGadget:
      post_input(w, IDCMP_GADGETUP, 0, qualifier_, mouse_x_, mouse_y_, gadget(c.a));
      break;
    case ScriptCommand::kClose:
      request_close();  // its message is posted with the next delivery
      break;
    case ScriptCommand::kShot: {
      std::string path = shots_ + "/" + c.name + ".png", why;
      if (!write_png(path, w, &why))
        output_write_failed(script_.file + ":" + std::to_string(c.line) + ": cannot write " + path + ": " + why);
      break;
    }
  }
}

}  // namespace zorna::platform
