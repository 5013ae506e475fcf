// The game document's engine commands and menus: engine move, play mode,
// engine versus engine, draw offers and resignation, analysis and
// annotation with their settings dialogs, and the engine and time-control
// menu items.
#include <algorithm>

#include "app/AppCommands.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/EngineMenu.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "chess/CSearchObj.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDecorator.h"
#include "framework/CDialogDir.h"
#include "framework/Commands.h"
#include "framework/CWindow.h"
#include "framework/widgets/CDialogText.h"
#include "framework/widgets/CPopMenu.h"
#include "toolbox/menus/Menus.h"

namespace {

// Carries out the engine-related commands of a game document and keeps their menu items in step
// with its state. DoEngineCommand handles named commands first, then negative ones that stand for
// a plain menu item, and returns false for what it does not know. The flags it sets (enginePlays,
// engineVsEngine, drawOffered, enginesChosen, playTimeItem) are what UpdateEngineMenus reads to
// enable, check and rename items. ConfirmAnnotate runs the settings dialog and turns the move
// numbers typed there into the ply range annotStart to annotEnd.
constexpr int16_t kAnalysisDialog = 560;
constexpr int16_t kAnnotationDialog = 570;
enum : int16_t { kEngineItem = 3, kTimeItem = 4, kFromItem = 7, kToItem = 9, kThresholdItem = 11 };
constexpr int16_t kMaxThreshold = 500;
constexpr int16_t kEveryGameEnd = 1000;
constexpr int32_t kResignText = 34010;
constexpr int32_t kAcceptDrawText = 34011;

// A menu item without a command: its menu and item.
bool MenuItemCommand(int32_t command, int16_t* menu, int16_t* item) {
  // The menu sits in the high 16 bits of the negated command and the item in the low 16: -262151
  // negates to 4 * 65536 + 7, so menu 4, item 7. Zero and positive commands leave both outputs
  // unset.
  if (command >= 0) return false;
  *menu = int16_t(-command >> 16);
  *item = int16_t(-command & 0xFFFF);
  return true;
}

// std::clamp needs low <= high, so a high below low is raised to it and low wins: Clamped(5, 3, 0)
// gives 3.
int16_t Clamped(int32_t value, int32_t low, int32_t high) { return int16_t(std::clamp(value, low, std::max(low, high))); }

// The cast is unchecked, so item must name a text field of this dialog.
CDialogText* Field(CDialogDir* dir, int16_t item) { return static_cast<CDialogText*>(dir->Item(item)); }

}  // namespace

Boolean CGameDoc::DoEngineCommand(int32_t command) {
  CGameWindow* window = GameWindow();
  int16_t menu, item;
  switch (command) {
    case cmdEngineMove: DoSearch(1); return true;
    case cmdPlayMode: {
      enginePlays = !enginePlays;
      // Engine versus engine depends on play mode, so switching play mode off ends it too.
      if (!enginePlays) engineVsEngine = false;
      Str255 text{};
      // The clocks are set from the text of the chosen time-control item; without that menu the
      // text stays empty.
      if (MenuRef times = gBartender->FindMacMenu(kTimeControlMenu)) GetMenuItemText(times, playTimeItem, text);
      window->SetClocks(text);
      window->ShowClocks(enginePlays);
      return true;
    }
    case cmdEngineVsEngine:
      // Play mode goes on first, through the same command, so that the clocks are set up as well.
      if (!enginePlays) DoEngineCommand(cmdPlayMode);
      engineVsEngine = !engineVsEngine;
      return true;
    case cmdOfferDraw: drawOffered = !drawOffered; return true;
    case cmdResign: {
      CChessObj* game = itsGame;
      // One command serves two cases. If the current position carries a draw offer, it accepts and
      // the game is drawn; otherwise the side to move loses. At curPly 7 Black is to move, so
      // White wins.
      if ((game->GetEval() & kEvalSymbolMask) == kEvalDrawOffer)
        game->SetEval(kEvalDraw);
      else
        game->SetEval(game->curPly % 2 ? kEvalWhiteWins : kEvalBlackWins);
      if (enginePlays) {
        char reply[kEngineAnswerMax] = "";
        game->Align(reply, true);
      }
      if (game->changed && !dirty) SetDirty(true);
      window->ShowPosition();
      return true;
    }
    case cmdAnalysis: Analyze(!analysing); return true;
    case cmdAnnotate: Annotate(true); return true;
    default: break;
  }
  if (!MenuItemCommand(command, &menu, &item)) return false;
  // Items below gPlayMenuItems are not engine names and end in the false at the bottom. A chosen
  // engine becomes the default for searches and plays both sides of this game.
  if (menu == kEngineMenu && item >= gPlayMenuItems) {
    EngineItemName(item, gDefaultSearchEngName);
    MarkPrefsDirty();
    itsGame->SetEngines(gDefaultSearchEngName, gDefaultSearchEngName);
    enginesChosen = true;
    return true;
  }
  if (menu == kTimeControlMenu) {
    // The item is kept for this document and as the preference. The clocks are not touched here;
    // cmdPlayMode reads the item when it sets them.
    playTimeItem = item;
    SetPref(kPrefTimeControlItem, item);
    return true;
  }
  return false;
}

void CGameDoc::UpdateEngineMenus() {
  CChessObj* game = itsGame;
  if (!Locked()) gBartender->EnableCmd(cmdEngineMove);
  for (int32_t command : {cmdPlayMode, cmdEngineVsEngine, cmdAnalysis, cmdAnnotate}) gBartender->EnableCmd(command);
  gBartender->CheckMarkCmd(cmdPlayMode, enginePlays);
  gBartender->CheckMarkCmd(cmdEngineVsEngine, engineVsEngine);
  gBartender->CheckMarkCmd(cmdAnalysis, analysing);
  gBartender->CheckMarkCmd(cmdAnnotate, annotating);
  if (enginePlays) {
    gBartender->EnableCmd(cmdOfferDraw);
    gBartender->EnableCmd(cmdResign);
  }
  gBartender->CheckMarkCmd(cmdOfferDraw, drawOffered);
  Str255 text;
  // The wording follows the same draw-offer test that cmdResign uses, so the item says what the
  // command will do.
  PStrX(text, enginePlays && (game->GetEval() & kEvalSymbolMask) == kEvalDrawOffer ? kAcceptDrawText : kResignText);
  if (text[0]) gBartender->SetCmdText(cmdResign, text);
  if (MenuRef times = gBartender->FindMacMenu(kTimeControlMenu)) {
    // The preference's mark is cleared before the new one is set, as both may be the same item. A
    // zero playTimeItem means no choice in this document, and the preference stands in.
    CheckMenuItem(times, GetPref(kPrefTimeControlItem), false);
    CheckMenuItem(times, playTimeItem ? playTimeItem : GetPref(kPrefTimeControlItem), true);
  }
  Str255 engine, black;
  if (enginesChosen) {
    game->GetEngines(engine, black);
    // An odd ply means Black is to move, so the second name replaces the first and the mark shows
    // the engine of the side to move.
    if (game->curPly % 2) pstrcpy(engine, black);
  } else {
    pstrcpy(engine, gDefaultSearchEngName);
  }
  if (MenuRef engines = gBartender->FindMacMenu(kEngineMenu))
    if (const int16_t item = EngineItemOf(engine)) CheckMenuItem(engines, item, true);
}

Boolean CGameDoc::ConfirmAnnotate(Boolean withRange) {
  CChessObj* game = itsGame;
  auto* dir = new CDialogDir;
  dir->IDialogDir(gApplication, withRange ? kAnnotationDialog : kAnalysisDialog);
  auto* engines = static_cast<CPopMenu*>(dir->Item(kEngineItem));
  auto* times = static_cast<CPopMenu*>(dir->Item(kTimeItem));
  FillEnginePopup(engines, gAnnotationEngName);
  FillTimePopup(times, GetPref(kPrefAnnotationTimeItem));
  // Plies become move numbers by rounding up: a line of 41 plies ends at move 21, one of 40 at
  // move 20.
  const int16_t lastMove = int16_t((game->lineEnd + 1) / 2);
  if (withRange) {
    // The range starts at the move about to be played: curPly 10 gives move 6.
    Field(dir, kFromItem)->SetNumber(game->curPly / 2 + 1);
    Field(dir, kToItem)->SetNumber(lastMove);
    Field(dir, kThresholdItem)->SetNumber(GetPref(kPrefAnnotationThreshold));
  }
  gDecorator->CenterWindow(dir->GetWindow());
  dir->BeginDialog();
  const Boolean ok = dir->DoModalDialog(cmdOK) == cmdOK;
  // A cancelled dialog changes no setting.
  if (ok) {
    EngineItemName(EngineItemOfEntry(engines->GetValue()), gAnnotationEngName);
    SetPref(kPrefAnnotationTimeItem, times->GetValue());
    if (withRange) {
      const int16_t from = Clamped(Field(dir, kFromItem)->GetNumber(INT16_MIN, INT16_MAX), game->firstPly / 2 + 1, lastMove);
      // The start is the ply before White's move: move 6 gives 10. The end is the ply after
      // Black's: move 21 gives 42.
      lastAnnotStartMovNo = int16_t(from * 2 - 2);
      const int16_t to =
          Clamped(Field(dir, kToItem)->GetNumber(INT16_MIN, INT16_MAX), (lastAnnotStartMovNo + 1) / 2, lastMove);
      lastAnnotEndMovNo = int16_t(to * 2);
      // Both ends are then held within the line: a game starting at ply 11 raises a start of 10 to
      // 11, and a line of 41 plies lowers an end of 42 to 41.
      annotStart = std::max<int16_t>(game->firstPly, lastAnnotStartMovNo);
      annotEnd = std::min<int16_t>(lastAnnotEndMovNo, game->lineEnd);
      // A range that reaches the end of the line is remembered as 1000 instead of this game's own
      // last ply.
      if (annotEnd == game->lineEnd) lastAnnotEndMovNo = kEveryGameEnd;
      SetPref(kPrefAnnotationThreshold, Clamped(Field(dir, kThresholdItem)->GetNumber(INT16_MIN, INT16_MAX), 0, kMaxThreshold));
    }
    MarkPrefsDirty();
    SavePrefs();
  }
  // The fields and popups belong to the dialog, so they must be read before it closes.
  dir->Close(false);
  return ok;
}
