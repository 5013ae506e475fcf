#include "app/AppHooks.h"

#include <cstring>

#include "app/AppCommands.h"
#include "app/CAppChess.h"
#include "app/CGameDoc.h"
#include "app/Classify.h"
#include "app/DatabaseWindowHooks.h"
#include "app/GamesFolderList.h"
#include "app/Prefs.h"
#include "app/RebuildDialog.h"
#include "chess/CHESEvents.h"
#include "chess/EngineHooks.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/SaveHooks.h"
#include "database/formats/CChessBase.h"
#include "database/formats/CNicBase.h"
#include "database/formats/CViewBase.h"
#include "database/formats/CVyxBase.h"
#include "database/formats/TextDatabases.h"
#include "foundation/Alerts.h"
#include "foundation/CList.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/Utilities.h"
#include "toolbox/events/Events.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/text/TextUtils.h"

namespace {

CAppChess* App() { return static_cast<CAppChess*>(gApplication); }

// The engine menu holds an item of that name (past its fixed items, which
// end with the built-in engine).
Boolean InEngineMenu(ConstStr255Param name) {
  MenuRef menu = gBartender ? gBartender->FindMacMenu(kEngineMenu) : nullptr;
  for (int16_t item = 1; menu && item <= CountMenuItems(menu); ++item) {
    Str255 text;
    GetMenuItemText(menu, item, text);
    if (pstrcmp(text, name) == 0) return true;
  }
  return false;
}

void UCIEvent(uint32_t kind, char* text, CObject* engine) { App()->DoUCIEvent(kind, text, engine); }

// While a send waits for its reply the windows keep being drawn.
Boolean WaitingForReply(EventRecord* event, int32_t* sleepTime, RgnHandle*) {
  if (event && (event->what == updateEvt || event->what == activateEvt) && gDesktop) gDesktop->UpdateWindows();
  if (sleepTime) *sleepTime = 5;
  return false;
}

void DatabaseAlert(int16_t alertID, int32_t message, int32_t param) {
  Str255 number;
  NumToString(param, number);
  ParamText(number, reinterpret_cast<const unsigned char*>(""), reinterpret_cast<const unsigned char*>(""),
            reinterpret_cast<const unsigned char*>(""));
  DoMyAlert(alertID, message);
}

void InstallDatabaseHooks() {
  DatabaseHooks& h = gDatabaseHooks;
  h.tickCount = [] { return TickCount(); };
  h.inBackground = [] { return bool(gInBackground); };
  h.abortInQueue = [] { return bool(AbortInQueue()); };
  // A long operation's step only brings the windows up to date: a command
  // taken in its midst could close the database it runs on (the quit
  // does), so the user's input waits in the queue until it ends.
  h.eventStep = [] {
    if (gDesktop) gDesktop->UpdateWindows();
    FlushScreen();
  };
  h.optionKeyDown = [] { return (GetCurrentKeyModifiers() & optionKey) != 0; };
  h.alert = DatabaseAlert;
  h.rebuildDialog = RebuildDialog;
  h.classifyDoc = [](const FSSpec& spec, int16_t& flags, FSSpec& mainSpec) {
    return ClassifyDoc(&spec, &flags, &mainSpec);
  };
  h.notifyClose = [](CDatabase* db) { App()->NotifyClose(db); };
  InstallGameDocHooks();

  InstallDatabaseWindowHooks();
  InstallDatabaseListHooks();

  DatabaseSaveHooks& s = gDatabaseSaveHooks;
  s.openDatabase = [](const FSSpec& spec, bool* wasOpen) {
    FSSpec file = spec;
    Boolean opened = false;
    CDatabase* db = App()->OpenDatabase(&file, 0, false, true, &opened);
    if (wasOpen) *wasOpen = !opened;
    return db;
  };
  // A database that others still use only hides its window: each document
  // is asked once.
  s.closeDocumentsAt = [](const FSSpec& spec) {
    CDocument* asked = nullptr;
    while (CDocument* doc = App()->FindDocumentFromFile(&spec)) {
      if (doc == asked || !doc->Close(false)) return;
      asked = doc;
    }
  };
  s.pickDatabaseName = [](CDatabase*, FSSpec* spec) { return bool(App()->PickDatabaseName(spec)); };
  s.redrawWindows = [] {
    if (gDesktop) gDesktop->UpdateWindows();
  };
}

// The own format and views register themselves once their classes are
// linked. These references make sure of it: the table is kept in the
// program even though nothing reads it, so the linker takes both classes.
[[gnu::used]] const MetaInfo* const gSelfRegisteringFormats[] = {&CVyxBase::_classInfo, &CViewBase::_classInfo};

// Every format of the type table.
void RegisterDatabaseFormats() {
  RegisterTextDatabases();
  RegisterChessBase();
  RegisterNicBase();
}

}  // namespace

void InstallApplicationHooks() {
  RegisterDatabaseFormats();
  InstallDatabaseHooks();
  gEngineHooks = EngineHooks{InEngineMenu, UCIEvent};
  gAEIdleProc = WaitingForReply;
}

void RemoveApplicationHooks() {
  gDatabaseHooks = DatabaseHooks{};
  gDatabaseSaveHooks = DatabaseSaveHooks{};
  gEngineHooks = EngineHooks{};
  gAEIdleProc = nullptr;
}
