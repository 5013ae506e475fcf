#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FileTestSupport.h"
#include "foundation/AppFolders.h"
#include "foundation/FileUtils.h"

namespace {

// Names that a shell would read as commands are copied as they stand.
TEST(CopySampleGames, CopiesTheFolderWithSidecars) {
  TempFolder dir;
  FSSpec sample{}, games{};  // GetFolderRef sets volume and ID only
  ASSERT_EQ(GetFolderRef(PStr("Sample Games; touch pwned"), &dir.ref, false, true, &sample), noErr);
  ASSERT_EQ(GetFolderRef(PStr("$(touch pwned) Games"), &dir.ref, false, true, &games), noErr);
  std::string from = dir.Path("Sample Games; touch pwned"), to = dir.Path("$(touch pwned) Games");
  WriteFileBytes(from + "/Open Games.pgn", "[Event \"a\"]");
  WriteFileBytes(from + "/._Open Games.pgn", "sidecar");
  WriteFileBytes(from + "/-rf", "a name like an option");
  gSampleGamesFolder = sample;
  gGamesFolder = games;
  EXPECT_EQ(CopySampleGames(), noErr);
  EXPECT_EQ(ReadFileBytes(to + "/Open Games.pgn"), "[Event \"a\"]");
  EXPECT_EQ(ReadFileBytes(to + "/._Open Games.pgn"), "sidecar");
  EXPECT_TRUE(PathExists(to + "/-rf"));
  EXPECT_FALSE(PathExists("pwned"));
  EXPECT_FALSE(PathExists(dir.Path("pwned")));

  gSampleGamesFolder = FSSpec{};  // not found at start-up
  EXPECT_EQ(CopySampleGames(), dirNFErr);

  // A copy that fails is reported: a folder cannot replace a file.
  gSampleGamesFolder = sample;
  mkdir((from + "/Openings").c_str(), 0755);
  WriteFileBytes(to + "/Openings", "a file");
  EXPECT_EQ(CopySampleGames(), ioErr);
  gSampleGamesFolder = gGamesFolder = FSSpec{};
}

}  // namespace
