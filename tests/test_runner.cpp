// The headless runner's contract: command line, script errors, trace
// format, exit statuses and determinism.
#include <gtest/gtest.h>

#include <regex>

#include "support/run.h"

namespace zorna::test {
namespace {

TEST(Runner, ScriptErrorsNameTheFileAndLine) {
  struct Case {
    const char* script;
    int line;
    const char* what;
  };
  const Case cases[] = {
      {"jump 3\n", 1, "unknown command 'jump'"},
      {"char 13\nwait\n", 2, "wait takes a number of ticks"},
      {"wait -1\n", 1, "wait takes a number of ticks"},
      {"# comment\n\nkey 0x200\n", 3, "key codes are 0 to 0x7f"},
      {"move 10\n", 1, "move takes 2 numbers"},
      {"lmb sideways\n", 1, "lmb takes down or up"},
      {"wheel left\n", 1, "wheel takes up or down"},
      {"shot ../x\n", 1, "shot takes a file name"},
      {"key 12abc\n", 1, "key takes 1 number"},
      {"wait 0x3fffffffffffffff\nwait 2\n", 2, "the waits add up to more than 4611686018427387904 ticks"},
      // One sign, then digits; ranges are checked before narrowing.
      {"wait --5\n", 1, "wait takes a number of ticks"},
      {"wait +-5\n", 1, "wait takes a number of ticks"},
      {"wait 99999999999999999999\n", 1, "wait takes a number of ticks"},
      {"key --9223372036854775808\n", 1, "key takes 1 number"},
      {"key -9223372036854775808\n", 1, "key codes are 0 to 0x7f"},
      {"key 4294967312\n", 1, "key codes are 0 to 0x7f"},
      {"char 4294967309\n", 1, "char codes are 0 to 255"},
      {"move 4294967296 0\n", 1, "pointer position out of range"},
      {"cycle 0 4294967297\n", 1, "gadget ids and entries are 0 to 0xffff"},
      {"gadget -4294967294\n", 1, "gadget ids are 0 to 0xffff"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunResult r = run_zorna(dir, c.script);
    EXPECT_EQ(r.status, 2) << c.script;
    std::string where = dir.file("script.txt") + ":" + std::to_string(c.line) + ": ";
    // rfind from position 0 finds only a prefix, so the message must open standard error, while
    // more text may follow it.
    EXPECT_EQ(r.err.rfind(where + c.what, 0), 0u) << r.err;
    // Valid lines before the bad one have no effect either: "char 13" precedes the faulty wait,
    // yet nothing is printed.
    EXPECT_TRUE(r.out.empty()) << c.script;
  }
}

TEST(Runner, UsageErrorsNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* faults;
    const char* expect;
  };
  // 4294967293 is 2^32 - 3: cut to 32 bits it would read as -3, a usable screen error code, so it
  // must be refused by its full value.
  const Case cases[] = {
      {{"--frobnicate"}, "", "unknown option '--frobnicate'"},
      {{"--scale", "0"}, "", "'--scale'"},
      {{"--trace"}, "", "option '--trace' needs a value"},
      {{}, "alloc:1,bogus", "ZORNA_FAULT: unknown entry 'bogus'"},
      {{}, "screen:--9223372036854775808", "ZORNA_FAULT: unknown entry 'screen:--9223372036854775808'"},
      {{}, "screen:4294967293", "ZORNA_FAULT: unknown entry 'screen:4294967293'"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunOptions o;
    o.args = c.args;
    o.faults = c.faults;
    // The script is a valid one, which leaves the option or the fault list as the cause of status
    // 2.
    RunResult r = run_zorna(dir, kStart, o);
    EXPECT_EQ(r.status, 2) << c.expect;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  }
}

TEST(Runner, EndsWithStatusThreeWhenTheScriptRunsOut) {
  MinimalProgdir p;
  TempDir dir;
  // Nothing but a wait: the options window waits for input forever.
  RunResult r = run_zorna(dir, "wait 7\n", p.options());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.traced_exit(), 3);
  // The exit line comes last, and its tick is the 7 the script waited: the clock stops where the
  // script ends.
  EXPECT_EQ(r.trace.back(), "exit status=3 tick=7");
}

TEST(Runner, TraceLinesHaveTheirFormat) {
  MinimalProgdir p;
  TempDir dir;
  RunResult r = run_zorna(dir, std::string(kStart) + "wait 600\nkey 0x10\nwait 100\n", p.options());
  ASSERT_EQ(r.status, 0) << r.err;
  // regex_match takes the whole line, so a stray field before or after a known format fails too.
  const std::regex formats[] = {
      std::regex(R"(present n=\d+ fn=SwitchDisplay(Text|Menu|Options|DownPanel)? tick=\d+ crc=[0-9a-f]{8})"),
      std::regex(R"(delay n=\d+ tick=\d+)"),
      std::regex(R"(msg class=0x[0-9a-f]+ code=0x[0-9a-f]+ qual=0x[0-9a-f]+ x=-?\d+ y=-?\d+ tick=\d+)"),
      std::regex(R"(sound slot=\d tick=\d+)"),
      std::regex(R"(music start file=\S+ tick=\d+)"),
      std::regex(R"(music stop tick=\d+)"),
      std::regex(R"(exit status=\d+ tick=\d+)"),
  };
  for (const std::string& line : r.trace) {
    bool ok = false;
    for (const auto& f : formats) ok = ok || std::regex_match(line, f);
    EXPECT_TRUE(ok) << line;
  }
  // The Return that kStart types (0xd) is delivered at tick 0, ahead of any presentation.
  EXPECT_EQ(r.trace.front(), "msg class=0x200000 code=0xd qual=0x0 x=0 y=0 tick=0");
  EXPECT_EQ(r.traced_exit(), 0);
  // Presentations are numbered from 1 and each takes a tick.
  auto presents = r.trace_of("present");
  // front() on an empty vector is undefined, so this check has to end the test.
  ASSERT_FALSE(presents.empty());
  EXPECT_EQ(presents.front().rfind("present n=1 fn=SwitchDisplay tick=", 0), 0u);
}

TEST(Runner, SameScriptGivesIdenticalFiles) {
  MinimalProgdir p;
  const std::string script = std::string(kStart) + "wait 300\nshot a\nwait 300\nshot b\nkey 0x10\nwait 50\n";
  // Separate directories keep the second run from overwriting the first one's shots before they
  // are compared.
  TempDir d1, d2;
  RunResult r1 = run_zorna(d1, script, p.options());
  RunResult r2 = run_zorna(d2, script, p.options());
  ASSERT_EQ(r1.status, 0);
  EXPECT_EQ(r1.out, r2.out);
  EXPECT_EQ(r1.trace, r2.trace);
  for (const char* shot : {"/a.png", "/b.png"}) {
    auto a = read_file(r1.shots + shot);
    // Two empty files would compare equal, so the first must be shown to have content.
    EXPECT_FALSE(a.empty()) << shot;
    EXPECT_EQ(a, read_file(r2.shots + shot)) << shot;
  }
}

// The magazine's window asked for no typed characters: `char` while a
// scroll is held delivers nothing (no extra pass, so no extra scroll step),
// and the run is the one without it. The options window takes them.
TEST(Runner, WindowGetsOnlyTheClassesItAskedFor) {
  MinimalProgdir p;
  // The trace holds ticks, so both variants of `meanwhile` must take the same time: 1 + 1 ticks
  // between the typed characters against a plain wait of 2.
  auto held_scroll = [&](const char* meanwhile) {
    TempDir dir;
    return run_zorna(dir,
                     std::string(kStart) + "wait 600\npress 0x4d\nwait 3\n" + meanwhile +
                         "wait 30\nrelease 0x4d\nwait 20\nkey 0x10\nwait 100\n",
                     p.options());
  };
  const RunResult typed = held_scroll("char 65\nwait 1\nchar 66\nwait 1\nchar 0x4d\n");
  const RunResult plain = held_scroll("wait 2\n");
  ASSERT_EQ(typed.status, 0) << typed.err;
  EXPECT_EQ(typed.trace, plain.trace);
  // This shows that the trace does record typed characters when a window takes them; without it,
  // equal traces could just mean they are never logged.
  EXPECT_EQ(typed.trace.front(), "msg class=0x200000 code=0xd qual=0x0 x=0 y=0 tick=0");
}

TEST(Runner, CloseRequestEndsTheRun) {
  MinimalProgdir p;
  TempDir dir;
  // The script has no quit key. Status 0 instead of 3 shows that the close ended the run before
  // the last wait ran out.
  RunResult r = run_zorna(dir, std::string(kStart) + "wait 700\nclose\nwait 100\n", p.options());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Closing down..."), std::string::npos);
}

}  // namespace
}  // namespace zorna::test
