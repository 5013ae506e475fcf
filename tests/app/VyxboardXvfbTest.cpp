// The program itself under a virtual X server, as a person starts it: it
// shows its menu bar and the database named on its command line, quits
// through the File menu worked with the pointer, and leaves its
// preferences written; the second start reads them and reopens the
// database. Screenshots go to the test's output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  const std::string home = out + "/home", games = SampleGamesCopy(out);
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
