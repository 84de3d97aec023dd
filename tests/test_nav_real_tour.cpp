// Tours of the magazine on its real data: every section, list entry, track
// and control, with a shot after each step. The runs must end cleanly with
// no failure line, and the shots must differ where the page changed. Set
// ZORNA_TOUR_SHOTS=DIR to keep the shots (DIR/<tour>/<step>.png) and look
// at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/run.h"

namespace zorna::test {
namespace {

// Every tour starts from here: the key press skips the intro and the long wait lets the intro
// article come into view. RealTour puts this before the steps it is given, so those steps must not
// skip the intro themselves.
const std::string kIntroSkipped = std::string(kStart) + "wait 2\nkey 0x40\nwait 150\n";

// The constructor runs the whole program, so the checks below only read its result. The directory
// is a member because shot() goes back to the disk after the run.
struct RealTour {
  TempDir dir;
  RunResult result;
  RealTour(const std::string& name, const std::string& steps) {
    result = run_zorna(dir, kIntroSkipped + steps);
    // The copy is made before any check, so the shots of a failing run are kept too. Overwriting
    // lets a tour be repeated into the same directory, where copy_file would otherwise throw.
    if (const char* keep = std::getenv("ZORNA_TOUR_SHOTS")) {
      const std::filesystem::path to = std::filesystem::path(keep) / name;
      std::filesystem::create_directories(to);
      for (const auto& shot : std::filesystem::directory_iterator(result.shots))
        std::filesystem::copy_file(shot.path(), to / shot.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
  }
  // An empty read is reported here under the shot's name and then returned, so the caller's
  // comparison still goes ahead.
  std::vector<uint8_t> shot(const std::string& name) const {
    std::vector<uint8_t> png = read_file(result.shots + "/" + name + ".png");
    EXPECT_FALSE(png.empty()) << name;
    return png;
  }
  void expect_clean_end() const {
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = result.out_lines();
    // Guards lines.back() below. The assertion leaves only this function, so the calling test
    // still goes on to its other checks.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Closing down...");
    for (const std::string& l : lines)
      for (const char* bad : {"can't", "false", "failed", "suck"}) EXPECT_EQ(l.find(bad), std::string::npos) << l;
  }
  // Every named shot differs from every other.
  void expect_distinct(const std::vector<std::string>& names) const {
    // Each pair is compared once, as whole PNG bytes: six names give 15 comparisons.
    for (size_t a = 0; a < names.size(); ++a)
      for (size_t b = a + 1; b < names.size(); ++b)
        EXPECT_NE(shot(names[a]), shot(names[b])) << names[a] << " and " << names[b];
  }
};

TEST(RealTour, SectionsMenuAndArticleControls) {
  // A press without its release keeps the key or button held, so the shots between show the held
  // state. The menu clicks fall inside the item rows, 12 apart: 379 lies in item 1's rows 375 to
  // 383, and the last click, at 415, quits.
  RealTour t("controls",
             "shot intro\n"
             "press 0x4d\nwait 40\nrelease 0x4d\nwait 10\nshot cursor_down_held\n"
             "wheel down\nwait 20\nshot wheel_down\n"
             "wheel up\nwait 20\nshot wheel_up\n"
             "key 0x49\nwait 60\nshot page_down\n"
             "key 0x71\nwait 60\nshot end\n"
             "key 0x70\nwait 60\nshot home\n"
             "move 320 460\nlmb down\nwait 10\nshot down_button_pressed\nwait 20\nlmb up\nwait 20\n"
             "shot down_button_released\n"
             "move 360 455\nlmb down\nwait 10\nshot page_down_button_pressed\nlmb up\nwait 80\n"
             "shot page_down_button_released\n"
             "move 270 455\nlmb down\nwait 10\nshot page_up_button_pressed\nlmb up\nwait 80\n"
             "shot page_up_button_released\n"
             "move 320 450\nlmb down\nwait 10\nshot up_button_pressed\nlmb up\nwait 20\n"
             "move 634 60\nlmb down\nmove 634 250\nwait 10\nshot bar_dragged\nlmb up\nwait 10\n"
             "click 100 379\nwait 200\nshot menu_scene\n"
             "click 100 391\nwait 250\nshot menu_coding\n"
             "click 100 403\nwait 250\nshot menu_options\n"
             "click 100 367\nwait 200\nshot menu_intro\n"
             "key 0x03\nwait 10\n"
             "key 0x18\nwait 250\nshot options_after_digit_3\n"
             "click 100 415\nwait 100\n");
  t.expect_clean_end();
  // "home" is left to the last check, against "end" alone, since the top of the article may look
  // just like "intro".
  t.expect_distinct({"intro", "cursor_down_held", "wheel_down", "wheel_up", "page_down", "end"});
  t.expect_distinct({"down_button_pressed", "down_button_released"});
  t.expect_distinct({"page_down_button_pressed", "page_down_button_released"});
  t.expect_distinct({"page_up_button_pressed", "page_up_button_released"});
  t.expect_distinct({"menu_scene", "menu_coding", "menu_options", "menu_intro", "options_after_digit_3"});
  t.expect_distinct({"end", "home"});
}

// Opens each entry by its click and goes back (Esc for the scene list, the
// right button for the coding list): each article, and the list with the
// cursor on the entry just read.
std::string entries_tour(const char* section_key, int x, int count, const int* tops, const char* back,
                         const char* name) {
  std::string s = std::string("key ") + section_key + "\nwait 250\n";
  for (int k = 0; k < count; ++k) {
    // Two rows below the top stays inside even the lowest entry: 304 gives 306, within 304 to 311.
    s += "click " + std::to_string(x) + " " + std::to_string(tops[k] + 2) + "\nwait 250\n";
    s += "shot " + std::string(name) + "_" + std::to_string(k + 1) + "\n";
    // The way back relies on the click having opened an article. Esc on a plain list ends the
    // program, so a missed click in the scene tour would cut the run short.
    s += std::string(back) + "\nwait 250\nshot " + name + "_list_" + std::to_string(k + 1) + "\n";
  }
  return s + "key 0x10\nwait 150\n";
}

void check_entries(const RealTour& t, const char* name, int count) {
  t.expect_clean_end();
  std::vector<std::string> shots;
  // These names must match those entries_tour gives its shots, counted from 1.
  for (int k = 1; k <= count; ++k) shots.push_back(name + std::string("_") + std::to_string(k));
  for (int k = 1; k <= count; ++k) shots.push_back(name + std::string("_list_") + std::to_string(k));
  t.expect_distinct(shots);
}

TEST(RealTour, EverySceneEntryAndBack) {
  const int tops[7] = {167, 191, 213, 236, 258, 281, 304};
  RealTour t("scene", entries_tour("0x21", 300, 7, tops, "key 0x45", "scene"));
  check_entries(t, "scene", 7);
}

TEST(RealTour, EveryCodingEntryAndBack) {
  const int tops[8] = {167, 191, 213, 236, 258, 281, 304, 327};
  // The right button acts on its press, so no release is sent.
  RealTour t("coding", entries_tour("0x33", 270, 8, tops, "rmb down", "coding"));
  check_entries(t, "coding", 8);
}

TEST(RealTour, EveryTrackByClickAndByDigit) {
  std::string steps = "key 0x18\nwait 250\nshot options\n";
  for (int k = 0; k < 5; ++k)
    steps += "click 250 " + std::to_string(160 + 30 * k) + "\nwait 100\nshot click_" + std::to_string(k + 1) + "\n";
  // The digits run downwards, so the first one picks track 5 again just after its click. That
  // still has to restart the tune.
  for (int k = 4; k >= 0; --k)
    steps += "key 0x0" + std::to_string(k + 1) + "\nwait 100\nshot digit_" + std::to_string(k + 1) + "\n";
  RealTour t("tracks", steps + "key 0x10\nwait 150\n");
  t.expect_clean_end();
  t.expect_distinct({"click_1", "click_2", "click_3", "click_4", "click_5"});
  t.expect_distinct({"digit_1", "digit_2", "digit_3", "digit_4", "digit_5"});
  // Each choice stopped the tune and started its own.
  const std::vector<std::string> started = t.result.trace_of("music start");
  // One start comes from the start-up, five from the clicks and five from the digits. The
  // assertion also keeps the indexes below, up to 10, in range.
  ASSERT_EQ(started.size(), 1u + 10u);
  const char* const files[5] = {"01-glasswork_by_tormund", "02-riverlight_by_ostik", "03-trialrun_by_lumo",
                                "04-joyengine_by_marvolt", "05-starwalker_by_ostik"};
  // Clicks fill places 1 to 5 upwards and digits 6 to 10 downwards: track index 4 is at 5 and 6,
  // index 0 at 1 and 10.
  for (int k = 0; k < 5; ++k) {
    EXPECT_NE(started[1 + k].find(files[k]), std::string::npos) << started[1 + k];
    EXPECT_NE(started[10 - k].find(files[k]), std::string::npos) << started[10 - k];
  }
}

}  // namespace
}  // namespace zorna::test
