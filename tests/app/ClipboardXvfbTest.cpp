// The program itself under a virtual X server: a game opened from its file
// is copied with the Edit menu worked by the pointer, and pasted into a new
// game, which then shows the same moves. Screenshots go to the test's
// output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "PointerDriver.h"
#include "XvfbProgram.h"
#include "XvfbRun.h"
#include "toolbox/processes/Process.h"

namespace {

constexpr uint32_t kToolbar = 0xBEBEFF;
constexpr int16_t kFileMenu = 2, kEditMenu = 3;
constexpr int16_t kNewGameItem = 1, kPasteItem = 5, kCopyGameItem = 9;
constexpr unsigned long kRightArrowKeysym = 0xFF53;

int Differing(const Shot& a, const Shot& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// The shot half a second after the condition held, once drawing is done.
void Settle(Shot* shot) {
  usleep(500000);
  shot->Grab();
}

}  // namespace

TEST(ClipboardXvfbTest, AGameCopiedFromItsWindowPastesIntoANewGame) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("ClipboardXvfbTest.*", 300000, &output), 0) << output;
    return;
  }
  const std::string out = XvfbOutputFolder("ClipboardXvfbTest.output");
  const std::string home = out + "/home", game = SampleGamesCopy(out, "Annotated Game.pgn");
  Point file, newGame, edit, copyGame, paste;
  MenuPlaces(kFileMenu, kNewGameItem, &file, &newGame);
  MenuPlaces(kEditMenu, kCopyGameItem, &edit, &copyGame);
  MenuPlaces(kEditMenu, kPasteItem, &edit, &paste);

  ChildProcess program;
  ASSERT_TRUE(StartProgram(&program, home, {game}, out + "/program.log"));
  Shot opened;
  const bool shown = WaitForScreen(&opened, [&](const Shot& s) {
    for (int v = 30; v < s.height / 2; ++v)
      for (int h = 0; h < s.width / 2; ++h)
        if (s.At(h, v) == kToolbar) return true;
    return false;
  });
  Settle(&opened);
  opened.Save(out + "/1-game.png");
  ASSERT_TRUE(shown) << "see " << out << "/1-game.png";

  ASSERT_TRUE(ChooseFromTheMenu(edit, copyGame, out + "/2-edit-menu.png")) << "Edit > Copy Game";
  ASSERT_TRUE(ChooseFromTheMenu(file, newGame, out + "/3-file-menu.png")) << "File > New Game";
  Shot fresh;
  const bool opens = WaitForScreen(&fresh, [&](const Shot& s) { return Differing(s, opened) > 1000; });
  Settle(&fresh);
  fresh.Save(out + "/4-new-game.png");
  ASSERT_TRUE(opens) << "see " << out << "/4-new-game.png";

  ASSERT_TRUE(ChooseFromTheMenu(edit, paste, out + "/5-edit-menu.png")) << "Edit > Paste";
  Shot pasted;
  const bool merged = WaitForScreen(&pasted, [&](const Shot& s) { return Differing(s, fresh) > 2000; });
  Settle(&pasted);
  pasted.Save(out + "/6-pasted.png");
  EXPECT_TRUE(merged) << "the header fills: see " << out << "/6-pasted.png";
  // Its moves are there to step through.
  PointerDriver keys;
  ASSERT_TRUE(keys.Open(kProgramWindow));
  keys.TypeKey(kRightArrowKeysym, 6, 150);
  Shot stepped;
  const bool moved = WaitForScreen(&stepped, [&](const Shot& s) { return Differing(s, pasted) > 2000; });
  Settle(&stepped);
  stepped.Save(out + "/7-stepped.png");
  EXPECT_TRUE(moved) << "see " << out << "/7-stepped.png";
  // The pasted game is unsaved: the program is ended rather than asked.
  program.Wait(0);
}
