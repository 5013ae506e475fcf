// A game printed from its window into a PDF, in two columns per page: as
// many pages as its columns fill, each column in its place, and a last
// page with one column left printing one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "GameSession.h"
#include "FileTestSupport.h"
#include "PdfTestSupport.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/CPrintPane.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "app/PrintColumns.h"
#include "chess/CChessObj.h"
#include "framework/Commands.h"
#include "toolbox/printing/PrintDialogs.h"

namespace {

// The only PDF printed into `folder`.
std::string PrintedPdf(const std::string& folder) {
  std::string pdf;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) pdf = entry.path().string();
  return pdf;
}

// How many dark pixels each column of each printed page holds (72 dpi,
// grey, letter paper), pages from 0.
std::vector<std::vector<int>> InkByColumn(const std::string& pdf, int pages, const std::string& scratch) {
  Output("pdftoppm -r 72 -gray " + Quoted(pdf) + " " + Quoted(scratch));
  std::vector<std::vector<int>> result;
  for (int page = 1; page <= pages; ++page) {
    std::string name = scratch + "-" + std::to_string(page) + ".pgm";
    if (!std::filesystem::exists(name)) name = scratch + "-0" + std::to_string(page) + ".pgm";
    const std::string pgm = ReadFileBytes(name);
    std::vector<int>& ink = result.emplace_back(612);
    if (pgm.size() < 612u * 792u) continue;
    const char* pixels = pgm.data() + pgm.size() - 612 * 792;
    for (int v = 0; v < 792; ++v)
      for (int h = 0; h < 612; ++h) ink[size_t(h)] += uint8_t(pixels[v * 612 + h]) < 128;
  }
  return result;
}

int InkBetween(const std::vector<int>& ink, int from, int to) {
  int sum = 0;
  for (int h = std::max(from, 0); h < std::min(to, 612); ++h) sum += ink[size_t(h)];
  return sum;
}

TEST(GamePrint, AGamePrintsInTwoColumnsPerPage) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  GameSession g;
  SetPref(kPrefPrintColumns, 1);
  CGameDoc* doc = g.OpenGameFile(g.CopyFixture("print/commented-game.pgn", "game.pgn"));
  ASSERT_NE(doc, nullptr);
  doc->MakePrinter();
  const int16_t total = doc->PageCount();
  CPrintPane* pane = doc->GameWindow()->printPane;
  const size_t columns = pane->columnBreaks.size();
  ASSERT_GT(columns, 3u) << "the game fills several columns";
  EXPECT_EQ(columns % 2, 1u) << "its last page holds one column";
  EXPECT_EQ(total, int16_t((columns + 1) / 2));
  for (size_t j = 1; j < columns; ++j) EXPECT_GT(pane->columnBreaks[j], pane->columnBreaks[j - 1]);

  // The last two pages: one full, one with a single column.
  const std::string documents = g.home.root + "/Documents";
  std::filesystem::create_directories(documents);
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  ScriptedAlerts::answers = {1};  // print the long game
  gPrintResponder = [total](PrintChoice* choice) {
    choice->allPages = false;
    choice->firstPage = uint32_t(total - 1);
    choice->lastPage = uint32_t(total);
    return true;
  };
  doc->DoCommand(cmdPrint);
  gPrintResponder = nullptr;
  ScriptedAlerts::Reset();
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_FALSE(pane->IsVisible()) << "hidden again after printing";
  const std::string pdf = PrintedPdf(documents);
  ASSERT_FALSE(pdf.empty()) << "a PDF in the documents folder";
  ASSERT_EQ(PdfInfoNumber(pdf, "Pages"), 2);

  // Both pages print their first column at the same place; the full page
  // its second a column and a gap to the right; nothing lies in the gap.
  const int16_t width = pane->columnWidth;
  EXPECT_EQ(width, PrintColumnWidth(doc->pageWidth, 2));
  const std::vector<std::vector<int>> inkByPage = InkByColumn(pdf, 2, g.home.root + "/page");
  const std::vector<int>& full = inkByPage[0];
  const int left = int(std::find_if(full.begin(), full.end(), [](int n) { return n > 0; }) - full.begin());
  const int second = left + width + kPrintColumnGap;
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    const std::vector<int>& ink = inkByPage[size_t(page)];
    EXPECT_EQ(InkBetween(ink, 0, left), 0);
    EXPECT_GT(InkBetween(ink, left, left + 10), 0);
    EXPECT_EQ(InkBetween(ink, left + width + 1, second - 1), 0) << "the gap";
    EXPECT_EQ(InkBetween(ink, second - 1, second + 10) > 0, page == 0);
    EXPECT_EQ(InkBetween(ink, second + width + 1, 612), 0);
  }
}

// Printing a line of more than 39 plies asks first; only an OK prints.
TEST(GamePrint, ALongGameAsksBeforePrinting) {
  GameSession g;
  struct Case {
    int plies;
    std::deque<int16_t> answers;
    bool asked, printed;
  } cases[] = {{39, {}, false, true}, {40, {2}, true, false}, {40, {1}, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.plies) + " plies");
    std::string moves;
    const char* const knights[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    for (int ply = 0; ply < c.plies; ++ply)
      moves += (ply % 2 ? "" : std::to_string(ply / 2 + 1) + ". ") + knights[ply % 4] + " ";
    const std::string path = g.home.root + "/game" + std::to_string(&c - cases) + ".pgn";
    WriteFileBytes(path, "[Event \"Long\"]\n\n" + moves + "*\n");
    CGameDoc* doc = g.OpenGameFile(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->itsGame->lineEnd, c.plies);
    bool printed = false;
    gPrintResponder = [&printed](PrintChoice*) { return printed = true, false; };
    ScriptedAlerts::Reset();
    ScriptedAlerts::answers = c.answers;
    doc->DoCommand(cmdPrint);
    gPrintResponder = nullptr;
    EXPECT_EQ(ScriptedAlerts::log.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(ScriptedAlerts::log[0].text.find("long"), std::string::npos);
    }
    EXPECT_EQ(printed, c.printed);
    ScriptedAlerts::Reset();
    doc->Close(false);
  }
}

}  // namespace
