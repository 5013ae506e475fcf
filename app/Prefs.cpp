/*
 * Holds the preferences as one fixed-size binary record, with strings, a database list and
 * open-window data stored beside it. LoadPrefs or UseDefaultPrefs installs a record, flips it from
 * stored to working byte order, repairs it and connects the hooks through which the chess and
 * database code read settings. GetPref and SetPref then address it by byte offset. SavePrefs flips
 * it back just for the write, so nothing may read settings in between.
 */
#include "app/Prefs.h"

#include <cstring>

#include "app/SystemKeys.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/MoveGen.h"
#include "database/DatabaseHooks.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "framework/CDisplayText.h"
#include "framework/CPrefsFile.h"
#include "framework/CWindow.h"
#include "toolbox/files/Resources.h"
#include "toolbox/windows/Windows.h"

Handle gPrefsHdl = nullptr;
uint8_t* gPrefsPtr = nullptr;
std::vector<DBInfo> gDBList;
Handle gOpenWindows = nullptr;
Str255 gDefaultSearchEngName;
Str255 gHostMatchGame;
Str255 gOtherSearchEngName;
Str255 gAnnotationEngName;
Str255 gLanguageFile;
int16_t gPrefsCloseFontsOnExit = 0;

namespace {

constexpr ResType kPrefsType = FourCC("PREF");
constexpr ResType kListType = FourCC("DLST");
constexpr ResType kWindowsType = FourCC("OPWN");
constexpr int16_t kPrefsID = 128;
constexpr int16_t kPrefsStrings = 1024;
constexpr OSType kPrefsFileType = FourCC("pref");
// The engine a first run proposes before the engine menu is scanned; the
// menu's check falls back to the built-in engine when it is not there.
constexpr unsigned char kFirstEngine[] = "\x09stockfish";

// The string resources in the order they are read and written.
struct PrefsString {
  unsigned char* text;
  int16_t id;
};
const PrefsString kStrings[] = {{gDefaultSearchEngName, kEngineNameString},
                                {gOtherSearchEngName, kOtherEngineString},
                                {gAnnotationEngName, kAnnotationEngineString},
                                {gHostMatchGame, kMatchGameString},
                                {gLanguageFile, kLanguageString}};

// Tests the raw bytes, high byte first, so it holds only for a record still in stored order,
// before FlipPrefsRecord.
bool IsVersion2(Handle h) {
  return h && GetHandleSize(h) >= 2 && uint8_t((*h)[0]) == 0 && uint8_t((*h)[1]) == kPrefsVersion;
}

// A record of the full size: a longer one keeps its tail, a shorter one
// (from an older default) is padded with zeros.
void PadRecord(Handle h) {
  const Size size = GetHandleSize(h);
  if (size >= kPrefsRecordSize) return;
  // Resizing may move the block, so the handle is dereferenced again for the clearing below.
  ResizeHandleOrFail(h, kPrefsRecordSize);
  std::memset(*h + size, 0, size_t(kPrefsRecordSize - size));
}

void UseRecord(Handle h) {
  // Padding comes before locking because it may need to move the block. From then on the lock
  // keeps gPrefsPtr valid.
  PadRecord(h);
  HLock(h);
  gPrefsHdl = h;
  gPrefsPtr = reinterpret_cast<uint8_t*>(*h);
}

// The file's record, else the application's, when of version 2; null
// when neither is.
Handle ReadStoredRecord() {
  Handle record = nullptr;
  TRY {
    record = gPrefsFile->ReadPrefs();
    if (!IsVersion2(record)) record = gPrefsFile->DefaultPrefs();
    if (!IsVersion2(record)) record = nullptr;
  }
  // A failure while reading counts as having no record, so LoadPrefs goes on with a new one
  // instead of stopping the start.
  CATCH(code) { record = nullptr; }
  ENDTRY
  return record;
}

// A record that validates: zeros with the version set, so that once saved
// it is taken at the next start.
Handle NewRecord() {
  Handle h = NewHandleOrFail(kPrefsRecordSize);
  // The version goes into the second byte, as in a stored record, because LoadPrefs flips a new
  // record just like one that was read.
  std::memset(*h, 0, kPrefsRecordSize);
  (*h)[1] = kPrefsVersion;
  return h;
}

void ReadDBList() {
  gDBList.clear();
  Handle stored = gPrefsFile->ReadResource(kListType, 0);
  if (!stored) return;
  // Whole rows only: leftover bytes at the end that do not fill a row are ignored.
  const Size rows = GetHandleSize(stored) / kDBInfoSize;
  for (Size i = 0; i < rows; ++i) {
    DBInfo row;
    // The first row that cannot be read ends the list; the rows before it are kept.
    if (!ReadDBInfo(reinterpret_cast<const uint8_t*>(*stored) + i * kDBInfoSize, row)) break;
    gDBList.push_back(row);
  }
  DisposeHandle(stored);
}

void WriteDBList() {
  Handle stored = NewHandleOrFail(Size(gDBList.size()) * kDBInfoSize);
  for (size_t i = 0; i < gDBList.size(); ++i)
    WriteDBInfo(gDBList[i], reinterpret_cast<uint8_t*>(*stored) + i * kDBInfoSize);
  gPrefsFile->WriteResource(stored, kListType, 0);
  DisposeHandle(stored);
}

// The window's global content rectangle into the record, marking the
// preferences dirty when it moved.
void StoreWindowRect(CDisplayText* text, int32_t offset) {
  if (!text || !text->GetWindow()) return;
  Rect r;
  GetWindowBounds(text->GetWindow()->GetMacWindow(), kWindowContentRgn, &r);
  const Rect stored = RecordRect(gPrefsPtr, offset);
  if (std::memcmp(&r, &stored, sizeof r) == 0) return;
  SetRecordRect(gPrefsPtr, offset, r);
  MarkPrefsDirty();
}

int16_t ReadShortPref(int32_t offset) { return GetPref(offset); }

void ReadPrefBytes(int32_t offset, void* out, size_t size) {
  // Clearing first means that a missing record or a range outside it yields zeros, never leftover
  // memory.
  std::memset(out, 0, size);
  if (gPrefsPtr && offset >= 0 && size_t(offset) + size <= size_t(kPrefsRecordSize))
    std::memcpy(out, gPrefsPtr + offset, size);
}

// The database layer reads a copy of its settings.
void RefreshDatabasePrefs() {
  // These are copies, so a change to the record reaches the database code only after another call.
  // SetPref makes that call itself.
  gDatabasePrefs.buildPosIndex = GetPref(896);
  gDatabasePrefs.askBeforeRebuild = GetPref(904);
  gDatabasePrefs.buildOpeningFile = GetPref(906);
  gDatabasePrefs.quickOpen = GetPref(908);
  gDatabasePrefs.separateIndexFiles = GetPref(910);
  gDatabasePrefs.newLineEnding = GetPref(918);
  gDatabasePrefs.newSortType = GetPref(kPrefDBSortKey);
  gDatabasePrefs.duplicateOptions = GetPref(944);
  gDatabasePrefs.openGameAt = GetPref(kPrefOpenGameAt);
  gDatabasePrefs.previewShowsText = GetPref(kPrefRawTextView);
  gDatabasePrefs.reencodeAddedGames = GetPref(kPrefReencodeAdded);
  gDatabasePrefs.figurineText = GetPref(kPrefPrintOptions) & 0x4000;
}

}  // namespace

int16_t GetPref(int32_t offset) {
  // The last valid offset is two below the record size, as a value takes two bytes. Any other
  // offset, or no record, reads as 0.
  return gPrefsPtr && offset >= 0 && offset + 2 <= kPrefsRecordSize ? RecordShort(gPrefsPtr, offset) : 0;
}

void SetPref(int32_t offset, int16_t value) {
  // Storing an equal value returns early, so it neither marks the preferences dirty nor refreshes
  // the database copy.
  if (!gPrefsPtr || GetPref(offset) == value) return;
  SetRecordShort(gPrefsPtr, offset, value);
  MarkPrefsDirty();
  RefreshDatabasePrefs();
}

// Any nonzero value turns into 0, and 0 into 1.
void TogglePref(int32_t offset) { SetPref(offset, !GetPref(offset)); }

void MarkPrefsDirty() {
  // Without a file object there is nothing to mark, and changes live only in memory.
  if (gPrefsFile) gPrefsFile->dirty = true;
}

void LoadPrefs() {
  auto* file = new CPrefsFile;
  gPrefsFile = file;
  file->IPrefsFile(kPrefsStrings, kPrefsFileType, true);
  Handle record = ReadStoredRecord();
  if (!record) {
    record = NewRecord();
    // Handing the new record to the file object makes that object its owner, which DisposePrefs
    // relies on when it frees only the object.
    file->prefsHandle = record;
    file->dirty = true;
  }
  UseRecord(record);
  ReadDBList();
  // The flip must precede RepairPrefs, which like GetPref works on values in working byte order.
  FlipPrefsRecord(gPrefsPtr, kPrefsRecordSize);
  const bool first = RepairPrefs(gPrefsPtr);
  for (const PrefsString& s : kStrings) ReadPrefsString(s.text, s.id);
  // On a first run this replaces whatever engine name was just read, so it has to follow the loop.
  // The copy includes the length byte.
  if (first) std::memcpy(gDefaultSearchEngName, kFirstEngine, sizeof kFirstEngine);
  gOpenWindows = file->ReadResource(kWindowsType, 0);
  ReadPrefsShortInt("AllowKingCapture", &gPrefsKingCapture);
  ReadPrefsShortInt("CloseFontsOnExit", &gPrefsCloseFontsOnExit);
  InstallPrefsReaders();
}

void SavePrefs() {
  CPrefsFile* file = gPrefsFile;
  if (!file || !gPrefsPtr) return;
  // These adjustments go through GetPref and SetPref, so they must be finished before the record
  // is flipped below.
  if (GetPref(kPrefInitialised) == 0) SetPref(kPrefInitialised, 1);
  SetPref(kPrefReencodeAdded, 0);
  if (GetPref(kPrefTimeControlItem) == 0) SetPref(kPrefTimeControlItem, 1);
  StoreWindowRect(gConsole, kPrefConsoleRect);
  StoreWindowRect(gPlayLog, kPrefPlayLogRect);
  for (const PrefsString& s : kStrings) WritePrefsString(s.text, s.id);
  file->WriteResource(gOpenWindows, kWindowsType, 0);
  // From here until the matching flip the record is in stored order. Both the normal path and the
  // failure path have to flip it back exactly once.
  FlipPrefsRecord(gPrefsPtr, kPrefsRecordSize);
  TRY {
    if (file->dirty && !gDBList.empty()) WriteDBList();
    file->WritePrefs();
  }
  CATCH(code) {
    // Restores working order before passing the failure on, so the running program can still use
    // its settings.
    FlipPrefsRecord(gPrefsPtr, kPrefsRecordSize);
    RERAISE;
  }
  ENDTRY
  FlipPrefsRecord(gPrefsPtr, kPrefsRecordSize);
  SynchronisePrefsKeys();
  // Reached only when the write raised no failure, so after a failed save this line has not
  // cleared the mark.
  file->dirty = false;
}

void DisposePrefs() {
  if (gPrefsFile) {
    // The file object owns the record.
    __ForgetObject(gPrefsFile);
  } else if (gPrefsHdl) {
    // A record installed by UseDefaultPrefs belongs to no file object, so its handle is disposed
    // of directly.
    DisposeHandle(gPrefsHdl);
  }
  gPrefsHdl = nullptr;
  gPrefsPtr = nullptr;
  __ForgetHandle(&gOpenWindows);
  gDBList.clear();
}

bool UseDefaultPrefs(int16_t refNum) {
  const int16_t saved = CurResFile();
  UseResFile(refNum);
  Handle record = Get1Resource(kPrefsType, kPrefsID);
  // Detaching makes the record an ordinary handle that outlives its resource file and can be kept
  // or disposed of here.
  if (record) DetachResource(record);
  UseResFile(saved);
  if (!IsVersion2(record)) {
    if (record) DisposeHandle(record);
    return false;
  }
  // The old preferences go only after the new record has passed the version check, so a false
  // result leaves them untouched. This also empties the database list and the open-window data,
  // which are not read again here.
  DisposePrefs();
  UseRecord(record);
  FlipPrefsRecord(gPrefsPtr, kPrefsRecordSize);
  RepairPrefs(gPrefsPtr);
  InstallPrefsReaders();
  return true;
}

void RefreshPrefsReaders() { RefreshDatabasePrefs(); }

void InstallPrefsReaders() {
  gPrefsShortHook = ReadShortPref;
  gPrefsBytesHook = ReadPrefBytes;
  gDatabaseHooks.savePrefs = [] {
    // SavePrefs writes the database list only when the preferences are dirty, so the mark must
    // come first or a changed list would not be stored.
    MarkPrefsDirty();
    SavePrefs();
  };
  RefreshDatabasePrefs();
}
