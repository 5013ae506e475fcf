/*
 * Builds and runs the window of one game: toolbar, board, notation with its message and analysis
 * lines, clocks and optional panes. IGameWindow creates the panes, then applies the preferences
 * that act on them. After a change in the game, ShowPosition brings title, panes and messages up
 * to date, while Dawdle refreshes button states, the tooltip and the twin mark at idle time. Game
 * and document are reached through the supervisor, which must be a CGameDoc. Dispose stores the
 * window's layout in the preferences and cuts the link to an open header dialog.
 */
#include "app/CGameWindow.h"
#include "app/GamePrefs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/AppCommands.h"
#include "app/CBoardPane.h"
#include "app/CCapPane.h"
#include "app/CChessText.h"
#include "app/CClock.h"
#include "app/CGameDoc.h"
#include "app/CGameInfo.h"
#include "app/COpeningPane.h"
#include "app/CPrintPane.h"
#include "app/CPieceSelector.h"
#include "app/GameCommands.h"
#include "app/CSetupPane.h"
#include "app/CToolbarPane.h"
#include "app/CTooltip.h"
#include "app/GameToolbarPopups.h"
#include "app/GameWindowLayout.h"
#include "app/PaneBorders.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "chess/ConvertName.h"
#include "chess/EndgameTables.h"
#include "chess/EvalText.h"
#include "chess/GameStatus.h"
#include "chess/HeaderFormat.h"
#include "foundation/CList.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CDesktop.h"
#include "framework/CEditText.h"
#include "framework/CPaneBorder.h"
#include "framework/CScrollPane.h"
#include "framework/CSizeBox.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "framework/widgets/CIconButton.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CGameWindow, CDialogWindow);

namespace {

constexpr Rect kSizeLimits{152, 360, 1208, 1586};  // min height, min width, max height, max width
constexpr Rect kStdState{64, 24, 504, 672};
constexpr int16_t kToolbarWidth = 2000;
constexpr int16_t kBoardInset = 11;
constexpr int16_t kFootHeight = 14;
constexpr int16_t kHelpList = 370;
constexpr int32_t kLongForward = 9302;
constexpr int16_t kTitleFlags = 0x2000;
constexpr unsigned char kDirtyMark = 0xA5;
constexpr char kEllipsis = char(0xC9);
enum : int32_t {
  kMsgEditing = 31021, kMsgInvalid = 31011, kMsgAnnotating = 31012, kMsgLocked = 31013, kMsgMate = 31014,
  kMsgStalemate = 31015, kMsgRepetition = 31016, kMsgFifty = 31017, kMsgMaterial = 31027, kMsgCheck = 31018,
  kMsgBlackToMove = 31020, kMsgWhiteToMove = 31019, kMsgNoLegalMove = 31009, kMsgAmbiguous = 31010,
};

// Placement slots of game windows: windows in each, and the slot given last.
int16_t lfSlot[4] = {0, 0, 0, 0};
int16_t lfLastSlot = 0;

void SetPText(CEditText* line, const char* text) { line->SetTextPtr(text, int32_t(std::strlen(text))); }

// Lets callers skip setting a line that already shows the text. A line without a handle counts as
// different.
bool SameText(CEditText* line, const char* text) {
  Handle h = line->GetTextHandle();
  const size_t n = std::strlen(text);
  return h && size_t(GetHandleSize(h)) == n && std::memcmp(*h, text, n) == 0;
}

CEditText* NewLabel(CView* enclosure, CBureaucrat* supervisor, int16_t width, int16_t height, int32_t h, int32_t v,
                    SizingOption hSizing, SizingOption vSizing, int16_t font) {
  auto* label = new CEditText;
  label->IEditText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, -1);
  label->Specify(false, false, false);
  label->SetFontNumber(font);
  label->SetFontSize(10);
  return label;
}

}  // namespace

// ---- Building ----

void CGameWindow::IGameWindow(int16_t windowID, Boolean, CDesktop* desktop, CDirector* supervisor, Boolean showNow) {
  // Document() casts the supervisor without a check, so the type is tested once here.
  ASSERT(member(supervisor, CGameDoc));
  IDialogWindow(windowID, desktop, supervisor);
  // Set before the panes are made, as the toolbar, board and notation all take their position or
  // height from it.
  toolbarHeight = kToolbarHeight;
  SetSizeRect(&kSizeLimits);
  SetStdState(&kStdState);
  MakeToolbar();
  LongRect r;
  GetInterior(&r);
  r.top = toolbarHeight;
  // The board is square and fits the height below the toolbar less an inset at top and bottom: 400
  // pixels leave 400 - 22 = 378.
  const auto side = int16_t(r.bottom - r.top - 2 * kBoardInset);
  boardPane = new CBoardPane;
  boardPane->IBoardPane(this, this, side, side, r.left + kBoardInset, r.top + kBoardInset, sizFixedLeft,
                        sizFixedTop);
  MakeNotationArea();
  printPane = new CPrintPane;
  printPane->IPrintPane(Document());
  Document()->itsMainPane = printPane;
  tooltip = new CTooltip;
  tooltip->ITooltip(this, kHelpList);
  // These commands change panes, so they wait until the board and notation exist. For captured
  // pieces, 0 keeps the pane closed and 2 passes true to DoShowCapPieces; other values pass false.
  if (GetPref(kPrefBoardFlipped)) DoCommand(cmdFlipBoard);
  if (int16_t captured = GetPref(kPrefCapturedPane)) DoShowCapPieces(captured == 2);
  if (GetPref(kPrefTreeShown)) DoCommand(cmdOpeningTree);
  Director()->itsGopher = notationText;
  InstallMouseWheelHandler(GetMacWindow(), DoGameWheel, this);
  // A null argument sets the buttons' states without drawing, since the window is not yet shown.
  Dawdle(nullptr);
  PlaceNewWindow();
  if (showNow) Select();
}

void CGameWindow::MakeToolbar() {
  toolbar = new CToolbarPane;
  toolbar->IToolbarPane(this, this, kToolbarWidth, int16_t(toolbarHeight - 1), kToolbarColor);
  int16_t help = 0;
  // The table ends at icon 0. An entry of -1 makes no button but still uses up an index, which
  // leaves a gap because the button's left edge is computed from i.
  for (int16_t i = 0; kGameToolbar[i].icon != 0; ++i) {
    const ToolbarEntry& entry = kGameToolbar[i];
    if (entry.icon == -1) continue;
    CIconButton* button = entry.icon == kMovesButton      ? new CMovesIconButton
                          : entry.icon == kAnnotateButton ? new CAnnotateIconButton
                                                          : new CIconButton;
    button->IIconButton(toolbar, toolbar, kToolbarButtonWidth, kToolbarButtonHeight, ToolbarButtonLeft(i),
                        kToolbarButtonTop, sizFixedLeft, sizFixedTop, entry.icon);
    button->SetID(entry.icon);
    button->SetClickCmd(entry.command, entry.icon == kForwardButton ? kLongForward : 0);
    // Help numbers count buttons from 1 and skip the gaps, so they differ from the table index
    // after a gap.
    button->helpIndex = ++help;
  }
}

void CGameWindow::MakeNotationArea() {
  LongRect r;
  GetInterior(&r);
  r.top = toolbarHeight;
  // The notation starts one pixel right of a square as wide as the area is high, the room the
  // board and its insets take.
  const int32_t x0 = r.bottom - r.top + 1;
  notationPane = new CPane;
  notationPane->IPane(this, this, int16_t(r.right - x0), int16_t(r.bottom - r.top), x0, r.top, sizElastic,
                      sizElastic);
  notationPane->wantsClicks = true;
  SetLineBorder(notationPane, CPaneBorder::kBorderLeft);
  const int16_t fRight = notationPane->width, fBottom = notationPane->height;
  notationText = new CChessText;
  // The text starts one pixel above the pane and is one pixel wider than it. Its lower edge meets
  // the foot line: in a pane 400 high it runs from -1 for 387 pixels, to 386, where the labels
  // begin.
  notationText->IChessText(notationPane, this, int16_t(fRight + 1), int16_t(fBottom - kFootHeight + 1), 0, -1,
                           sizElastic, sizElastic, Game());
  messageLine = NewLabel(notationPane, this, int16_t(fRight - 19 - 4), 20, 4, fBottom - kFootHeight, sizElastic,
                         sizFixedBottom, applFont);
  SetLineBorder(messageLine, CPaneBorder::kBorderTop, -4, 0, 4, 0);
  // Starts at fRight - 61 and is 42 wide, so it ends 19 pixels short of the right edge, level with
  // the end of the message line.
  ecoLabel = NewLabel(notationPane, this, 42, 20, fRight - 61, fBottom - kFootHeight, sizFixedRight,
                      sizFixedBottom, systemFont);
  ecoLabel->SetAlignCmd(cmdAlignRight);
  // Its 28 pixels lie directly above the 14-pixel foot, over the bottom of the notation. It stays
  // hidden until ShowMessage has an engine status and shortens the notation by the same 28.
  analysisLine = NewLabel(notationPane, this, int16_t(fRight - 16 - 4), 28, 4, fBottom - 42, sizElastic,
                          sizFixedBottom, systemFont);
  analysisLine->Hide();
  for (int side = 0; side < 2; ++side) {
    clocks[side] = new CClock;
    clocks[side]->IClock(notationPane, this, 45, 14, side ? 104 : 42, 4, sizFixedLeft, sizFixedTop);
    clocks[side]->Hide();
  }
  auto* sizeBox = new CSizeBox;
  sizeBox->ISizeBox(notationPane, this);
}

void CGameWindow::PlaceNewWindow() {
  placementSlot = NextPlacementSlot(lfSlot, lfLastSlot);
  lfLastSlot = placementSlot;
  // Counts this window in its slot; Dispose takes it out again, and the two must stay paired for
  // later placements.
  ++lfSlot[placementSlot];
  Rect r = RecordRect(gPrefsPtr, kPrefGameWindowRect);
  // Each slot moves the window 4 pixels left and 16 down, so slot 2 lies 8 left and 32 down of the
  // stored place.
  OffsetRect(&r, int16_t(-4 * placementSlot), int16_t(16 * placementSlot));
  RestoreWindowPos(this, &r);
}

void CGameWindow::Close() {
  // With Option held, closing goes to the application as a close-all command and this call closes
  // nothing itself. A modal window ignores the key.
  if ((GetCurrentKeyModifiers() & optionKey) && !IsModal()) {
    gApplication->DoCommand(kCmdCloseAll);
    return;
  }
  CDialogWindow::Close();
}

void CGameWindow::Dispose() {
  if (gPrefsPtr) {
    // The stored rectangle is the starting value, so it is written back unchanged if GetWindowPos
    // leaves it alone.
    Rect r = RecordRect(gPrefsPtr, kPrefGameWindowRect);
    if (GetWindowPos(this, &r)) MarkPrefsDirty();
    SetRecordRect(gPrefsPtr, kPrefGameWindowRect, r);
    SetPref(kPrefBoardSize, boardPane->width);
    if (treePane) SetPref(kPrefTreeRows, treePane->visibleRows);
    ::SavePrefs();
  }
  --lfSlot[placementSlot];
  if (gameInfoDialog) {
    // Cleared before the dialog is released: its Dispose would otherwise write edits into the game
    // and reach back into this window.
    gameInfoDialog->itsGameDoc = nullptr;  // the game goes with this window
    __ForgetObject(gameInfoDialog);
  }
  CDialogWindow::Dispose();
}

CGameDoc* CGameWindow::Document() const { return static_cast<CGameDoc*>(itsSupervisor); }
CChessObj* CGameWindow::Game() const { return Document()->itsGame; }

CIconButton* CGameWindow::Button(int16_t iconID) const {
  return static_cast<CIconButton*>(toolbar->FindViewByID(iconID));
}

// ---- Title, message line, position ----

void CGameWindow::GetWindowTitle(Str255 title) {
  CChessObj* game = Game();
  // A blank header receives just the values meant for the title, and the names are converted in
  // this copy, so the game's own header keeps them as written.
  GameInfo header{};
  std::memcpy(header.white, game->info.white, sizeof header.white);
  std::memcpy(header.black, game->info.black, sizeof header.black);
  std::memcpy(header.event, game->info.event, sizeof header.event);
  header.round = game->info.round;
  header.year = game->info.year;
  if (game->info.month > 12) header.month = game->info.month, header.day = game->info.day;
  ConvertName(header.white, kNameSurname, true, kNameAsWritten);
  ConvertName(header.black, kNameSurname, true, kNameAsWritten);
  char text[kTitleTextMax];
  FormatTitle(&header, text, sizeof text, game->twoByteTitles, kTitleFlags);
  size_t n = std::strlen(text);
  // A closing return would show in the title bar, so it is cut off.
  if (n && text[n - 1] == '\r') text[--n] = 0;
  CopyCToPString(text, title);
}

void CGameWindow::SetWindowTitle() {
  Str255 title, shown;
  GetWindowTitle(title);
  if (GetPref(kPrefMarkDirtyTitles) && Document()->dirty) {
    // A Pascal string of length 1 holding the mark, to which the title is appended.
    Str255 marked{1, kDirtyMark};
    pstrcat(marked, title);
    pstrcpy(title, marked);
  }
  CChessObj* game = Game();
  const int16_t result = int16_t(game->info.result & kEvalSymbolMask);
  // The result is added for a decided or drawn game when the preference asks for it, with plies
  // rounded up to moves: resultPly 41 gives 21.
  if (GetPref(kPrefNoCurrentMark) && result >= kEvalWhiteWins && result <= kEvalDraw) {
    const char* eval = FormatEval(EvalCode(result));
    while (*eval == ' ') ++eval;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "  (%s %d)", eval, (game->info.resultPly + 1) / 2);
    Str255 more;
    CopyCToPString(suffix, more);
    pstrcat(title, more);
  }
  GetTitle(shown);
  // The title is set just when it differs from the one shown, as this runs at nearly every
  // position change.
  if (pstrcmp(shown, title) != 0) SetTitle(title);
}

void CGameWindow::ShowMessage() {
  CChessObj* game = Game();
  CGameDoc* doc = Document();
  char text[300];
  const int16_t status = game->GetStatus();
  const int16_t ply = game->curPly;
  auto message = [&](int32_t n) { StrX(text, n); };
  // The first case that applies wins, so the order is a ranking: editing and an invalid position
  // come before search messages, and those before the state of the game.
  if (notationText->editing) {
    message(kMsgEditing);
  } else if (!(status & kStatusValid)) {
    message(kMsgInvalid);
  } else if (endgameMsg[0]) {
    // An endgame message is shown once and then cleared, so the next call falls through to the
    // later cases. Ply 10 is numbered "6.", and ply 11 is 6 followed by the ellipsis character.
    std::snprintf(text, sizeof text, "%d%s %s", ply / 2 + 1, (ply & 1) ? "\xC9" : ".", endgameMsg);
    endgameMsg[0] = 0;
  } else if (doc->searchKind == 3 && ply > game->firstPly) {
    // Names the move just played, hence ply - 1. At ply 11 that is White's sixth, "6."; at ply 12
    // Black's sixth, "6...".
    char label[256];
    StrX(label, kMsgAnnotating);
    std::snprintf(text, sizeof text, "%s %d%s %s", label, (ply + 1) / 2, (ply & 1) ? "." : "...",
                  game->PutLineMove(int16_t(ply - 1)));
  } else if (doc->Locked()) {
    message(kMsgLocked);
  } else if ((status & kStatusNoMoves) && (status & kStatusCheck)) {
    message(kMsgMate);
  } else if (status & kStatusNoMoves) {
    message(kMsgStalemate);
  } else if (status & kStatusRepetition) {
    message(kMsgRepetition);
  } else if (status & kStatusFifty) {
    message(kMsgFifty);
  } else if (status & kStatusMaterial) {
    message(kMsgMaterial);
  } else if (status & kStatusCheck) {
    message(kMsgCheck);
  } else {
    message((ply & 1) ? kMsgBlackToMove : kMsgWhiteToMove);
  }
  if (!SameText(messageLine, text)) SetPText(messageLine, text);
  const bool status2 = doc->engineStatus[0] != 0;
  if (status2) {
    // Space changes hands only when the line appears or disappears. Testing visibility keeps the
    // -28 here and the +28 below paired, however often the status text changes. The tree and
    // captured panes are closed first.
    if (!analysisLine->IsVisible()) {
      if (treePane) DoShowOpeningTree(0);
      if (capPane) DoShowCapPieces(false);
      analysisLine->Show();
      GrowNotation(-28);
    }
    if (!SameText(analysisLine, doc->engineStatus)) SetPText(analysisLine, doc->engineStatus);
  } else if (analysisLine->IsVisible()) {
    SetPText(analysisLine, "");
    analysisLine->Hide();
    GrowNotation(28);
  }
  if (CIconButton* engine = Button(kEngineButton)) {
    // While the document is locked the button looks engaged and cannot be clicked.
    engine->SetEngaged(doc->Locked(), true);
    engine->SetEnable(!doc->Locked() && !isPosSearchWindow, true);
  }
}

void CGameWindow::GrowNotation(int16_t pixels) {
  CScrollPane* scroll = notationText->ScrollPane();
  // Only the bottom edge moves: a positive count lengthens the notation, a negative one shortens
  // it.
  const Rect delta{0, 0, pixels, 0};
  scroll->ChangeSize(&delta, true);
}

void CGameWindow::ShowParseError() {
  CChessObj* game = Game();
  char label[256], text[300];
  StrX(label, game->parseError.code == 2 ? kMsgNoLegalMove : kMsgAmbiguous);
  // Ply 10 is reported as move "6" and ply 11 as "6...", with the text that could not be read in
  // quotes.
  std::snprintf(text, sizeof text, "%d%s '%s' %s", game->parseError.ply / 2 + 1,
                (game->parseError.ply & 1) ? "..." : "", game->parseError.text, label);
  SetPText(messageLine, text);
}

void CGameWindow::ShowPosition() {
  CGameDoc* doc = Document();
  CChessObj* game = Game();
  // A position search window with unsaved changes keeps the title it has.
  if (!(isPosSearchWindow && doc->dirty)) SetWindowTitle();
  if (treePane) treePane->Clear();
  boardPane->ShowPosition();
  if (notationText->ScrollPane()->IsVisible()) notationText->ShowPosition();
  // The flag is cleared as soon as it is seen, so an error is reported once; the local copy
  // carries it to the message step below.
  const bool parseError = (game->info.flags & kInfoParseError) && game->parseError.code != 0;
  if (parseError) {
    game->info.flags = int16_t(game->info.flags & ~kInfoParseError);
    if (GetPref(kPrefBeepOnClaims)) SysBeep(1);
  }
  ShowMessage();
  // Must follow ShowMessage, which writes to the same line and would replace the error.
  if (parseError) ShowParseError();
  ShowOpeningLabel();
  if (capPane) capPane->ShowPosition();
  if (treePane) treePane->ShowPosition();
  if (setupPane) setupPane->ShowPosition();
  // Analysis follows the game.
  if (doc->analysing && game->GetHash() != doc->analysedHash) doc->Analyze(true);
}

void CGameWindow::ShowOpeningLabel() {
  if (!ecoLabel->IsVisible()) return;
  CChessObj* game = Game();
  char text[32] = "";
  int16_t eco = 0, variation = 0;
  const uint64_t hash = game->GetHash();
  // The book takes the 64-bit hash as two halves, low one first. Codes of 0 and 1 are not shown.
  if (gOpeningBook && gOpeningBook->Lookup(PosHash{uint32_t(hash), uint32_t(hash >> 32)}, &eco, &variation) &&
      eco > 1) {
    std::snprintf(text, sizeof text, "%s", FormatECOString(eco));
  } else if (game->curPly < game->lastBookPly) {
    // No code for this position, but the line has later book positions, so dots stand in.
    // Otherwise a Chess960 game at its first ply shows its number padded to three digits, 5 as
    // "FR#005".
    std::strcpy(text, "...");
  } else if (game->info.chess960 >= 0 && game->curPly == game->firstPly) {
    std::snprintf(text, sizeof text, "FR#%03d", game->info.chess960);
  }
  // The text built here has no "=", so the flag is reset with it and UpdateTwinMark adds the sign
  // again if it still applies.
  twinMark = false;
  if (!SameText(ecoLabel, text)) SetPText(ecoLabel, text);
}

void CGameWindow::SetOpeningLabel(ConstStr255Param text) { ecoLabel->SetTextPtr(text + 1, text[0]); }

// ---- Idle update ----

void CGameWindow::Dawdle(int32_t* maxSleep) {
  // A null maxSleep marks the call made while the window is being built: button states are set
  // without redrawing, and tooltip and twin mark are left out.
  const Boolean redraw = maxSleep != nullptr;
  UpdateButtons(redraw);
  if (redraw) {
    UpdateTooltip();
    UpdateTwinMark();
  }
}

void CGameWindow::UpdateButtons(Boolean redraw) {
  CGameDoc* doc = Document();
  CChessObj* game = Game();
  const bool locked = doc->Locked();
  const bool back = game->curPly > game->firstPly && !locked;
  const bool forward = game->curPly < game->lineEnd && !locked;
  // Variations can be chosen just where going back is possible, so never at the first ply or while
  // locked.
  const bool variations = back && game->TotalVars() > 1;
  auto enable = [&](int16_t id, bool on) {
    // An id without a button in the toolbar is passed over.
    if (CIconButton* button = Button(id)) button->SetEnable(on, redraw);
  };
  enable(1120, back);
  enable(1121, back);
  enable(1122, forward);
  enable(1123, forward);
  enable(1125, variations);
  enable(1124, variations);
  // An open setup pane must hold a valid position before its button can be used.
  enable(kSetupButton, !(setupPane && !setupPane->positionValid) && !locked);
  enable(kHeaderButton, !isPosSearchWindow);
  enable(kCapturedButton, !isPosSearchWindow && !setupPane);
  enable(kTreeButton, TreeCommandEnabled());
  enable(kEngineButton, !isPosSearchWindow && !locked);
  enable(1004, !locked);
  enable(kFindButton, !isPosSearchWindow);
  enable(1043, !isPosSearchWindow);
  enable(1040, !isPosSearchWindow && !locked && doc->HasListNeighbour(false));
  enable(1036, !isPosSearchWindow && !locked && doc->HasListNeighbour(true));
}

void CGameWindow::UpdateTooltip() {
  Point mouse;
  GetMouse(&mouse);
  const int16_t help = ToolbarButtonAt(mouse.h, mouse.v);
  // Subviews count from 1 and ToolbarButtonAt from 0, with a negative value for no button. This
  // relies on the toolbar holding its buttons as subviews in table order. A button that takes no
  // clicks gets no help.
  CIconButton* button = help >= 0 ? static_cast<CIconButton*>(toolbar->NthSubview(help + 1)) : nullptr;
  const int16_t item = button && button->wantsClicks ? help : int16_t(-1);
  tooltip->ShowHelp(item, int16_t(ToolbarHelpLeft(help) + 4), 27);
}

// The label ends with "=" while the first other game window shows the same
// position.
void CGameWindow::UpdateTwinMark() {
  CGameWindow* other = nullptr;
  for (int32_t i = 1; !other && i <= gDesktop->NumWindows(); ++i)
    if (auto* w = dynamic_cast<CGameWindow*>(gDesktop->NthWindow(i)); w && w != this) other = w;
  const bool twin = other && other->Game()->GetHash() == Game()->GetHash();
  // Idle time comes often, so the label is rewritten just when the state changes.
  if (twin == bool(twinMark)) return;
  twinMark = twin;
  Handle h = ecoLabel->GetTextHandle();
  std::string text(h ? *h : "", h ? size_t(GetHandleSize(h)) : 0);
  if (twin)
    text += '=';
  else if (!text.empty() && text.back() == '=')
    text.pop_back();
  SetPText(ecoLabel, text.c_str());
}

// ---- Size ----

void CGameWindow::GetTrimSize(int16_t* width, int16_t* height) {
  // With Option held, the current board width goes into the trimming; otherwise 0 is passed.
  const bool option = (GetCurrentKeyModifiers() & optionKey) != 0;
  const TrimmedSize t = TrimSize(*width, *height, setupPane != nullptr, option ? boardPane->width : 0);
  *width = t.width;
  *height = t.height;
}

void CGameWindow::ChangeSize(int16_t width, int16_t height) {
  GetTrimSize(&width, &height);
  // Eight squares and a 2-pixel frame: a square of 40 gives a side of 322.
  int16_t side = int16_t(8 * SquareForHeight(height) + 2);
  const int16_t stored = GetPref(kPrefBoardSize);
  // Before the window is first shown, the stored board size acts as an upper limit.
  if (!IsVisible() && stored > 0) side = std::min(side, stored);
  const int16_t delta = int16_t(side - boardPane->width);
  // Holding Option while enlarging a visible window keeps the board as it is, and the added room
  // goes to the notation. Shrinking still reduces the board.
  const bool keepBoard = delta > 0 && IsVisible() && (GetCurrentKeyModifiers() & optionKey);
  if (delta && !keepBoard) {
    // The board's right and bottom edges move by delta and the notation's left edge by the same
    // amount, so the two stay next to each other without overlapping.
    const Rect grow{0, 0, delta, delta};
    boardPane->ChangeSize(&grow, false);
    const Rect shift{0, delta, 0, 0};
    notationPane->ChangeSize(&shift, false);
    boardPane->Refresh();
    notationPane->Refresh();
  }
  CDialogWindow::ChangeSize(width, height);
}

void CGameWindow::Zoom(int16_t part) {
  CDialogWindow::Zoom(part);
  LongRect interior;
  GetInterior(&interior);
  // The size after zooming is sent through ChangeSize so that trimming and the board's side are
  // worked out for it too.
  ChangeSize(int16_t(interior.right - interior.left), int16_t(interior.bottom - interior.top));
}

// ---- The board's owner ----

Boolean CGameWindow::GameLocked() { return Document()->Locked(); }
void CGameWindow::MarkGameDirty() { Document()->SetDirty(true); }

// Without a setup pane there is no selected piece and 0 is returned; the setters below then do
// nothing.
int16_t CGameWindow::GetSetupPiece() { return setupPane ? setupPane->itsSelector->selPiece : 0; }

void CGameWindow::SetSetupPiece(int16_t piece) {
  if (setupPane) setupPane->itsSelector->SetSelPiece(piece);
}

void CGameWindow::ShowSetupPosition() {
  if (setupPane) setupPane->ShowPosition();
}

CBureaucrat* CGameWindow::SavedNotationScroll() { return savedNotationScroll; }
