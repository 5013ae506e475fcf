// The window memory: what was open at quitting comes back at the next start
// in the same order; entries round-trip; windows the user closed, or a
// memory switched off, bring nothing back.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "AppSession.h"
#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/CAboutBox.h"
#include "app/Prefs.h"
#include "app/WindowMemory.h"
#include "framework/CWindow.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

namespace {

using Titles = std::vector<std::string>;

// Both sessions share one TempHome, so what the first stores on quitting is what the second finds.
// The inner block destroys the first session before the second is made.
TEST(WindowMemoryTest, QuittingAndStartingAgainReopensTheWindowsInTheirOrder) {
  TempHome home;
  const std::string docs = home.root + "/docs";
  Titles before;
  {
    AppSession session(home);
    session.Start({CopySample("Engine Games.pgn", docs), CopySample("Annotated Game.pgn", docs)});
    session.app->DoCommand(kCmdDatabaseList);
    session.app->DoCommand(kCmdAbout);
    session.RunSteps();
    // Taken before Quit, while the windows are still open. The list runs from the last window
    // opened to the first, so the second file opened stands before the first.
    before = VisibleTitles();
    ASSERT_EQ(before, (Titles{"About Vyxboard", "Databases", kAnnotatedGameTitle, "Engine Games.pgn"}));
    EXPECT_TRUE(session.Quit());
  }
  AppSession again(home);
  again.Start();
  EXPECT_EQ(VisibleTitles(), before);
  again.host.SnapshotScreen(home.root + "/reopened.png");
}

TEST(WindowMemoryTest, WindowsClosedByHandOrAMemorySwitchedOffAreNotReopened) {
  TempHome home;
  const std::string docs = home.root + "/docs";
  {
    AppSession session(home);
    session.Start({CopySample("Annotated Game.pgn", docs)});
    session.app->DoCommand(kCmdAbout);
    ASSERT_NE(gAboutBox, nullptr);
    // The box is closed before Quit, so it is no longer open when the session ends and must be
    // missing from the next start.
    EXPECT_TRUE(gAboutBox->Close(false)) << "closed by hand";
    EXPECT_EQ(gAboutBox, nullptr);
    EXPECT_TRUE(session.Quit());
  }
  {
    AppSession session(home);
    // No files are passed this time, so a title seen here can come from the memory alone.
    session.Start();
    EXPECT_EQ(VisibleTitles(), (Titles{kAnnotatedGameTitle}));
    // Switched off while the game window is still open. Quitting must then drop the earlier memory
    // too, not just skip adding to it.
    SetPref(kPrefReopenWindows, 0);
    EXPECT_TRUE(session.Quit());
  }
  AppSession again(home);
  again.Start();
  EXPECT_EQ(VisibleTitles(), Titles{});
  EXPECT_EQ(gOpenWindows, nullptr) << "the stored memory was removed";
}

TEST(WindowMemoryTest, EntriesRoundTripNewestFirst) {
  TempHome home;
  // The list is a global, so it is emptied first. Otherwise entries left by another test would be
  // read back with these.
  gOpenWindows = nullptr;
  FSSpec folder{}, file{};
  ASSERT_EQ(FSPathMakeFSSpec(home.home.c_str(), &folder), noErr);
  WriteFileBytes(home.home + "/a.pgn", "");
  ASSERT_EQ(FSPathMakeFSSpec((home.home + "/a.pgn").c_str(), &file), noErr);
  const int32_t codes[] = {7, kMemoryDatabase, kMemoryGameFile, kMemoryDatabaseList, kMemoryPreferences - 3,
                           kMemoryAboutBox, kMemoryUnnamedView + 1, kMemoryUnnamedView - 4};
  // Codes from kMemoryGameFile upwards are stored with the file and lower ones with the folder.
  // The callback below checks the item's name by the same split.
  for (int32_t code : codes) RememberWindow(code, code >= kMemoryGameFile ? file : folder);
  std::vector<int32_t> read;
  ForEachRememberedWindow([&](int32_t code, FSSpec& item) {
    read.push_back(code);
    EXPECT_EQ(PText(item.name), code >= kMemoryGameFile ? "a.pgn" : "home");
  });
  EXPECT_EQ(read, std::vector<int32_t>(std::rbegin(codes), std::rend(codes)));

  // A damaged length ends the list; an item gone is passed over.
  PutBE16(*gOpenWindows + 4, 3);
  // The eight codes read above are cleared, so an empty vector afterwards proves that no entry was
  // visited.
  read.clear();
  ForEachRememberedWindow([&](int32_t code, FSSpec&) { read.push_back(code); });
  EXPECT_TRUE(read.empty());
  DisposeHandle(gOpenWindows);
  gOpenWindows = nullptr;
  RememberWindow(kMemoryGameFile, file);
  RememberWindow(kMemoryDatabase, file);
  // Removed after both entries were stored, so each names a file that no longer exists. The
  // callback fails the test if it is called at all.
  std::filesystem::remove(home.home + "/a.pgn");
  ForEachRememberedWindow([&](int32_t, FSSpec& item) { ADD_FAILURE() << PText(item.name); });
  DisposeHandle(gOpenWindows);
  gOpenWindows = nullptr;
}

}  // namespace
