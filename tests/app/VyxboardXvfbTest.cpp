// The program itself under a virtual X server, as a person starts it: it
// shows its menu bar and the database named on its command line, quits
// through the File menu worked with the pointer, and leaves its
// preferences written; the second start reads them and reopens the
// database. A single-game file opens in a game window whose keys step
// through the game. Screenshots go to the test's output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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


namespace {

// The brown board of a first start and the green one chosen in the
// preferences: their dark and light squares.
constexpr uint32_t kBrownDark = 0xB58863, kBrownLight = 0xF0D9B5, kGreenDark = 0x769656;
// The preferences dialog's content corner and, in it, the board-style
// pop-up's middle and the title bar's.
constexpr int kPrefsLeft = 10, kPrefsTop = 44;
constexpr int kStylePopupH = 202, kStylePopupV = 79, kTitleBarV = -11;
constexpr int kMenuItemHeight = 20;
// How far the dialog is dragged right, off the board's left half.
constexpr int kDialogShift = 200;

// The board: the bounding box of its squares' colours left of `right`.
bool FindBoard(const Shot& s, uint32_t dark, uint32_t light, int right, Rect* board) {
  int top = s.height, left = s.width, bottom = -1, rightmost = -1;
  for (int v = 0; v < s.height; ++v)
    for (int h = 0; h < std::min(right, s.width); ++h)
      if (s.At(h, v) == dark || s.At(h, v) == light) {
        top = std::min(top, v), left = std::min(left, h);
        bottom = std::max(bottom, v), rightmost = std::max(rightmost, h);
      }
  *board = Rect{int16_t(top), int16_t(left), int16_t(bottom + 1), int16_t(rightmost + 1)};
  return bottom - top > 160 && rightmost - left > 160;
}

bool Shows(const Shot& s, uint32_t colour) {
  for (uint32_t p : s.pixels)
    if ((p & 0xFFFFFF) == colour) return true;
  return false;
}

// The middle of a square ("d2") of a board seen from White's side.
Point SquareMiddle(const Rect& board, const char* square) {
  const int size = (board.right - board.left) / 8;
  return Point{int16_t(board.top + (7 - (square[1] - '1')) * size + size / 2),
               int16_t(board.left + (square[0] - 'a') * size + size / 2)};
}

void Drag(PointerDriver& pointer, Point from, Point to) {
  pointer.MoveTo(from.h, from.v);
  usleep(100000);
  pointer.Press();
  for (int step = 1; step <= 8; ++step) {
    pointer.MoveTo(from.h + (to.h - from.h) * step / 8, from.v + (to.v - from.v) * step / 8);
    usleep(40000);
  }
  pointer.Release();
}

}  // namespace

// A person's first session and the next: the sample games opened, a
// player searched, a game opened, a move played on its board, the
// engine's answer, the game saved, the board style changed in the preferences; after quitting, the
// second start shows the windows again with the chosen board.
TEST(VyxboardXvfbTest, AFirstSessionIsTakenUpAgainByTheNextStart) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("VyxboardXvfbTest.AFirstSession*", 300000, &output), 0) << output;
    return;
  }
  const std::string out = XvfbOutputFolder("VyxboardXvfbTest.session");
  const std::string home = out + "/home", games = SampleGamesCopy(out, "Engine Games.pgn");
  Point fileTitle, quit, save, appTitle, prefs;
  QuitPlaces(&fileTitle, &quit);
  MenuPlaces(2, 9, &fileTitle, &save);
  MenuPlaces(1, 3, &appTitle, &prefs);

  ChildProcess first;
  ASSERT_TRUE(StartProgram(&first, home, {games}, out + "/first.log"));
  Shot shot;
  int left = 0, top = 0;
  const bool listed = WaitForSettled(&shot, [&](const Shot& s) {
    return ContentCorner(s, &left, &top) && top + 120 < s.height && s.At(left + 8, top + 40) == kListHeaderGrey &&
           s.At(left + 250, top + 90) != s.At(left + 250, top + 110);
  });
  shot.Save(out + "/1-database.png");
  ASSERT_TRUE(listed) << "see " << out << "/1-database.png" << (first.Ended() ? ", the program ended" : "");

  // A player searched: the list shows fewer rows.
  PointerDriver input;
  ASSERT_TRUE(input.Open(kProgramWindow));
  const int listTop = top + 82, listBottom = shot.height - 28;
  const uint64_t listBefore = Band(shot, listTop, listBottom);
  input.MoveTo(left + 250, top + 49);
  input.Press();
  input.Release();
  WaitForSettled(&shot, [](const Shot&) { return true; });
  for (const char* c = "revenge"; *c; ++c) {
    const char key[2] = {*c, 0};
    const uint64_t field = Band(shot, top + 40, top + 58);
    input.Type(key);
    WaitForSettled(&shot, [&](const Shot& s) { return Band(s, top + 40, top + 58) != field; });
  }
  input.Key("Return");
  const bool searched = WaitForSettled(&shot, [&](const Shot& s) { return Band(s, listTop, listBottom) != listBefore; });
  shot.Save(out + "/2-searched.png");
  EXPECT_TRUE(searched) << "see " << out << "/2-searched.png";

  // The first game opened by a double click: its board shows.
  input.MoveTo(left + 300, listTop + 8);
  for (int click = 0; click < 2; ++click) {
    input.Press();
    input.Release();
    usleep(60000);
  }
  Rect board{};
  const bool opened = WaitForSettled(&shot, [&](const Shot& s) { return FindBoard(s, kBrownDark, kBrownLight, s.width, &board); });
  shot.Save(out + "/3-game.png");
  ASSERT_TRUE(opened) << "see " << out << "/3-game.png";

  // d2-d4 played on the board: d2 is empty and d4 holds the pawn.
  const Point d2 = SquareMiddle(board, "d2"), d4 = SquareMiddle(board, "d4");
  const uint32_t d4Before = shot.At(d4.h, d4.v);
  Drag(input, d2, d4);
  const bool moved = WaitForSettled(&shot, [&](const Shot& s) {
    return s.At(d2.h, d2.v) == kBrownDark && s.At(d4.h, d4.v) != d4Before;
  });
  shot.Save(out + "/4-moved.png");
  EXPECT_TRUE(moved) << "see " << out << "/4-moved.png";

  // Engine Move (Command-M): the engine (stockfish where it is installed,
  // else the built-in one) answers with one of Black's pieces.
  const Shot beforeAnswer = shot;
  auto blackHalfChanged = [&](const Shot& s) {
    for (char file = 'a'; file <= 'h'; ++file)
      for (char rank = '5'; rank <= '8'; ++rank) {
        const char square[3] = {file, rank, 0};
        const Point p = SquareMiddle(board, square);
        if (s.At(p.h, p.v) != beforeAnswer.At(p.h, p.v)) return true;
      }
    return false;
  };
  input.CommandKey("m");
  const bool answered = WaitForSettled(&shot, blackHalfChanged);
  shot.Save(out + "/4-answered.png");
  EXPECT_TRUE(answered) << "see " << out << "/4-answered.png";

  // Saved from the File menu.
  EXPECT_TRUE(ChooseFromTheMenu(fileTitle, save, out + "/5-save-menu.png"));
  WaitForSettled(&shot, [](const Shot&) { return true; });
  shot.Save(out + "/5-saved.png");

  // The preferences: the second page, the dialog dragged off the board and
  // the green board chosen; the game's board redraws at once.
  const uint64_t beforePrefs = Band(shot, 0, shot.height);
  ASSERT_TRUE(ChooseFromTheMenu(appTitle, prefs, out + "/6-prefs-menu.png"));
  ASSERT_TRUE(WaitForSettled(&shot, [&](const Shot& s) { return Band(s, 0, s.height) != beforePrefs; }));
  shot.Save(out + "/6-prefs.png");
  const uint64_t page1 = Band(shot, kPrefsTop + 35, kPrefsTop + 391);
  input.Key("Right");
  const bool paged = WaitForSettled(&shot, [&](const Shot& s) { return Band(s, kPrefsTop + 35, kPrefsTop + 391) != page1; });
  shot.Save(out + "/7-board-page.png");
  EXPECT_TRUE(paged) << "see " << out << "/7-board-page.png";
  const int shift = kDialogShift;
  Drag(input, Point{int16_t(kPrefsTop + kTitleBarV), int16_t(kPrefsLeft + 200)},
       Point{int16_t(kPrefsTop + kTitleBarV), int16_t(kPrefsLeft + 200 + shift)});
  WaitForSettled(&shot, [](const Shot&) { return true; });
  const Point style{int16_t(kPrefsTop + kStylePopupV), int16_t(kPrefsLeft + shift + kStylePopupH)};
  input.MoveTo(style.h, style.v);
  usleep(100000);
  input.Press();
  usleep(300000);
  for (int step = 1; step <= 4; ++step) {
    input.MoveTo(style.h, style.v - 2 * kMenuItemHeight * step / 4);
    usleep(50000);
  }
  input.Release();
  const bool green = WaitForSettled(&shot, [&](const Shot& s) { return Shows(s, kGreenDark); });
  shot.Save(out + "/8-green-board.png");
  EXPECT_TRUE(green) << "the board redraws in green; see " << out << "/8-green-board.png";
  input.Key("Return");
  WaitForSettled(&shot, [](const Shot&) { return true; });
  shot.Save(out + "/9-kept.png");
  EXPECT_TRUE(Shows(shot, kGreenDark));

  ASSERT_TRUE(QuitFromTheMenu(fileTitle, quit, out + "/10-quit.png"));
  EXPECT_EQ(first.Wait(60000), 0);

  // The next start: the database and the game come back, the game on the
  // green board.
  ChildProcess second;
  ASSERT_TRUE(StartProgram(&second, home, {}, out + "/second.log"));
  Rect again{};
  const bool back = WaitForSettled(&shot, [&](const Shot& s) {
    return ContentCorner(s, &left, &top) && FindBoard(s, kGreenDark, 0xEEEED2, s.width, &again);
  });
  shot.Save(out + "/11-second-start.png");
  EXPECT_TRUE(back) << "see " << out << "/11-second-start.png";
  ASSERT_TRUE(QuitFromTheMenu(fileTitle, quit, out + "/12-quit.png"));
  EXPECT_EQ(second.Wait(60000), 0);
}
