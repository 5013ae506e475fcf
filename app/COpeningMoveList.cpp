/*
 * Draws the tree's rows from the statistics held by the enclosing COpeningPane and turns clicks on
 * them into moves or opened games. The pane fills the statistics and sets the number of rows; each
 * row is formatted afresh when drawn, so no text is stored here. A click arrives as kClickCommand,
 * and the selected row then indexes the same statistics. Because the list only borrows them, it
 * checks the pointer and the row against afterCount before using either.
 */
#include "app/COpeningMoveList.h"

#include <cstring>

#include "app/AppQuickDraw.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/COpeningPane.h"
#include "app/OpeningTreeText.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/FormatPrefs.h"
#include "database/CDatabase.h"
#include "database/MoveStats.h"
#include "framework/CPaneBorder.h"
#include "toolbox/events/Events.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(COpeningMoveList, CListPane);

namespace {

constexpr int16_t kRowHeight = 13;
// Where the columns go in a row: the move from its left, the next three
// up to their right edge, the results from its left.
constexpr int16_t kMoveLeft = 4, kGamesRight = 95, kShareRight = 136, kScoreRight = 180, kResultsLeft = 190;

void DrawFrom(int16_t left, int16_t baseline, const std::string& text) {
  MoveTo(left, baseline);
  DrawText(text.data(), 0, int16_t(text.size()));
}

void DrawUpTo(int16_t right, int16_t baseline, const std::string& text) {
  // Right alignment by measuring: a text 30 wide that ends at 95 starts at 65. The font must
  // already be set.
  DrawFrom(int16_t(right - TextWidth(text.data(), 0, int16_t(text.size()))), baseline, text);
}

}  // namespace

void COpeningMoveList::IOpeningMoveList(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth,
                                        int16_t aHeight, CGameDoc* doc) {
  IListPane(enclosure, supervisor, aWidth, aHeight, 0, 30, sizElastic, sizElastic, 0, nullptr, false, false,
            false);
  Pattern black;
  GetQDGlobalsBlack(&black);
  SetPaneBorder(this, CPaneBorder::kBorderBox, 1, &black, 0, 0, 0, 0);
  fontNum = GetPref(kPrefNotationFont);
  fontSize = int16_t(GetPref(kPrefNotationSize) - 1);
  SetCellHeight(0);
  // Centres the text in the fixed row height, using the old cellHeight, so this has to precede the
  // next line. A cell of 11 moves the text down by 1.
  textOffset = int16_t(textOffset + (kRowHeight - cellHeight) / 2);
  cellHeight = kRowHeight;
  // Scrolling goes by cellHeight, so the scales follow its new value.
  SetScales(hScale, cellHeight);
  listFlags |= kSingleSelection;
  SetClickCmd(kClickCommand);
  SetCanBeGopher(true);
  gameDoc = doc;
}

void COpeningMoveList::DrawRow(int32_t row) {
  Rect r;
  RowRect(row, &r);
  EraseRect(&r);
  // The row is already erased, so leaving here draws it blank. nRows and afterCount can differ, as
  // when the statistics are unavailable: they are emptied, but the old rows stay in the list.
  if (clearing || !stats || row >= nRows || row >= stats->afterCount) return;
  TextFace(normal);
  const TreeRowText text = FormatTreeRow(*stats, int16_t(row), GetPref(kPrefMoveNumberDot) != 0);
  const auto baseline = int16_t(r.top + textOffset);
  const auto left = r.left;
  DrawFrom(int16_t(left + kMoveLeft), baseline, text.move);
  DrawUpTo(int16_t(left + kGamesRight), baseline, text.games);
  DrawUpTo(int16_t(left + kShareRight), baseline, text.share);
  DrawUpTo(int16_t(left + kScoreRight), baseline, text.score);
  DrawFrom(int16_t(left + kResultsLeft), baseline, text.results);
  // Inverted after the text, so that it shows white on black.
  if (IsSelected(row)) InvertRect(&r);
}

void COpeningMoveList::DoCommand(int32_t command) {
  if (command != kClickCommand) {
    CListPane::DoCommand(command);
    return;
  }
  const int32_t row = CurSelect(0);
  if (gClicks < 1 || row < 0 || !gameDoc || !stats || row >= stats->afterCount) return;
  // Uses the click up, so that the same one cannot play a second move.
  gClicks = 0;
  if (GetCurrentKeyModifiers() & optionKey) {
    OpenRowGame(row);
    return;
  }
  gameDoc->MakeUserMove(stats->after[row].move);
}

// The game behind a single-game row, at the ply the window's game is at.
void COpeningMoveList::OpenRowGame(int32_t row) {
  // Read before the window is redrawn, because refilled statistics could put another move in this
  // row.
  const int32_t gameNo = stats->after[row].gameNo;
  gameDoc->GameWindow()->ShowPosition();
  auto* pane = static_cast<COpeningPane*>(itsEnclosure);
  if (!pane->treeDatabase || gameNo < 0) return;
  const int16_t ply = gameDoc->itsGame->curPly;
  // The ply was taken before the other game opened. Nothing is moved if what opens is not a game
  // document.
  if (auto* doc = dynamic_cast<CGameDoc*>(pane->treeDatabase->OpenGame(gameNo))) doc->GotoPly(ply);
}
