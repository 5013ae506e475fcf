// The databases reach the game documents that show their games through
// these hooks.
#include "app/AppGlobals.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "foundation/Failure.h"
#include "framework/CApplication.h"

namespace {

CGameDoc* Doc(CObject* object) { return static_cast<CGameDoc*>(object); }

CObject* NewGameDoc(CDatabase*) {
  auto* doc = new CGameDoc;
  TRY { doc->IGameDoc(gApplication, false); }
  CATCH(code) {
    doc->Dispose();
    RERAISE;
  }
  ENDTRY
  return doc;
}

void ShowDocGame(CObject* object, CChessObj* game, CDatabase* db, int32_t n) {
  CGameDoc* doc = Doc(object);
  doc->itsDatabase = db;
  doc->gameNo = doc->listGameNo = n;
  doc->SetGame(game, nullptr, nullptr);
  doc->GameWindow()->Dawdle(nullptr);
}

// A database lets go of the document: the game has no database home any
// more. (The document's own leaving clears its links before it goes.)
void UnlinkGameDoc(CObject* object) {
  CGameDoc* doc = Doc(object);
  doc->itsDatabase = nullptr;
  doc->gameNo = -1;
}

void CloseGameDoc(CObject* object, bool save) {
  CGameDoc* doc = Doc(object);
  if (save && doc->dirty) doc->DoSave();
  doc->SetDirty(false);
  doc->Close(false);
}

// A new game shows the tree of the database's games.
void ShowOpeningTree(CDatabase*) {
  gApplication->CreateDocument();
  auto* doc = dynamic_cast<CGameDoc*>(gLastDoc);
  if (!doc) return;
  CGameWindow* window = doc->GameWindow();
  if (!window->treePane) window->DoCommand(cmdOpeningTree);
}

}  // namespace

void InstallGameDocHooks() {
  DatabaseHooks& h = gDatabaseHooks;
  h.newGameDoc = NewGameDoc;
  h.gameDocNumber = [](CObject* doc) { return Doc(doc)->gameNo; };
  h.selectGameDoc = [](CObject* doc) { Doc(doc)->GetWindow()->Select(); };
  h.setDocGame = [](CObject* doc, CChessObj* game) { Doc(doc)->SetGame(game, nullptr, nullptr); };
  h.showDocGame = ShowDocGame;
  h.unlinkGameDoc = UnlinkGameDoc;
  h.linkViewGameDoc = [](CObject* doc, CDatabase* view, int32_t n) {
    Doc(doc)->itsViewDatabase = view;
    Doc(doc)->listGameNo = n;
  };
  h.closeGameDoc = CloseGameDoc;
  h.showOpeningTree = ShowOpeningTree;
}
