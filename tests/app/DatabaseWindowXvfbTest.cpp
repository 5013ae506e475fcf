// The program's database window under a virtual X server, worked with the
// pointer and keyboard as a person would: the Sample Games database opened
// from the command line, a player typed into the players field, the list
// sorted by the players column and then reversed. A shot of each step goes
// to the test's output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "PointerDriver.h"
#include "XvfbProgram.h"
#include "XvfbRun.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kListHeaderGrey = 0xDDDDDD, kOddRowBlue = 0xE4EAFF;
// Places in the window's content on a first start (database list 198
// wide): the players field, the players column's title, the footer.
constexpr int kPlayersFieldH = 250, kPlayersFieldV = 49;
constexpr int kPlayersTitleH = 240, kTitlesV = 71;
constexpr int kFooterHeight = 18;

// Whether the players column of the list's first row (at `listTop`) shows
// text: dark pixels.
bool RowHasText(const Shot& s, int left, int listTop) {
  for (int v = listTop; v < std::min(listTop + 20, s.height); ++v)
    for (int h = left + 200; h < std::min(left + 330, s.width); ++h)
      if ((s.At(h, v) & 0xFFFFFF) < 0x606060 && ((s.At(h, v) >> 8) & 0xFF) < 0x60) return true;
  return false;
}

}  // namespace

TEST(DatabaseWindowXvfbTest, TheSampleGamesAreSearchedAndSortedWithThePointerAndKeys) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("DatabaseWindowXvfbTest.*", 300000, &output), 0) << output;
    return;
  }
  const std::string out = XvfbOutputFolder("DatabaseWindowXvfbTest.output");
  const std::string home = out + "/home", games = SampleGamesCopy(out, "Engine Games.pgn");
  Point title, quit;
  QuitPlaces(&title, &quit);
  ChildProcess program;
  ASSERT_TRUE(StartProgram(&program, home, {games}, out + "/program.log"));

  Shot shot;
  int left = 0, top = 0;
  // Opened when the list shows its rows: typing goes on only once the
  // index is built, since a search asked for meanwhile is refused.
  const bool shown = WaitForSettled(&shot, [&](const Shot& s) {
    if (!ContentCorner(s, &left, &top) || top + 120 >= s.height || s.At(left + 8, top + 40) != kListHeaderGrey)
      return false;
    for (int v = top + 82; v < top + 120; ++v)
      if (s.At(left + kPlayersFieldH, v) == kOddRowBlue) return true;
    return false;
  });
  shot.Save(out + "/1-opened.png");
  ASSERT_TRUE(shown) << "see " << out << "/1-opened.png" << (program.Ended() ? ", the program ended" : "");
  const int footer = shot.height - kFooterHeight;
  const int listTop = top + 82, listBottom = footer - 10;
  const uint64_t footerBefore = Band(shot, footer, shot.height), listBefore = Band(shot, listTop, listBottom);

  PointerDriver input;
  ASSERT_TRUE(input.Open(kProgramWindow));
  input.MoveTo(left + kPlayersFieldH, top + kPlayersFieldV);
  input.Press();
  input.Release();
  // One key at a time, each once the field shows the one before, and no
  // shifted key: on a loaded machine the program could take keys that came
  // together wrongly, and a shifted key typed alone twice. Names are
  // matched whatever their case.
  const int fieldTop = top + kPlayersFieldV - 9, fieldBottom = top + kPlayersFieldV + 9;
  WaitForSettled(&shot, [](const Shot&) { return true; });
  for (const char* c = "stockfish"; *c; ++c) {
    const char key[2] = {*c, 0};
    const uint64_t field = Band(shot, fieldTop, fieldBottom);
    input.Type(key);
    WaitForSettled(&shot, [&](const Shot& s) { return Band(s, fieldTop, fieldBottom) != field; });
  }
  input.Key("Return");
  const bool searched = WaitForSettled(&shot, [&](const Shot& s) {
    return Band(s, footer, s.height) != footerBefore && Band(s, listTop, listBottom) != listBefore;
  });
  shot.Save(out + "/2-searched.png");
  EXPECT_TRUE(searched && RowHasText(shot, left, listTop))
      << "the footer tells the games found, the list shows them; see " << out << "/2-searched.png";

  // The players column: sorted by it (or reversed when it was the order),
  // then the other way.
  for (const char* name : {"/3-sorted.png", "/4-reversed.png"}) {
    const uint64_t before = Band(shot, listTop, listBottom);
    input.MoveTo(left + kPlayersTitleH, top + kTitlesV);
    input.Press();
    input.Release();
    const bool sorted = WaitForSettled(&shot, [&](const Shot& s) { return Band(s, listTop, listBottom) != before; });
    shot.Save(out + name);
    EXPECT_TRUE(sorted) << "the rows change order; see " << out << name;
  }
  ASSERT_TRUE(QuitFromTheMenu(title, quit, out + "/5-quit.png"));
  EXPECT_EQ(program.Wait(60000), 0);
}
