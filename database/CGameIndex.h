// The index beside a database's data file and the long operations that walk
// it: summary, deleted set, main index of one entry per game and the names
// pool, with their loading, validation and sequential rebuild, and the
// progress protocol of long operations.
//
// Layouts: single-file keeps every part as a resource with id 0 in the data
// file's resource fork; multifile keeps the summary and the deleted set in
// the resource fork of "<data>.idd" and the main index and names in the data
// forks of "<data>.idm" and "<data>.idn". A multifile index lives with its
// data file in the package folder "<data>.vdb" once it is complete. The
// index of a read-only database that has none it can use is built in
// memory and never stored.
//
// The summary keeps a check of each part and of itself (IndexRecords.h):
// loading validates them with everything else in one pass, and any fault
// but a wrong count leads to a rebuild.
//
// The games themselves come from a GameSource: the database's format.
#pragma once

#include <cstdio>
#include <utility>
#include <vector>

#include "chess/GameInfo.h"
#include "database/IndexRecords.h"
#include "foundation/CObject.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/MacTypes.h"

class CResFile;
class CIndexFile;
class CHashFile;
class COpeningFile;
class CStringFile;
class CSQLFile;
struct DBInfo;
struct IndexFault;

class GameSource {
 public:
  // A new handle with the stored data of game n, its place from GetOffset;
  // null when no record can be read there (errno 13: a damaged record).
  virtual Handle ReadGame(int32_t n) = 0;
  // The header of stored data; mode 0 header only, else moves too. Problems
  // are recorded as header flag 0x08.
  virtual void ParseHeader(Handle data, GameInfo& header, int16_t mode) = 0;
  // Appends stored data; the new game's number, -1 when it cannot.
  virtual int32_t WriteGame(Handle data) = 0;
  virtual void SetOffset(int32_t, int32_t, int32_t) {}
  // The data file, once `oldData`, has the index's new name or folder: a
  // separate offsets file follows it.
  virtual void MoveOffsetsFile(const FSSpec& /*oldData*/) {}
  // True when a header read alone seldom gives the ply count (game text):
  // the rebuild then reads the moves in its one parse of each game.
  virtual bool HeaderLacksPlies() { return false; }
  // True when ParseHeader may run on several threads at once while the
  // rebuild reads on (the format's parser keeps no state of its own).
  virtual bool ParsesConcurrently() { return false; }
  // True when a game's bytes lie at its place (GetOffset) in the data
  // file and GameFromStored may run on several threads at once.
  virtual bool ReadsConcurrently() { return false; }
  // ReadGame's data made from the bytes stored at a game's place.
  virtual Handle GameFromStored(const char*, int32_t) { return nullptr; }
  // Continues the games the opening statistics stopped following.
  virtual void UpdateOpeningTable(COpeningFile*) {}
  // A view's entry of game n, read from its member (no main index of its own).
  virtual const uint8_t* GetEntry(int32_t) { return nullptr; }
  // The index has loaded: a view takes its references and members' counts.
  virtual void IndexLoaded() {}

  // The database's window side and its row in the database list; a bare
  // format has neither.
  virtual bool HasWindow() { return false; }
  virtual void UpdateDatabaseInfo() {}
  virtual void UpdateDatabaseList() {}
  // The window's rectangle as the summary keeps it (top, left, bottom,
  // right); false without a visible window.
  virtual bool GetWindowRect(int16_t[4]) { return false; }
  // Around a rebuild: the window made, selected and updated, answering
  // whether it was visible before; its game list emptied; the first
  // `count` games listed while the rebuild goes on; at the end the list
  // and the database's row refreshed, the window hidden again when it was.
  virtual bool ShowRebuildWindow() { return false; }
  virtual void ClearGameList() {}
  virtual void ShowRebuiltGames(int32_t) {}
  virtual void EndRebuildDisplay(bool) {}

 protected:
  ~GameSource() = default;
};

// The failure code of a ReadGame that gave no data, from the C library's
// error number it left: a damaged record (13, or none at all) as the
// program's code 13, any other error as the system's code.
int16_t ReadFailureCode(int err);

enum IndexState : int16_t {
  kIndexNone = 0,
  kIndexMismatched = 1,
  kIndexCorrupt = 2,
  kIndexRebuildRequested = 3,
  kIndexRebuilding = 4,
  kIndexLoading = 5,
  kIndexLoaded = 6,
  kIndexReady = 7,
};

// A file beside the data file named after it: its whole name plus the
// suffix, so that "x.pgn" and "x.g30" never share an index file.
FSSpec IndexFileSpec(const FSSpec& data, const char* suffix);
// The suffixes of the separate index files.
extern const char* const kIndexFileSuffixes[5];
// Creates an index file (type 'BINA') unless it is there; a symbolic link
// in its place is replaced by a file of our own.
void CreateMissingPart(const FSSpec& spec);

// Kinds of long operations; the writing kinds bracket index updates.
enum : int16_t { kOpRebuild = 2, kOpSearch = 3, kOpSort = 4, kOpAdd = 5, kOpPaste = 8 };
bool IsWritingOperation(int16_t kind);

class CGameIndex : public CObject {
  DECLARE_CLASS(CGameIndex)

 public:
  // Format and data file (set by IGameIndex).
  GameSource* source;
  FSSpec dataSpec;
  FILE* dataStream;  // not owned
  int16_t formatNo;
  int32_t avgGameSize;
  Boolean readOnly;
  Boolean isView;  // format 10: member databases instead of entries

  // Index objects.
  Boolean isMultifile;
  Boolean isBundled;
  Boolean inMemory;  // no index files: the index is built and kept in memory
  CResFile* indexResFile;
  CIndexFile* summaryFile;
  CIndexFile* deletedSet;
  CIndexFile* mainIndex;
  CStringFile* namesPool;
  CSQLFile* sqlFile;
  CIndexFile* memberRefs;    // views: one DBInfo per member database
  CHashFile* sigHashTable;   // signature hash -> game number, made on first use
  COpeningFile* openingFile;
  Boolean loaded;  // the summary is in memory (`index` non-null)
  int32_t dataSize;
  int32_t indexSize;
  Boolean indexCaching;
  int16_t indexState;
  Boolean hasMainIndex, hasNames, hasPosIndex, hasOpeningFile;
  Boolean hasSQL;  // an ".idq" file exists
  Boolean doingUpdate;

  // Summary mirror.
  int32_t nGames;
  int32_t delGames;
  int32_t resultCounts[4];
  int16_t windowRect[4];
  Boolean namesAsGiven;
  int16_t lineEnding;
  Boolean statsChanged;
  int16_t sortType;
  Boolean listReversed;
  Boolean rebuildStopped;  // a stopped rebuild: saved as mismatched
  // Threads that parse the games of a rebuild; 0: as many as the machine
  // has, up to 8. The index is the same whatever the number.
  int16_t rebuildThreads;
  // Threads that replay the games of a position search; 0: as in a
  // rebuild. The result is the same whatever the number.
  int16_t searchThreads;

  // Game last looked up, read or written; the rebuild's cursor.
  int32_t lastOffset;
  int32_t lastLength;

  // Long operations.
  Boolean opRunning;
  int16_t opKind;
  Boolean cancelRequested;
  int32_t dupSkipped;
  int32_t gamesSkipped;  // games an add passed over: unreadable, or not storable here
  uint32_t lastProgressTick;

  void IGameIndex(GameSource* games, const FSSpec& spec, FILE* stream, int16_t format, int32_t avgSize,
                  Boolean readOnlyData);
  void Dispose() override;

  // Container.
  FSSpec FileSpec(const char* suffix) const;
  // The index files take names after the data file's new name (the data
  // file itself is renamed by the caller); so does a package folder.
  void RenameIndex(ConstStr63Param newName);
  void MakeIndex();
  void NewIndex();
  void SetSummary(int mode);
  // The stored summary into the members, the index left unloaded; false
  // without quick opening or without a readable summary.
  bool LoadSummary();
  // The element file of part p, null when the index has no such part.
  CIndexFile* Part(IndexPart p);
  // Full caching of the main index on or off (a window of 500 entries).
  void SetIndexCaching(bool on);
  void SaveIndex();
  void ForgetIndex();
  void RemoveIndex();
  void SetIndexSize(int32_t n);
  // Moves the index into the multifile layout and the package, or out of
  // the package and back. While the index is rebuilt it only leaves the
  // single-file layout, when it grows too large for it; the package waits
  // until the index is complete. A database that cannot leave its package
  // keeps the multifile layout.
  void SetMultifile(bool on);
  // Moves the index files, then the data file, into the package folder or
  // out of it. A folder of the package's name already there is used, with
  // the other files it holds; a package that still holds other files when
  // the database leaves stays with them. A move that fails is taken back
  // and the database stays where it was (logged).
  void SetBundled(bool on);
  void BeginDBUpdate();
  void EndDBUpdate();

  // Loading, validation, rebuild.
  void LoadIndex();
  void ValidateIndex();
  void DoRebuildIndex();
  void RebuildIndex();

  // Entries.
  const uint8_t* GetEntry(int32_t n);
  int32_t GetOffset(int32_t n, int32_t* offset, int32_t* length);
  // Game n's place by the stored entries alone, for threads that read the
  // entries at once; the length 0 when they are damaged.
  void StoredPlace(int32_t n, int32_t* offset, int32_t* length);
  void GetIndexInfo(int32_t n, GameInfo& header, bool withPosIndex);
  int32_t PutIndexInfo(int32_t n, GameInfo& header);
  void MarkGame(int32_t n);
  void UnmarkGame(int32_t n);
  bool IsMarked(int32_t n);
  void DeleteGame(int32_t n);
  void UndeleteGame(int32_t n);
  bool IsDeleted(int32_t n);
  int32_t ReplacedGameNo(int32_t n);
  uint32_t GetSigHash(int32_t n);
  // Game n under its signature hash, when the table exists and the hash
  // is not 0; a key holds up to 32001 games, a further one replaces the last.
  void AddSigHash(int32_t n);
  // The table of every undeleted game's signature hash, when missing.
  void MakeSigHashTable();
  // Every undeleted game as its signature hash and number, sorted.
  std::vector<std::pair<uint32_t, int32_t>> UndeletedBySigHash();
  // The k-th game (0-based, in the order entered) under the signature
  // hash, or -1; makes the table when missing. Hash 0 gives -1.
  int32_t GetGameBySigHash(uint32_t hash, int32_t k);
  // Member i of a view in memory form, on the games folder's volume; false
  // for i out of range or a damaged record.
  bool GetDBInfo(int32_t i, DBInfo& info);
  // False when the entry holds no position index (40-byte entries).
  bool GetPosIndex(int32_t n, PosIndex& posIndex, OpeningRecord* opening = nullptr);
  // The header of stored game n; a read that yields nothing fails with
  // errno, or 13 when errno is 0.
  void GetGameHeader(int32_t n, GameInfo& header);
  // Appends a game and writes its entry; -1 (nothing written) when the
  // index is not ready or the format refuses the data.
  int32_t PutGameData(Handle data, GameInfo& header, bool bracket);

  // Progress protocol.
  void BeginOperation(int16_t kind, int32_t total);
  void ShowProgress(int16_t kind, int32_t done, int32_t total);
  void EndOperation(int16_t kind, int32_t n);
  // Ends an operation, when one runs, that a failure cuts short; a failure
  // of its own while ending gives way to the one under way: nothing is raised.
  void EndInterrupted(int16_t kind, int32_t n);

 private:
  bool Ready(int32_t n);
  bool InDeletedSet(int32_t n);
  bool WantsMultifile(int32_t games) const;
  // Saves the deleted set, main index, names and the other parts, then the
  // summary with their checks, into the open resource file (opened when
  // closed) and updates it.
  void SavePartFiles();
  // The summary element takes the checks of the parts as they are stored.
  void SealSummary();
  bool InPackage() const;
  void MakeIndexObjects();
  CResFile* NewIndexResFile() const;
  CStringFile* NewNamesPool();
  void SaveParts();
  void LoadParts();
  bool IsRebuilding() const { return indexState == kIndexRebuilding; }
  CIndexFile* NewElementFile(ResType type, const char* suffix, int32_t window, int32_t unit);
  COpeningFile* NewOpeningFile(int32_t window);
  void AdjustResult(int32_t n, int delta);
  // The validation pass: every fault of the loaded index, each logged.
  std::vector<IndexFault> FindFaults();
  void CheckParts(std::vector<IndexFault>& faults);
  void CheckEntries(std::vector<IndexFault>& faults);
  void RecountResults();
  // Moving between the two layouts, and into or out of the package.
  void MoveParts(bool multifile);
  // Moves the files, in order, from the folder `from` into `to` (folder
  // references); false, with nothing moved, when the data file's name is
  // taken in `to`. Index files of this database's names already in `to` are
  // stale and go first. When a move fails, the files moved so far go back
  // and the result is false.
  bool MoveFiles(const std::vector<FSSpec>& files, const FSSpec& to, const FSSpec& from);
  std::vector<int32_t> MarkedOffsets();
  void RebuildLoop(const std::vector<int32_t>& marked);
  void ShowIndexedGames(int32_t count);
  void MakeSQLFile();
  void DeleteOldIndexFiles();
  void RemoveIndexFiles();
  // The index objects made anew; those of a read-only database in memory.
  void RemakeIndexObjects();
};

// The rebuild question (dialog 600) for an index state, unless the user
// chose not to be asked: 100 rebuild, 101 cancel. The two settings it shows
// are taken back and saved unless cancelled.
int16_t DoRebuildAlert(int16_t state);
