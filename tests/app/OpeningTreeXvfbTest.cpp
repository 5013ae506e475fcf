// The program under a virtual X server, as a person uses the opening tree:
// the database's tree button opens a new game with the tree of its games
// below the notation, and File > Print writes the game into a PDF.
// Screenshots go to the test's output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "PdfTestSupport.h"
#include "PointerDriver.h"
#include "XvfbProgram.h"
#include "XvfbRun.h"
#include "app/DBWindowTables.h"
#include "toolbox/processes/Process.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBarFill = 0xF6F6F6;
constexpr uint32_t kListHeaderGrey = 0xDDDDDD;
constexpr uint32_t kToolbar = 0xBEBEFF;
constexpr int16_t kPrintItem = 13;
constexpr unsigned long kReturnKeysym = 0xFF0D;

// The tree's labels, the only strips of the toolbar colour in the lower
// right quarter of the screen: the bottom row of them and its left end;
// -1 when there are none.
Point TreeLabels(const Shot& s) {
  for (int v = s.height - 1; v > s.height / 2; --v)
    for (int h = s.width / 2; h < s.width; ++h)
      if (s.At(h, v) == kToolbar) return Point{int16_t(v), int16_t(h)};
  return Point{-1, -1};
}

std::string FirstPdf(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    if (entry.path().extension() == ".pdf") return entry.path().string();
  return "";
}

}  // namespace

TEST(OpeningTreeXvfbTest, TheTreeButtonOpensAGameOnTheTreeAndTheGamePrints) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("OpeningTreeXvfbTest.*", 300000, &output), 0) << output;
    return;
  }
  const std::string out = XvfbOutputFolder("OpeningTreeXvfbTest.output");
  const std::string home = out + "/home", games = SampleGamesCopy(out, "Engine Games.pgn");
  Point fileTitle, quit, print;
  QuitPlaces(&fileTitle, &quit);
  FileMenuPlaces(kPrintItem, &fileTitle, &print);
  ChildProcess program;
  ASSERT_TRUE(StartProgram(&program, home, {games}, out + "/program.log"));
  // The database window with its games listed.
  Shot shot;
  const bool shown = WaitForScreen(&shot, [](const Shot& s) {
    if (s.At(s.width - 10, 5) != kBarFill || s.At(30, 60) != kListHeaderGrey) return false;
    for (int h = s.width / 3; h < s.width - 20; ++h)
      if ((s.At(h, 116) & 0xFF) < 0x60) return true;
    return false;
  });
  shot.Save(out + "/database.png");
  ASSERT_TRUE(shown) << "see " << out << "/database.png";

  // The database toolbar's tree button: the toolbar's top and left edges
  // found on the screen, the button at its place in the toolbar.
  int top = 22, left = 0;
  while (top < shot.height / 2 && shot.At(shot.width / 2, top) != kToolbar) ++top;
  const int row = top + 14;
  while (left < shot.width && shot.At(left, row) != kToolbar) ++left;
  ASSERT_LT(left, shot.width) << "the database toolbar";
  int tree = 0;
  for (const ToolbarButton& b : kToolbarButtons)
    if (b.command == 419) tree = left + b.x + kToolbarButtonWidth / 2;
  PointerDriver pointer;
  ASSERT_TRUE(pointer.Open(kProgramWindow));
  pointer.MoveTo(tree, row);
  usleep(100000);
  pointer.Press();
  usleep(100000);
  pointer.Release();
  Shot opened;
  const bool treeShown = WaitForScreen(&opened, [](const Shot& s) { return TreeLabels(s).v > 0; });
  usleep(200000);
  opened.Grab();
  opened.Save(out + "/game-with-tree.png");
  ASSERT_TRUE(treeShown) << "see " << out << "/game-with-tree.png";

  // Two clicks on the tree's first row, just below its labels, play 1 e4
  // and the answer played most.
  for (int move = 1; move <= 2; ++move) {
    const Point labels = TreeLabels(opened);
    ASSERT_GT(labels.v, 0) << "the tree's labels";
    pointer.MoveTo(labels.h + 30, labels.v + 8);
    usleep(100000);
    pointer.Press();
    usleep(100000);
    pointer.Release();
    Shot played;
    const Shot before = opened;
    EXPECT_TRUE(WaitForScreen(&played, [&](const Shot& s) { return s.pixels != before.pixels; }));
    usleep(200000);
    opened.Grab();
    opened.Save(out + "/tree-move-" + std::to_string(move) + ".png");
  }

  // File > Print, and the print dialog's default button by Return.
  ASSERT_TRUE(ChooseFromTheMenu(fileTitle, print, out + "/print-menu.png"));
  usleep(800000);
  Shot dialog;
  dialog.Grab();
  dialog.Save(out + "/print-dialog.png");
  pointer.TypeKey(kReturnKeysym, 1, 100);
  std::string pdf;
  for (int tenth = 0; tenth < 600 && (pdf = FirstPdf(home)).empty(); ++tenth) PauseBriefly();
  ASSERT_FALSE(pdf.empty()) << "a PDF under " << home;
  usleep(200000);
  fs::copy_file(pdf, out + "/printed.pdf", fs::copy_options::overwrite_existing);
  EXPECT_GE(PdfInfoNumber(out + "/printed.pdf", "Pages"), 1);
  Shot after;
  after.Grab();
  after.Save(out + "/after-print.png");

  // Quitting asks about the changed game; Don't Save, the left button of
  // the question centred on the 640 by 480 screen.
  ASSERT_TRUE(QuitFromTheMenu(fileTitle, quit, out + "/quit-menu.png"));
  Shot asked;
  const bool question = WaitForScreen(&asked, [&](const Shot& s) { return s.pixels != after.pixels; });
  usleep(200000);
  asked.Grab();
  asked.Save(out + "/quit-asks.png");
  ASSERT_TRUE(question);
  pointer.MoveTo(asked.width / 2 - 39, asked.height / 2 + 18);
  usleep(100000);
  pointer.Press();
  usleep(100000);
  pointer.Release();
  EXPECT_EQ(program.Wait(60000), 0);
}
