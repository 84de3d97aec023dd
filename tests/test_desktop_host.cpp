// The desktop as a session meets the program, on a virtual X server: its
// windows carry the menu's icon (the X property _NET_WM_ICON, which task
// bars and window switchers read), whose disk has an edge that reads on
// dark and light panels; and on a machine without a sound card the sound
// library prints nothing while the program says so in one line.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "support/desktop_run.h"

namespace zorna::test {
namespace {

namespace fs = std::filesystem;

struct Icon {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // rows top to bottom
  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

// The icon file the program gives its windows, where the build or the
// installation has it; "" when it has none.
std::string installed_icon() {
  const fs::path dir = fs::path(program_under_test()).parent_path();
  for (const fs::path& p : {dir / "icons/64x64/zorna.png", dir / "../share/icons/hicolor/64x64/apps/zorna.png"})
    if (fs::exists(p)) return p.string();
  return "";
}

bool read_png(const std::string& file, Icon* icon) {
  int channels = 0;
  unsigned char* rgba = stbi_load(file.c_str(), &icon->width, &icon->height, &channels, 4);
  if (!rgba) return false;
  icon->argb.resize(static_cast<size_t>(icon->width) * icon->height);
  for (size_t k = 0; k < icon->argb.size(); ++k) {
    const unsigned char* p = rgba + 4 * k;
    icon->argb[k] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  return true;
}

// The window's _NET_WM_ICON as xprop prints it: width, height, then one
// ARGB number a pixel.
bool window_icon(const Xvfb& x, const std::string& xprop, const std::string& window, Icon* icon, std::string* why) {
  const std::string text =
      run_program({xprop, "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"}, x.env());
  const size_t eq = text.find(" = ");
  if (eq == std::string::npos) {
    *why = "no icon: " + text;
    return false;
  }
  std::istringstream in(text.substr(eq + 3));
  std::vector<uint32_t> values;
  for (std::string item; std::getline(in, item, ',');) values.push_back(static_cast<uint32_t>(std::stoul(item)));
  if (values.size() < 2 || values.size() != 2 + size_t(values[0]) * values[1]) {
    *why = "a property of " + std::to_string(values.size()) + " numbers";
    return false;
  }
  icon->width = static_cast<int>(values[0]);
  icon->height = static_cast<int>(values[1]);
  icon->argb.assign(values.begin() + 2, values.end());
  return true;
}

// WCAG's relative luminance of 0xRRGGBB and the contrast of two colours.
double luminance(uint32_t rgb) {
  auto channel = [](uint32_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xff) + 0.7152 * channel(rgb >> 8 & 0xff) + 0.0722 * channel(rgb & 0xff);
}
double contrast(uint32_t a, uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first opaque pixel met going in from the icon's edge, from (x, y) by
// (dx, dy): the outline a panel meets.
uint32_t edge(const Icon& icon, int x, int y, int dx, int dy) {
  for (; x >= 0 && y >= 0 && x < icon.width && y < icon.height; x += dx, y += dy)
    if (icon.at(x, y) >> 24 == 0xff) return icon.at(x, y) & 0xffffff;
  return 0;
}

TEST(DesktopWindow, CarriesTheMenusIconWhoseEdgeReadsOnDarkAndLightPanels) {
  START_XVFB(x, 1024, 768);
  const std::string xprop = find_program("xprop");
  if (xprop.empty()) GTEST_SKIP() << "xprop is not installed (ZORNA_DEPS=xvfb bash scripts/deps.sh installs it)";
  const std::string file = installed_icon();
  if (file.empty()) GTEST_SKIP() << "the build made no PNG icons (rsvg-convert is not installed)";
  Icon menu;
  ASSERT_TRUE(read_png(file, &menu)) << file;
  ASSERT_EQ(menu.width, 64);
  ASSERT_EQ(menu.height, 64);
  // The left, right and bottom edges of the disk, halfway along them.
  for (uint32_t outline : {edge(menu, 0, 32, 1, 0), edge(menu, 63, 32, -1, 0), edge(menu, 32, 63, 0, -1)})
    for (uint32_t panel : {0x000000u, 0xffffffu})
      EXPECT_GE(contrast(outline, panel), 3.0) << std::hex << "edge 0x" << outline << " on panel 0x" << panel;

  Progdir p;
  DesktopRun run(x, p, "cycle 0 1\n", {"--scale", "1"});
  std::string why;
  for (const char* title : {kOptionsTitle, kMagazineTitle}) {
    SCOPED_TRACE(title);
    std::string window = x.wait_window(title, kWindowSeconds);
    ASSERT_FALSE(window.empty()) << run.err();
    Icon shown;
    ASSERT_TRUE(window_icon(x, xprop, window, &shown, &why)) << why;
    EXPECT_EQ(shown.width, menu.width);
    EXPECT_EQ(shown.height, menu.height);
    EXPECT_TRUE(shown.argb == menu.argb) << "the window's icon is not " << file;
    if (title == kOptionsTitle) x.xdotool({"mousemove", "--window", window, "50", "50", "key", "Return"});
  }
  EXPECT_EQ(quit(x, run), 0) << run.err();
}

// ALSA with a configuration file that is not there finds no device at all,
// as on a machine without a sound card, and its library reports that on
// standard error unless it is told where else to report.
TEST(DesktopSound, WithoutASoundCardTheLibraryIsQuietAndTheProgramSaysSoOnce) {
  START_XVFB(x, 1024, 768);
  Progdir p;
  TempDir alsa;
  DesktopRun run(x, p, "cycle 0 1\n", {"--scale", "1"},
                 {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", alsa.file("none.conf")}});
  std::string options = x.wait_window(kOptionsTitle, kWindowSeconds);
  ASSERT_FALSE(options.empty()) << run.err();
  x.xdotool({"mousemove", "--window", options, "50", "50", "key", "Return"});
  ASSERT_FALSE(x.wait_window(kMagazineTitle, kWindowSeconds).empty()) << run.err();
  EXPECT_EQ(quit(x, run), 0) << run.err();
  EXPECT_EQ(run.err(), "zorna: no audio device found; the magazine plays silent\n");
  // The audio device still opens: its clock mixes every tick, which nothing
  // plays but a recording keeps, so no sound or tune says it is missing.
  const std::string out = read_text(run.dir.file("out.txt"));
  EXPECT_NE(out.find("sound: ahi(music+fx)\nopen ptplay.library (ahi) ...ok!\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Unable to open ahi.device"), std::string::npos) << out;
  EXPECT_EQ(out.find("ALSA"), std::string::npos) << out;
}

}  // namespace
}  // namespace zorna::test
