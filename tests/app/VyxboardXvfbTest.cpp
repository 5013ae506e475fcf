// The program itself under a virtual X server, as a person starts it: it
// shows its menu bar and the database named on its command line, quits
// through the File menu worked with the pointer, and leaves its
// preferences written; the second start reads them and reopens the
// database. A single-game file opens in a game window whose keys step
// through the game. Screenshots go to the test's output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "PointerDriver.h"
#include "XvfbProgram.h"
#include "XvfbRun.h"
#include "toolbox/processes/Process.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBarFill = 0xF6F6F6;
constexpr uint32_t kListHeaderGrey = 0xDDDDDD;

}  // namespace

TEST(VyxboardXvfbTest, StartsOpensAFileQuitsFromTheMenuAndStartsAgain) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("VyxboardXvfbTest.StartsOpens*", 300000, &output), 0) << output;
    return;
  }
  const std::string out = XvfbOutputFolder("VyxboardXvfbTest.output");
  const std::string home = out + "/home", games = SampleGamesCopy(out, "Engine Games.pgn");
  Point title, quit;
  QuitPlaces(&title, &quit);

  ChildProcess first;
  ASSERT_TRUE(StartProgram(&first, home, {games}, out + "/first.log"));
  // The menu bar, and the database's window with the grey header of its
  // database list below its toolbar.
  Shot shot;
  const bool shown = WaitForScreen(&shot, [](const Shot& s) {
    return s.At(s.width - 10, 5) == kBarFill && s.At(30, 60) == kListHeaderGrey;
  });
  shot.Save(out + "/first-start.png");
  ASSERT_TRUE(shown) << "see " << out << "/first-start.png (" << shot.width << " x " << shot.height << ")"
                     << (first.Ended() ? ", the program ended" : "");

  ASSERT_TRUE(QuitFromTheMenu(title, quit, out + "/first-menu.png")) << "the File menu opens";
  EXPECT_EQ(first.Wait(60000), 0) << "Quit ends the program";
  EXPECT_TRUE(fs::is_regular_file(home + "/.config/Vyxboard Prefs.rsrc"));

  // The second start reads the preferences and reopens the database.
  ChildProcess second;
  ASSERT_TRUE(StartProgram(&second, home, {}, out + "/second.log"));
  Shot again;
  const bool reopened = WaitForScreen(&again, [&](const Shot& s) {
    return s.At(s.width - 10, 5) == kBarFill && s.At(30, 60) == kListHeaderGrey;
  });
  again.Save(out + "/second-start.png");
  EXPECT_TRUE(reopened) << "see " << out << "/second-start.png";
  ASSERT_TRUE(QuitFromTheMenu(title, quit, out + "/second-menu.png"));
  EXPECT_EQ(second.Wait(60000), 0);
}

// A single-game file named on the command line opens in a game window;
// the arrow keys step through the game on its board and back.
TEST(VyxboardXvfbTest, AGameFileOpensInAGameWindowAndTheKeysStepThroughIt) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("VyxboardXvfbTest.AGameFile*", 300000, &output), 0) << output;
    return;
  }
  constexpr uint32_t kToolbar = 0xBEBEFF;
  constexpr unsigned long kRightArrowKeysym = 0xFF53, kLeftArrowKeysym = 0xFF51;
  const std::string out = XvfbOutputFolder("VyxboardXvfbTest.game");
  const std::string home = out + "/home", game = SampleGamesCopy(out, "Annotated Game.pgn");
  Point title, quit;
  QuitPlaces(&title, &quit);
  ChildProcess program;
  ASSERT_TRUE(StartProgram(&program, home, {game}, out + "/program.log"));
  // The game window's toolbar below its title bar.
  int toolbarX = -1, toolbarY = -1;
  Shot opened;
  const bool shown = WaitForScreen(&opened, [&](const Shot& s) {
    for (int v = 30; v < s.height / 2; ++v)
      for (int h = 0; h < s.width / 2; ++h)
        if (s.At(h, v) == kToolbar) {
          toolbarX = h, toolbarY = v;
          return true;
        }
    return false;
  });
  opened.Save(out + "/game-opened.png");
  ASSERT_TRUE(shown) << "see " << out << "/game-opened.png";
  PointerDriver keys;
  ASSERT_TRUE(keys.Open(kProgramWindow));
  keys.TypeKey(kRightArrowKeysym, 9, 150);
  Shot stepped;
  const bool moved = WaitForScreen(&stepped, [&](const Shot& s) { return s.pixels != opened.pixels; });
  usleep(500000);
  stepped.Grab();
  stepped.Save(out + "/game-stepped.png");
  EXPECT_TRUE(moved) << "see " << out << "/game-stepped.png";
  EXPECT_EQ(stepped.At(toolbarX, toolbarY), kToolbar);
  keys.TypeKey(kLeftArrowKeysym, 9, 150);
  Shot back;
  const bool returned = WaitForScreen(&back, [&](const Shot& s) {
    int differing = 0;
    for (size_t i = 0; i < s.pixels.size() && i < opened.pixels.size(); ++i) differing += s.pixels[i] != opened.pixels[i];
    return differing < 400;  // the notation's caret and the message line may differ
  });
  back.Save(out + "/game-back.png");
  EXPECT_TRUE(returned) << "back at the start: see " << out << "/game-back.png";
  ASSERT_TRUE(QuitFromTheMenu(title, quit, out + "/game-menu.png"));
  EXPECT_EQ(program.Wait(60000), 0);
}

