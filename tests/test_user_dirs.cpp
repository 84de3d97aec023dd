// The folders the desktop's keys write into, and the names of their files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/base/user_dirs.h"
#include "support/temp_dir.h"

namespace zorna::test {
namespace {

namespace fs = std::filesystem;
using platform::dated_file;
using platform::user_dir;

// Sets the variables for the test's lifetime and puts them back after.
class Env {
 public:
  // The old value is copied into a string before setenv, which may overwrite the memory getenv
  // points to. The name is kept as a bare pointer, so it has to outlive this object, as a literal
  // does.
  void set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }
  ~Env() {
    // Undone newest first, so a name set twice ends with the value it had before the first set; a
    // name that was unset is removed, not left empty.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      it->second ? setenv(it->first, it->second->c_str(), 1) : unsetenv(it->first);
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(UserDirs, TheFirstFolderThatIsThereWins) {
  TempDir home;
  fs::create_directories(home.file("Videos"));
  fs::create_directories(home.file("Films"));
  fs::create_directories(home.file("config"));
  struct Case {
    const char* what;
    std::string variable;   // XDG_VIDEOS_DIR
    std::string user_dirs;  // the user-dirs.dirs file
    bool home_videos;       // ~/Videos is there
    std::string wanted;
  };
  // An empty variable counts as not given. The relative line is passed over although Films exists
  // under home, so that row falls through to ~/Videos.
  const Case cases[] = {
      {"the variable", home.file("Films"), "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", true, home.file("Films")},
      {"a variable naming no folder", home.file("none"), "XDG_VIDEOS_DIR=\"$HOME/Films\"\n", true,
       home.file("Films")},
      {"user-dirs.dirs", "", "XDG_MUSIC_DIR=\"$HOME\"\nXDG_VIDEOS_DIR=\"$HOME/Films\"\n", true, home.file("Films")},
      {"an absolute line", "", "XDG_VIDEOS_DIR=\"" + home.file("Films") + "\"\n", false, home.file("Films")},
      {"a relative line", "", "XDG_VIDEOS_DIR=\"Films\"\n", true, home.file("Videos")},
      {"~/Videos", "", "", true, home.file("Videos")},
      {"nothing", "", "", false, "."},
  };
  for (const Case& c : cases) {
    // Made afresh in each pass, so one case's variables are put back before the next sets its own.
    Env env;
    env.set("HOME", home.path());
    env.set("XDG_CONFIG_HOME", home.file("config"));
    env.set("XDG_VIDEOS_DIR", c.variable);
    write_text(home.file("config/user-dirs.dirs"), c.user_dirs);
    // Moved aside for the rows without ~/Videos. EXPECT_EQ does not leave the loop body on
    // failure, so the folder is moved back for the next case.
    if (!c.home_videos) fs::rename(home.file("Videos"), home.file("Videos.away"));
    EXPECT_EQ(user_dir("XDG_VIDEOS_DIR", "Videos"), c.wanted) << c.what;
    if (!c.home_videos) fs::rename(home.file("Videos.away"), home.file("Videos"));
  }
}

TEST(UserDirs, FilesAreDatedAndNeverReplaced) {
  TempDir dir;
  std::string first = dated_file(dir.path(), ".png");
  EXPECT_TRUE(std::regex_match(first, std::regex(dir.path() + "/zorna-20[0-9]{6}-[0-9]{6}\\.png"))) << first;
  // The empty file takes the first name, so the second call has to find another.
  write_text(first, "");
  std::string second = dated_file(dir.path(), ".png");
  // Within the same second the name gets -2; a second later a new stamp.
  EXPECT_NE(second, first);
  EXPECT_EQ(fs::path(second).parent_path().string(), dir.path());
}

}  // namespace
}  // namespace zorna::test
