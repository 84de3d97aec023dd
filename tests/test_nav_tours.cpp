// Scripted tours of the whole program: what each action presents, waits,
// plays and prints, read from the trace between the message that started
// it and the next input.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "support/fixture_data.h"
#include "support/run.h"

namespace zorna::test {
namespace {

// Skips the intro at once and waits until the intro article is on view.
const std::string kIntroSkipped = std::string(kStart) + "wait 2\nkey 0x40\nwait 150\n";
// From the intro article into the first scene article.
const std::string kSceneArticle = "key 0x21\nwait 200\nkey 0x44\nwait 200\n";

// What the trace shows from one message up to the next input taken (ticks
// and the end of the run do not count as input).
struct Segment {
  std::map<std::string, int> presents;  // by presentation function
  int delayed = 0;                      // ticks of Delay
  std::vector<std::string> sounds;      // "sound slot=K"
  std::vector<std::string> music;       // "music start file=F", "music stop"
  long slide_tick = -1;                 // tick of the present before a clip slide
};

long tick_of(const std::string& line) { return std::atol(line.c_str() + line.rfind("tick=") + 5); }
std::string without_tick(const std::string& line) { return line.substr(0, line.rfind(" tick=")); }

bool is_input(const std::string& line) {
  return line.rfind("msg ", 0) == 0 && line.rfind("msg class=0x400000 ", 0) != 0;
}

// The segment after the nth message (from 0; -1 the last) whose trace
// line starts with `msg`.
Segment segment(const RunResult& r, const std::string& msg, int nth = 0) {
  Segment seg;
  std::vector<size_t> found;
  for (size_t k = 0; k < r.trace.size(); ++k)
    if (r.trace[k].rfind(msg, 0) == 0) found.push_back(k);
  const size_t pick = nth < 0 ? found.size() - 1 : static_cast<size_t>(nth);
  EXPECT_LT(pick, found.size()) << "no " << msg;
  if (pick >= found.size()) return seg;
  size_t n = found[pick];
  std::string last_fn;
  long last_tick = -1;
  for (++n; n < r.trace.size() && !is_input(r.trace[n]); ++n) {
    const std::string& l = r.trace[n];
    if (l.rfind("present ", 0) == 0) {
      const size_t at = l.find(" fn=") + 4;
      const std::string fn = l.substr(at, l.find(' ', at) - at);
      if (fn == "SwitchDisplayMenu" && last_fn != fn && seg.slide_tick < 0) seg.slide_tick = last_tick;
      ++seg.presents[fn];
      last_fn = fn;
      last_tick = tick_of(l);
    } else if (l.rfind("delay n=", 0) == 0) {
      seg.delayed += std::atoi(l.c_str() + 8);
    } else if (l.rfind("sound ", 0) == 0) {
      seg.sounds.push_back(without_tick(l));
    } else if (l.rfind("music ", 0) == 0) {
      seg.music.push_back(without_tick(l));
    }
  }
  return seg;
}

// The frames of the slide from the side chosen at that tick: the direction
// is drawn from a generator seeded with the whole seconds.
int slide_frames(long tick) {
  constexpr int kFrames[4] = {44, 39, 30, 38};
  std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(tick / 50));
  return kFrames[generator() % 4];
}

constexpr int kSlide = -1;  // stands for slide_frames at the segment's slide

struct Expected {
  std::map<std::string, int> presents;
  int delayed = 0;
  std::vector<std::string> sounds = {};
  std::vector<std::string> music = {};
};

void expect_segment(const Segment& seg, Expected e) {
  for (auto& [fn, count] : e.presents) {
    if (count != kSlide) continue;
    ASSERT_GE(seg.slide_tick, 0) << "no slide";
    count = slide_frames(seg.slide_tick);
  }
  EXPECT_EQ(seg.presents, e.presents);
  // Starting a sound waits 10 ticks besides the action's own pauses.
  EXPECT_EQ(seg.delayed, e.delayed + 10 * static_cast<int>(e.sounds.size()));
  EXPECT_EQ(seg.sounds, e.sounds);
  EXPECT_EQ(seg.music, e.music);
}

const char* const kSD = "SwitchDisplay";
const char* const kText = "SwitchDisplayText";
const char* const kMenu = "SwitchDisplayMenu";
const char* const kOpt = "SwitchDisplayOptions";
const char* const kPanel = "SwitchDisplayDownPanel";
const std::string kClick = "sound slot=0";
const std::string kPage = "sound slot=1";
const std::string kStop = "music stop";
std::string started(int track) {
  static const char* const files[5] = {"01-glasswork_by_tormund", "02-riverlight_by_ostik", "03-trialrun_by_lumo",
                                       "04-joyengine_by_marvolt", "05-starwalker_by_ostik"};
  return std::string("music start file=PROGDIR:data/music/") + files[track] + ".mod";
}

struct Tour {
  const char* name;
  std::string script;  // after the intro, before the final Q
  std::string msg;     // the trace line that starts the segment
  int nth;
  Expected expected;
};

void PrintTo(const Tour& t, std::ostream* os) { *os << t.name; }

const std::string kKeyS = "msg class=0x400 code=0x21 ";
const std::string kLmbDown = "msg class=0x8 code=0x68 ";
const std::string kLmbUp = "msg class=0x8 code=0xe8 ";

const Tour kTours[] = {
    // From the intro article: the text redrawn, the highlight, the fade-out,
    // the empty area, the slide, the list's fade-in.
    {"SectionSwitchToScene",
     "key 0x21\nwait 200\n",
     kKeyS,
     0,
     {{{kSD, 23}, {kText, 24}, {kMenu, kSlide}}, 0, {kClick}}},
    {"SectionSwitchToCodingFromScene",
     "key 0x21\nwait 200\nkey 0x33\nwait 250\n",
     "msg class=0x400 code=0x33 ",
     0,
     {{{kSD, 42}, {kText, 1 + 49 + 2}, {kMenu, kSlide}}, 0, {kClick}}},
    {"SectionSwitchToOptionsByItem",
     "click 100 403\nwait 250\n",
     kLmbDown,
     0,
     {{{kSD, 3}, {kText, 1 + 21 + 2 + 50}, {kMenu, kSlide}}, 0, {kClick}}},
    {"SectionSwitchToIntroAgain",
     "key 0x17\nwait 200\n",
     "msg class=0x400 code=0x17 ",
     0,
     {{{kSD, 3}, {kText, 1 + 21 + 2 + 21}, {kMenu, kSlide}}, 0, {kClick}}},
    {"ListCursorMove", "key 0x21\nwait 200\nkey 0x4d\nwait 20\n", "msg class=0x400 code=0x4d ", 0, {{{kSD, 2}}, 2}},
    {"EntryOpeningByEnter",
     kSceneArticle,
     "msg class=0x400 code=0x44 ",
     0,
     {{{kSD, 2}, {kText, 49 + 21}}, 3, {kClick}}},
    {"EntryOpeningByClick",
     "key 0x33\nwait 250\nclick 300 240\nwait 200\n",
     kLmbDown,
     0,
     {{{kSD, 2}, {kText, 49 + 21}}, 3, {kClick}}},
    {"BackPathToTheList",
     kSceneArticle + "key 0x45\nwait 200\n",
     "msg class=0x400 code=0x45 ",
     0,
     {{{kSD, 22}, {kText, 21 + 2}, {kMenu, kSlide}}}},
    {"BackPathToTheCodingList",
     "key 0x33\nwait 250\nkey 0x44\nwait 200\nrmb down\nwait 250\n",
     "msg class=0x8 code=0x69 ",
     0,
     {{{kSD, 2 + 40}, {kText, 21 + 2}, {kMenu, kSlide}}}},
    {"QuitFromTheIntroArticle", "", "msg class=0x400 code=0x10 ", 0, {{{kText, 1 + 21}}, 20, {kClick}, {kStop}}},
    {"EscapeInTheIntroArticle",
     "key 0x45\nwait 100\n",
     "msg class=0x400 code=0x45 ",
     0,
     {{{kText, 21 + 1}}, 20, {kClick}, {kStop}}},
    {"QuitFromTheOptionsPage",
     "key 0x18\nwait 250\n",
     "msg class=0x400 code=0x10 ",
     0,
     {{{kText, 1 + 48}}, 20, {kClick}, {kStop}}},
    {"TrackChoiceByClick",
     "key 0x18\nwait 250\nclick 250 220\nwait 100\n",
     kLmbDown,
     0,
     {{{kOpt, 1 + 42}}, 0, {}, {kStop, started(2)}}},
    {"TrackChoiceByDigit",
     "key 0x18\nwait 250\nkey 0x05\nwait 100\n",
     "msg class=0x400 code=0x5 ",
     0,
     {{{kOpt, 1 + 42}}, 0, {}, {kStop, started(4)}}},
    {"DigitKeyOffThePage", "key 0x02\nwait 10\n", "msg class=0x400 code=0x2 ", 0, {{}, 0, {}, {kStop, started(1)}}},
    // A held key acts once: its repeats are ignored.
    {"AutoRepeatIgnored", "qualifier 0x200\nkey 0x21\nqualifier 0\nwait 20\n", kKeyS, 0, {}},
    // A cursor key after the wheel in the same pass is ignored; keypad 2 is not.
    {"WheelScrolls",
     kSceneArticle + "wheel down\npress 0x4d\nwait 20\nrelease 0x4d\nwait 20\n",
     "msg class=0x400 code=0x7b ",
     0,
     {{{kText, 8}}}},
    {"CursorAfterTheWheelIgnored",
     kSceneArticle + "wheel down\npress 0x4d\nwait 20\nrelease 0x4d\nwait 20\n",
     "msg class=0x400 code=0x4d ",
     0,
     {}},
    // Keys are ignored while the bar is dragged, Esc and Q too.
    {"QuitIgnoredWhileDragging",
     kSceneArticle + "move 630 60\nlmb down\nwait 5\nkey 0x10\nwait 5\nlmb up\nwait 5\n",
     "msg class=0x400 code=0x10 ",
     0,
     {}},
    {"EscapeIgnoredWhileDragging",
     kSceneArticle + "move 630 60\nlmb down\nwait 5\nkey 0x45\nwait 5\nlmb up\nwait 5\n",
     "msg class=0x400 code=0x45 ",
     0,
     {}},
    // The release of a scroll key, or any key outside the table, stops the
    // scrolling at once.
    {"ReleaseStopsTheScroll",
     kSceneArticle + "press 0x4d\nwait 30\nrelease 0x4d\nwait 30\n",
     "msg class=0x400 code=0xcd ",
     0,
     {}},
    {"OtherKeyStopsTheScroll",
     kSceneArticle + "press 0x4d\nwait 30\nkey 0x20\nwait 30\nrelease 0x4d\nwait 5\n",
     "msg class=0x400 code=0x20 ",
     0,
     {}},
    {"LeftButtonReleaseStopsTheScroll", kSceneArticle + "press 0x4d\nwait 30\nclick 10 10\nwait 30\n", kLmbUp, 0, {}},
    // The panel: the scroll button shows pressed and scrolls until the
    // release, wherever the pointer then is; a page button pages on release.
    {"PanelScrollDownReleasedElsewhere",
     kSceneArticle + "move 320 460\nlmb down\nwait 30\nmove 100 100\nlmb up\nwait 20\n",
     kLmbUp,
     0,
     {{{kPanel, 2}}}},
    {"PageDownReleasedOverPageUp",
     kSceneArticle + "move 360 455\nlmb down\nwait 5\nmove 270 455\nlmb up\nwait 100\n",
     kLmbUp,
     0,
     {{{kPanel, 2}, {kText, 42}}, 0, {kPage}}},
};

class Tours : public ::testing::TestWithParam<Tour> {};

TEST_P(Tours, PresentWaitAndPlayAsTheActionDoes) {
  const Tour& t = GetParam();
  TempDir data, dir;
  write_fixture_data(data.path());
  RunOptions o;
  o.progdir = data.path();
  RunResult r = run_zorna(dir, kIntroSkipped + t.script + "key 0x10\nwait 100\n", o);
  ASSERT_EQ(r.status, 0) << r.err;
  expect_segment(segment(r, t.msg, t.nth), t.expected);
}

INSTANTIATE_TEST_SUITE_P(Actions, Tours, ::testing::ValuesIn(kTours),
                         [](const auto& info) { return std::string(info.param.name); });

// Holding a scroll key steps the article after every pass, each tick
// waking the main loop, until the key's release.
TEST(TourScroll, HeldKeyAndHeldButtonScrollUntilReleased) {
  struct Hold {
    std::string script, msg;
    int panel;  // presentations of the pressed button
  };
  const Hold holds[] = {
      {"press 0x4d\nwait 30\nrelease 0x4d\n", "msg class=0x400 code=0x4d ", 0},
      {"press 0x1e\nwait 30\nrelease 0x1e\n", "msg class=0x400 code=0x1e ", 0},
      {"move 320 460\nlmb down\nwait 30\nlmb up\n", kLmbDown, 2},
  };
  for (const Hold& h : holds) {
    TempDir data, dir;
    write_fixture_data(data.path());
    RunOptions o;
    o.progdir = data.path();
    RunResult r = run_zorna(dir, kIntroSkipped + kSceneArticle + h.script + "wait 20\nkey 0x10\nwait 100\n", o);
    ASSERT_EQ(r.status, 0) << r.err;
    Segment held = segment(r, h.msg);
    // 30 ticks held: an 8-frame step after every pass, about 30 frames.
    EXPECT_GE(held.presents[kText], 24) << h.script;
    EXPECT_LE(held.presents[kText], 40) << h.script;
    EXPECT_EQ(held.presents[kPanel], h.panel) << h.script;
  }
}

// The desktop's request to close: during the intro it skips it, later it
// quits at the next pass even when an animation discarded its message.
TEST(TourClose, CloseSkipsTheIntroThenQuits) {
  TempDir data, dir;
  write_fixture_data(data.path());
  RunOptions o;
  o.progdir = data.path();
  RunResult r = run_zorna(dir, std::string(kStart) + "wait 30\nclose\nwait 300\n", o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Closing down..."), std::string::npos);
  // Far fewer frames than the whole intro's 250 before the article.
  EXPECT_LT(r.trace_of("present").size(), 200u);
  // After the skip: the backdrop's fade-in and the article's, then the
  // quit: the highlight, the pause, the text's fade-out.
  // The runner's close arrives twice (the command's message and the
  // request's); the second is discarded with the intro's skip.
  Segment seg = segment(r, "msg class=0x200 ", -1);
  EXPECT_GE(seg.presents[kSD], 52);
  EXPECT_EQ(seg.presents[kText], 21 + 1 + 21);
  EXPECT_EQ(seg.delayed, 10 + 20 + 10);  // the click's wait, the pause, the shutdown's wait
  EXPECT_EQ(seg.sounds, std::vector<std::string>{kClick});
  EXPECT_EQ(seg.music, std::vector<std::string>{kStop});
}

TEST(TourClose, CloseDiscardedBySectionSwitchStillQuits) {
  TempDir data, dir;
  write_fixture_data(data.path());
  RunOptions o;
  o.progdir = data.path();
  RunResult r = run_zorna(dir, kIntroSkipped + "key 0x21\nwait 20\nclose\nwait 300\n", o);
  ASSERT_EQ(r.status, 0) << r.err;
  // The close arrives during the switch, whose end drops its messages; the
  // quit follows in the next pass: the highlight, the pause, the list's
  // fade-out (and the shutdown's wait).
  expect_segment(segment(r, kKeyS), {{{kSD, 23}, {kText, 24}, {kMenu, kSlide}}, 0, {kClick}});
  expect_segment(segment(r, "msg class=0x200 ", -1), {{{kText, 1 + 49}}, 20 + 10, {kClick}, {kStop}});
}

// A tune that cannot start ends the program after the pass, whose other
// queued messages are still handled.
TEST(TourTrack, TrackThatCannotStartEndsTheRun) {
  TempDir data, dir;
  write_fixture_data(data.path());
  TempDir prog;
  link_fixture_copy(data.path(), prog.path(), {"music/04-joyengine_by_marvolt.mod"});
  RunOptions o;
  o.progdir = prog.path();
  RunResult r = run_zorna(dir, kIntroSkipped + "key 0x18\nwait 250\nkey 0x04\nkey 0x21\nwait 300\n", o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nplay_module_false!\n"), std::string::npos) << r.out;
  expect_segment(segment(r, "msg class=0x400 code=0x4 "), {{{kOpt, 43}}, 0, {}, {kStop}});
  // S still switches to the scene list, then the run ends without Q.
  Segment after = segment(r, kKeyS);
  EXPECT_EQ(after.presents[kSD], 2 + 20);
  EXPECT_TRUE(r.trace_of("msg class=0x400 code=0x10 ").empty());
}

}  // namespace
}  // namespace zorna::test
