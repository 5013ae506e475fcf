/*
 * Keeps gDBList, the list of databases and documents in the games folder, in step with the disk.
 * UpdateDatabaseList first asks GamesFolderUnchanged, which looks at folder names and dates, and
 * only then lets DatabaseListScan build a second list, sNewDBList, which is swapped in when
 * complete. During the scan the old list must stay in place, because flags and game counts are
 * taken over from it where an item looks the same. Panes are refreshed only when rows differ. The
 * database layer reaches the list through the hooks set at the end.
 */
#include "app/GamesFolderList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/AppGlobals.h"
#include "app/CAppChess.h"
#include "app/CDBListPane.h"
#include "app/Classify.h"
#include "app/FolderScan.h"
#include "app/GamesMenus.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "database/DatabaseFormats.h"
#include "database/DatabaseHooks.h"
#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"

namespace {

constexpr OSType kFolderType = 'FOLD';
constexpr int32_t kTemporaryNameMessage = 30007;  // a database being saved
constexpr size_t kRowsPerStep = 50;
constexpr int16_t kOwnEntries = 0x01;
const unsigned char kWebSupportFolder[] = "\x01s";
// The literal is split because "\x08c" would be read as one hex escape.
const unsigned char kWebSupportScript[] = "\x08" "chess.js";
const unsigned char kTablebasesFolder[] = "\x0ATablebases";
const char* const kIndexSuffixes[] = {".idm", ".idn", ".ido", ".idq"};

// The list being built, and the folder row that the next files may belong to.
std::vector<DBInfo> sNewDBList;
// An index, not a pointer, because sNewDBList moves its rows when it grows.
int32_t gLastFolder = -1;
int32_t sLastFolderDir = 0;

bool SameName(ConstStr255Param a, ConstStr255Param b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

bool IsFolderItem(const CInfoPBRec& info) { return (info.ioFlAttrib & kioFlAttribDirMask) != 0; }

// The web-support folder "s" (it holds "chess.js") and the Tablebases
// folder are no part of the list.
bool IsLeftOutFolder(const FSSpec& item, const CInfoPBRec& info) {
  if (!IsFolderItem(info)) return false;
  if (SameName(item.name, kTablebasesFolder)) return true;
  return SameName(item.name, kWebSupportFolder) && FileExists(FSpec(kWebSupportScript, item.vRefNum, info.ioDirID));
}

bool IsLeftOutFile(const FSSpec& item) {
  Str255 temporary;
  PStrX(temporary, kTemporaryNameMessage);
  return temporary[0] && SameName(item.name, temporary);
}

bool IsPlainFolder(const FSSpec& item, const CInfoPBRec& info) {
  return IsFolderItem(info) && !IsBundle(&item, nullptr);
}

// Adds the file's data and resource forks, in KB, to the total.
bool AddFileKB(FSSpec* file, int64_t* kb) {
  CInfoPBRec pb;
  // A missing or unreadable file adds nothing, which lets side files be asked for without checking
  // first that they exist.
  if (FSCatInfo(file, 0, &pb) != noErr || IsFolderItem(pb)) return false;
  *kb += (int64_t(pb.ioFlPyLen) + pb.ioFlRPyLen) / 1024;
  return true;
}

// The same file with another suffix.
void AddSideFileKB(const FSSpec& file, const char* suffix, int64_t* kb) {
  FSSpec side = file;
  SetSuffix(side.name, suffix);
  if (side.name[0] <= 63) AddFileKB(&side, kb);
}

const DBInfo* OldFolderRow(const FSSpec& folder) {
  for (const DBInfo& row : gDBList)
    if (row.type == kFolderType && row.spec.vRefNum == folder.vRefNum && row.spec.parID == folder.parID &&
        SameName(row.spec.name, folder.name))
      return &row;
  return nullptr;
}

// A row whose counts cannot be read: listed with its type from its name,
// its games unknown.
void MarkDamaged(DBInfo* row) {
  // A name without a database suffix gets type 0, and DatabaseListScan then leaves the row out.
  const OSType suffix = FileSuffix(row->spec.name);
  row->type = IsDatabaseType(suffix) ? suffix : 0;
  row->flags = 0;
  row->nGames = -1;
  row->delGames = 0;
  std::memset(row->resultCounts, 0, sizeof row->resultCounts);
}

void ReadCounts(CDatabase* db, DBInfo* info) {
  CGameIndex* index = db->gameIndex;
  const bool summary = index && index->LoadSummary();
  info->type = kDatabaseFormatTable[db->formatNo - 1].type;
  info->flags = db->GetDBFlags();
  // The flag is kept only when a summary or a loaded index stands behind the counts.
  if (!summary && !(index && index->loaded)) info->flags = int16_t(info->flags & ~kOwnEntries);
  if (!index) return;
  info->nGames = index->nGames;
  info->delGames = index->delGames;
  std::memcpy(info->resultCounts, index->resultCounts, sizeof info->resultCounts);
}

Boolean DatabaseListScan(FSSpec* item, CInfoPBRec* info) {
  if (IsLeftOutFolder(*item, *info)) return false;
  if (!IsFolderItem(*info) && IsLeftOutFile(*item)) return false;
  DBInfo row{};
  row.spec = *item;
  row.parentRow = -1;
  if (IsPlainFolder(*item, *info)) {
    row.type = kFolderType;
    row.folderDirID = info->ioDirID;
    row.modDate = info->ioDrMdDat;
    // A rescan makes folder rows anew, so their flags are carried over from the old row.
    if (const DBInfo* old = OldFolderRow(*item)) row.flags = old->flags;
    gLastFolder = int32_t(sNewDBList.size());
    sLastFolderDir = info->ioDirID;
  } else {
    // Relies on ScanFolder entering a folder right after its row is made. A top-level file that
    // follows a folder has another parID and keeps -1.
    if (gLastFolder >= 0 && item->vRefNum == sNewDBList[size_t(gLastFolder)].spec.vRefNum &&
        item->parID == sLastFolderDir)
      row.parentRow = int16_t(gLastFolder);
    // The file's date and sizes must be set first: SetDBGamesInfo compares them with the old rows.
    TRY {
      SetDBFileInfo(&row);
      SetDBGamesInfo(&row);
    }
    CATCH(code) {
      // Lack of memory says nothing about this file, so it ends the scan; other errors mark only
      // this row.
      if (code == memFullErr) RERAISE;
      MarkDamaged(&row);
    }
    ENDTRY
  }
  if (row.type == 0) return true;
  // Room grows by a fixed step: 50 rows, then 100, then 150.
  if (sNewDBList.size() == sNewDBList.capacity()) sNewDBList.reserve(sNewDBList.size() + kRowsPerStep);
  sNewDBList.push_back(row);
  return true;
}

// Order counts, and only what WriteDBInfo puts into a record is compared, not the padding of
// DBInfo.
bool SameRows(const std::vector<DBInfo>& a, const std::vector<DBInfo>& b) {
  if (a.size() != b.size()) return false;
  uint8_t x[kDBInfoSize], y[kDBInfoSize];
  for (size_t i = 0; i < a.size(); ++i) {
    WriteDBInfo(a[i], x);
    WriteDBInfo(b[i], y);
    if (std::memcmp(x, y, sizeof x) != 0) return false;
  }
  return true;
}

// The folder test: each first-level folder against the next folder row.
struct FolderMatch {
  size_t next = 0;  // the list row after the last match
  bool differs = false;
};
FolderMatch sMatch;

Boolean MatchFolder(FSSpec* item, CInfoPBRec* info) {
  // False keeps ScanFolder out of the subfolders; once a difference is found, the remaining items
  // pass straight through.
  if (sMatch.differs || !IsPlainFolder(*item, *info) || IsLeftOutFolder(*item, *info)) return false;
  while (sMatch.next < gDBList.size() && gDBList[sMatch.next].type != kFolderType) ++sMatch.next;
  if (sMatch.next >= gDBList.size()) {
    sMatch.differs = true;
    return false;
  }
  // Folders and folder rows are taken in step: with rows A, C and folders A, B, C, the second pair
  // is C against B and differs.
  const DBInfo& row = gDBList[sMatch.next++];
  sMatch.differs = !SameName(row.spec.name, item->name) || row.folderDirID != info->ioDirID ||
                   row.modDate != info->ioDrMdDat;
  return false;
}

bool HaveGamesFolder() { return gGamesFolder.vRefNum != 0 || gGamesFolder.parID != 0; }

DBInfo* FindRow(const FSSpec& spec) {
  for (DBInfo& row : gDBList)
    if (row.spec.vRefNum == spec.vRefNum && row.spec.parID == spec.parID && SameName(row.spec.name, spec.name))
      return &row;
  return nullptr;
}

void RowChanged(DBInfo* row) {
  // When the file cannot be queried the row keeps its old date and sizes, since SetDBFileInfo
  // fails before it stores any.
  TRY { SetDBFileInfo(row); }
  CATCH(code) {}
  ENDTRY
  MarkPrefsDirty();
  // The row must be an element of gDBList, because its number is worked out from its address.
  UpdateDBListPanes(int32_t(row - gDBList.data()));
}

}  // namespace

void SetDBFileInfo(DBInfo* info) {
  FSSpec file = info->spec;
  FSSpec main;
  if (IsBundle(&info->spec, &main)) file = main;
  CInfoPBRec pb;
  FailOSErr(FSCatInfo(&file, 0, &pb));
  info->modDate = pb.ioFlMdDat;
  info->dataForkSize = pb.ioFlPyLen;
  info->resForkSize = pb.ioFlRPyLen;
  int64_t kb = (int64_t(pb.ioFlPyLen) + pb.ioFlRPyLen) / 1024;
  for (const char* suffix : kIndexSuffixes) AddSideFileKB(file, suffix, &kb);
  // A new row has type 0 until SetDBGamesInfo runs, so both kinds of side file are looked for.
  if (info->type == '.CBF' || info->type == 0) AddSideFileKB(file, ".cbi", &kb);
  if (info->type == '.G30' || info->type == 0) AddSideFileKB(file, ".i30", &kb);
  info->totalKB = int32_t(std::min<int64_t>(kb, INT32_MAX));
}

void SetDBGamesInfo(DBInfo* info) {
  for (const DBInfo& old : gDBList) {
    // Matching by name, date and fork sizes but not by folder lets a moved database keep its
    // counts without being opened.
    if (!SameName(old.spec.name, info->spec.name) || old.modDate != info->modDate ||
        old.dataForkSize != info->dataForkSize || old.resForkSize != info->resForkSize)
      continue;
    info->type = old.type;
    info->flags = old.flags;
    info->nGames = old.nGames;
    info->delGames = old.delGames;
    std::memcpy(info->resultCounts, old.resultCounts, sizeof info->resultCounts);
    // An old row of unknown type settles nothing, so the file is classified below.
    if (info->type != 0) return;
    break;
  }
  FSSpec file = info->spec;
  Boolean isDatabase = false;
  OSType type = 0;
  TRY {
    type = ClassifyDatabase(&file, 0, &isDatabase);
    if (isDatabase) {
      IsBundle(&info->spec, &file);
      Boolean opened = false;
      auto* db = dynamic_cast<CDatabase*>(static_cast<CAppChess*>(gApplication)->OpenDoc(&file, 0, &opened));
      if (db) {
        ReadCounts(db, info);
        // A database that was open before this call stays open.
        if (opened) db->Close(false);
      }
    } else if (type == kGameType || type == kHTMLType || type == kPDFType || type == kRTFType ||
               type == kTextDocType) {
      info->type = type;
    }
  }
  CATCH(code) {
    if (code == memFullErr) RERAISE;
    if (isDatabase) MarkDamaged(info);
  }
  ENDTRY
}

bool GamesFolderUnchanged() {
  if (!HaveGamesFolder()) return true;
  FSSpec folder = gGamesFolder;
  CInfoPBRec pb;
  if (FSCatInfo(&folder, -1, &pb) != noErr) return false;
  if (pb.ioDrMdDat != RecordLong(gPrefsPtr, kPrefGamesFolderDate)) {
    // The new date is stored although the list is still the old one, so a caller that gets false
    // must rescan: the next call finds the dates equal.
    SetRecordLong(gPrefsPtr, kPrefGamesFolderDate, pb.ioDrMdDat);
    MarkPrefsDirty();
    return false;
  }
  if (gDBList.empty()) return false;
  sMatch = FolderMatch{};
  ScanFolder(gGamesFolder, MatchFolder);
  if (sMatch.differs) return false;
  // Folder rows left over after the walk stand for folders that are gone.
  for (size_t i = sMatch.next; i < gDBList.size(); ++i)
    if (gDBList[i].type == kFolderType) return false;
  return true;
}

void UpdateDatabaseList() {
  if (!gStartupComplete || !HaveGamesFolder()) return;
  // Asked even without a list, so that the folder's date is taken.
  const bool unchanged = GamesFolderUnchanged();
  if (!gDBList.empty() && unchanged) {
    if (!GamesMenusBuilt()) UpdateGamesMenu();
    return;
  }
  sNewDBList.clear();
  sNewDBList.reserve(kRowsPerStep);
  gLastFolder = -1;
  TRY { ScanFolder(gGamesFolder, DatabaseListScan); }
  CATCH(code) {
    // A failed scan drops the partial list and leaves gDBList as it was.
    sNewDBList.clear();
    RERAISE;
  }
  ENDTRY
  const bool changed = !SameRows(sNewDBList, gDBList);
  // Row pointers handed out by FindRow are no longer good after this, even when the rows are
  // equal.
  gDBList.swap(sNewDBList);
  sNewDBList.clear();
  sNewDBList.shrink_to_fit();
  if (!changed && GamesMenusBuilt()) return;
  UpdateGamesMenu();
  if (!changed) return;
  MarkPrefsDirty();
  UpdateDBListPanes(-1);
}

void InstallDatabaseListHooks() {
  DatabaseHooks& h = gDatabaseHooks;
  h.updateDatabaseList = UpdateDatabaseList;
  h.findDBListRow = [](const FSSpec& spec) { return FindRow(spec); };
  h.dbListRowChanged = RowChanged;
  h.databaseListRows = [] { return gDBList; };
  h.saveInTarget = SaveInTarget;
}
