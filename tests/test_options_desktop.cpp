// The options window on a virtual X server, worked with the real mouse:
// the choosers step and ghost as in the headless runner's shots, a label
// drags the window, and "RUN!" starts the magazine with the settings made.
#include <gtest/gtest.h>

#include <sstream>

#include "support/desktop_run.h"

namespace zorna::test {
namespace {

TEST(OptionsDesktop, RealClicksWorkTheGadgets) {
  START_XVFB(x, 1024, 768);
  Progdir p;
  Reference ref(p, "shot start\ncycle 1 3\nwait 1\nshot nosound\ncycle 0 1\ncycle 1 2\nwait 1\nshot chosen\nchar 27\n");
  ASSERT_EQ(ref.run.status, 0) << ref.run.err;
  DesktopRun run(x, p, "", {"--scale", "1"});
  std::string w = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(w.empty()) << run.err();
  const View whole = picture_at(0, 0, 1, 293, 215);
  EXPECT_TRUE(shows(x, w, ref.shot("start"), whole));

  // Sound: three steps to NOSOUND; the greyed-out AHI setup takes no click.
  for (int n = 0; n < 3; ++n) x.xdotool({"mousemove", "--window", w, "200", "60", "click", "1"});
  EXPECT_TRUE(shows(x, w, ref.shot("nosound"), whole));
  x.xdotool({"mousemove", "--window", w, "200", "90", "click", "1"});

  // A press on a label drags the window.
  x.xdotool({"mousemove", "--window", w, "70", "30", "mousedown", "1"});
  x.xdotool({"mousemove_relative", "--", "30", "20", "mouseup", "1"});
  EXPECT_TRUE(placed(wait_geometry(x, w, 392, 254, 293, 215), 392, 254, 293, 215));

  // Shift-click steps Sound back to AHI:FX ONLY; System to WINDOW MODE.
  x.xdotool({"mousemove", "--window", w, "200", "60", "keydown", "shift", "click", "1", "keyup", "shift"});
  x.xdotool({"mousemove", "--window", w, "200", "30", "click", "1"});
  EXPECT_TRUE(shows(x, w, ref.shot("chosen"), whole));

  x.xdotool({"mousemove", "--window", w, "150", "160", "click", "1"});
  EXPECT_EQ(quit(x, run), 0) << run.err();
  std::vector<std::string> lines;
  std::istringstream out(read_text(run.dir.file("out.txt")));
  for (std::string l; std::getline(out, l) && lines.size() < 4;) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"warp3d.library init ..ok", "load engine", "system: windowed mode",
                                             "sound: ahi(fx only)"}));
}

}  // namespace
}  // namespace zorna::test
