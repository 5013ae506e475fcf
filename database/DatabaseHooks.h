// What the databases need from the application, its event loop, its windows
// and its preferences. The application installs these; tests fill them.
// An empty hook does nothing (and answers false, 0, null or "rebuild").
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/files/Files.h"

class CChessObj;
class CDatabase;
class CGameIndex;
class CObject;
class DatabaseWindow;
struct DBInfo;

struct DatabaseHooks {
  std::function<uint32_t()> tickCount;       // 1/60 s clock
  std::function<bool()> inBackground;        // the application is not in front
  std::function<bool()> abortInQueue;        // a Command-period waits (and is removed)
  std::function<void()> eventStep;           // one step of the event loop, sleep 0
  std::function<bool()> optionKeyDown;
  // The progress bar with its cancel button; done -1 starts, -2 ends.
  std::function<void(CGameIndex* db, int16_t kind, int32_t done, int32_t total)> showProgress;
  // Dialog 600, run modally: item 3 shows `message` (0: its own text),
  // check boxes 4 and 5 show the two settings and take the user's
  // choice. 100 rebuild, 101 cancel.
  std::function<int16_t(int32_t message, bool& posIndex, bool& openingFile)> rebuildDialog;
  // The preferences marked changed and saved.
  std::function<void()> savePrefs;
  // Alert `alertID` with message `message` and ^0 = `param`.
  std::function<void(int16_t alertID, int32_t message, int32_t param)> alert;

  // The application's document classification: the type code, with flag
  // 0x08 and the main data file in `mainSpec` for a database package.
  std::function<OSType(const FSSpec& spec, int16_t& flags, FSSpec& mainSpec)> classifyDoc;
  // The database window ('WIND' 870, the database its supervisor and its
  // owner).
  std::function<DatabaseWindow*(CDatabase* db)> makeWindow;
  // The window recorded for reopening at the next start.
  std::function<void(CDatabase* db)> notifyClose;
  // The games-folder list rescanned.
  std::function<void()> updateDatabaseList;
  // The database list's row of a file or package (same name, folder and
  // volume), null when it has none; then, after the row got new counts,
  // its dates and sizes are taken and it is redrawn.
  std::function<DBInfo*(const FSSpec& spec)> findDBListRow;
  std::function<void(DBInfo* row)> dbListRowChanged;
  // The rows of the games-folder list in order (flags 0x40 a database,
  // 0x20 a selected row); an empty hook: there is no list.
  std::function<std::vector<DBInfo>()> databaseListRows;

  // Game documents showing games of a database: a new one; the game number
  // it shows; its window brought to the front; its game replaced by
  // `game`; its first game with its database and game number, then its
  // window's idle update; its database link cleared. The document owns
  // the game it is given.
  std::function<CObject*(CDatabase* db)> newGameDoc;
  std::function<int32_t(CObject* doc)> gameDocNumber;
  std::function<void(CObject* doc)> selectGameDoc;
  std::function<void(CObject* doc, CChessObj* game)> setDocGame;
  std::function<void(CObject* doc, CChessObj* game, CDatabase* db, int32_t n)> showDocGame;
  std::function<void(CObject* doc)> unlinkGameDoc;
  // A member's game document opened through a view: the view and its
  // number there, so that closing it leaves the view too.
  std::function<void(CObject* doc, CDatabase* view, int32_t n)> linkViewGameDoc;
  // The annotation engine started on a game document's game, the settings
  // asked for first when `askSettings`; false when the user refuses them.
  // While `annotating` answers true the engine is still at work.
  std::function<bool(CObject* doc, bool askSettings)> annotateGame;
  std::function<bool(CObject* doc)> annotating;
  // The game document saved first when it has changes and `save` holds,
  // then closed as when quitting.
  std::function<void(CObject* doc, bool save)> closeGameDoc;
  // The game list's opening-moves start ply; -1 when that display is off.
  std::function<int16_t()> openingMovesPly;

  // The database commands' side of the application: the import dialog
  // (the chosen files into `files`, false when cancelled); every open
  // database's list filled anew after deleted games were shown or hidden;
  // a preference switch inverted; a new game document showing the
  // opening tree; a database opened and shown; the file that a Save In
  // menu command names (false for any other command).
  std::function<bool(AEDescList* files)> chooseImportFiles;
  std::function<void(bool filterDeleted)> updateDatabaseViews;
  std::function<void(int32_t offset)> togglePreference;
  std::function<void(CDatabase* db)> showOpeningTree;
  std::function<void(const FSSpec& spec)> showDatabase;
  std::function<bool(int32_t command, FSSpec& spec)> saveInTarget;
};
extern DatabaseHooks gDatabaseHooks;

// The preferences the databases read (offsets of the preferences record).
struct DatabasePrefs {
  bool buildPosIndex;       // 896
  bool askBeforeRebuild;    // 904
  bool buildOpeningFile;    // 906
  bool quickOpen;           // 908: open from the stored summary
  bool separateIndexFiles;  // 910
  int16_t newLineEnding;    // 918: line ending of a new text database, less 1
  int16_t newSortType;      // 76
  int32_t duplicateOptions; // 944; 0x100 reports skipped duplicates
  int16_t openGameAt;       // 256: 1 the search's matching ply, 3 the end, else the start
  bool previewShowsText;    // 246: the preview shows the stored text
  bool reencodeAddedGames;  // 258: added games are parsed and encoded anew
  bool figurineText;        // 1040 bit 0x4000: styled game text with figurines
};
extern DatabasePrefs gDatabasePrefs;
