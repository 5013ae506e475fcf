/*
 * Opens, saves and closes one game collection, and moves games between their stored bytes and game
 * objects. IDatabase takes the format's settings from a table and has to run before OpenFile,
 * which opens the data stream and passes it with those settings to the index. Reading runs from
 * GetGameObj through ParseGame to ParseGameOfType; writing runs from PutGameObj through FormatGame
 * to the index. Questions about entries, headers and deletion are handed on to the index, while
 * the lists of game documents, panes and views decide whether a close really ends the object.
 */
#include "database/CDatabase.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

#include "chess/CChessObj.h"
#include "database/DatabaseFormats.h"
#include "database/CIndexChessObj.h"
#include "database/DatabaseHooks.h"
#include "database/DatabaseWindow.h"
#include "database/formats/CBRecord.h"
#include "database/formats/NicCodec.h"
#include "database/formats/VyxCodec.h"
#include "foundation/AppFolders.h"
#include "foundation/CDataFile.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/files/PosixIO.h"

REGISTER_CLASS(CDatabase, CDocument);

Boolean gNoIndexing = false;
Boolean gShowDeletedGames = false;

namespace {
constexpr int16_t kClassifiedPackage = 0x08;

// The map is built on the first call, so a class that registers during static initialisation finds
// it ready, whatever order the source files are initialised in.
std::map<OSType, DatabaseFactory>& Factories() {
  static std::map<OSType, DatabaseFactory> factories;
  return factories;
}

// Errors of a write probe that mean the data file is read-only.
bool MeansReadOnly(OSErr err) {
  return err == -5000 || err == permErr || err == wrPermErr || err == fLckdErr || err == vLckdErr ||
         err == wPrErr;
}
}  // namespace

void RegisterDatabaseFormat(OSType type, DatabaseFactory factory) {
  if (factory) Factories()[type] = factory;
  else Factories().erase(type);
}

CDatabase* NewDatabaseObject(OSType type, CDirectorOwner* application) {
  if (DatabaseFormatNo(type) == 0) return nullptr;
  auto found = Factories().find(type);
  return found == Factories().end() ? nullptr : found->second(application);
}

void CDatabase::IDatabase(CDirectorOwner* application, int16_t format) {
  IDocument(application, false);
  // The lists must exist even while nothing uses the database: Close asks them IsEmpty without a
  // null test.
  for (CList** list : {&gameDocs, &openingPanes, &viewUsers}) {
    *list = new CList;
    (*list)->IList();
  }
  // Format numbers count from 1, because 0 stands for a type code without a format; format 1 is
  // row 0.
  const DatabaseFormat& row = kDatabaseFormatTable[format - 1];
  formatNo = gameDataType = format;
  macFileType = row.finderType;
  dataSuffix = row.suffix;
  offsetsKind = row.offsetsKind;
  offsetsSuffix = row.offsetsSuffix;
  avgGameSize = row.avgGameSize;
  hasOffsetsFile = offsetsKind != 'OFST';
}

void CDatabase::Dispose() {
  ForgetListing();
  ForgetSortData();
  // The index was given the data stream when it was made, so it goes while the stream is still
  // open.
  __ForgetObject(gameIndex);
  __ForgetObject(gameDocs);
  __ForgetObject(openingPanes);
  __ForgetObject(viewUsers);
  if (dataStream) std::fclose(dataStream);
  dataStream = nullptr;
  dbWindow = nullptr;
  CDocument::Dispose();
}

void CDatabase::NewFile() { ASSERT(false); }

OSErr CDatabase::ProbeWriteAccess() {
  FSSpec spec;
  static_cast<CFile*>(itsFile)->GetFSSpec(&spec);
  int16_t ref = 0;
  OSErr err = FSpOpenDF(&spec, fsRdWrPerm, &ref);
  if (err == noErr) FSClose(ref);
  return err;
}

void CDatabase::OpenFile(FSSpec* spec) {
  dbSpec = *spec;
  FSSpec dataSpec = *spec;
  bool inPackage = false;  // the data file a package holds is one of our own files
  if (gDatabaseHooks.classifyDoc) {
    int16_t flags = 0;
    FSSpec mainSpec;
    gDatabaseHooks.classifyDoc(*spec, flags, mainSpec);
    inPackage = flags & kClassifiedPackage;
    // Only the file to open changes here; dbSpec and the name copied from it stay those of the
    // package.
    if (inPackage) dataSpec = mainSpec;
  }
  // The first byte of a Pascal string is its length, so a name of 8 characters takes 9 bytes.
  std::memcpy(dbName, dbSpec.name, dbSpec.name[0] + 1u);
  auto* file = new CDataFile;
  itsFile = file;
  file->IDataFile(&dataSpec, inPackage);
  if (!file->ExistsOnDisk()) file->CreateNew(gSignature, macFileType);
  // The probe has to come before the stream is opened, since its answer picks the mode. An error
  // outside the read-only group leaves the flag as it was.
  if (MeansReadOnly(ProbeWriteAccess())) readOnly = true;
  file->Open(fsRdPerm);
  // Neither mode creates a file, which is why a missing one is made above.
  const char* mode = readOnly ? "rb" : "r+b";
  dataStream = inPackage ? fopen_own_spec(&dataSpec, mode) : fopen_spec(&dataSpec, mode);
  if (!ASSERT_HOLDS(dataStream)) Failure(ioErr);
  gameIndex = new CGameIndex;
  gameIndex->IGameIndex(this, dataSpec, dataStream, formatNo, avgGameSize, readOnly);
  gameIndex->MakeIndex();
}

Boolean CDatabase::DoSave() {
  SaveEditedGame();
  if (!gameIndex) return true;
  gameIndex->SaveIndex();
  // Saving may have moved the data file into its package or out of it;
  // dbSpec keeps naming a package only while there is one.
  if (FileSuffix(dbSpec.name) != '.VDB' || !gameIndex->isBundled) dbSpec = gameIndex->dataSpec;
  if (auto* file = static_cast<CFile*>(itsFile)) file->dirID = gameIndex->dataSpec.parID;
  // The stream's own buffer must reach the system before the volume is flushed, or the last writes
  // would miss that flush.
  if (dataStream && std::fflush(dataStream) != 0) Failure(OSErrFromErrno(errno));
  FailOSErr(FlushVol(nullptr, dbSpec.vRefNum));
  return true;
}

Boolean CDatabase::Close(Boolean quitting) {
  bool running = gameIndex && gameIndex->opRunning;
  bool optionDown = gDatabaseHooks.optionKeyDown && gDatabaseHooks.optionKeyDown();
  if (running && !quitting && !optionDown) return false;
  if (IsActive() && itsGopher) itsGopher->BecomeGopher(true);
  // Getting here with an operation running means quitting or the Option key; the save is then left
  // out.
  if (!running) DoSave();
  bool remembered = quitting && dbWindow && dbWindow->IsVisible() && gDatabaseHooks.notifyClose;
  // Whatever is in these lists still uses this object, so until all three are empty the window is
  // hidden and the object stays.
  if (gameDocs->IsEmpty() && openingPanes->IsEmpty() && viewUsers->IsEmpty()) {
    if (remembered) gDatabaseHooks.notifyClose(this);
    // The document closes the data file once the close is sure, and
    // disposing closes the stream: a refused close leaves both open.
    return CDocument::Close(quitting);
  }
  if (!dbWindow) return true;
  if (remembered) gDatabaseHooks.notifyClose(this);
  dbWindow->Hide();
  dbWindow->ClearSearchFields();
  return true;
}

void CDatabase::CloseAfterFailure() {
  TRY { Close(false); }
  CATCH(code) { Dispose(); }
  ENDTRY
}

void CDatabase::ParseGame(Handle data, CChessObj* game, int16_t mode) {
  ParseGameOfType(data, gameDataType, game, mode);
}

// The data is parsed into a separate object, and the game takes it over only after success, so a
// parse that fails there raises before the game is changed. With gNoIndexing set the game parses
// the data directly.
void CDatabase::ParseGameOfType(Handle data, int16_t type, CChessObj* game, int16_t mode) {
  if (gNoIndexing) {
    game->ParseGameData(data, type, mode);
    return;
  }
  auto* indexed = new CIndexChessObj;
  // The parse runs in the other object, so the caller's ply limit would have no effect unless
  // carried over.
  indexed->parsePlyLimit = game->parsePlyLimit;
  GameInfo parsed;
  TRY {
    indexed->ParseGameData(data, type, mode);
    parsed = indexed->info;
    indexed->EndParse();
  }
  CATCH(code) {
    indexed->Dispose();
    RERAISE;
  }
  ENDTRY
  game->Become(indexed);
  // Mode 0 puts back the header copied before EndParse; other modes keep what the game took over.
  if (mode != 0) return;
  // Header only: the header as parsed, classified by its own ECO.
  game->info = parsed;
  if (game->info.eco == 0) game->info.eco = parsed.headerEco;
}

// Goes through a temporary game object; the caller's header is written only once the parse has
// succeeded.
void CDatabase::ParseHeader(Handle data, GameInfo& header, int16_t mode) {
  auto* game = new CChessObj;
  TRY { ParseGame(data, game, mode); }
  CATCH(code) {
    game->Dispose();
    RERAISE;
  }
  ENDTRY
  header = game->info;
  game->Dispose();
}

bool CDatabase::HoldsText() const { return gameDataType >= 4 && gameDataType <= 6; }

// Game-data types other than 1 to 3 give null, which PutGameObj turns into -1 before anything is
// written.
Handle CDatabase::FormatGame(CChessObj* game) {
  switch (gameDataType) {
    case 1: return FormatVyxGame(game);
    case 2: return FormatCBGame(game);
    case 3: return FormatNicGame(game);
    default: return nullptr;
  }
}

void CDatabase::GetGameObj(int32_t n, CChessObj* game) {
  // A successful call need not reset errno, so without this an older error could be reported for
  // an empty read.
  errno = 0;
  Handle data = ReadGame(n);
  if (!data || GetHandleSize(data) == 0) {
    __ForgetHandle(&data);
    Failure(ReadFailureCode(errno));
  }
  ParseGame(data, game, 2);
  DisposeHandle(data);
}

int32_t CDatabase::PutGameObj(CChessObj* game, Boolean bracket) {
  Handle data = FormatGame(game);
  if (!data) return -1;
  // Working on a copy keeps the game's own header intact when the opening is cleared for the
  // index.
  GameInfo header = game->info;
  // The game may have changed since it was read: its search reads it.
  header.opening = OpeningRecord{};
  int32_t n = -1;
  TRY { n = gameIndex->PutGameData(data, header, bracket); }
  CATCH(code) {
    DisposeHandle(data);  // a failed write leaves nothing behind
    RERAISE;
  }
  ENDTRY
  DisposeHandle(data);
  return n;
}

int16_t CDatabase::GetDBFlags() {
  if (!gameIndex) return 64;
  // With own entries and position indexes but no opening file: 64 + 1 + 2 = 67.
  return int16_t(64 | (gameIndex->hasMainIndex ? 1 : 0) | (gameIndex->hasPosIndex ? 2 : 0) |
                 (gameIndex->hasOpeningFile ? 4 : 0));
}

// This and the calls below need the index, so they are valid only after OpenFile has made it.
const uint8_t* CDatabase::GetEntry(int32_t n) { return gameIndex->GetEntry(n); }

void CDatabase::GetIndexInfo(int32_t n, GameInfo& header, bool withPosIndex) {
  gameIndex->GetIndexInfo(n, header, withPosIndex);
}

bool CDatabase::IsDeleted(int32_t n) { return gameIndex->IsDeleted(n); }

bool CDatabase::GetPosIndex(int32_t n, PosIndex& posIndex, OpeningRecord* opening) {
  return gameIndex->GetPosIndex(n, posIndex, opening);
}

// "View: Club (3 databases)" with 2 rows selected: the prefix goes, then the count ending, leaving
// "Club", and the result is "Club~2 games". A negative row count adds no ending.
void CDatabase::MakeName(FSSpec* spec, int32_t selectedRows) {
  constexpr size_t kMaxStem = 26;
  Str255 name;
  GetName(name);
  char stem[256], suffix[256];
  SplitName(name, stem, suffix);
  std::string_view text = stem;
  if (text.starts_with("View: ")) text.remove_prefix(6);
  size_t open = text.rfind('(');
  bool countEnding = text.ends_with("database)") || text.ends_with("databases)");
  // The character before the bracket is dropped too; open > 0 keeps open - 1 from wrapping round.
  if (countEnding && open != std::string_view::npos && open > 0) text = text.substr(0, open - 1);
  char ending[32] = "";
  if (selectedRows >= 0) {
    std::snprintf(ending, sizeof ending, "~%d %s", selectedRows, selectedRows == 1 ? "game" : "games");
  }
  size_t endingLength = std::strlen(ending);
  // The stem is cut, not the ending: "~2 games" takes 8 characters and leaves 18. The longest
  // ending has 17, so the subtraction stays positive.
  if (text.size() + endingLength > kMaxStem) text = text.substr(0, kMaxStem - endingLength);
  // The result is a Pascal string: the length goes in front and no terminating zero is written.
  spec->name[0] = uint8_t(text.size() + endingLength);
  std::memcpy(spec->name + 1, text.data(), text.size());
  std::memcpy(spec->name + 1 + text.size(), ending, endingLength);
}
