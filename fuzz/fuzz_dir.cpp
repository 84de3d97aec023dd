#include "fuzz_dir.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace zorna::fuzz {

const std::string& progdir() {
  // Kept until exit, then removed with everything in it.
  static const std::unique_ptr<test::TempDir> dir = [] {
    auto d = std::make_unique<test::TempDir>();
    platform::set_progdir(d->path());
    return d;
  }();
  return dir->path();
}

void silence_stdout() {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

}  // namespace zorna::fuzz
