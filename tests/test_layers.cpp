// The subsystems are layered: each source file includes only its own
// subsystem's headers and those of the layers below it, so that no include
// runs upward (platform, state, render, text and audio, pages, input, app).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Layer {
  const char* dir;
  std::set<std::string> may_include;  // besides its own directory
};

const Layer kLayers[] = {
    {"platform", {}},
    {"state", {"platform"}},
    {"render", {"platform", "state"}},
    {"text", {"platform", "state", "render", "audio"}},
    {"audio", {"platform", "state"}},
    {"pages", {"platform", "state", "render", "text", "audio"}},
    {"input", {"platform", "state", "render", "text", "audio", "pages"}},
    {"app", {"platform", "state", "render", "text", "audio", "pages", "input"}},
};

TEST(Layers, NoIncludeRunsUpward) {
  const fs::path src = fs::path(ZORNA_SOURCE_DIR) / "src";
  const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/)re");
  int files = 0;
  for (const Layer& layer : kLayers) {
    const fs::path dir = src / layer.dir;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        EXPECT_TRUE(target == layer.dir || layer.may_include.count(target))
            << entry.path().filename().string() << ":" << n << " in " << layer.dir << " includes " << target;
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
