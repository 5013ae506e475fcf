/*
 * Copies a folder of sample games between two temporary folders whose names contain shell syntax,
 * then checks the files, the absence of side effects and that no child process is left unreaped.
 * CopySampleGames takes its source and destination from two globals, so the test sets them before
 * the call and clears them at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FileTestSupport.h"
#include "foundation/AppFolders.h"
#include "foundation/AppleEventUtils.h"
#include "foundation/FileUtils.h"

namespace {

// True when none of this process's children is a zombie.
bool NoZombieChildren() {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The line reads "pid (name) state parent", and the name may itself hold spaces or
    // parentheses, so parsing starts at the last one. In ") Z 123" the state is two characters on
    // and the parent four.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos || end + 4 >= stat.size()) continue;
    char state = stat[end + 2];
    const int parent = std::atoi(stat.c_str() + end + 4);
    if (parent == getpid() && state == 'Z') return false;
  }
  return true;
}

// Names that a shell would read as commands are copied as they stand.
TEST(CopySampleGames, CopiesTheFolderWithSidecarsBeforeItReturns) {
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
  CopySampleGames();
  EXPECT_EQ(ReadFileBytes(to + "/Open Games.pgn"), "[Event \"a\"]");
  EXPECT_EQ(ReadFileBytes(to + "/._Open Games.pgn"), "sidecar");
  EXPECT_TRUE(PathExists(to + "/-rf"));
  EXPECT_TRUE(NoZombieChildren());
  EXPECT_FALSE(PathExists("pwned"));
  EXPECT_FALSE(PathExists(dir.Path("pwned")));

  // Without a folder nothing is started.
  std::filesystem::remove_all(to + "/-rf");
  // The copy of -rf was just removed, so a second run of the copy would bring it back.
  gSampleGamesFolder = FSSpec{};
  CopySampleGames();
  EXPECT_FALSE(PathExists(to + "/-rf"));
  gSampleGamesFolder = gGamesFolder = FSSpec{};
}

}  // namespace
