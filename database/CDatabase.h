// The document of one game collection and the base of every format class:
// its data file, its index (CGameIndex) and the dispatch through which a
// game travels between the data file and a game object. Windows, game
// documents and views reach it through their own lists.
#pragma once

#include <cstdio>

#include "database/CGameIndex.h"
#include "framework/CDocument.h"
#include "toolbox/appleevents/AppleEvents.h"

class CChessObj;
class CList;
class COpeningFile;
struct MoveStatsSet;
struct PosFilter;
struct SearchFilter;
struct SearchResult;
class DatabaseWindow;
class HeaderOrders;
class NameRanks;
struct SortBuffers;
// Sort types the database itself asks for; kSortStopped: rows in no order.
enum : int16_t { kSortStopped = -1, kSortFileOrder = 4, kSortNames = 9, kSortNameCounts = 10 };
// Set while games are parsed only to be read (a search's replays, an
// export): parsed games collect no position index.
extern Boolean gNoIndexing;
// Sets gNoIndexing for its lifetime and puts the earlier value back.
class IndexingOff {
 public:
  IndexingOff() : was_(gNoIndexing) { gNoIndexing = true; }
  ~IndexingOff() { gNoIndexing = was_; }
  IndexingOff(const IndexingOff&) = delete;
  IndexingOff& operator=(const IndexingOff&) = delete;

 private:
  Boolean was_;
};
// Set while the game lists show deleted games.
extern Boolean gShowDeletedGames;

class CDatabase;

// Makes and initialises the database object of a format class.
typedef CDatabase* (*DatabaseFactory)(CDirectorOwner* application);
// A format class registers itself for its type code (null: unregisters).
void RegisterDatabaseFormat(OSType type, DatabaseFactory factory);
// The database object for a type code; null for a code outside the format
// table or without a registered class.
CDatabase* NewDatabaseObject(OSType type, CDirectorOwner* application);

class CDatabase : public CDocument, public GameSource {
  DECLARE_CLASS(CDatabase)

 public:
  FSSpec dbSpec;
  Str255 dbName;
  int16_t formatNo;
  int16_t gameDataType;
  OSType macFileType;
  const char* dataSuffix;
  OSType offsetsKind;
  const char* offsetsSuffix;
  int32_t avgGameSize;
  Boolean hasOffsetsFile;
  Boolean readOnly;
  Boolean isView;
  FILE* dataStream;
  CGameIndex* gameIndex;
  CList* gameDocs;
  CList* openingPanes;
  CList* viewUsers;
  DatabaseWindow* dbWindow;  // null until MakeWindow; the window is itsWindow, owned as such
  int32_t nMatches;          // rows of the game list
  Boolean listShowsDeleted;  // the list was last filled with deleted games shown

  // The current listing (CDatabaseSearch.cpp).
  Handle matchList;  // game numbers of the listing; null: every game
  Handle plyList;    // each listed game's matching ply << 16 | next move word
  int32_t listResultCounts[4];
  MoveStatsSet* moveStats;  // owned (new/delete)
  char searchedPlayer[32];
  Boolean allGames;
  Boolean listReversed;  // rows shown last to first
  int32_t cursorRow, cursorGame;  // where UndeletedGameNo last stopped
  int16_t listMode;  // 0 games, 1 players, 2 events, 3 members of a view
  Str255 otherDBName;  // the other database a long operation reads, for its progress

  // Sorting and the names lists (CDatabaseSort.cpp, NamesList.cpp).
  int16_t listOrder = kSortFileOrder;  // the sort type the rows are in; kSortStopped after a cancel
  Handle playersList;                  // the players or events list: a NameRecord per name
  int32_t nPlayers;
  NameRanks* nameRanks;  // owned: the names pool ranked for sorting, kept between sorts
  SortBuffers* sortBuffers;  // owned: the buffers of the last game-list sort, kept for the next
  HeaderOrders* headerOrders;  // owned: the games' orders by sort keys, kept between sorts

  // Not printable, empty lists; then the columns of format `format`.
  void IDatabase(CDirectorOwner* application, int16_t format);
  void Dispose() override;
  void NewFile() override;
  // Opens the data file (created when missing; read-only when write access
  // is refused) and makes the index objects. For a database package the
  // classification's main data file is opened; dbSpec names the package.
  void OpenFile(FSSpec* spec) override;
  // Refused while an operation runs, unless quitting or Option is down;
  // saves the index; closes only when no game, pane or view uses it, else
  // hides its window with the search fields emptied.
  Boolean Close(Boolean quitting) override;
  // Closes after a failure: when closing fails too, the object goes all the
  // same. Nothing is raised.
  void CloseAfterFailure();

  // The commands that reach the database from its window, and their menu
  // states (CDatabaseCommands.cpp). While an operation runs only the
  // preview switch (318) and the names switch (9007) act.
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  // Whether `command` is enabled now, and whether it has a check mark.
  bool IsCommandEnabled(int32_t command, bool* checked);
  // Deletes the games of the selected rows, then selects the row where
  // the first of them was.
  virtual void DoDelete();
  // The first selected row by the list mode: its game opened, its player
  // or event searched for, or its member database opened.
  virtual void DoOpenGame();
  // Developer timing passes over the selected games (each read and its
  // notation checked) and over every index entry.
  void GetGames();
  void GetEntries();
  // The games of a game deleted or undeleted; a view also changes its
  // member's.
  virtual void DeleteGame(int32_t n) { gameIndex->DeleteGame(n); }
  virtual void UndeleteGame(int32_t n) { gameIndex->UndeleteGame(n); }

  // The clipboard and import (CDatabaseClipboard.cpp): the selected games
  // copied as stored data and as text; the games of the clipboard added;
  // the games of the chosen files (a list of file specifications, which is
  // disposed) that match the window's search added.
  virtual void DoCopy();
  virtual void DoPaste();
  virtual void Import(AEDescList* fileList);
  virtual void ImportOne(const FSSpec& spec, OSType typeCode);

  // The database window, when there is none.
  virtual void MakeWindow();
  // The window made, brought to the front and updated; the index loaded;
  // the game list filled and the status icons redrawn.
  virtual void ShowDatabase();
  // The command's toolbar button pressed (1) or normal (0) while it runs;
  // nothing without a window.
  virtual void ShowCommand(int32_t command, int16_t state);
  // The game document showing game n, brought to the front: an open one,
  // else a new one. Null when the index is not ready, n is out of range
  // or no document can be made.
  virtual CObject* OpenGame(int32_t n);
  // A game document, opening-tree pane or view leaves this database. False
  // while others remain; when none remains, a database without a visible
  // window closes (the result of Close) and one with it stays (true).
  virtual Boolean CloseGame(CObject* gameDoc);
  virtual Boolean CloseOpTableUser(CObject* pane);
  virtual Boolean CloseViewBase(CDatabase* view);
  // Saves, then refreshes the window's list: with `filterDeleted` the
  // listing drops its deleted games unless they are shown (the rows found
  // last are forgotten); otherwise it is filled anew with games
  // first..nGames-1 selected, and for a kind the end report tells how many
  // games arrived.
  virtual void UpdateView(int32_t first, Boolean filterDeleted, int16_t kind);
  // The database's row of the database list takes its counts and flags;
  // without a row the list is rescanned.
  void UpdateDatabaseInfo() override;
  void UpdateDatabaseList() override;
  Boolean DoSave() override;
  // A proposed name for a new database made from this one, written into `spec`:
  // the stem of its name (without "View: " and a "(n databases)" ending),
  // with "~n games" for n selected rows when n >= 0, at most 26 characters.
  void MakeName(FSSpec* spec, int32_t selectedRows);

  // The game's stored data parsed into the game object; an empty or
  // failed read fails with errno, or 13 when errno is 0.
  virtual void GetGameObj(int32_t n, CChessObj* game);
  // The game's stored data, which the caller disposes; fails as GetGameObj.
  Handle ReadGameData(int32_t n);
  // Appends the game and writes its entry; -1 when the index is not ready,
  // the format cannot encode the game or its write fails.
  virtual int32_t PutGameObj(CChessObj* game, Boolean bracket);
  // Stored data into the game object by gameDataType, collecting its
  // position index; mode 0 header only.
  virtual void ParseGame(Handle data, CChessObj* game, int16_t mode);
  // The same for data of game-data type `type`.
  void ParseGameOfType(Handle data, int16_t type, CChessObj* game, int16_t mode);
  // The database holds game text: text, PGN or EPD games (types 4 to 6).
  bool HoldsText() const;
  // Encoded stored data of the game by gameDataType; null when none.
  virtual Handle FormatGame(CChessObj* game);
  // 64, plus 1 with own entries, 2 with position indexes and 4 with opening
  // statistics.
  virtual int16_t GetDBFlags();
  // Game n's index entry (valid until the next read), header and deletion
  // as the index has them; a view asks the member holding the game.
  const uint8_t* GetEntry(int32_t n) override;
  virtual void GetIndexInfo(int32_t n, GameInfo& header, bool withPosIndex);
  virtual bool IsDeleted(int32_t n);
  virtual bool GetPosIndex(int32_t n, PosIndex& posIndex, OpeningRecord* opening = nullptr);

  // Searching (CDatabaseSearch.cpp). `texts` are the five search texts
  // (players; event and years; result and moves; ECO or opening; game
  // numbers) in system text; mode 2 keeps the games that fail the tests.
  // The result, when given, is filled; else the listing takes it.
  virtual void DoSearch(const char* const texts[5], PosFilter* posFilter, int16_t mode, SearchResult* result);
  // DoSearch's visit of the games into `result`, whose lists hold `size`
  // numbers.
  void SearchGames(const char* const texts[5], PosFilter* posFilter, int16_t mode, SearchResult* result,
                   int32_t size);
  virtual void MakeSearchFilter(const char* const texts[5], const PosFilter* posFilter, SearchFilter* filter);
  // The game shown in list row `row` (0-based).
  virtual int32_t MatchingGame(int32_t row);
  // The row-th undeleted game, or -1.
  virtual int32_t UndeletedGameNo(int32_t row);
  // An all-games listing made an explicit match list.
  virtual void FillMatches();
  // The listing without its deleted games: the match list keeps the others
  // in their order (the matching plies in step); an all-games listing
  // counts the undeleted games.
  void DropDeletedGames();
  // The ply at which the position filter matches game n; 0 without a valid
  // filter or a position index.
  virtual int16_t MatchingMovNo(int32_t n, const char* const texts[5], PosFilter* posFilter);
  // Both rows of the listing's move statistics in display order.
  virtual void SortMoveStats();
  // Sorting the listing (CDatabaseSort.cpp); types 9 and 10 the names list.
  virtual void Sort(int16_t sortType);
  // The list mode; for 1 (players) and 2 (events) the names list rebuilt.
  virtual void ShowNames(int16_t mode);
  // The names list and the names' sort ranks released.
  void ForgetSortData();
  // The listing made every listable game in file order, without a list.
  void ListAllGames();
  // The match and ply lists and the move statistics released.
  void ForgetListing();

  // Batches over the selected games (CDatabaseBatch.cpp): each undeleted
  // game annotated in a game document and saved as a new version; the
  // annotated undeleted games stripped of variations, comments and
  // evaluations as new versions.
  virtual void DoAnnotate();
  virtual void DoStripAnnotations();
  // The listed games' openings as one game of variations with their
  // counts, written to "OpeningLines.txt" in the user folder and shown in
  // a text window (CDatabaseOpeningLines.cpp).
  virtual void DoShowOpeningTree();
  // The preview's text of game n (a new handle) with its styles as a new
  // 'styl' scrap in *styles, or null there for plain text.
  virtual Handle MakeGameViewText(int32_t n, Handle* styles);

  // Opening statistics (CDatabaseOpenings.cpp): the moves from the game's
  // current position added to `set`; the database has its opening file.
  virtual void GetMoveStats(CChessObj* game, MoveStatsSet* set);
  // Works off the file's list of games to continue, in up to 20 passes.
  void UpdateOpeningTable(COpeningFile* file) override;
  // Duplicate detection (Duplicates*.cpp), under the duplicate options.
  Boolean dupMode = false;          // the list shows duplicates
  Boolean dupAllDatabases = false;  // ... of games found in other databases
  Boolean noDupCheck = false;       // adding games skips the duplicate test
  int32_t dupCount = 0;             // games in the duplicates list
  Handle dupRowFlags = nullptr;     // pass over all databases: a byte per list row
  int32_t progressBase = 0, progressTotal = 0;
  // True when the two headers are duplicates under the options.
  Boolean IsSameGame(const GameInfo& a, const GameInfo& b);
  // True when an undeleted game of this database duplicates the game to be
  // added (its header and its stored data in this database's type).
  Boolean IsDuplicateGame(const GameInfo& header, Handle data);
  // Toggles the duplicates of the current list (command 516).
  virtual void ShowDuplicates();
  // Toggles the games of the list that occur in other databases (517).
  virtual void ShowDuplicatesAll();
  // Flags the rows whose games occur in the database at `spec`; false when
  // the pass is to stop.
  virtual Boolean ShowDuplicatesOne(const FSSpec& spec, OSType typeCode);
  // Toggles the duplicates mode; true when it is now on, the list in file
  // order, false when the window's list was filled anew.
  Boolean ToggleDuplicates(Boolean allDatabases);

  bool HasWindow() override { return dbWindow != nullptr; }
  bool GetWindowRect(int16_t rect[4]) override;
  bool ShowRebuildWindow() override;
  void ClearGameList() override;
  void ShowRebuiltGames(int32_t count) override;
  void EndRebuildDisplay(bool wasVisible) override;

  Handle ReadGame(int32_t) override { return nullptr; }
  int32_t WriteGame(Handle) override { return -1; }
  void ParseHeader(Handle data, GameInfo& header, int16_t mode) override;

 protected:
  // The File Manager's answer to opening the data fork for writing.
  virtual OSErr ProbeWriteAccess();

  // Adding, replacing, saving and compacting games (CDatabaseSave*.cpp).
 public:
  // Adds a game given as stored data of game-data type `sourceType` with its
  // header (ply count -1: read from the data); takes over the data. True
  // when the game was written; a game this format cannot hold is passed
  // over and counted (gamesSkipped), a write that fails is a failure.
  virtual Boolean AddGameFromData(Handle data, GameInfo& header, int16_t sourceType);
  // Adds game n of another database; false (nothing added) for a record
  // that reads as nothing, and a damaged one is counted as passed over.
  virtual Boolean AddGame(CDatabase* source, int32_t n);
  // Brings the data into this database's game-data type, filling the header.
  virtual void Convert(Handle* data, int16_t sourceType, GameInfo& header);
  // Appends the edited game and retires game n (deleted, flagged replaced,
  // pointing to the new game, its mark moved); the new game's number, -1
  // when nothing was written. n < 0 only adds.
  virtual int32_t ReplaceGame(int32_t n, CChessObj* game, Boolean update);
  virtual void SaveEditedGame() {}
  // A copy written anew in place of `original` keeps the form of its file
  // (a text file's encoding); nothing to keep for other formats.
  virtual void TakeFileForm(CDatabase*) {}
  Boolean DoSaveFileAs() override;
  // Copies the undeleted games into a new database at `spec`; onto this
  // database's own file the copy is written beside it and then takes its
  // place, and this object goes on with it. False when cancelled.
  Boolean DoSaveAs(FSSpec* spec) override;
  virtual void DoSaveInNew();
  // Adds the selected undeleted games to the database at `spec`.
  virtual void DoSaveIn(const FSSpec& spec);
  // Writes the database anew without its deleted and replaced games.
  virtual void CompactDatabase();
  // Deletes the database's files and closes it.
  virtual void Remove();

 private:
  // False while a user remains; else closes unless the window is visible.
  Boolean LastUserLeft();
  int32_t SelectedRows();
  // Rows of a list of every game.
  int32_t WholeListRows();
  void ChangeSelectedGames(int32_t command);
  void ChooseAndImport();
  CDatabase* OpenImportSource(const FSSpec& spec, bool* wasOpen);
  // Where an opened game starts (PrefsRecord offset 256).
  int16_t StartPly(int32_t n);
  CObject* FindGameDoc(int32_t n);
  Boolean CopyGamesInto(CDatabase* copy);
  CDatabase* NewDatabaseLikeThis(FSSpec* spec);
  void SkipGame();
  void AddPositions(Handle data, GameInfo& header);
  void TakeOverCopy(CDatabase* copy);
  OSErr CloseFiles();
};
