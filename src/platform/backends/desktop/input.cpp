#include "platform/backends/desktop/input.h"

#include <algorithm>

#include "platform/windows/input.h"

namespace zorna::platform {
namespace {

bool wants(const Window* w, uint32_t cls) { return w && (w->IDCMPFlags & cls); }

}  // namespace

DesktopInput::DesktopInput() : mods_(static_cast<uint16_t>(SDL_GetModState())) {}

Held DesktopInput::held() const {
  Held h;
  h.left_shift = mods_ & KMOD_LSHIFT;
  h.right_shift = mods_ & KMOD_RSHIFT;
  h.caps_lock = mods_ & KMOD_CAPS;
  h.control = mods_ & KMOD_CTRL;
  h.left_alt = mods_ & KMOD_LALT;
  h.right_alt = mods_ & KMOD_RALT;
  h.left_amiga = mods_ & KMOD_LGUI;
  h.right_amiga = mods_ & KMOD_RGUI;
  h.left_button = left_;
  h.right_button = right_;
  h.middle_button = middle_;
  return h;
}

void DesktopInput::post(Window* w, uint32_t cls, uint16_t code, uint16_t qualifier) {
  post_input(w, cls, code, qualifier, x_, y_);
}

void DesktopInput::point(DesktopWindow* target, int wx, int wy) {
  int px = 0, py = 0;
  target->to_picture(wx, wy, &px, &py);
  x_ = static_cast<int16_t>(std::clamp(px, -32768, 32767));
  y_ = static_cast<int16_t>(std::clamp(py, -32768, 32767));
}

void DesktopInput::reset() {
  left_owner_ = Press::kNone;
  move_pending_ = false;
  key_pending_.reset();
  wheel_ = 0;
}

void DesktopInput::flush_move(Window* w) {
  if (!move_pending_) return;
  move_pending_ = false;
  post(w, IDCMP_MOUSEMOVE, 0xFF, amiga_qualifier(held()));
}

void DesktopInput::flush_key(Window* w) {
  if (!key_pending_) return;
  post(w, IDCMP_RAWKEY, key_pending_->code, key_pending_->qualifier);
  key_pending_.reset();
}

void DesktopInput::flush(DesktopWindow* target) {
  Window* w = target ? target->window() : nullptr;
  flush_move(w);
  flush_key(w);
}

void DesktopInput::handle(const SDL_Event& e, DesktopWindow* target) {
  // Moves are merged and a key press waits for its text: any other event
  // posts them first, so that messages keep the order of the events.
  Window* w = target ? target->window() : nullptr;
  if (e.type != SDL_MOUSEMOTION) flush_move(w);
  if (e.type != SDL_TEXTINPUT) flush_key(w);
  if (!target) return;
  auto mine = [&](uint32_t window_id) { return window_id == target->id(); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(e.key, target); break;
    case SDL_TEXTINPUT: text(e.text, target); break;
    case SDL_MOUSEMOTION:
      if (mine(e.motion.windowID)) motion(e.motion, target);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (mine(e.button.windowID)) button(e.button, target);
      break;
    case SDL_MOUSEWHEEL:
      if (mine(e.wheel.windowID)) wheel(e.wheel, target);
      break;
    default: break;
  }
}

void DesktopInput::key(const SDL_KeyboardEvent& e, DesktopWindow* target) {
  mods_ = e.keysym.mod;
  Window* w = target->window();
  bool down = e.type == SDL_KEYDOWN;
  RawKey raw;
  bool mapped = raw_key(e.keysym.scancode, down, e.repeat != 0, held(), &raw);
  if (down && wants(w, IDCMP_VANILLAKEY)) {
    // A window that takes characters gets the character of a key that
    // types one, and the raw key of any other.
    if (uint8_t c = control_char(e.keysym.scancode)) {
      uint16_t q = amiga_qualifier(held()) | (e.repeat ? IEQUALIFIER_REPEAT : 0);
      post(w, IDCMP_VANILLAKEY, c, q);
    } else if (mapped) {
      key_pending_ = raw;
    }
    return;
  }
  if (mapped) post(w, IDCMP_RAWKEY, raw.code, raw.qualifier);
}

void DesktopInput::text(const SDL_TextInputEvent& e, DesktopWindow* target) {
  Window* w = target->window();
  if (!wants(w, IDCMP_VANILLAKEY)) return;
  uint16_t q = key_pending_ ? key_pending_->qualifier : amiga_qualifier(held());
  key_pending_.reset();
  for (char c : latin1(e.text)) post(w, IDCMP_VANILLAKEY, static_cast<uint8_t>(c), q);
}

void DesktopInput::motion(const SDL_MouseMotionEvent& e, DesktopWindow* target) {
  if (target->dragging()) {
    target->drag();
    return;
  }
  point(target, e.x, e.y);
  const Window* w = target->window();
  if (wants(w, IDCMP_MOUSEMOVE) && (w->Flags & WFLG_REPORTMOUSE)) move_pending_ = true;
}

void DesktopInput::button(const SDL_MouseButtonEvent& e, DesktopWindow* target) {
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (!target->dragging()) point(target, e.x, e.y);
  Window* w = target->window();
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      left_ = down;
      left_button(e, target);
      break;
    case SDL_BUTTON_RIGHT:
      right_ = down;
      // Without the trap the right button belongs to the menus.
      if (w->Flags & WFLG_RMBTRAP) post(w, IDCMP_MOUSEBUTTONS, down ? MENUDOWN : MENUUP, amiga_qualifier(held()));
      break;
    case SDL_BUTTON_MIDDLE: middle_ = down; break;
    default: break;
  }
}

void DesktopInput::left_button(const SDL_MouseButtonEvent& e, DesktopWindow* target) {
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  Window* w = target->window();
  uint16_t q = amiga_qualifier(held());
  if (down) {
    left_owner_ = left_press(w, x_, y_, q, !target->fullscreen());
    if (left_owner_ == Press::kDrag) target->start_drag(e.x, e.y);
    if (left_owner_ == Press::kGadget) target->present();
    if (left_owner_ == Press::kNone) post(w, IDCMP_MOUSEBUTTONS, SELECTDOWN, q);
    return;
  }
  switch (left_owner_) {
    case Press::kDrag: target->end_drag(); break;
    case Press::kGadget:
      gadget_release(w, x_, y_, q);
      target->present();
      break;
    case Press::kNone: post(w, IDCMP_MOUSEBUTTONS, SELECTUP, q); break;
  }
  left_owner_ = Press::kNone;
}

// Each whole step of the wheel is one raw key: 0x7A up, 0x7B down.
void DesktopInput::wheel(const SDL_MouseWheelEvent& e, DesktopWindow* target) {
  float steps = e.preciseY;
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
  wheel_ += steps;
  Window* w = target->window();
  uint16_t q = amiga_qualifier(held());
  for (; wheel_ >= 1; wheel_ -= 1) post(w, IDCMP_RAWKEY, 0x7A, q);
  for (; wheel_ <= -1; wheel_ += 1) post(w, IDCMP_RAWKEY, 0x7B, q);
}

}  // namespace zorna::platform
