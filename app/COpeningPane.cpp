// The opening-tree pane: its layout, the tree database it reads, and the
// header and name line that follow the game's position.
#include "app/COpeningPane.h"

#include <cstdio>
#include <cstring>

#include "app/CAppChess.h"
#include "app/CColorLabel.h"
#include "app/CGameWindow.h"
#include "app/COpDragPane.h"
#include "app/COpeningMoveList.h"
#include "app/GameWindowLayout.h"
#include "app/OpeningTreeText.h"
#include "chess/COpeningBook.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "database/DatabaseWindow.h"
#include "database/MoveStats.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CEditText.h"
#include "framework/CPaneBorder.h"
#include "framework/widgets/CIconButton.h"

REGISTER_CLASS(COpeningPane, CPane);

namespace {

enum : int32_t { kMsgTitle = 31024, kMsgGames = 31025, kMsgScore = 31026 };
// All text of the pane except the move list uses this font and the size below; the list takes its
// own from the notation preferences.
constexpr int16_t kApplicationFont = 1;
constexpr int16_t kLabelSize = 10;
constexpr int16_t kTreeIcon = 1103;
constexpr int16_t kHeaderHeight = 29;
constexpr int16_t kListTop = 30;
// Leaves the list 3 pixels more than its rows need: a pane 100 high holds 4 rows, 52 pixels, in a
// list of 55.
constexpr int16_t kListShorter = 45;
constexpr int16_t kRowsBeyond = 48;
constexpr int16_t kRowHeight = 13;

// Makes a label that cannot be edited, spanning left to right in the header. Its height of 27
// leaves room for the two lines ShowLabels writes, a caption and a value.
CColorLabel* NewLabel(CView* header, CBureaucrat* supervisor, int16_t left, int16_t right, bool rightAligned) {
  auto* label = new CColorLabel;
  label->IEditText(header, supervisor, int16_t(right - left), 27, left, 1, sizFixedLeft, sizFixedTop, -1);
  label->Specify(false, false, false);
  label->SetFontNumber(kApplicationFont);
  label->SetFontSize(kLabelSize);
  label->SetFontStyle(0);
  if (rightAligned) label->SetAlignment(teFlushRight);
  label->background = kToolbarColor;
  return label;
}

void SetLabel(CEditText* label, const char* text) { label->SetTextPtr(text, int32_t(std::strlen(text))); }

}  // namespace

// Accepts null and objects of other classes, for which it returns false. A true result also proves
// the type, which FindTreeDatabase relies on for its static_cast.
bool IsTreeDatabase(CObject* object) {
  auto* db = dynamic_cast<CDatabase*>(object);
  return db && db->dbWindow && db->dbWindow->IsVisible() && db->gameIndex && db->gameIndex->hasOpeningFile;
}

// Builds the pane from the top down: header, drag strip, move list and name line. The strip and
// the list cast their enclosure to COpeningPane, so they have to sit directly in this pane.
void COpeningPane::IOpeningPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                                int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  ASSERT(member(supervisor, CGameWindow));
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  SetWantsClicks(true);
  // Value-initialised, so that ShowLabels at the end finds zero counts and shows bare captions.
  // The move list gets the same pointer, and Dispose frees it.
  stats = new MoveStatsSet{};
  visibleRows = int16_t((aHeight - kRowsBeyond) / kRowHeight);

  auto* header = new CPane;
  header->IPane(this, this, int16_t(aWidth - 16), kHeaderHeight, 0, 2, sizElastic, sizFixedTop);
  header->SetWantsClicks(true);
  titleLabel = NewLabel(header, this, 5, 40, false);
  gamesLabel = NewLabel(header, this, 40, 96, true);
  scoreLabel = NewLabel(header, this, 122, 178, true);
  char caption[256];
  SetLabel(titleLabel, StrX(caption, kMsgTitle));
  auto* button = new CIconButton;
  button->IIconButton(header, this, 13, 13, aWidth - 32, 1, sizFixedRight, sizFixedTop, kTreeIcon);
  button->SetID(kTreeIcon);
  button->SetClickCmd(kShowDatabaseCommand);

  dragStrip = new COpDragPane;
  dragStrip->IPane(this, this, aWidth, 3, 0, 0, sizElastic, sizFixedTop);
  dragStrip->SetWantsClicks(true);

  moveList = new COpeningMoveList;
  moveList->IOpeningMoveList(this, this, aWidth, int16_t(aHeight - kListShorter), Window()->Document());
  moveList->stats = stats;

  nameLine = new CEditText;
  nameLine->IEditText(this, this, int16_t(aWidth - 23), 13, 5, aHeight - 15, sizElastic, sizFixedBottom, -1);
  nameLine->Specify(false, false, false);
  nameLine->SetFontNumber(kApplicationFont);
  nameLine->SetFontSize(kLabelSize);
  ShowLabels();
}

// The cast rests on the supervisor checked in IOpeningPane.
CGameWindow* COpeningPane::Window() const { return static_cast<CGameWindow*>(itsSupervisor); }

// The list's borrowed pointer is cleared with the statistics, since the list is still there until
// CPane::Dispose and may be asked to draw.
void COpeningPane::Dispose() {
  delete stats;
  stats = nullptr;
  if (moveList) moveList->stats = nullptr;
  if (CDatabase* db = treeDatabase) {
    // Cleared before the database is told, so that the pane no longer counts as bound if that call
    // leads back here. The call ends the registration made in FindTreeDatabase.
    treeDatabase = nullptr;
    db->CloseOpTableUser(this);
  }
  CPane::Dispose();
}

void COpeningPane::ChangeSize(const Rect* delta, Boolean redraw) {
  CPane::ChangeSize(delta, redraw);
  // Must follow each change of height: DoShowOpeningTree computes both the next resize and the
  // room given back on closing from this count.
  visibleRows = int16_t((height - kRowsBeyond) / kRowHeight);
}

void COpeningPane::DoCommand(int32_t command) {
  if (command != kShowDatabaseCommand) {
    CPane::DoCommand(command);
    return;
  }
  CDatabase* db = treeDatabase;
  if (!db) return;
  // A database can be bound without having a window, so one is made on demand and tested again
  // before use.
  if (!db->dbWindow) db->MakeWindow();
  if (!db->dbWindow) return;
  db->dbWindow->Select();
  db->dbWindow->RunListCommand();
}

// Binds the first open database that passes IsTreeDatabase, or else whatever database the
// application opens for an empty file spec. If neither has opening statistics the pane stays
// unbound, and the next GetMoveStats searches again.
void COpeningPane::FindTreeDatabase() {
  CDatabase* db = nullptr;
  CList* directors = gApplication->itsDirectors;
  for (int32_t i = 1; !db && directors && i <= directors->GetNumItems(); ++i)
    if (IsTreeDatabase(directors->NthItem(i))) db = static_cast<CDatabase*>(directors->NthItem(i));
  if (!db) {
    FSSpec unnamed{};
    db = dynamic_cast<CDatabase*>(static_cast<CAppChess*>(gApplication)->OpenDoc(&unnamed, 0, nullptr));
    // A database that has just been opened may not have its index loaded yet, and hasOpeningFile
    // below is read from that index.
    if (db && db->gameIndex && db->gameIndex->indexState <= kIndexRebuildRequested) db->gameIndex->LoadIndex();
  }
  if (!db || !db->gameIndex || !db->gameIndex->hasOpeningFile) return;
  // Registers the pane with the database; Dispose undoes this through CloseOpTableUser.
  db->openingPanes->Append(this);
  treeDatabase = db;
}

// Empties the statistics first, so that nothing of the previous position remains if no database is
// found. The object is overwritten in place, which keeps the move list's pointer valid.
void COpeningPane::GetMoveStats() {
  *stats = MoveStatsSet{};
  if (!treeDatabase) FindTreeDatabase();
  // Tested on each call, not just when binding, because a bound database may no longer have its
  // statistics.
  if (!treeDatabase || !treeDatabase->gameIndex->hasOpeningFile) {
    stats->unavailable = true;
    return;
  }
  treeDatabase->GetMoveStats(Window()->Game(), stats);
}

// Draws from the statistics as they stand, so GetMoveStats or ShowPosition must have run for the
// position in question.
std::string COpeningPane::GetRandomMove() { return RandomTreeMove(*stats, std::rand); }

// Call this after the game's position changes. The labels and the name line are always rewritten,
// but the rows are replaced only when statistics are available.
void COpeningPane::ShowPosition() {
  GetMoveStats();
  ShowLabels();
  // An empty text wipes the previous opening's name when this position has none.
  const char* name = "";
  if (stats->eco > 0 && gOpeningBook) name = gOpeningBook->FormatOpeningName(stats->eco, stats->variation);
  SetLabel(nameLine, name);
  if (stats->unavailable) return;
  moveList->stats = stats;
  // All old rows go before the new ones are added, so the list's count matches afterCount exactly.
  if (moveList->nRows > 0) moveList->DelRow(moveList->nRows, 0);
  moveList->AddRow(stats->afterCount, 0);
  moveList->Refresh();
  moveList->clearing = false;
}

// Uses the position's own three counts, or if all are zero the sums over the moves played from it.
// Two moves with counts 3, 1, 0 and 2, 2, 2 give 5, 3 and 2, which is 10 games.
void COpeningPane::ShowLabels() {
  int64_t w = stats->positionCounts[0], d = stats->positionCounts[1], l = stats->positionCounts[2];
  if (w == 0 && d == 0 && l == 0) {
    for (int16_t i = 0; i < stats->afterCount; ++i) {
      w += stats->after[i].counts[0];
      d += stats->after[i].counts[1];
      l += stats->after[i].counts[2];
    }
  }
  const int64_t n = w + d + l;
  char caption[256], text[300];
  StrX(caption, kMsgGames);
  if (!stats->unavailable && n > 0) {
    // The carriage return puts the number on the label's second line, below the caption.
    std::snprintf(text, sizeof text, "%s\r%lld", caption, static_cast<long long>(n));
    SetLabel(gamesLabel, text);
    StrX(caption, kMsgScore);
    std::snprintf(text, sizeof text, "%s\r%d%%", caption, TreeScore(w, d, l));
    SetLabel(scoreLabel, text);
    return;
  }
  // With no games the labels show captions alone, which also removes old numbers. The first label
  // is set before caption is overwritten with the second text.
  SetLabel(gamesLabel, caption);
  SetLabel(scoreLabel, StrX(caption, kMsgScore));
}

// Blanks the list on screen without touching its rows or statistics. The update has to happen
// while the flag is set; once it is cleared, the next redraw brings the rows back.
void COpeningPane::Clear() {
  moveList->clearing = true;
  moveList->Refresh();
  Window()->Update();
  moveList->clearing = false;
}
