/*
 * Copies a game's header and opening comment into dialog fields and, on disposal, back into the
 * game. IGameInfo builds the window and has Fill load the items; ProviderChanged records that
 * something was edited, and Dispose calls TakeOver if so. The dialog and the game window point at
 * each other, so whichever goes first clears the other's pointer. When the game window goes first,
 * the edits are not taken over.
 */
#include "app/CGameInfo.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/CIconLPane.h"
#include "app/GameInfoFields.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "chess/EvalText.h"
#include "chess/HeaderFormat.h"
#include "database/CDatabase.h"
#include "foundation/CFile.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "framework/CAbstractText.h"
#include "framework/CApplication.h"
#include "framework/CTask.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "framework/widgets/CDialogText.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CGameInfo, CDialogDir);

namespace {
constexpr int16_t kInfoDialog = 530;
constexpr int16_t kPlaceRight = 18, kPlaceDown = 22;
constexpr int16_t kSheetIcon = 129, kSheetH = 30, kSheetV = 7;
constexpr int16_t kShowHeaderEco = 0x40;
enum : int16_t {
  kTitleItem = 1, kFirstLabel = 2, kLastLabel = 17, kResultItem = 25, kMovesItem = 26, kEcoItem = 27,
  kOpeningItem = 28, kStoredItem = 30, kCommentItem = 33,
};
constexpr int16_t kEditableItems[] = {kInfoWhiteItem,    kInfoBlackItem,    kInfoEventItem,     kInfoRoundItem,
                                      kInfoDateItem,     kInfoWhiteEloItem, kInfoBlackEloItem, kInfoReferenceItem,
                                      kInfoAnnotatorItem};
// A Pascal string: the first byte is the length, 5 for the space and "Info".
const unsigned char kInfoSuffix[] = "\x05 Info";
}  // namespace

std::string CGameInfo::ItemText(int16_t item) {
  // An item that is not text, or has no text handle, reads as empty. The length comes from the
  // handle's size, as the text has no terminating zero.
  auto* text = dynamic_cast<CAbstractText*>(Item(item));
  Handle h = text ? text->GetTextHandle() : nullptr;
  return h ? std::string(*h, size_t(GetHandleSize(h))) : std::string();
}

void CGameInfo::SetItemText(int16_t item, const std::string& value) {
  if (auto* text = dynamic_cast<CAbstractText*>(Item(item))) text->SetTextPtr(value.data(), int32_t(value.size()));
}

void CGameInfo::IGameInfo(CGameDoc* doc) {
  IDialogDir(gApplication, kInfoDialog);
  itsGameDoc = doc;
  changed = false;
  CChessObj* game = doc->itsGame;
  // Done before Fill, which shows values from the game's info.
  game->UpdateStats(true);
  Str255 title;
  doc->GameWindow()->GetTitle(title);
  pstrcat(title, kInfoSuffix);
  itsWindow->SetTitle(title);
  // Its own size (the port's origin may have moved), below and right of
  // the game window's corner.
  const Point corner = doc->GameWindow()->ContentTopLeft();
  Rect port;
  GetPortBounds(itsWindow->macPort, &port);
  Rect place{0, 0, int16_t(port.bottom - port.top), int16_t(port.right - port.left)};
  // A game window corner at h 100, v 50 puts this window at h 118, v 72.
  OffsetRect(&place, int16_t(corner.h + kPlaceRight), int16_t(corner.v + kPlaceDown));
  RestoreWindowPos(itsWindow, &place);
  for (int16_t item = kFirstLabel; item <= kLastLabel; ++item)
    if (auto* label = dynamic_cast<CAbstractText*>(Item(item))) label->SetAlignCmd(cmdAlignRight);
  Fill();
  auto* sheet = new CIconLPane;
  sheet->IIconLPane(itsWindow, this, kSheetH, kSheetV, kSheetIcon);
  BeginDialog();
}

void CGameInfo::Fill() {
  CChessObj* game = itsGameDoc->itsGame;
  const GameInfo& h = game->info;
  Str255 title;
  itsGameDoc->GameWindow()->GetTitle(title);
  SetItemText(kTitleItem, std::string(reinterpret_cast<const char*>(title + 1), title[0]));
  for (int16_t item : kEditableItems) SetItemText(item, HeaderFieldText(item, h));
  // The mask drops everything but the result symbol. The first character of its text is skipped,
  // which the test for an empty text makes possible.
  const char* result = FormatEval(EvalCode(h.result & kEvalSymbolMask));
  SetItemText(kResultItem, result[0] ? result + 1 : "");
  // Plies are rounded up to moves: a result at ply 41 shows 21.
  SetItemText(kMovesItem, std::to_string((h.resultPly + 1) / 2));
  std::string eco = FormatECOString(h.eco);
  if ((GetPref(kPrefEcoOptions) & kShowHeaderEco) && h.headerEco > 0)
    eco += std::string(" [") + FormatECOString(h.headerEco) + "]";
  SetItemText(kEcoItem, eco);
  SetItemText(kOpeningItem, gOpeningBook ? gOpeningBook->FormatOpeningName(h.eco, h.openingVar) : "");
  ASSERT(itsGameDoc->gameNo < 0 || itsGameDoc->itsDatabase != nullptr);
  std::string stored;
  // Game numbers count from 0 inside and from 1 on screen, so gameNo 0 reads "(game 1)". The
  // database name is a Pascal string, hence the explicit length. A game with neither database nor
  // file leaves the item empty.
  if (CDatabase* db = itsGameDoc->itsDatabase) {
    char text[300];
    std::snprintf(text, sizeof text, "%.*s (game %ld)", db->dbSpec.name[0], db->dbSpec.name + 1,
                  long(itsGameDoc->gameNo + 1));
    stored = text;
  } else if (CFile* file = itsGameDoc->itsFile) {
    Str63 name;
    file->GetName(name);
    stored.assign(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  SetItemText(kStoredItem, stored);
  const int16_t ply = game->curPly;
  // The opening comment is the note at ply 0, so the game is moved there and then back to where
  // the user was. The note's handle is released once its text is copied.
  game->GotoPly(0);
  Handle note = game->GetNote();
  game->GotoPly(ply);
  SetItemText(kCommentItem, note ? std::string(*note, size_t(GetHandleSize(note))) : std::string());
  __ForgetHandle(&note);
}

void CGameInfo::ProviderChanged(CCollaborator* provider, int32_t reason, void* info) {
  // A typing report counts as an edit if it carries info; kTextEdited counts regardless. The base
  // class hears of both.
  if ((reason == CDialogText::kTextTyped && info) || reason == CAbstractText::kTextEdited) changed = true;
  CDialogDir::ProviderChanged(provider, reason, info);
}

void CGameInfo::Notify(CTask* task) {
  // The same task can be reported again; without this test it would be released and then stored as
  // lastTask.
  if (task == lastTask) return;
  __ForgetObject(lastTask);
  lastTask = task;
}

void CGameInfo::TakeOver() {
  CChessObj* game = itsGameDoc->itsGame;
  // Edits go into a copy that starts as the current header, so values without a field here are
  // kept.
  GameInfo header = game->info;
  for (int16_t item : kEditableItems) StoreHeaderField(item, ItemText(item), &header);
  const std::string comment = ItemText(kCommentItem);
  const int16_t ply = game->curPly;
  game->GotoPly(0);
  game->SetNote(nullptr, comment.data(), int32_t(comment.size()));
  game->GotoPly(ply);
  game->info = header;
  itsGameDoc->SetDirty(true);
  itsGameDoc->GameWindow()->ShowPosition();
}

void CGameInfo::Dispose() {
  if (itsGameDoc) {
    // Must come before the base class disposes of the dialog, since TakeOver reads the text out of
    // its items.
    if (changed) TakeOver();
    itsGameDoc->GameWindow()->gameInfoDialog = nullptr;
  }
  __ForgetObject(lastTask);
  CDialogDir::Dispose();
}
