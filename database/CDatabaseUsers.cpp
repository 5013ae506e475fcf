// The users of a database: game documents showing its games, opening-tree
// panes and views. They register in its three lists; the last to leave
// closes a database whose window is hidden or absent.
#include <cstring>

#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/DatabaseWindow.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"

namespace {
constexpr int16_t kStartAtMatch = 1;
constexpr int16_t kStartAtEnd = 3;
constexpr int16_t kEndPly = 10000;
constexpr int16_t kPlainTextType = 4;

// The predicate with which OpenGame searches its game documents.
Boolean Find_Game(CObject* gameDoc, intptr_t n) {
  return gDatabaseHooks.gameDocNumber && gDatabaseHooks.gameDocNumber(gameDoc) == n;
}

void SelectGameDoc(CObject* doc) {
  if (gDatabaseHooks.selectGameDoc) gDatabaseHooks.selectGameDoc(doc);
}
}  // namespace

CObject* CDatabase::FindGameDoc(int32_t n) { return gameDocs->FindItem1(Find_Game, n); }

int16_t CDatabase::StartPly(int32_t n) {
  if (gDatabasePrefs.openGameAt == kStartAtEnd) return kEndPly;
  if (gDatabasePrefs.openGameAt != kStartAtMatch) return 0;
  DatabaseWindow* searchWindow = dbWindow;
  if (!searchWindow && !viewUsers->IsEmpty()) searchWindow = static_cast<CDatabase*>(viewUsers->LastItem())->dbWindow;
  return searchWindow ? searchWindow->MatchingPly(n) : 0;
}

CObject* CDatabase::OpenGame(int32_t n) {
  if (gameIndex->indexState <= kIndexRebuildRequested) gameIndex->LoadIndex();
  if (gameIndex->indexState != kIndexReady || n < 0 || n >= gameIndex->nGames) return nullptr;
  Handle preview = dbWindow && !readOnly ? dbWindow->PreviewText(n) : nullptr;
  int16_t startPly = StartPly(n);
  CObject* doc = FindGameDoc(n);
  if (doc && (!preview || !gDatabaseHooks.setDocGame)) {
    __ForgetHandle(&preview);
    SelectGameDoc(doc);
    return doc;
  }
  // The game is read before a new document is made, so that a failed read
  // leaves no empty document behind.
  auto* game = new CChessObj;
  TRY {
    // The preview holds game text, whatever the format stores.
    if (preview) ParseGameOfType(preview, HoldsText() ? gameDataType : kPlainTextType, game, 2);
    else GetGameObj(n, game);
  }
  CATCH(code) {
    game->Dispose();
    __ForgetHandle(&preview);
    RERAISE;
  }
  ENDTRY
  bool fromPreview = preview != nullptr;
  __ForgetHandle(&preview);
  bool damaged = (game->info.flags & kInfoParseError) != 0;
  const char* apostrophe = std::strchr(game->parseError.text, '\'');
  int32_t errorStart = game->parseError.offset;
  int32_t errorLength = apostrophe ? int32_t(std::strlen(apostrophe + 1)) - 1 : 0;
  if (doc) {
    if (gDatabasePrefs.openGameAt != 0) game->GotoPly(startPly);
    gDatabaseHooks.setDocGame(doc, game);
  } else {
    bool canShow = gDatabaseHooks.newGameDoc && gDatabaseHooks.showDocGame;
    doc = canShow ? gDatabaseHooks.newGameDoc(this) : nullptr;
    if (!doc) {
      game->Dispose();
      return nullptr;
    }
    gameDocs->Append(doc);
    if (!damaged) game->SetGameState(nullptr);
    game->GotoPly(startPly);
    gDatabaseHooks.showDocGame(doc, game, this, n);
  }
  if (fromPreview && gDatabasePrefs.previewShowsText && damaged && apostrophe) {
    dbWindow->SelectPreview(errorStart, errorStart + errorLength);
  }
  SelectGameDoc(doc);
  return doc;
}

Boolean CDatabase::CloseGame(CObject* gameDoc) {
  if (gDatabaseHooks.unlinkGameDoc) gDatabaseHooks.unlinkGameDoc(gameDoc);
  gameDocs->Remove(gameDoc);
  return LastUserLeft();
}

Boolean CDatabase::CloseOpTableUser(CObject* pane) {
  openingPanes->Remove(pane);
  return LastUserLeft();
}

Boolean CDatabase::CloseViewBase(CDatabase* view) {
  viewUsers->Remove(view);
  return LastUserLeft();
}

Boolean CDatabase::LastUserLeft() {
  if (!(gameDocs->IsEmpty() && openingPanes->IsEmpty() && viewUsers->IsEmpty())) return false;
  if (dbWindow && dbWindow->IsVisible()) return true;
  return Close(false);
}
