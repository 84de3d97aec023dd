// The section state machine: from each reachable state, each event leads
// to its next state with its flags; the article data exists exactly while
// an article is said to be on view.
#include <cstdio>

#include "platform/runtime.h"
#include "test_nav_fixture.h"

namespace zorna::test {
namespace {

// intro, options, scene, coding, article, scene back, coding back, esc
constexpr NavFlags kIntroArticle{1, 0, 0, 0, 1, 0, 0, 0};
constexpr NavFlags kIntroArticleSceneBack{1, 0, 0, 0, 1, 1, 0, 0};
constexpr NavFlags kSceneList{0, 0, 1, 0, 0, 0, 0, 0};
constexpr NavFlags kSceneListBack{0, 0, 1, 0, 0, 1, 0, 0};
constexpr NavFlags kSceneArticle{0, 0, 0, 0, 1, 1, 0, 0};
constexpr NavFlags kCodingList{0, 0, 0, 1, 0, 0, 0, 0};
constexpr NavFlags kCodingListBack{0, 0, 0, 1, 0, 0, 1, 0};
constexpr NavFlags kCodingArticle{0, 0, 0, 0, 1, 0, 1, 0};
constexpr NavFlags kOptions{0, 1, 0, 0, 0, 0, 0, 0};

// The end leaves the list and page flags as they were.
constexpr NavFlags ending(NavFlags f) {
  f.article = 0;
  f.esc = 1;
  return f;
}

std::vector<Input> key(uint16_t code) { return {press_key(code), release_key(code)}; }
std::vector<Input> click(int16_t x, int16_t y) { return {lmb_down(x, y), lmb_up(x, y)}; }

const std::vector<Input> kI = key(0x17), kS = key(0x21), kC = key(0x33), kO = key(0x18), kQ = key(0x10),
                         kEsc = key(0x45), kEnter = key(0x44), kDown = key(0x4D), kRight = {rmb_down()},
                         kClose = {{IDCMP_CLOSEWINDOW, 0}};

struct Transition {
  const char* name;
  NavFlags from;
  std::vector<Input> event;
  NavFlags to;
  int32_t clip;  // current_clip afterwards (1 at the start)
};

void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

const Transition kTransitions[] = {
    {"IntroI", kIntroArticle, kI, kIntroArticle, 1},
    {"IntroS", kIntroArticle, kS, kSceneList, 2},
    {"IntroC", kIntroArticle, kC, kCodingList, 3},
    {"IntroO", kIntroArticle, kO, kOptions, 4},
    {"IntroQ", kIntroArticle, kQ, ending(kIntroArticle), 1},
    {"IntroQuitItem", kIntroArticle, click(100, 415), ending(kIntroArticle), 1},
    {"IntroSceneItem", kIntroArticle, click(100, 379), kSceneList, 2},
    {"IntroEsc", kIntroArticle, kEsc, ending(kIntroArticle), 1},
    {"IntroRightButton", kIntroArticle, kRight, kIntroArticle, 1},
    {"IntroClose", kIntroArticle, kClose, ending(kIntroArticle), 1},
    {"IntroWithBackEsc", kIntroArticleSceneBack, kEsc, ending(kIntroArticleSceneBack), 1},
    {"IntroWithBackRightButton", kIntroArticleSceneBack, kRight, kIntroArticleSceneBack, 1},
    {"IntroWithBackS", kIntroArticleSceneBack, kS, kSceneListBack, 2},
    {"SceneListEnter", kSceneList, kEnter, kSceneArticle, 1},
    {"SceneListClickEntry", kSceneList, click(300, 170), kSceneArticle, 1},
    {"SceneListCursor", kSceneList, kDown, kSceneList, 1},
    {"SceneListEsc", kSceneList, kEsc, ending(kSceneList), 1},
    {"SceneListRightButton", kSceneList, kRight, kSceneList, 1},
    {"SceneListS", kSceneList, kS, kSceneList, 2},
    {"SceneListWithBackEsc", kSceneListBack, kEsc, kSceneList, 2},
    {"SceneListWithBackRightButton", kSceneListBack, kRight, kSceneList, 2},
    {"SceneArticleEsc", kSceneArticle, kEsc, kSceneList, 2},
    {"SceneArticleRightButton", kSceneArticle, kRight, kSceneList, 2},
    {"SceneArticleS", kSceneArticle, kS, kSceneListBack, 2},
    {"SceneArticleC", kSceneArticle, kC, kCodingList, 3},
    {"SceneArticleI", kSceneArticle, kI, kIntroArticleSceneBack, 1},
    {"SceneArticleO", kSceneArticle, kO, kOptions, 4},
    {"SceneArticleQ", kSceneArticle, kQ, ending(kSceneArticle), 1},
    {"CodingListEnter", kCodingList, kEnter, kCodingArticle, 1},
    {"CodingListClickEntry", kCodingList, click(270, 332), kCodingArticle, 1},
    {"CodingListEsc", kCodingList, kEsc, ending(kCodingList), 1},
    {"CodingListRightButton", kCodingList, kRight, kCodingList, 1},
    {"CodingListWithBackEsc", kCodingListBack, kEsc, kCodingList, 3},
    {"CodingListWithBackRightButton", kCodingListBack, kRight, kCodingList, 3},
    {"CodingArticleEsc", kCodingArticle, kEsc, kCodingList, 3},
    {"CodingArticleRightButton", kCodingArticle, kRight, kCodingList, 3},
    {"CodingArticleC", kCodingArticle, kC, kCodingListBack, 3},
    {"CodingArticleS", kCodingArticle, kS, kSceneList, 2},
    {"CodingArticleI", kCodingArticle, kI, {1, 0, 0, 0, 1, 0, 1, 0}, 1},
    {"OptionsEsc", kOptions, kEsc, ending(kOptions), 1},
    {"OptionsRightButton", kOptions, kRight, kOptions, 1},
    {"OptionsEnter", kOptions, kEnter, kOptions, 1},
    {"OptionsO", kOptions, kO, kOptions, 4},
    {"OptionsI", kOptions, kI, kIntroArticle, 1},
    {"OptionsQ", kOptions, kQ, ending(kOptions), 1},
    {"OptionsClose", kOptions, kClose, ending(kOptions), 1},
};

class States : public NavTest, public ::testing::WithParamInterface<Transition> {
 protected:
  // From the intro article as the start-up leaves it to the given state.
  void enter(const NavFlags& f) {
    if (f.article == 1 && f.intro == 0) {
      open_list_article(f.scene_back == 1, 0);
    } else if (f.article == 0) {
      free_article_data();
    }
    set_nav_flags(f);
  }
};

TEST_P(States, EventLeadsToItsState) {
  const Transition& t = GetParam();
  enter(t.from);
  pass(t.event);
  EXPECT_EQ(nav_flags(), t.to);
  EXPECT_EQ(current_clip, t.clip);
  EXPECT_EQ(article_held(), flag_article_inside == 1);
  // Every message was taken, or discarded by the action's end.
  EXPECT_EQ(GetMsg(window->UserPort), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Transitions, States, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

// The close request stays set: a pass quits even when its message was
// discarded during an animation, and only once.
TEST_F(NavTest, CloseRequestWithoutItsMessageQuitsAtTheNextPass) {
  platform::request_close();
  const long frames = pass({});
  EXPECT_EQ(nav_flags(), ending(kIntroArticle));
  EXPECT_GT(frames, 0);
  EXPECT_EQ(pass({{IDCMP_CLOSEWINDOW, 0}}), 0);
}

// The way back leads to the list with the cursor on the entry that was
// opened; the cursors of the two lists are independent.
TEST_F(NavTest, ListCursorsSurviveArticlesAndOtherSections) {
  open_list_article(true, 3);
  pass(kEsc);
  EXPECT_EQ(articles_count_scene, 66);
  pass(kC);
  pass(kDown);
  pass(kDown);
  EXPECT_EQ(articles_count_coding, 44);
  pass(kO);
  pass(kS);
  EXPECT_EQ(articles_count_scene, 66);
  EXPECT_EQ(articles_count_coding, 44);
}

// Typesetting failure ends the pass at once with 0 and leaves the rest of
// the queue; the page on view was already faded out and freed.
TEST_F(NavTest, ArticleThatCannotBeTypesetFailsThePass) {
  std::remove(dir_.file("data/articles/scene2.txt").c_str());
  set_nav_flags(kSceneList);
  free_article_data();
  std::string out;
  ::testing::internal::CaptureStdout();
  pass({lmb_down(300, 195), press_key(0x10)}, 0);
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("can't render text\n"), std::string::npos) << out;
  EXPECT_EQ(esc, 0);
  IntuiMessage* left = static_cast<IntuiMessage*>(GetMsg(window->UserPort));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Code, 0x10);
  ReplyMsg(left);
}

}  // namespace
}  // namespace zorna::test
