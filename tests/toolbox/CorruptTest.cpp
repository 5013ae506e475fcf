#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ForkFixtures.h"
#include "toolbox/files/ResourceFork.h"

namespace {

// A refused resource fork names the check that refused it, and the code
// comes through unchanged.
TEST(Corrupt, ARefusalNamesTheCheckThatMadeIt) {
  std::string fork = EmptyForkImage();
  fork.replace(12, 4, BE32(0x7FFFFFFF));  // map length past the end of the fork
  const ForkReader read = [&](uint32_t offset, void* buffer, uint32_t count) {
    if (offset + count > fork.size()) return OSErr(eofErr);
    std::memcpy(buffer, fork.data() + offset, count);
    return OSErr(noErr);
  };
  ForkMap map;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ParseForkMap(uint32_t(fork.size()), read, &map), mapReadErr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("ResourceFork.cpp:"), std::string::npos) << said;
  EXPECT_NE(said.find(std::to_string(mapReadErr)), std::string::npos) << said;
}

}  // namespace
