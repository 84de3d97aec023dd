// Whether a WAV file was completed: its header counts every byte it holds.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zorna::test {

::testing::AssertionResult complete_wav(const std::string& path);

}  // namespace zorna::test
