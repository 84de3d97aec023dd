/*
 * Plants one awkward file system entry at a given path, so that a test can check how a reader
 * copes with it.
 */
#include "support/hostile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zorna::test {

void make_hostile(const std::string& path, Hostile kind, const std::string& outside_file) {
  const fs::path at(path);
  fs::create_directories(at.parent_path());
  // Removes a link itself, not its target, so one path can be reused for kind after kind. Creating
  // a link or FIFO fails on a name still taken.
  fs::remove_all(at);
  switch (kind) {
    case Hostile::kLinkOut: fs::create_symlink(outside_file, at); break;
    case Hostile::kLinkClimbing:
      // Both ends must exist to be made canonical. With /t/o.txt outside and /t/d as parent, the
      // link reads ../o.txt.
      fs::create_symlink(fs::relative(fs::canonical(outside_file), fs::canonical(at.parent_path())), at);
      break;
    case Hostile::kLinkZero: fs::create_symlink("/dev/zero", at); break;
    case Hostile::kLinkCmdline: fs::create_symlink("/proc/self/cmdline", at); break;
    case Hostile::kFifo:
      if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + path);
      break;
    case Hostile::kDirectory: fs::create_directory(at); break;
    case Hostile::kHuge:
      std::ofstream(path, std::ios::binary).put('M');
      fs::resize_file(at, static_cast<uintmax_t>(kHugeBytes));  // sparse: no disk used
      break;
  }
}

const char* hostile_name(Hostile kind) {
  switch (kind) {
    case Hostile::kLinkOut: return "LinkOut";
    case Hostile::kLinkClimbing: return "LinkClimbing";
    case Hostile::kLinkZero: return "LinkDevZero";
    case Hostile::kLinkCmdline: return "LinkProcCmdline";
    case Hostile::kFifo: return "Fifo";
    case Hostile::kDirectory: return "Directory";
    case Hostile::kHuge: return "Huge";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

}  // namespace zorna::test
