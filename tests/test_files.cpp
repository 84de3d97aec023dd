// Data files open only beneath the data folder, by what their names resolve
// to, and only when they are regular files. Every case runs with the kernel's
// resolution and with the user-space walk that stands in where the kernel
// lacks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/files.h"
#include "support/hostile.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace zorna::test {
namespace {

// PROGDIR with data/plain.txt, data/sub/deep.txt and other/o.txt, a text
// file outside it, and in data/ one entry of each hostile kind and links
// that stay inside.
class DataTree {
 public:
  DataTree() {
    write_text(progdir_.file("data/plain.txt"), "plain");
    write_text(progdir_.file("data/sub/deep.txt"), "deep");
    write_text(progdir_.file("other/o.txt"), "other");
    write_text(outside_.file("secret.txt"), "secret");
    for (Hostile k : {Hostile::kLinkOut, Hostile::kLinkClimbing, Hostile::kLinkZero, Hostile::kLinkCmdline,
                      Hostile::kFifo, Hostile::kDirectory, Hostile::kHuge})
      make_hostile(progdir_.file(std::string("data/") + hostile_name(k)), k, outside_.file("secret.txt"));
    link("data/same", "plain.txt");
    link("data/sub/up", "../plain.txt");
    link("data/via_sub", "sub/../plain.txt");
    link("data/beside", "../other/o.txt");
    link("data/sublink", "sub");
    link("data/loop", "loop");
    link("data/dangling", "nothing.txt");
    link("data/outdir", outside_.path());
    link("data/absolute_inside", progdir_.file("data/plain.txt"));
    link("data/chain", "same");
  }
  const std::string& progdir() const { return progdir_.path(); }

 private:
  void link(const std::string& name, const std::string& target) const {
    fs::create_symlink(target, progdir_.file(name));
  }
  TempDir progdir_, outside_;
};

class OpenFile : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    saved_ = platform::progdir();
    platform::set_progdir(tree_.progdir());
    platform::set_resolve_by_walk(GetParam());
  }
  void TearDown() override {
    platform::set_resolve_by_walk(false);
    platform::set_progdir(saved_);
  }
  DataTree tree_;
  std::string saved_;
};

// The file's text, or nothing when it does not open.
std::optional<std::string> contents(const std::string& name) {
  std::FILE* f = open_file(name, "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[64];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

TEST_P(OpenFile, OpensOnlyRegularFilesBeneathTheDataFolder) {
  struct Case {
    std::string name;
    std::optional<std::string> text;  // nothing: opens nothing
  };
  const Case cases[] = {
      {"PROGDIR:data/plain.txt", "plain"},
      {"data/sub/deep.txt", "deep"},
      // Links that stay inside are followed, also through ".." and into
      // a linked directory.
      {"PROGDIR:data/same", "plain"},
      {"PROGDIR:data/chain", "plain"},
      {"PROGDIR:data/sub/up", "plain"},
      {"PROGDIR:data/via_sub", "plain"},
      {"PROGDIR:data/sublink/deep.txt", "deep"},
      // Out of the data folder, by name or by link: beside it in PROGDIR
      // too.
      {"PROGDIR:data/beside", std::nullopt},
      {"PROGDIR:../secret.txt", std::nullopt},
      {tree_.progdir() + "/data/plain.txt", std::nullopt},
      {"PROGDIR:data/LinkOut", std::nullopt},
      {"PROGDIR:data/LinkClimbing", std::nullopt},
      {"PROGDIR:data/LinkDevZero", std::nullopt},
      {"PROGDIR:data/LinkProcCmdline", std::nullopt},
      {"PROGDIR:data/outdir/secret.txt", std::nullopt},
      // An absolute link is refused even when it points inside.
      {"PROGDIR:data/absolute_inside", std::nullopt},
      // Not regular files, and nothing at all.
      {"PROGDIR:data/Fifo", std::nullopt},
      {"PROGDIR:data/Directory", std::nullopt},
      {"PROGDIR:data", std::nullopt},
      {"PROGDIR:", std::nullopt},
      {"PROGDIR:data/loop", std::nullopt},
      {"PROGDIR:data/dangling", std::nullopt},
      {"PROGDIR:data/none.txt", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(contents(c.name), c.text) << c.name;
  // Writing is never asked of the data folder.
  EXPECT_EQ(open_file("PROGDIR:data/plain.txt", "r+b"), nullptr);
}

TEST_P(OpenFile, MeasuresLengthsInSixtyFourBits) {
  std::FILE* f = open_file("PROGDIR:data/Huge", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(file_length(f), kHugeBytes);
  std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(Resolvers, OpenFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Walk" : "Kernel"; });

}  // namespace
}  // namespace zorna::test
