// The sources are layered: each file includes only its own folder's headers
// and those of the folders below it, so that no include runs upward. The
// program's folders (state, render, text and audio, pages, input, app) see
// only the platform's public headers, the ones directly in src/platform/;
// inside the platform the services are layered too, a backend sees no
// other backend, and no service sees a backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Folders = std::set<std::string>;

// The services of the platform, lowest first, and what each may include.
const Folders kBase = {"platform/base"};
const Folders kTrace = {"platform/base", "platform/trace"};
const Folders kScheduler = {"platform/base", "platform/scheduler"};
const Folders kWindows = {"platform/base", "platform/trace", "platform/scheduler", "platform/windows"};
const Folders kServices = {"platform/base",         "platform/trace",   "platform/scheduler",
                           "platform/windows",      "platform/renderer3d", "platform/audio_device",
                           "platform/module_renderer", "platform/capture", "platform/runner"};

Folders with(Folders folders, std::initializer_list<const char*> more) {
  for (const char* m : more) folders.insert(m);
  return folders;
}

// Every folder of src/ with what its files may include besides their own
// folder. "platform" is the platform's public headers.
const std::map<std::string, Folders> kLayers = {
    {"platform/base", {}},
    {"platform/trace", kBase},
    {"platform/scheduler", kBase},
    {"platform/scheduler/threads", kScheduler},
    {"platform/windows", kWindows},
    {"platform/renderer3d", with(kBase, {"platform/windows"})},
    {"platform/renderer3d/threads", {"platform/renderer3d"}},
    {"platform/renderer3d/one_thread", {"platform/renderer3d"}},
    {"platform/audio_device", with(kScheduler, {"platform/windows"})},
    {"platform/module_renderer", kBase},
    {"platform/capture", with(kWindows, {})},
    {"platform/capture/ffmpeg", with(kBase, {"platform/capture"})},
    {"platform/capture/loader", with(kBase, {"platform/capture"})},
    {"platform/runner", with(kWindows, {"platform/capture"})},
    {"platform/backends", kWindows},
    {"platform/backends/headless", with(kServices, {"platform/backends"})},
    {"platform/backends/desktop", with(kServices, {"platform/backends"})},
    {"platform/backends/web", with(kServices, {"platform/backends"})},
    {"platform/start", with(kServices, {"platform/backends"})},
    {"state", {"platform"}},
    {"render", {"platform", "state"}},
    {"text", {"platform", "state", "render", "audio"}},
    {"audio", {"platform", "state"}},
    {"pages", {"platform", "state", "render", "text", "audio"}},
    {"input", {"platform", "state", "render", "text", "audio", "pages"}},
    {"app", {"platform", "state", "render", "text", "audio", "pages", "input"}},
    {"", {"platform", "app"}},  // main.cpp
};

// The public headers and the service each belongs to: inside the platform
// an include of one is an include of its service.
const std::map<std::string, std::string> kPublicHeaders = {
    {"ahi.h", "platform/audio_device"}, {"clock.h", "platform/windows"},
    {"exec.h", "platform/scheduler"},   {"files.h", "platform/base"},
    {"graphics.h", "platform/windows"}, {"intuition.h", "platform/windows"},
    {"memory.h", "platform/base"},      {"ptplay.h", "platform/module_renderer"},
    {"runtime.h", "platform/start"},    {"trace.h", "platform/windows"},
    {"w3d.h", "platform/renderer3d"},
};

// The folder an include names ("platform/windows" for
// "platform/windows/input.h", "platform" for a public header), and the
// folder a file lies in, both relative to src/.
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// What an include from a file in `from` reaches: inside the platform a
// public header stands for its service.
std::string reached(const std::string& from, const std::string& include) {
  std::string to = folder_of(include);
  if (to == "platform" && from.rfind("platform", 0) == 0) {
    auto owner = kPublicHeaders.find(include.substr(std::string("platform/").size()));
    return owner == kPublicHeaders.end() ? "platform/?" : owner->second;
  }
  return to;
}

// Every include in the tree under src that runs against the layers, and
// every folder or public header without a row, as "file:line: what".
std::vector<std::string> violations(const fs::path& src) {
  std::vector<std::string> found;
  const std::regex include(R"re(^\s*#\s*include\s+"([a-z_0-9/]+\.h)")re");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    std::string from = folder_of(file);
    if (from == "platform") {
      auto owner = kPublicHeaders.find(file.substr(std::string("platform/").size()));
      if (owner == kPublicHeaders.end()) {
        found.push_back(file + ": a public header without a service");
        continue;
      }
      from = owner->second;
    }
    auto layer = kLayers.find(from);
    if (layer == kLayers.end()) {
      found.push_back(file + ": its folder has no row in the layers");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = reached(from, m[1]);
      if (to != from && !layer->second.count(to))
        found.push_back(file + ":" + std::to_string(n) + ": " + from + " includes " + to);
    }
  }
  return found;
}

TEST(Layers, NoIncludeRunsUpward) {
  const fs::path src = fs::path(ZORNA_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "platform" / "base")) << src;
  for (const std::string& v : violations(src)) ADD_FAILURE() << v;
}

// The libraries of the hosts and the big ones each service wraps appear
// only in their own folder.
TEST(Layers, LibraryHeadersStayInTheirFolder) {
  const std::pair<std::regex, std::string> kOwners[] = {
      {std::regex(R"(^\s*#\s*include\s+<SDL)"), "platform/backends/desktop"},
      {std::regex(R"(^\s*#\s*include\s+<emscripten)"), "platform/backends/web"},
      {std::regex(R"(^\s*#\s*include\s+<lib(av|sw)[a-z]*/)"), "platform/capture/ffmpeg"},
      {std::regex(R"(^\s*#\s*include\s+<libopenmpt/)"), "platform/module_renderer"},
  };
  const fs::path src = fs::path(ZORNA_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      for (const auto& [pattern, owner] : kOwners) {
        if (std::regex_search(line, pattern)) {
          EXPECT_EQ(folder_of(file), owner) << file << ":" << n << ": " << line;
        }
      }
  }
}

// A tree with one include of each kind that must be refused: upward, from
// one backend into another, from a service into a backend, from the
// program into the platform's inside; and a folder without a row.
TEST(Layers, EveryKindOfWrongIncludeIsFound) {
  zorna::test::TempDir dir;
  const fs::path src = dir.path();
  auto file = [&](const std::string& name, const std::string& text) {
    zorna::test::write_text((src / name).string(), text);
  };
  file("platform/exec.h", "#include \"platform/base/numbers.h\"\n");
  file("platform/base/numbers.h", "#include \"platform/exec.h\"\n");                     // up
  file("platform/windows/input.cpp", "#include \"platform/backends/desktop/keys.h\"\n");  // into a backend
  file("platform/backends/desktop/keys.h", "#include \"platform/backends/web/input.h\"\n");  // backend to backend
  file("platform/backends/web/input.h", "#include \"platform/windows/input.h\"\n");         // fine
  file("app/app.cpp", "#include \"platform/windows/input.h\"\n#include \"platform/exec.h\"\n");
  file("platform/extra/x.h", "\n");
  const std::vector<std::string> want = {
      "platform/base/numbers.h:1: platform/base includes platform/scheduler",
      "platform/windows/input.cpp:1: platform/windows includes platform/backends/desktop",
      "platform/backends/desktop/keys.h:1: platform/backends/desktop includes platform/backends/web",
      "app/app.cpp:1: app includes platform/windows",
      "platform/extra/x.h: its folder has no row in the layers",
  };
  std::vector<std::string> got = violations(src);
  std::sort(got.begin(), got.end());
  std::vector<std::string> sorted = want;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(got, sorted);
}

}  // namespace
