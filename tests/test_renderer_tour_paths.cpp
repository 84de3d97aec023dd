// The magazine's tour on its real data, drawn on each kernel path in turn
// (the integer kernels wherever a shade has an integer plan, the float
// kernels elsewhere) against the plain loops: every frame it presents, and
// so every shade it draws with, must come out the same.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "platform/renderer3d/span.h"

namespace zorna::test {
namespace {

std::string tour_script() {
  std::ifstream in(std::string(ZORNA_SOURCE_DIR) + "/scripts/tour.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The presentation lines (with each frame's CRC) of a tour drawn on
// `path`, run in a child process of its own, since a run leaves the
// program's state behind it.
std::vector<std::string> presents_on(w3d::SpanPath path) {
  const std::string out = ::testing::TempDir() + "/tour-presents-" + std::to_string(int(path)) + ".txt";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    if (!w3d::use_span_path(path)) _exit(3);
    platform::RunOptions options;
    options.progdir = std::filesystem::path(ZORNA_DATA).parent_path().string();
    options.shots = ::testing::TempDir();
    platform::start_headless_for_tests(options, tour_script());
    platform::capture_trace(true);
    zorna_main();
    std::ofstream lines(out);
    for (const std::string& line : platform::captured_trace())
      if (line.rfind("present ", 0) == 0) lines << line << "\n";
    lines.close();
    _exit(lines ? 0 : 4);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::vector<std::string> presents;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) presents.push_back(line);
  std::remove(out.c_str());
  return presents;
}

TEST(RendererTourPaths, EveryPathPresentsTheFramesOfThePlainLoops) {
  const std::vector<std::string> plain = presents_on(w3d::SpanPath::kPortable);
  ASSERT_GT(plain.size(), 100u);
  for (w3d::SpanPath path : {w3d::SpanPath::kSse2, w3d::SpanPath::kAvx2, w3d::SpanPath::kAvx512}) {
    if (!w3d::span_path_available(path)) continue;
    const std::vector<std::string> frames = presents_on(path);
    ASSERT_EQ(frames.size(), plain.size());
    for (size_t n = 0; n < frames.size(); ++n) ASSERT_EQ(frames[n], plain[n]) << "path " << int(path);
  }
}

}  // namespace
}  // namespace zorna::test
