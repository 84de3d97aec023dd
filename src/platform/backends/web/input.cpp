#include "platform/backends/web/input.h"

#include <SDL_scancode.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/windows/backend.h"

namespace zorna::platform {
namespace {

// The browser's names of key positions (KeyboardEvent.code) and the
// scancodes the key map knows them by.
struct CodeName {
  const char* code;
  int scancode;
};

constexpr CodeName kCodes[] = {
    {"Backquote", SDL_SCANCODE_GRAVE},      {"Digit1", SDL_SCANCODE_1},
    {"Digit2", SDL_SCANCODE_2},             {"Digit3", SDL_SCANCODE_3},
    {"Digit4", SDL_SCANCODE_4},             {"Digit5", SDL_SCANCODE_5},
    {"Digit6", SDL_SCANCODE_6},             {"Digit7", SDL_SCANCODE_7},
    {"Digit8", SDL_SCANCODE_8},             {"Digit9", SDL_SCANCODE_9},
    {"Digit0", SDL_SCANCODE_0},             {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},         {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
    {"Backspace", SDL_SCANCODE_BACKSPACE},  {"Tab", SDL_SCANCODE_TAB},
    {"KeyQ", SDL_SCANCODE_Q},               {"KeyW", SDL_SCANCODE_W},
    {"KeyE", SDL_SCANCODE_E},               {"KeyR", SDL_SCANCODE_R},
    {"KeyT", SDL_SCANCODE_T},               {"KeyY", SDL_SCANCODE_Y},
    {"KeyU", SDL_SCANCODE_U},               {"KeyI", SDL_SCANCODE_I},
    {"KeyO", SDL_SCANCODE_O},               {"KeyP", SDL_SCANCODE_P},
    {"BracketLeft", SDL_SCANCODE_LEFTBRACKET}, {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
    {"Enter", SDL_SCANCODE_RETURN},         {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"KeyA", SDL_SCANCODE_A},               {"KeyS", SDL_SCANCODE_S},
    {"KeyD", SDL_SCANCODE_D},               {"KeyF", SDL_SCANCODE_F},
    {"KeyG", SDL_SCANCODE_G},               {"KeyH", SDL_SCANCODE_H},
    {"KeyJ", SDL_SCANCODE_J},               {"KeyK", SDL_SCANCODE_K},
    {"KeyL", SDL_SCANCODE_L},               {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"Quote", SDL_SCANCODE_APOSTROPHE},     {"KeyZ", SDL_SCANCODE_Z},
    {"KeyX", SDL_SCANCODE_X},               {"KeyC", SDL_SCANCODE_C},
    {"KeyV", SDL_SCANCODE_V},               {"KeyB", SDL_SCANCODE_B},
    {"KeyN", SDL_SCANCODE_N},               {"KeyM", SDL_SCANCODE_M},
    {"Comma", SDL_SCANCODE_COMMA},          {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},          {"Space", SDL_SCANCODE_SPACE},
    {"Escape", SDL_SCANCODE_ESCAPE},        {"Delete", SDL_SCANCODE_DELETE},
    {"Insert", SDL_SCANCODE_INSERT},        {"PageUp", SDL_SCANCODE_PAGEUP},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},    {"Home", SDL_SCANCODE_HOME},
    {"End", SDL_SCANCODE_END},              {"ArrowUp", SDL_SCANCODE_UP},
    {"ArrowDown", SDL_SCANCODE_DOWN},       {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowRight", SDL_SCANCODE_RIGHT},     {"F1", SDL_SCANCODE_F1},
    {"F2", SDL_SCANCODE_F2},                {"F3", SDL_SCANCODE_F3},
    {"F4", SDL_SCANCODE_F4},                {"F5", SDL_SCANCODE_F5},
    {"F6", SDL_SCANCODE_F6},                {"F7", SDL_SCANCODE_F7},
    {"F8", SDL_SCANCODE_F8},                {"F9", SDL_SCANCODE_F9},
    {"F10", SDL_SCANCODE_F10},              {"F11", SDL_SCANCODE_F11},
    {"F12", SDL_SCANCODE_F12},              {"Help", SDL_SCANCODE_HELP},
    {"Numpad0", SDL_SCANCODE_KP_0},         {"Numpad1", SDL_SCANCODE_KP_1},
    {"Numpad2", SDL_SCANCODE_KP_2},         {"Numpad3", SDL_SCANCODE_KP_3},
    {"Numpad4", SDL_SCANCODE_KP_4},         {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6},         {"Numpad7", SDL_SCANCODE_KP_7},
    {"Numpad8", SDL_SCANCODE_KP_8},         {"Numpad9", SDL_SCANCODE_KP_9},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD}, {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS}, {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY}, {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
    {"NumpadParenLeft", SDL_SCANCODE_KP_LEFTPAREN}, {"NumpadParenRight", SDL_SCANCODE_KP_RIGHTPAREN},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT},     {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"ControlLeft", SDL_SCANCODE_LCTRL},    {"ControlRight", SDL_SCANCODE_RCTRL},
    {"AltLeft", SDL_SCANCODE_LALT},         {"AltRight", SDL_SCANCODE_RALT},
    {"MetaLeft", SDL_SCANCODE_LGUI},        {"MetaRight", SDL_SCANCODE_RGUI},
};

int scancode_of(const char* code) {
  for (const CodeName& c : kCodes)
    if (std::strcmp(c.code, code) == 0) return c.scancode;
  return 0;
}

std::vector<WebEvent> g_events;
Held g_mods;

// The modifiers as the browser tells them: which side is held is known
// only from the modifier keys' own events.
void note_modifier(int scancode, bool down) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT: g_mods.left_shift = down; break;
    case SDL_SCANCODE_RSHIFT: g_mods.right_shift = down; break;
    case SDL_SCANCODE_LALT: g_mods.left_alt = down; break;
    case SDL_SCANCODE_RALT: g_mods.right_alt = down; break;
    case SDL_SCANCODE_LGUI: g_mods.left_amiga = down; break;
    case SDL_SCANCODE_RGUI: g_mods.right_amiga = down; break;
    case SDL_SCANCODE_CAPSLOCK:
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

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
  WebEvent ev;
  ev.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? WebEvent::kKeyDown : WebEvent::kKeyUp;
  ev.scancode = scancode_of(e->code);
  ev.repeat = e->repeat;
  note_modifier(ev.scancode, ev.kind == WebEvent::kKeyDown);
  sync_modifiers(e->shiftKey || g_mods.left_shift || g_mods.right_shift, e->ctrlKey, e->altKey, e->metaKey);
  // A printable key names one character; named keys ("Enter") are longer.
  if (ev.kind == WebEvent::kKeyDown && !e->ctrlKey && !e->metaKey) {
    const unsigned char lead = static_cast<unsigned char>(e->key[0]);
    const size_t length = std::strlen(e->key);
    const size_t want = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    if (length > 0 && length == want) ev.text = e->key;
  }
  ev.mods = g_mods;
  g_events.push_back(ev);
  // Browser keys (reload, developer tools) stay the browser's; every other
  // key is the magazine's and does not scroll the page.
  return ev.scancode != 0 && ev.scancode != SDL_SCANCODE_F5 && ev.scancode != SDL_SCANCODE_F12;
}

// The picture pixel under the pointer (the page maps it through the scale).
void point(const EmscriptenMouseEvent& e, WebEvent* ev) {
  ev->x = EM_ASM_INT({ return Module.zornaPicturePoint($0, $1)[0]; }, e.clientX, e.clientY);
  ev->y = EM_ASM_INT({ return Module.zornaPicturePoint($0, $1)[1]; }, e.clientX, e.clientY);
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
  WebEvent ev;
  ev.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebEvent::kButtonDown
              : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebEvent::kButtonUp
                                                 : WebEvent::kMove;
  point(*e, &ev);
  ev.button = e->button;
  sync_modifiers(e->shiftKey || g_mods.left_shift || g_mods.right_shift, e->ctrlKey, e->altKey, e->metaKey);
  ev.mods = g_mods;
  g_events.push_back(ev);
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void*) {
  WebEvent ev;
  ev.kind = WebEvent::kWheel;
  // A notch of the wheel is 3 lines, or about 100 pixels.
  double steps = e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3 : e->deltaMode == DOM_DELTA_PAGE ? e->deltaY
                                                                                                 : e->deltaY / 100;
  ev.wheel = -steps;
  point(e->mouse, &ev);
  ev.mods = g_mods;
  g_events.push_back(ev);
  return true;
}

bool wants(const Window* w, uint32_t cls) { return w && (w->IDCMPFlags & cls); }

}  // namespace

void listen_web_events() {
  const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(doc, nullptr, true, on_key);
  emscripten_set_keyup_callback(doc, nullptr, true, on_key);
  // The whole page: the black border around an own screen counts too. The
  // wheel only over the picture (the browser lets the page's own wheel
  // listeners not stop its scrolling, and the page cannot scroll anyway).
  emscripten_set_mousedown_callback(doc, nullptr, true, on_mouse);
  emscripten_set_mouseup_callback(doc, nullptr, true, on_mouse);
  emscripten_set_mousemove_callback(doc, nullptr, true, on_mouse);
  emscripten_set_wheel_callback("#canvas", nullptr, true, on_wheel);
}

std::vector<WebEvent> take_web_events() {
  std::vector<WebEvent> out;
  out.swap(g_events);
  return out;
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
  bool mapped = raw_key(e.scancode, down, e.repeat, held(), &raw);
  if (down && wants(w, IDCMP_VANILLAKEY)) {
    // A window that takes characters gets the character of a key that
    // types one, and the raw key of any other.
    uint16_t q = amiga_qualifier(held()) | (e.repeat ? IEQUALIFIER_REPEAT : 0);
    if (uint8_t c = control_char(e.scancode)) {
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
