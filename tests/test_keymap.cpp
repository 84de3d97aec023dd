// The desktop's keys on the Amiga keyboard: raw key codes of presses and
// releases, qualifiers, and the characters of typed keys.
#include <gtest/gtest.h>

#include "platform/backends/desktop/key_names.h"
#include "platform/windows/keymap.h"

namespace zorna::platform {
namespace {

// Each key name goes through scancode_named to a scancode and from there through raw_key twice, as
// a press and as a release, so the name lookup and the mapping are checked as one chain.
TEST(Keymap, KeysTheMagazineUsesGiveTheirRawCodes) {
  struct Case {
    const char* key;
    uint16_t code;
    // When set, the qualifier must carry 0x100 on the press and on the release alike.
    bool keypad;
  };
  const Case cases[] = {
      {"1", 0x01, false},           {"2", 0x02, false},         {"3", 0x03, false},
      {"4", 0x04, false},           {"5", 0x05, false},         {"Q", 0x10, false},
      {"I", 0x17, false},           {"O", 0x18, false},         {"S", 0x21, false},
      {"C", 0x33, false},           {"Space", 0x40, false},     {"Keypad Enter", 0x43, true},
      {"Return", 0x44, false},      {"Escape", 0x45, false},    {"PageUp", 0x48, false},
      {"PageDown", 0x49, false},    {"Up", 0x4C, false},        {"Down", 0x4D, false},
      {"Right", 0x4E, false},       {"Left", 0x4F, false},      {"Home", 0x70, false},
      {"End", 0x71, false},         {"Keypad 1", 0x1D, true},   {"Keypad 2", 0x1E, true},
      {"Keypad 3", 0x1F, true},     {"Keypad 4", 0x2D, true},   {"Keypad 6", 0x2F, true},
      {"Keypad 7", 0x3D, true},     {"Keypad 8", 0x3E, true},   {"Keypad 9", 0x3F, true},
      // Around them, by their place on the keyboard.
      {"`", 0x00, false},           {"0", 0x0A, false},         {"\\", 0x0D, false},
      {"Keypad 0", 0x0F, true},     {"A", 0x20, false},         {"Z", 0x31, false},
      {"M", 0x37, false},           {"/", 0x3A, false},         {"Keypad .", 0x3C, true},
      {"Backspace", 0x41, false},   {"Tab", 0x42, false},       {"Delete", 0x46, false},
      {"Keypad -", 0x4A, true},     {"F1", 0x50, false},        {"F10", 0x59, false},
      {"Keypad /", 0x5C, true},     {"Keypad *", 0x5D, true},   {"Keypad +", 0x5E, true},
      {"Help", 0x5F, false},        {"Left Shift", 0x60, false}, {"Right Shift", 0x61, false},
      {"CapsLock", 0x62, false},    {"Left Ctrl", 0x63, false}, {"Right Ctrl", 0x63, false},
      {"Left Alt", 0x64, false},    {"Right Alt", 0x65, false}, {"Left GUI", 0x66, false},
      {"Right GUI", 0x67, false},
  };
  for (const Case& c : cases) {
    int scancode = scancode_named(c.key);
    // Stops at a name the lookup does not know, since 0 is no usable scancode and the checks below
    // would blame the mapping instead.
    ASSERT_NE(scancode, 0) << c.key;
    uint16_t pad = c.keypad ? 0x100 : 0;
    RawKey k;
    // Pressed, not repeating, nothing held. The qualifier is compared whole, so even Left Shift
    // must give 0 here: it follows the Held argument, not the key being pressed.
    ASSERT_TRUE(raw_key(scancode, true, false, {}, &k)) << c.key;
    EXPECT_EQ(k.code, c.code) << c.key;
    EXPECT_EQ(k.qualifier, pad) << c.key;
    ASSERT_TRUE(raw_key(scancode, false, false, {}, &k)) << c.key;
    // A release is the press code plus 0x80: Up goes from 0x4C to 0xCC.
    EXPECT_EQ(k.code, c.code + 0x80) << c.key << " released";
    EXPECT_EQ(k.qualifier, pad) << c.key << " released";
  }
}

// These keys have scancodes but no raw code, so raw_key must return false for them.
TEST(Keymap, KeysTheAmigaLacksGiveNoMessage) {
  RawKey k;
  for (const char* key : {"PrintScreen", "ScrollLock", "Pause", "Numlock", "Menu", "F13"}) {
    // Without this a misspelt name would yield 0, and the refusal below could pass for the wrong
    // reason.
    ASSERT_NE(scancode_named(key), 0) << key;
    EXPECT_FALSE(raw_key(scancode_named(key), true, false, {}, &k)) << key;
  }
  // Numbers that belong to no key, below zero and far too large, must be refused in the same way.
  EXPECT_FALSE(raw_key(-1, true, false, {}, &k));
  EXPECT_FALSE(raw_key(100000, true, false, {}, &k));
}

TEST(Keymap, QualifiersFollowWhatIsHeld) {
  struct Case {
    const char* what;
    Held held;
    bool repeat;
    uint16_t qualifier;
  };
  // Builds a Held inside the table's initialiser. Only the named flags are set, so the exact
  // qualifiers below rely on a fresh Held having all the others false.
  auto held = [](auto set) {
    Held h;
    set(h);
    return h;
  };
  // One row for each flag shows that it sets its own bit and no other; the last row shows that
  // bits combine: 0x1 + 0x2 + 0x200 = 0x203.
  const Case cases[] = {
      {"left shift", held([](Held& h) { h.left_shift = true; }), false, 0x1},
      {"right shift", held([](Held& h) { h.right_shift = true; }), false, 0x2},
      {"caps lock", held([](Held& h) { h.caps_lock = true; }), false, 0x4},
      {"ctrl", held([](Held& h) { h.control = true; }), false, 0x8},
      {"left alt", held([](Held& h) { h.left_alt = true; }), false, 0x10},
      {"right alt", held([](Held& h) { h.right_alt = true; }), false, 0x20},
      {"left amiga", held([](Held& h) { h.left_amiga = true; }), false, 0x40},
      {"right amiga", held([](Held& h) { h.right_amiga = true; }), false, 0x80},
      {"auto-repeat", {}, true, 0x200},
      {"middle button", held([](Held& h) { h.middle_button = true; }), false, 0x1000},
      {"right button", held([](Held& h) { h.right_button = true; }), false, 0x2000},
      {"left button", held([](Held& h) { h.left_button = true; }), false, 0x4000},
      {"both shifts, repeating", held([](Held& h) { h.left_shift = h.right_shift = true; }), true, 0x203},
  };
  // Up is not on the numeric pad, so 0x100 does not mix into the expected values.
  int up = scancode_named("Up");
  for (const Case& c : cases) {
    RawKey k;
    ASSERT_TRUE(raw_key(up, true, c.repeat, c.held, &k));
    EXPECT_EQ(k.code, 0x4C) << c.what;
    EXPECT_EQ(k.qualifier, c.qualifier) << c.what;
    // A release never repeats.
    ASSERT_TRUE(raw_key(up, false, c.repeat, c.held, &k));
    EXPECT_EQ(k.code, 0xCC) << c.what;
    // The repeat flag is passed on the release too, and raw_key must drop it while keeping the
    // held bits: 0x203 becomes 0x003.
    EXPECT_EQ(k.qualifier, c.qualifier & ~0x200) << c.what;
  }
  // Numeric pad and repeat together.
  RawKey k;
  ASSERT_TRUE(raw_key(scancode_named("Keypad 8"), true, true, {}, &k));
  // 0x100 for the pad plus 0x200 for the repeat.
  EXPECT_EQ(k.qualifier, 0x300);
}

// Characters come by two routes: control_char maps a scancode directly, and latin1 converts typed
// UTF-8 text to one byte per character.
TEST(Keymap, TypedKeysGiveTheirCharacters) {
  struct Case {
    const char* key;
    // 0 means that control_char has no character for the key, as for Q and Space.
    uint8_t c;
  };
  const Case cases[] = {{"Return", 13}, {"Keypad Enter", 13}, {"Escape", 27}, {"Backspace", 8},
                        {"Tab", 9},     {"Delete", 127},      {"Q", 0},       {"Space", 0}};
  for (const Case& c : cases) EXPECT_EQ(control_char(scancode_named(c.key)), c.c) << c.key;

  struct Text {
    std::string utf8, latin1;
  };
  // Two-byte sequences fold into one byte: C3 A9 gives 3 * 64 + 0x29 = 0xE9. Characters above 0xFF
  // and malformed bytes are left out, while the valid text around them stays.
  const Text texts[] = {
      {"q", "q"},
      {"Q!", "Q!"},
      {"\xC3\xA9", "\xE9"},             // é
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},  // the ends of Latin-1
      {"\xE2\x82\xAC", ""},             // € is not Latin-1
      {"a\xF0\x9F\x98\x80z", "az"},     // nor is an emoji
      {"\xC3", ""},                     // cut short
      {"\xC0\x80", ""},                 // overlong
      {"\xFFx", "x"},
  };
  for (const Text& t : texts) EXPECT_EQ(latin1(t.utf8), t.latin1) << t.utf8;
}

}  // namespace
}  // namespace zorna::platform
