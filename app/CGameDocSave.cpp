// Where a game document's game is saved: back into its database, into its
// single-game file (the game as text, with the 'GPOS' path and the 'GVEW'
// view in the resource fork), into a new single-game file, or into another
// database.
#include <cstring>
#include <optional>
#include <string>

#include "app/CAppChess.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/CBoardPane.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameView.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/formats/FileText.h"
#include "foundation/CDataFile.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/MemoryUtils.h"
#include "foundation/ResForkVisit.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/Commands.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"

namespace {
constexpr int32_t kPGNFileFlags = 0x10000012;  // PGN, wrapped, English header words
constexpr OSType kTextType = FourCC("TEXT");

// Adds the handle as resource (type, 0) of the current file, in place of
// one there; the handle is the file's afterwards.
void PutResource(Handle data, ResType type) {
  if (Handle old = Get1Resource(type, 0)) {
    RemoveResource(old);
    DisposeHandle(old);
  }
  AddResource(data, type, 0, reinterpret_cast<const unsigned char*>(""));
  if (OSErr err = ResError()) {
    DisposeHandle(data);
    Failure(err);
  }
}
}  // namespace

Handle CGameDoc::GetGameView() {
  GameView view;
  Rect bounds{};
  if (itsWindow) {
    LongRect interior;
    itsWindow->GetInterior(&interior);
    itsWindow->FrameToGlobalR(&interior, &bounds);
  }
  view.bounds = bounds;
  view.stylePreset = itsGame->stylePreset;
  view.flipped = itsWindow ? GameWindow()->boardPane->flipped : 0;
  return NewGameViewHandle(view);
}

void CGameDoc::WriteGameFile() {
  auto* file = static_cast<CDataFile*>(itsFile);
  Handle game = itsGame->FormatGame(GetPref(kPrefSaveAsPGN) ? kPGNFileFlags : 0);
  std::string bytes = TextForFile(std::string_view(*game, size_t(GetHandleSize(game))), kLineEndsLF, true);
  DisposeHandle(game);
  Handle contents = NewHandleOrFail(Size(bytes.size()));
  std::memcpy(*contents, bytes.data(), bytes.size());
  TRY { file->WriteAll(contents); }
  CATCH(code) {
    DisposeHandle(contents);
    RERAISE;
  }
  ENDTRY
  DisposeHandle(contents);

  FSSpec spec;
  file->GetFSSpec(&spec);
  Handle state = itsGame->GetGameState();
  Handle view = nullptr;
  TRY {
    view = GetGameView();
    std::optional<ResForkVisit> fork(std::in_place, &spec, fsRdWrPerm);
    if (fork->RefNum() <= 0) {
      FSpCreateResFile(&spec, gSignature, kTextType, 0);
      FailResError();
      fork.emplace(&spec, fsRdWrPerm);
    }
    if (fork->RefNum() <= 0) Failure(ResError() ? ResError() : OSErr(resFNotFound));
    Handle putState = state, putView = view;
    state = view = nullptr;
    PutResource(putState, 'GPOS');
    PutResource(putView, 'GVEW');
    FailOSErr(fork->End());
  }
  CATCH(code) {
    __ForgetHandle(&state);
    __ForgetHandle(&view);
    RERAISE;
  }
  ENDTRY
}

Boolean CGameDoc::DoSave() {
  if (itsWindow) GameWindow()->SaveNotes();
  if (CDatabase* db = itsDatabase) {
    itsGame->UpdateStats(true);
    const int32_t n = db->ReplaceGame(gameNo, itsGame, true);
    if (n < 0) return false;
    gameNo = n;
    // A game listed through a view keeps the view's number.
    if (!db->isView && !itsViewDatabase) listGameNo = n;
  } else if (itsFile) {
    WriteGameFile();
  } else {
    return DoSaveFileAs();
  }
  itsGame->changed = false;
  SetDirty(false);
  gBartender->DisableCmd(cmdSave);
  return true;
}

Boolean CGameDoc::DoSaveAs(FSSpec* spec) {
  // A document that keeps the file open and refuses to close keeps its
  // file: nothing is deleted or saved then.
  CDocument* other = static_cast<CAppChess*>(gApplication)->FindDocumentFromFile(spec);
  if (other && other != this && !other->Close(false)) return false;
  Unlink();
  __ForgetObject(itsFile);
  if (FileExists(spec)) FailOSErr(FSpDelete(spec));
  auto* file = new CDataFile;
  itsFile = file;
  file->IDataFile(spec);
  file->CreateNew(gSignature, kTextType);
  file->Open(fsRdWrPerm);
  const Boolean saved = DoSave();
  if (gDatabaseHooks.updateDatabaseList) gDatabaseHooks.updateDatabaseList();
  return saved;
}

Boolean CGameDoc::DoSaveIn(const FSSpec& spec) {
  FSSpec file = spec;
  CDatabase* db = static_cast<CAppChess*>(gApplication)->OpenDatabase(&file, 0, false, false, nullptr);
  if (!db) return false;
  if (db->gameIndex->indexState <= kIndexRebuildRequested) db->gameIndex->LoadIndex();
  if (db != itsDatabase) {
    Unlink();
    __ForgetObject(itsFile);
    itsDatabase = db;
    gameNo = -1;
    db->gameDocs->Append(this);
  }
  return DoSave();
}
