#include "platform/backends/web/input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/windows/backend.h"
#include "platform/windows/input.h"

namespace zorna::platform {
namespace {

// The browser's names of key positions (KeyboardEvent.code) and the
// positions the key map knows them by.
struct CodeName {
  const char* code;
  int position;
};

constexpr CodeName kCodes[] = {
    {"Backquote", kKeyGrave},      {"Digit1", kKey1},
    {"Digit2", kKey2},             {"Digit3", kKey3},
    {"Digit4", kKey4},             {"Digit5", kKey5},
    {"Digit6", kKey6},             {"Digit7", kKey7},
    {"Digit8", kKey8},             {"Digit9", kKey9},
    {"Digit0", kKey0},             {"Minus", kKeyMinus},
    {"Equal", kKeyEquals},         {"Backslash", kKeyBackslash},
    {"IntlBackslash", kKeyNonUsBackslash},
    {"Backspace", kKeyBackspace},  {"Tab", kKeyTab},
    {"KeyQ", kKeyQ},               {"KeyW", kKeyW},
    {"KeyE", kKeyE},               {"KeyR", kKeyR},
    {"KeyT", kKeyT},               {"KeyY", kKeyY},
    {"KeyU", kKeyU},               {"KeyI", kKeyI},
    {"KeyO", kKeyO},               {"KeyP", kKeyP},
    {"BracketLeft", kKeyLeftBracket}, {"BracketRight", kKeyRightBracket},
    {"Enter", kKeyReturn},         {"CapsLock", kKeyCapsLock},
    {"KeyA", kKeyA},               {"KeyS", kKeyS},
    {"KeyD", kKeyD},               {"KeyF", kKeyF},
    {"KeyG", kKeyG},               {"KeyH", kKeyH},
    {"KeyJ", kKeyJ},               {"KeyK", kKeyK},
    {"KeyL", kKeyL},               {"Semicolon", kKeySemicolon},
    {"Quote", kKeyApostrophe},     {"KeyZ", kKeyZ},
    {"KeyX", kKeyX},               {"KeyC", kKeyC},
    {"KeyV", kKeyV},               {"KeyB", kKeyB},
    {"KeyN", kKeyN},               {"KeyM", kKeyM},
    {"Comma", kKeyComma},          {"Period", kKeyPeriod},
    {"Slash", kKeySlash},          {"Space", kKeySpace},
    {"Escape", kKeyEscape},        {"Delete", kKeyDelete},
    {"Insert", kKeyInsert},        {"PageUp", kKeyPageUp},
    {"PageDown", kKeyPageDown},    {"Home", kKeyHome},
    {"End", kKeyEnd},              {"ArrowUp", kKeyUp},
    {"ArrowDown", kKeyDown},       {"ArrowLeft", kKeyLeft},
    {"ArrowRight", kKeyRight},     {"F1", kKeyF1},
    {"F2", kKeyF2},                {"F3", kKeyF3},
    {"F4", kKeyF4},                {"F5", kKeyF5},
    {"F6", kKeyF6},                {"F7", kKeyF7},
    {"F8", kKeyF8},                {"F9", kKeyF9},
    {"F10", kKeyF10},              {"F11", kKeyF11},
    {"F12", kKeyF12},              {"Help", kKeyHelp},
    {"Numpad0", kKeyKp0},         {"Numpad1", kKeyKp1},
    {"Numpad2", kKeyKp2},         {"Numpad3", kKeyKp3},
    {"Numpad4", kKeyKp4},         {"Numpad5", kKeyKp5},
    {"Numpad6", kKeyKp6},         {"Numpad7", kKeyKp7},
    {"Numpad8", kKeyKp8},         {"Numpad9", kKeyKp9},
    {"NumpadDecimal", kKeyKpPeriod}, {"NumpadEnter", kKeyKpEnter},
    {"NumpadSubtract", kKeyKpMinus}, {"NumpadAdd", kKeyKpPlus},
    {"NumpadMultiply", kKeyKpMultiply}, {"NumpadDivide", kKeyKpDivide},
    {"NumpadParenLeft", kKeyKpLeftParen}, {"NumpadParenRight", kKeyKpRightParen},
    {"ShiftLeft", kKeyLeftShift},     {"ShiftRight", kKeyRightShift},
    {"ControlLeft", kKeyLeftCtrl},    {"ControlRight", kKeyRightCtrl},
    {"AltLeft", kKeyLeftAlt},         {"AltRight", kKeyRightAlt},
    {"MetaLeft", kKeyLeftGui},        {"MetaRight", kKeyRightGui},
};

int position_of(const char* code) {
  for (const CodeName& c : kCodes)
    if (std::strcmp(c.code, code) == 0) return c.position;
  return 0;
}

std::vector<WebEvent> g_events;
Held g_mods;
// Keys and buttons whose press was queued and not yet its release.
std::vector<int> g_keys_down;
unsigned g_buttons_down = 0;  // bit 1 << button
int g_x = 0, g_y = 0;         // the pointer's last picture pixel

bool is_modifier(int position) {
  switch (position) {
    case kKeyLeftShift: case kKeyRightShift: case kKeyLeftCtrl: case kKeyRightCtrl:
    case kKeyLeftAlt: case kKeyRightAlt: case kKeyLeftGui: case kKeyRightGui: case kKeyCapsLock:
      return true;
    default:
      return false;
  }
}

// The modifiers as the browser tells them: which side is held is known
// only from the modifier keys' own events.
void note_modifier(int position, bool down) {
  switch (position) {
    case kKeyLeftShift: g_mods.left_shift = down; break;
    case kKeyRightShift: g_mods.right_shift = down; break;
    case kKeyLeftAlt: g_mods.left_alt = down; break;
    case kKeyRightAlt: g_mods.right_alt = down; break;
    case kKeyLeftGui: g_mods.left_amiga = down; break;
    case kKeyRightGui: g_mods.right_amiga = down; break;
    case kKeyCapsLock:
      if (down) g_mods.caps_lock = !g_mods.caps_lock;
      break;
    default: break;
  }
}

void sync_modifiers(bool shift, bool ctrl, bool alt, bool meta) {
  if (!shift) g_mods.left_shift = g_mods.right_shift = false;
  if (!alt) g_mods.left_alt = g_mods.right_alt = false;
  if (!meta) g_mods.left_amiga = g_mods.right_amiga = false;
  g_mods.control = ctrl;
}

void queue_key(WebEvent ev) {
  const bool down = ev.kind == WebEvent::kKeyDown;
  note_modifier(ev.position, down);
  std::erase(g_keys_down, ev.position);
  if (down && ev.position) g_keys_down.push_back(ev.position);
  ev.mods = g_mods;
  g_events.push_back(std::move(ev));
}

bool key_down(int position) {
  return std::find(g_keys_down.begin(), g_keys_down.end(), position) != g_keys_down.end();
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
  WebEvent ev;
  ev.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? WebEvent::kKeyDown : WebEvent::kKeyUp;
  ev.position = position_of(e->code);
  ev.repeat = e->repeat;
  const bool down = ev.kind == WebEvent::kKeyDown;
  const bool modifier = is_modifier(ev.position);
  sync_modifiers(e->shiftKey || g_mods.left_shift || g_mods.right_shift, e->ctrlKey, e->altKey, e->metaKey);
  // A key with Ctrl, Alt or Meta is the browser's (reload, the address
  // bar, find, zoom, history): the magazine has no such keys. A release
  // comes only to a key whose press did.
  if (!modifier && (down ? e->ctrlKey || e->altKey || e->metaKey : ev.position && !key_down(ev.position)))
    return false;
  // A printable key names one character; named keys ("Enter") are longer.
  if (down && !e->ctrlKey && !e->metaKey) {
    const unsigned char lead = static_cast<unsigned char>(e->key[0]);
    const size_t length = std::strlen(e->key);
    const size_t want = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    if (length > 0 && length == want) ev.text = e->key;
  }
  const int position = ev.position;
  queue_key(std::move(ev));
  // The magazine's keys do not scroll the page; reload, full screen and the
  // developer tools (F5, F11, F12) and the modifiers keep what the browser
  // does with them.
  return position != 0 && !modifier && position != kKeyF5 && position != kKeyF11 && position != kKeyF12;
}

bool wants(const Window* w, uint32_t cls) { return w && (w->IDCMPFlags & cls); }

}  // namespace

void listen_web_events() {
  const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(doc, nullptr, true, on_key);
  emscripten_set_keyup_callback(doc, nullptr, true, on_key);
}

std::vector<WebEvent> take_web_events() {
  std::vector<WebEvent> out;
  out.swap(g_events);
  return out;
}

void feed_key(int position) {
  for (WebEvent::Kind kind : {WebEvent::kKeyDown, WebEvent::kKeyUp}) {
    WebEvent ev;
    ev.kind = kind;
    ev.position = position;
    queue_key(std::move(ev));
  }
}

Held WebInput::held() const {
  Held h = mods_;
  h.left_button = left_;
  h.right_button = right_;
  h.middle_button = middle_;
  return h;
}

void WebInput::post(Window* w, uint32_t cls, uint16_t code, uint16_t qualifier) {
  if (wants(w, cls)) post_input(w, cls, code, qualifier, x_, y_);
}

void WebInput::reset() {
  left_owner_ = Press::kNone;
  wheel_ = 0;
}

void WebInput::handle(const WebEvent& event, Window* w) {
  mods_ = event.mods;
  if (!w) return;
  // The pointer cannot leave an own screen: the black border counts as the
  // picture's nearest edge. Beside a window on the page, the mouse is the
  // window's only while a button held since a press in it is down.
  WebEvent e = event;
  const bool inside = e.x >= 0 && e.y >= 0 && e.x < w->Width && e.y < w->Height;
  const bool mouse = e.kind == WebEvent::kMove || e.kind == WebEvent::kButtonDown ||
                     e.kind == WebEvent::kButtonUp || e.kind == WebEvent::kWheel;
  if (w->WScreen && w->WScreen->own) {
    e.x = std::clamp(e.x, 0, w->Width - 1);
    e.y = std::clamp(e.y, 0, w->Height - 1);
  } else if (mouse && !inside && e.kind != WebEvent::kButtonUp && !(left_ || right_ || middle_)) {
    return;
  }
  // A release whose press was not the window's is not either.
  const bool pressed = e.button == 0 ? left_ : e.button == 2 ? right_ : middle_;
  if (e.kind == WebEvent::kButtonUp && !pressed) return;
  switch (e.kind) {
    case WebEvent::kKeyDown:
    case WebEvent::kKeyUp: key(e, w); break;
    case WebEvent::kMove:
      x_ = static_cast<int16_t>(e.x);
      y_ = static_cast<int16_t>(e.y);
      if (wants(w, IDCMP_MOUSEMOVE) && (w->Flags & WFLG_REPORTMOUSE))
        post(w, IDCMP_MOUSEMOVE, 0xFF, amiga_qualifier(held()));
      break;
    case WebEvent::kButtonDown:
    case WebEvent::kButtonUp: button(e, w); break;
    case WebEvent::kWheel: {
      wheel_ += e.wheel;
      uint16_t q = amiga_qualifier(held());
      for (; wheel_ >= 1; wheel_ -= 1) post(w, IDCMP_RAWKEY, 0x7A, q);
      for (; wheel_ <= -1; wheel_ += 1) post(w, IDCMP_RAWKEY, 0x7B, q);
      break;
    }
  }
}

void WebInput::key(const WebEvent& e, Window* w) {
  bool down = e.kind == WebEvent::kKeyDown;
  RawKey raw;
  bool mapped = raw_key(e.position, down, e.repeat, held(), &raw);
  if (down && wants(w, IDCMP_VANILLAKEY)) {
    // A window that takes characters gets the character of a key that
    // types one, and the raw key of any other.
    uint16_t q = amiga_qualifier(held()) | (e.repeat ? IEQUALIFIER_REPEAT : 0);
    if (uint8_t c = control_char(e.position)) {
      post(w, IDCMP_VANILLAKEY, c, q);
    } else if (!e.text.empty()) {
      for (char c : latin1(e.text)) post(w, IDCMP_VANILLAKEY, static_cast<uint8_t>(c), mapped ? raw.qualifier : q);
    } else if (mapped) {
      post(w, IDCMP_RAWKEY, raw.code, raw.qualifier);
    }
    return;
  }
  if (mapped) post(w, IDCMP_RAWKEY, raw.code, raw.qualifier);
}

void WebInput::button(const WebEvent& e, Window* w) {
  bool down = e.kind == WebEvent::kButtonDown;
  x_ = static_cast<int16_t>(e.x);
  y_ = static_cast<int16_t>(e.y);
  switch (e.button) {
    case 0:
      left_ = down;
      left_button(down, w);
      break;
    case 2:
      right_ = down;
      if (w->Flags & WFLG_RMBTRAP) post(w, IDCMP_MOUSEBUTTONS, down ? MENUDOWN : MENUUP, amiga_qualifier(held()));
      break;
    case 1: middle_ = down; break;
    default: break;
  }
}

// As on the desktop, a press belongs to a gadget, to the dragging of the
// window (which the page, having one picture, does not move) or to the
// program, and so does its release.
void WebInput::left_button(bool down, Window* w) {
  uint16_t q = amiga_qualifier(held());
  if (down) {
    left_owner_ = left_press(w, x_, y_, q, !(w->WScreen && w->WScreen->own));
    if (left_owner_ == Press::kGadget) backend().show(w);
    if (left_owner_ == Press::kNone) post(w, IDCMP_MOUSEBUTTONS, SELECTDOWN, q);
    return;
  }
  switch (left_owner_) {
    case Press::kDrag: break;
    case Press::kGadget:
      gadget_release(w, x_, y_, q);
      backend().show(w);
      break;
    case Press::kNone: post(w, IDCMP_MOUSEBUTTONS, SELECTUP, q); break;
  }
  left_owner_ = Press::kNone;
}

}  // namespace zorna::platform

extern "C" EMSCRIPTEN_KEEPALIVE void zorna_web_pointer(int kind, int x, int y, int button, double wheel, int mods) {
  using namespace zorna::platform;
  WebEvent ev;
  ev.kind = kind == 1 ? WebEvent::kButtonDown : kind == 2 ? WebEvent::kButtonUp : kind == 3 ? WebEvent::kWheel
                                                                                             : WebEvent::kMove;
  ev.x = g_x = x;
  ev.y = g_y = y;
  ev.button = button;
  ev.wheel = wheel;
  const unsigned bit = 1u << (button & 7);
  if (ev.kind == WebEvent::kButtonDown) g_buttons_down |= bit;
  if (ev.kind == WebEvent::kButtonUp) {
    if (!(g_buttons_down & bit)) return;
    g_buttons_down &= ~bit;
  }
  sync_modifiers((mods & 1) || g_mods.left_shift || g_mods.right_shift, mods & 2, mods & 4, mods & 8);
  ev.mods = g_mods;
  g_events.push_back(std::move(ev));
}

// A key held while the page loses the focus would never see its release
// (a cursor key would scroll on); the browser sends none, so here they are.
extern "C" EMSCRIPTEN_KEEPALIVE void zorna_web_release() {
  using namespace zorna::platform;
  for (const std::vector<int> keys = g_keys_down; int position : keys) {
    WebEvent ev;
    ev.kind = WebEvent::kKeyUp;
    ev.position = position;
    queue_key(std::move(ev));
  }
  for (int button = 0; button < 3; ++button)
    if (g_buttons_down & (1u << button)) zorna_web_pointer(2, g_x, g_y, button, 0, 0);
}

// The browser's Back out of an article: Esc, as the reader would press it.
extern "C" EMSCRIPTEN_KEEPALIVE void zorna_web_back() { zorna::platform::feed_key(zorna::platform::kKeyEscape); }
