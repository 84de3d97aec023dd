// Parsing of the ZORNA_FAULT list and the counters it drives.
#include <gtest/gtest.h>
#include <cstdint>

#include "platform/base/fault.h"
#include "platform/memory.h"

using namespace zorna::platform;

namespace {

// The parsed list is state shared by the whole process. Clearing it in a destructor also covers an
// ASSERT that returns early, so no entry reaches the next test.
struct FaultGuard {
  ~FaultGuard() { clear_faults(); }
};

TEST(Faults, ParsesEveryKindOfEntry) {
  FaultGuard guard;
  std::string bad;
  ASSERT_TRUE(parse_faults("alloc:3,w3d-library,w3d-drivers:QuarkTex;Other,screen:-5,context:-18,"
                           "texture:2,texture:4:-19,window,process",
                           &bad))
      << bad;
  EXPECT_TRUE(fault_set("w3d-library"));
  EXPECT_TRUE(fault_set("window"));
  EXPECT_TRUE(fault_set("process"));
  EXPECT_FALSE(fault_set("bitmap"));
  EXPECT_EQ(fault_code("screen"), -5);
  EXPECT_EQ(fault_code("context"), -18);
  EXPECT_FALSE(fault_code("missing").has_value());
  EXPECT_EQ(fault_drivers(), (std::vector<std::string>{"QuarkTex", "Other"}));

  // alloc:3 counts calls from 1 and hits the third one only; the fourth succeeds again.
  std::vector<bool> allocs;
  for (int n = 0; n < 4; ++n) allocs.push_back(fault_next_alloc());
  EXPECT_EQ(allocs, (std::vector<bool>{false, false, true, false}));
  // Without a code of its own texture:2 yields −3, while texture:4:-19 brings its own; 0 means no
  // fault for that call.
  std::vector<int> textures;
  for (int n = 0; n < 5; ++n) textures.push_back(fault_next_texture());
  EXPECT_EQ(textures, (std::vector<int>{0, -3, 0, -19, 0}));
}

TEST(Faults, EmptyDriverListMeansNoDrivers) {
  FaultGuard guard;
  ASSERT_TRUE(parse_faults("w3d-drivers:", nullptr));
  // An empty list differs from no entry at all, so the optional must hold a value before it is
  // dereferenced.
  ASSERT_TRUE(fault_drivers().has_value());
  EXPECT_TRUE(fault_drivers()->empty());
}

TEST(Faults, RejectsUnknownAndMalformedEntries) {
  FaultGuard guard;
  // Numbers must be refused before they are narrowed: in 32 bits 4294967293 would wrap to −3 and
  // 4294967297 to 1, both plausible values. Each list is a single entry, so the one reported
  // equals the whole text.
  for (const char* list : {"nonsense", "alloc:", "alloc:0", "alloc:x", "texture:1:abc", "screen:", "window:3",
                           // one sign, then digits, in range
                           "alloc:--3", "alloc:99999999999999999999", "screen:--5", "screen:+-5",
                           "screen:--9223372036854775808", "context:4294967293", "texture:1:--19",
                           "texture:4294967297:2147483648"}) {
    std::string bad;
    EXPECT_FALSE(parse_faults(list, &bad)) << list;
    EXPECT_EQ(bad, list);
  }
}

}  // namespace

// Buffers on a cache line: every size starts on one, a size that cannot be
// rounded up to whole lines fails instead of wrapping, and the allocation
// counts for alloc:N like any other.
TEST(Faults, LineAllocationsStartOnALineAndCount) {
  FaultGuard guard;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                           std::size_t{256 * 256 * 4 + 3}}) {
    void* p = zorna::mem_alloc_lines(size);
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << size;
    if (size) static_cast<unsigned char*>(p)[size - 1] = 1;  // the whole size is there
    zorna::mem_free_lines(p);
  }
  EXPECT_EQ(zorna::mem_alloc_lines(SIZE_MAX - 10), nullptr);
  ASSERT_TRUE(parse_faults("alloc:2", nullptr));
  void* first = zorna::mem_alloc_lines(16);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(zorna::mem_alloc_lines(16), nullptr);
  zorna::mem_free_lines(first);
  zorna::mem_free_lines(nullptr);
}
