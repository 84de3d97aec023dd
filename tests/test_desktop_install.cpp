// `cmake --install`: the program in bin/, its recording module in
// lib/zorna/ and its data in share/zorna/data/ where the installed program
// finds them without options, a desktop entry, icons, the manual page and
// the metainfo; and the other places an installed program looks for its
// data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/sanitizers.h"
#include "support/temp_dir.h"

namespace zorna::test {
namespace {

namespace fs = std::filesystem;

// Runs the program headless through the options window and the intro; its
// output and, in *status, its exit status.
std::string run_intro(const std::string& program, std::vector<std::string> args, int* status) {
  TempDir run;
  write_text(run.file("script.txt"), "char 13\nwait 1000\n");
  std::vector<std::string> argv = {program, "--headless", "--script", run.file("script.txt")};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, {{"ZORNA_FAULT", ""}}, status);
}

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

  EXPECT_NE(read_text(prefix.file("share/man/man6/zorna.6")).find(".TH ZORNA 6"), std::string::npos);
  EXPECT_NE(read_text(prefix.file("share/metainfo/org.example.zorna.metainfo.xml")).find("<component"),
            std::string::npos);
  if (fs::exists(build + "/icons")) {  // the build renders them where rsvg-convert is
    for (const char* size : {"32x32", "48x48", "64x64", "128x128", "256x256"})
      EXPECT_TRUE(fs::exists(prefix.file(std::string("share/icons/hicolor/") + size + "/apps/zorna.png"))) << size;
  }

  // The options window needs its background; the data made so far may
  // not hold it yet.
  std::string background = data + "/background.rgb";
  if (!fs::exists(background)) write_file(background, std::vector<uint8_t>(214 * 877 + 879, 0));
  std::string out = run_intro(program, {}, &status);
  // Status 3: the intro ran and the magazine waits for more input.
  EXPECT_EQ(status, 3) << out;
  EXPECT_EQ(out.find("can't open file"), std::string::npos) << out;

  // The recording module in lib/zorna/, where the installed program finds it.
  EXPECT_TRUE(fs::is_regular_file(prefix.file("lib/zorna/zorna-recorder.so")));
  TempDir videos;
  out = run_intro(program, {"--video-out", videos.file("intro.mkv")}, &status);
  EXPECT_EQ(status, 3) << out;
  EXPECT_GT(fs::file_size(videos.file("intro.mkv")), 0u);
}

// A copy of the program in BINDIR with the data in DATADIR/data, as a
// package or a relocated installation lays them out; --progdir wins over
// every default.
TEST(Install, FindsItsDataRelativeToItself) {
  struct Layout {
    const char* bindir;
    const char* datadir;
    bool progdir_elsewhere;
  };
  for (const Layout& layout : {Layout{"games", "share/games/zorna", false}, Layout{"bin", "share/zorna", false},
                               Layout{"games", "share/games/zorna", true}}) {
    SCOPED_TRACE(std::string(layout.bindir) + " " + layout.datadir + (layout.progdir_elsewhere ? " --progdir" : ""));
    TempDir prefix;
    std::string program = prefix.file(std::string(layout.bindir) + "/zorna");
    fs::create_directories(fs::path(program).parent_path());
    fs::copy_file(ZORNA_BIN, program);
    fs::permissions(program, fs::perms::owner_all);
    link_data_copy(prefix.file(layout.datadir));
    std::vector<std::string> args;
    if (layout.progdir_elsewhere) args = {"--progdir", prefix.path()};
    int status = -1;
    std::string out = run_intro(program, args, &status);
    EXPECT_EQ(status, layout.progdir_elsewhere ? 0 : 3) << out;
    EXPECT_EQ(out.find("can't open file") != std::string::npos, layout.progdir_elsewhere) << out;
  }
}

// Where the program cannot see itself (no /proc, as in a chroot), it finds
// its data at the installation's configured place. Run in a mount namespace
// of its own, where /proc is covered and the configured place holds a link
// to the test's data; nothing changes outside it.
TEST(Install, WithoutProcFindsItsDataWhereItWasConfigured) {
  if (kAddressSanitizer || kThreadSanitizer) GTEST_SKIP() << "the sanitizers need /proc to start";
  const std::string unshare = find_program("unshare");
  if (unshare.empty()) GTEST_SKIP() << "unshare is not installed";
  const fs::path installed = ZORNA_INSTALLED_PROGDIR;
  // The configured place, or the nearest folder above it that exists, is
  // covered with an empty file system; never one the run itself needs.
  fs::path cover = installed;
  while (!fs::exists(cover) && cover.has_parent_path() && cover != cover.root_path()) cover = cover.parent_path();
  for (const char* needed : {"/", "/usr", "/usr/share", "/usr/lib", "/etc", "/tmp"})
    if (cover == needed) GTEST_SKIP() << "the configured place " << installed << " lies directly in " << needed;
  TempDir progdir, run;
  link_data_copy(progdir.path());
  write_text(run.file("script.txt"), "char 13\nwait 1000\n");
  const std::string script =
      "mount -t tmpfs none /proc && mount -t tmpfs none \"$1\" && mkdir -p \"$2\" && ln -s \"$3\" \"$2/data\" && "
      "cd \"$6\" && exec \"$4\" --headless --script \"$5\"";
  int status = -1;
  const std::string out = run_program({unshare, "-m", "sh", "-c", script, "sh", cover.string(), installed.string(),
                                       progdir.file("data"), ZORNA_BIN, run.file("script.txt"), run.path()},
                                      {{"ZORNA_FAULT", ""}}, &status);
  if (out.empty() && status != 3) GTEST_SKIP() << "no mount namespace of its own here (status " << status << ")";
  EXPECT_EQ(status, 3) << out;  // the intro ran: the magazine waits for input
  EXPECT_EQ(out.find("can't open file"), std::string::npos) << out;
}

}  // namespace
}  // namespace zorna::test
