// `cmake --install`: the program in bin/, its data in share/zorna/data/
// where the installed program finds it without options, a desktop entry
// and an icon.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/child.h"
#include "support/temp_dir.h"

namespace zorna::test {
namespace {

namespace fs = std::filesystem;

TEST(Install, PutsTheProgramAndItsDataWhereItFindsThem) {
  std::string cmake = find_program("cmake");
  if (cmake.empty()) GTEST_SKIP() << "cmake is not in PATH";
  TempDir prefix;
  std::string build = fs::path(ZORNA_BIN).parent_path().string();
  int status = -1;
  std::string log = run_program({cmake, "--install", build, "--prefix", prefix.path()}, {}, &status);
  ASSERT_EQ(status, 0) << log;

  std::string program = prefix.file("bin/zorna");
  std::string data = prefix.file("share/zorna/data");
  EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;
  for (const auto& entry : fs::recursive_directory_iterator(ZORNA_DATA)) {
    if (!entry.is_regular_file()) continue;
    fs::path installed = fs::path(data) / fs::relative(entry.path(), ZORNA_DATA);
    EXPECT_EQ(read_file(installed.string()), read_file(entry.path().string())) << installed;
  }
  std::string entry = read_text(prefix.file("share/applications/zorna.desktop"));
  for (const char* line :
       {"[Desktop Entry]\n", "\nType=Application\n", "\nName=The Zorna #1\n", "\nExec=zorna\n", "\nIcon=zorna\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  EXPECT_NE(read_text(prefix.file("share/icons/hicolor/scalable/apps/zorna.svg")).find("<svg"), std::string::npos);

  // The options window needs its background; the data made so far may
  // not hold it yet.
  std::string background = data + "/background.rgb";
  if (!fs::exists(background)) write_file(background, std::vector<uint8_t>(214 * 877 + 879, 0));
  TempDir run;
  write_text(run.file("script.txt"), "char 13\nwait 1000\n");
  std::string out =
      run_program({program, "--headless", "--script", run.file("script.txt"), "--trace", run.file("trace.txt")},
                  {{"ZORNA_FAULT", ""}}, &status);
  // Status 3: the intro ran and the magazine waits for more input.
  EXPECT_EQ(status, 3) << out;
  EXPECT_EQ(out.find("can't open file"), std::string::npos) << out;
  EXPECT_NE(read_text(run.file("trace.txt")).find("present n=1 "), std::string::npos);
}

}  // namespace
}  // namespace zorna::test
