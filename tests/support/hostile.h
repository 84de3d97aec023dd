// What a hostile data folder may hold in place of a file: links that lead
// out of it, special files, a directory, a file too large to read.
#pragma once

#include <cstdint>
#include <string>

namespace zorna::test {

enum class Hostile {
  kLinkOut,       // absolute link to a text file outside
  kLinkClimbing,  // relative link whose ".." climb out to the same file
  kLinkZero,      // link to /dev/zero
  kLinkCmdline,   // link to /proc/self/cmdline
  kFifo,
  kDirectory,
  kHuge,  // a sparse file of kHugeBytes
};

constexpr int64_t kHugeBytes = int64_t{3} << 30;

// Puts the thing at path in place of what is there; the links lead to
// outside_file.
void make_hostile(const std::string& path, Hostile kind, const std::string& outside_file);

const char* hostile_name(Hostile kind);

}  // namespace zorna::test
