// The frames right after a clip call: whatever rectangle the last
// presentation left, a clip call replaces it, so the menu highlight, the
// panel buttons and the first step of a held scroll show at once.
#include <functional>

#include "test_nav_fixture.h"

namespace zorna::test {
namespace {

constexpr const char* kPurple = "menu_panel/full_purple.raw";
constexpr const char* kWhite = "menu_panel/full_white.raw";
constexpr const char* kButtons = "full_picts/all_buttons_pressed.raw";
constexpr const char* kNavig = "full_picts/16bit-navig.raw";

using Frame = std::vector<uint32_t>;

int channel(uint32_t pixel, int k) { return static_cast<int>(pixel >> (16 - 8 * k) & 0xFF); }

// Within 2 a channel: what drawing at 0.99 over different pixels leaves.
bool near(uint32_t a, uint32_t b) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(channel(a, k) - channel(b, k)) > 2) return false;
  return true;
}

// A rectangle of the screen that shows a picture fully, from its texel
// (u, v): drawn at 0.99 x 0.99 over the frame before; transparent texels
// leave that frame. Without a picture: the article text as it stands after
// one 4-pixel step down from where the action began.
struct Band {
  int x, y, width, height;
  const char* file;
  int u = 0, v = 0;
};

// The menu item's row, lit (white) or not (purple).
Band item_row(int item, bool lit) { return {24, 363 + 12 * item, 144, 9, lit ? kWhite : kPurple, 0, 12 * item}; }

const Band kScrollDownPressed{298, 457, 46, 13, kButtons, 0, 41};
const Band kScrollDownReleased{298, 457, 46, 13, kNavig, 298, 457};
// The text band left of the scroll bar.
const Band kTextOneStepDown{180, 50, 449, 370, nullptr};

class ClipFrames : public NavTest {
 protected:
  // The options page after a tune was chosen there: the last presentation
  // left the options band.
  void options_after_tune() {
    pass({press_key(0x18)});
    pass({press_key(0x02)});
  }
  // The panel's scroll-down button pressed and released at once.
  void panel_button_used() { pass({lmb_down(320, 460), lmb_up(320, 460)}); }
  // The scroll-down button held, and the main loop's step of it.
  void held_scroll_stepped() {
    pass({lmb_down(320, 460)});
    ASSERT_EQ(scroll, -1);
    down();
  }

  // Pixels of band in `frame` that are not what it shows over `before`.
  static int wrong_pixels(const Frame& frame, const Frame& before, const Band& band) {
    const FixturePicture& picture = fixture_picture(band.file);
    int wrong = 0;
    for (int py = band.y; py < band.y + band.height; ++py) {
      for (int px = band.x; px < band.x + band.width; ++px) {
        const size_t at = static_cast<size_t>(py) * 640 + px;
        const uint16_t w = picture.word(band.u + px - band.x, band.v + py - band.y);
        if (has_alpha_bit(band.file) && !(w & 0x8000)) {
          wrong += frame[at] != before[at];
          continue;
        }
        const std::array<int, 3> t = texel_channels(band.file, w);
        uint32_t want = 0;
        for (int k = 0; k < 3; ++k)
          want = want << 8 | static_cast<uint32_t>(std::lround(t[k] * 0.99 * 0.99 + channel(before[at], k) * 0.01));
        wrong += !near(frame[at], want);
      }
    }
    return wrong;
  }

  // Pixels of band in `frame` that differ from the article text drawn one
  // step below `from` (the view's y and bar position).
  int wrong_text_pixels(const Frame& frame, const Band& band, int32_t from_y, float from_bar) {
    y = from_y - 4;
    y_of_bar = from_bar + arrow_keys_y;
    SwitchDisplay(context, screen);
    W3D_SetScissor(context, &s);
    draw_current_text();
    W3D_WaitIdle(context);
    int wrong = 0;
    for (int py = band.y; py < band.y + band.height; ++py)
      for (int px = band.x; px < band.x + band.width; ++px)
        wrong += !near(frame[static_cast<size_t>(py) * 640 + px], bm->pixels[static_cast<size_t>(py) * 640 + px]);
    return wrong;
  }

  Frame frame_on_view() const {
    const Pixels& pixels = window->RPort->bitmap->pixels;
    return {pixels.begin(), pixels.end()};
  }
};

TEST_F(ClipFrames, FirstFrameAfterAClipShowsTheDrawing) {
  struct Case {
    const char* what;
    std::function<void()> before;  // the way to the state
    std::function<void()> action;  // what presents the frame
    std::vector<Band> shows;       // what its first frame shows
  };
  auto after_tune = [this] { options_after_tune(); };
  auto after_button = [this] { panel_button_used(); };
  auto after_step = [this] { held_scroll_stepped(); };
  auto press_scroll_down = [this] { pass({lmb_down(320, 460)}); };
  auto key = [this](uint16_t code) { return [this, code] { pass({press_key(code)}); }; };
  const Case cases[] = {
      {"Q after a tune on the options page", after_tune, key(0x10), {item_row(4, true), item_row(3, false)}},
      {"S after a tune on the options page", after_tune, key(0x21), {item_row(1, true), item_row(3, false)}},
      {"Q after a panel button", after_button, key(0x10), {item_row(4, true), item_row(0, false)}},
      {"a panel button's press", [] {}, press_scroll_down, {kScrollDownPressed}},
      {"its release after a scroll step", after_step, [this] { pass({lmb_up(320, 460)}); }, {kScrollDownReleased}},
      {"the first step of a held scroll button", press_scroll_down, [] { down(); }, {kTextOneStepDown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts in a scene article long enough to scroll, opened
    // from its list as the run does.
    if (article_held()) free_article_data();
    set_nav_flags({0, 0, 1, 0, 0, 0, 0, 0});
    ASSERT_EQ(open_list_entry(1), 1);
    c.before();
    const Frame before = frame_on_view();
    const int32_t from_y = y;
    const float from_bar = y_of_bar;
    platform::capture_frames(1);
    c.action();
    const std::vector<Frame> frames = platform::captured_frames();
    ASSERT_EQ(frames.size(), 1u);
    for (const Band& b : c.shows) {
      const int wrong =
          b.file ? wrong_pixels(frames[0], before, b) : wrong_text_pixels(frames[0], b, from_y, from_bar);
      EXPECT_EQ(wrong, 0) << "in (" << b.x << ", " << b.y << ") " << b.width << " x " << b.height << " of "
                          << (b.file ? b.file : "the text");
    }
    if (scroll_by_mouse || up_was_pressed || down_was_pressed) pass({lmb_up(320, 460)});
    esc = 0;
    scroll = 0;
  }
}

}  // namespace
}  // namespace zorna::test
