// The opening book: loading, lookups, names and compiling.
#include "chess/COpeningBook.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "chess/CBookObj.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/HeaderFormat.h"
#include "chess/HeaderFields.h"
#include "chess/StrMatch.h"
#include "foundation/AppFolders.h"
#include "foundation/CDataFile.h"
#include "foundation/CHashFile.h"
#include "foundation/CResFile.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "foundation/ResourceUtils.h"
#include "foundation/Strings.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

REGISTER_CLASS(COpeningBook, CObject);

COpeningBook* gOpeningBook = nullptr;
void (*gBookNamesSource)(COpeningBook* book) = nullptr;

namespace {
constexpr ResType kHeaderType = 'BOOK';
constexpr ResType kKeyType = 'BKiX';
constexpr ResType kPoolType = 'STR#';
constexpr ResType kIndexType = 'BNiX';
constexpr int16_t kBookId = 0;
constexpr int32_t kKeyElement = 8, kKeyLength = 6;
constexpr int32_t kFirstKeySize = 1024;
constexpr int32_t kEntryWords = COpeningBook::cIndexWords - COpeningBook::cEntryStart;

// Abbreviations of name parts: suffix k is message kSuffix + k, its
// replacement kReplacement + k, for k 1..9.
enum : int32_t { kSuffix = 35000, kReplacement = 35009 };

// Opening-name settings of the preference word at byte 992.
enum : int16_t { kAllNameParts = 0x100, kNoAbbreviation = 0x200 };

uint16_t Word(Handle index, int32_t i) { return GetBE16(*index + 2 * i); }
void SetWord(Handle index, int32_t i, uint16_t v) { PutBE16(*index + 2 * i, v); }

// Word of the start of code e's entries, relative to the entry area.
int32_t StartWord(int16_t eco) { return 2 + eco; }

// A name part with a known suffix replaced by its short form, when the
// suffix follows a blank and leaves at least two characters.
void AbbreviatePart(const char* part, int32_t length, char* out) {
  for (int32_t k = 1; k <= 9; ++k) {
    char suffix[256];
    StrX(suffix, kSuffix + k);
    int32_t n = int32_t(std::strlen(suffix));
    if (n == 0) break;
    if (length - n >= 2 && part[length - n - 1] == ' ' && std::memcmp(part + length - n, suffix, size_t(n)) == 0) {
      std::memcpy(out, part, size_t(length - n));
      StrX(out + (length - n), kReplacement + k);
      return;
    }
  }
  std::memcpy(out, part, size_t(length));
  out[length] = 0;
}
}  // namespace

FSSpec BookToolsFile(int32_t message) {
  Str255 name;
  PStrX(name, message);
  FSSpec spec;
  FSMakeFSSpec(gToolsFolder.vRefNum, gToolsFolder.parID, name, &spec);
  return spec;
}

PosHash BookHash(CChessObj* game) {
  uint64_t h = game->GetHash();
  return PosHash{uint32_t(h), uint32_t(h >> 32)};
}

void COpeningBook::IOpeningBook() {}

void COpeningBook::Dispose() {
  DropBook();
  CloseForks();
  __ForgetObject(bookData);
  __ForgetObject(bookRes);
  CObject::Dispose();
}

void COpeningBook::DropBook() {
  loaded = false;
  __ForgetHandle(&bookHeader);
  __ForgetHandle(&nameIndex);
  __ForgetObject(keyTable);
  __ForgetObject(namePool);
}

// ---- Loading -------------------------------------------------------------------

void COpeningBook::OpenForks(int8_t permission) {
  FSSpec spec = BookToolsFile(kBookFileName);
  if (!bookData) {
    CDataFile* data = new CDataFile;
    data->IDataFile(&spec);
    bookData = data;
  }
  if (!bookRes) {
    CResFile* res = new CResFile;
    res->IResFile(&spec);
    bookRes = res;
  }
  bookData->Open(permission);
}

void COpeningBook::CloseForks() {
  if (bookRes) bookRes->Close();
  if (bookData) bookData->Close();
}

Boolean COpeningBook::AcceptHeader(int32_t dataLength) const {
  if (!bookHeader) return false;
  if (GetHandleSize(bookHeader) < cHeaderSize) return VYX_CORRUPT(false);
  int32_t version = int32_t(GetBE32(*bookHeader));
  int32_t length = int32_t(GetBE32(*bookHeader + 4));
  return version == cVersion && (length == dataLength || dataLength == 0);
}

// The tables of a book object live in memory; the resource fork only
// holds their stored copies.
void COpeningBook::NewTables() {
  CHashFile* keys = new CHashFile;
  keyTable = keys;
  keys->IHashFile(nullptr, kKeyType, kBookId, 0, kKeyElement, kKeyLength);
  keys->Empty();
  keys->SetSize(kFirstKeySize);
  CStringFile* pool = new CStringFile;
  namePool = pool;
  pool->IStringFile(nullptr, kPoolType, kBookId);
  pool->Empty();
}

// Copies the key table and the pool between memory and the open resource
// fork: into memory when `load`, else into the fork.
void COpeningBook::CopyTables(Boolean load) {
  CHashFile* stored = new CHashFile;
  CStringFile* storedPool = nullptr;
  TRY {
    stored->IHashFile(bookRes, kKeyType, kBookId, 0, kKeyElement, kKeyLength);
    storedPool = new CStringFile;
    storedPool->IStringFile(bookRes, kPoolType, kBookId);
    if (load) {
      stored->Load();
      storedPool->Load();
      keyTable->CopyFrom(stored);
      keyTable->numEntries = stored->numEntries;
      namePool->CopyFrom(storedPool);
    } else {
      stored->CopyFrom(keyTable);
      namePool->Save();  // cuts the slack left by additions
      storedPool->CopyFrom(namePool);
    }
  }
  CATCH(code) {
    (void)code;
    stored->Dispose();
    __ForgetObject(storedPool);
    RERAISE;
  }
  ENDTRY
  stored->Dispose();
  storedPool->Dispose();
}

void COpeningBook::LoadCompiled() {
  NewTables();
  CopyTables(true);
  keyTable->numEntries = int32_t(GetBE32(*bookHeader + 8));
  nameIndex = Get1DetachedResource(kIndexType, kBookId);
  if (nameIndex && GetHandleSize(nameIndex) != cIndexSize) __ForgetHandle(&nameIndex);
}

// Opens the book read-only and loads the compiled book when it matches its
// key text. A book that does not is stale: it answers no lookups, and the
// file is not read again until the book is rebuilt. A file without a
// resource fork holds no compiled book and is left as it is.
void COpeningBook::Load() {
  if (keyTable || noBook || staleBook) return;
  int16_t saved = CurResFile();
  noBook = 1;
  FSSpec spec = BookToolsFile(kBookFileName);
  if (!FileExists(&spec)) return;
  TRY {
    OpenForks(fsRdPerm);
    noBook = 0;
    int32_t length = bookData->GetLength();
    staleBook = 1;
    if (bookRes->HasResFork()) {
      bookRes->Open(fsRdPerm);
      bookHeader = Get1DetachedResource(kHeaderType, kBookId);
      if (AcceptHeader(length)) {
        LoadCompiled();
        staleBook = 0;
        loaded = keyTable->fullyCached;
      } else {
        __ForgetHandle(&bookHeader);
      }
    }
    CloseForks();
  }
  CATCH(code) {
    (void)code;
    CloseForks();
    DropBook();
    staleBook = 1;
    UseResFile(saved);
    RERAISE;
  }
  ENDTRY
  UseResFile(saved);
}

// ---- Lookups and names ---------------------------------------------------------

Boolean COpeningBook::Lookup(PosHash hash, int16_t* eco, int16_t* variation) {
  uint32_t key[2] = {hash.low, hash.high};
  uint16_t value = 0;
  // A loaded book is read by many parsing threads at once; the first
  // lookup loads it, and a book being built keeps to the lock.
  if (loaded.load(std::memory_order_acquire)) {
    if (!keyTable->Find(key, &value)) return false;
  } else {
    std::lock_guard<std::recursive_mutex> lock(lookupLock);
    if (!keyTable) Load();
    if (noBook || staleBook || !keyTable) return false;
    if (!keyTable->Lookup(key, &value, 0)) return false;
  }
  // The variation's 7 bits are read unsigned, so 64..127 stay positive.
  if (eco) *eco = int16_t(value & 0x1FF);
  if (variation) *variation = int16_t(value >> 9);
  return true;
}

void COpeningBook::Insert(PosHash hash, int16_t eco, int16_t variation) {
  if (!keyTable) return;
  loaded = false;  // a changing table is read under the lock
  int16_t old = 0;
  if (Lookup(hash, &old, nullptr) && old > 0 && eco < old) {
    printd("Warning: book clash: %s", FormatECOString(old));
    printd(" v %s\n", FormatECOString(eco));
    return;
  }
  // A variation that does not fit its 7 bits is stored as the code's first.
  if (variation < 0 || variation > cMaxVariation) variation = 0;
  uint32_t key[2] = {hash.low, hash.high};
  uint16_t value = uint16_t(eco + variation * 512);
  keyTable->Insert(key, &value, 0);
}

int32_t COpeningBook::FindEntry(int16_t eco, int16_t variation) const {
  if (!nameIndex || eco < 1 || eco > cMaxEco || variation < 0) return -1;
  int32_t pos = Word(nameIndex, StartWord(eco));
  int32_t end = std::min<int32_t>(Word(nameIndex, StartWord(eco) + 1), kEntryWords);
  for (int16_t v = 0;; ++v) {
    if (pos >= end) return -1;
    int32_t n = Word(nameIndex, cEntryStart + pos);
    if (n == 0 || n > cMaxParts || pos + 1 + n > end) return -1;
    if (v == variation) return cEntryStart + pos;
    pos += 1 + n;
  }
}

const char* COpeningBook::FormatOpeningName(int16_t eco, int16_t variation) {
  static char name[cMaxNameLength + 2];
  name[0] = 0;
  int32_t at = FindEntry(eco, variation);
  if (at < 0) return name;
  int16_t options = PrefsShort(kPrefOpeningOptions);
  int32_t parts = (options & kAllNameParts) ? Word(nameIndex, at) : 1;
  int32_t length = 0;
  for (int32_t i = 0; i < parts; ++i) {
    const unsigned char* part = namePool ? namePool->GetPString(Word(nameIndex, at + 1 + i)) : nullptr;
    int32_t partLength = part ? part[0] : 0;
    char piece[2 * 256];
    if (options & kNoAbbreviation) {
      std::memcpy(piece, part + 1, size_t(partLength));
      piece[partLength] = 0;
    } else {
      AbbreviatePart(reinterpret_cast<const char*>(part + 1), partLength, piece);
    }
    int32_t separator = i ? 2 : 0;
    int32_t pieceLength = int32_t(std::strlen(piece));
    if (length + separator + pieceLength > cMaxNameLength) break;
    if (separator) std::memcpy(name + length, ", ", 2);
    std::memcpy(name + length + separator, piece, size_t(pieceLength) + 1);
    length += separator + pieceLength;
  }
  return name;
}

Boolean COpeningBook::OpeningNameMatch(int16_t eco, int16_t variation, char** words) {
  ASSERT(1 <= eco && eco <= 500);
  int32_t at = FindEntry(eco, variation);
  if (at < 0 || !namePool) return false;
  if (!words[0][0]) return true;  // nothing to match; the walk would read past the list
  int32_t j = 0;
  for (int32_t i = 0, n = Word(nameIndex, at); i < n; ++i) {
    const unsigned char* part = namePool->GetPString(Word(nameIndex, at + 1 + i));
    char text[256];
    std::memcpy(text, part + 1, part[0]);
    text[part[0]] = 0;
    if (StrMatch(text, words[j], part[0]) && !words[++j][0]) return true;
  }
  return false;
}

// ---- Saving --------------------------------------------------------------------

// Writes the compiled book into the book file's resource fork, opening it
// for writing when it is not open yet.
void COpeningBook::Save() {
  ASSERT(keyTable && namePool);
  Boolean wasOpen = bookRes && bookRes->IsOpen();
  int16_t saved = CurResFile();
  TRY {
    if (!wasOpen) {
      OpenForks(fsRdPerm);
      bookRes->Open(fsRdWrPerm);
    }
    if (!bookHeader) bookHeader = NewHandleOrFail(cHeaderSize);
    PutBE32(*bookHeader, uint32_t(cVersion));
    PutBE32(*bookHeader + 4, uint32_t(bookData->GetLength()));
    PutBE32(*bookHeader + 8, uint32_t(keyTable->numEntries));
    bookRes->MakeCurrent();
    static const unsigned char kNoName[1] = {0};
    FailOSErr(AddOrReplaceResource(bookHeader, kHeaderType, kBookId, kNoName));
    if (nameIndex) FailOSErr(AddOrReplaceResource(nameIndex, kIndexType, kBookId, kNoName));
    CopyTables(false);
    bookRes->Update();
    DetachResource(bookHeader);
    if (nameIndex) DetachResource(nameIndex);
    FailOSErr(ResError());
  }
  CATCH(code) {
    (void)code;
    if (!wasOpen) CloseForks();
    UseResFile(saved);
    RERAISE;
  }
  ENDTRY
  if (!wasOpen) CloseForks();
  UseResFile(saved);
}

// ---- Compiling -----------------------------------------------------------------

void COpeningBook::Rebuild() {
  printd("Rebuilding book\n");
  int16_t saved = CurResFile();
  TRY {
    BeginCompile();
    if (!noBook) {
      CompileKeyText();
      if (gBookNamesSource) {
        gBookNamesSource(this);
        printd("Names: %ld/%ld nodes used\n", long(keyTable->numEntries), long(keyTable->GetSize()));
      }
      CompileExtensions();
      EndCompile();
    }
  }
  CATCH(code) {
    (void)code;
    CloseForks();
    UseResFile(saved);
    RERAISE;
  }
  ENDTRY
  UseResFile(saved);
}

// Starts an empty book, with the book file's resource fork made current
// and open for writing. Without a book file there is nothing to compile.
void COpeningBook::BeginCompile() {
  DropBook();
  CloseForks();
  noBook = staleBook = 0;
  FSSpec spec = BookToolsFile(kBookFileName);
  if (!FileExists(&spec)) {
    noBook = 1;
    return;
  }
  OpenForks(fsRdPerm);
  if (!bookRes->HasResFork()) bookRes->CreateNew(gSignature, 'TEXT');
  bookRes->Open(fsRdWrPerm);
  bookHeader = NewHandleOrFail(cHeaderSize);
  std::memset(*bookHeader, 0, cHeaderSize);
  NewTables();
  lastNameEco = curEco = 0;
  inserting = 0;
  lineEco = 0;
  lineVariation = -1;
}

void COpeningBook::CompileKeyText() {
  Handle data = bookData->ReadAll();
  std::string text(*data, size_t(GetHandleSize(data)));
  DisposeHandle(data);
  ParseBookText(text);
  printd("Key: %ld/%ld nodes used\n", long(keyTable->numEntries), long(keyTable->GetSize()));
}

void COpeningBook::AddNamedLine(CChessObj* line, int16_t eco, const char* name) {
  if (eco <= 0) return;
  curEco = eco;
  lineVariation = eco == lineEco ? int16_t(lineVariation + 1) : int16_t(0);
  lineEco = eco;
  line->SetGameState(nullptr);
  line->GotoPly(line->lineEnd);
  Insert(BookHash(line), eco, lineVariation);
  SaveOpeningName(name, eco, lineVariation);
}

// Parses every line of the extension file into the book.
void COpeningBook::CompileExtensions() {
  std::vector<std::string> lines;
  if (!ReadExtensionLines(&lines)) return;
  for (const std::string& line : lines) ParseBookText(line);
  SortOpeningExtn();
  printd("Extn: %ld/%ld nodes used\n", long(keyTable->numEntries), long(keyTable->GetSize()));
}

// Parses a key text or an extension line into the book.
void COpeningBook::ParseBookText(const std::string& text) {
  CBookObj* game = nullptr;
  Handle h = nullptr;
  TRY {
    game = new CBookObj(this);
    h = NewHandleOrFail(SizeOfLength(text.size()));
    std::memcpy(*h, text.data(), text.size());
    game->SetMoveStyle(game->stylePreset, 0);  // book texts use the standard letters
    game->bookKeyMode = 1;
    game->ParseGame(h, 2);
  }
  CATCH(code) {
    (void)code;
    __ForgetObject(game);
    __ForgetHandle(&h);
    RERAISE;
  }
  ENDTRY
  __ForgetObject(game);
  __ForgetHandle(&h);
}

// Appends the line to the extension file, which is made when missing, and
// enters it into the loaded book.
void COpeningBook::SaveExtension(const char* line) {
  if (!keyTable) Load();
  if (!keyTable) return;
  std::string text(line, std::strcspn(line, "\r\n"));
  FSSpec spec = BookToolsFile(kExtensionFileName);
  if (!FileExists(&spec)) FailOSErr(FSpCreate(&spec, gSignature, 'TEXT', 0));
  FILE* file = fopen_spec(&spec, "a");
  if (!file) FailOSErr(ioErr);
  bool written = std::fprintf(file, "%s\n", text.c_str()) > 0;
  if (std::fclose(file) != 0 || !written) FailOSErr(ioErr);
  ParseBookText(text);
}

void COpeningBook::EndCompile() {
  Save();
  CloseForks();
}

// Appends the entry of (eco, variation) to the names index: the name split
// at commas into at most ten parts, each stored once in the pool. Codes
// must come in ascending order; an entry that does not fit the index, or a
// part whose pool offset does not fit 16 bits, is refused with a log line.
void COpeningBook::SaveOpeningName(const char* name, int16_t eco, int16_t variation) {
  if (!nameIndex) {
    nameIndex = NewHandleCanFail(cIndexSize);
    if (!nameIndex) return;
    std::memset(*nameIndex, 0, cIndexSize);
  }
  if (!name[0] || eco < 1 || eco > cMaxEco) return;
  if (eco != lastNameEco && eco != lastNameEco + 1)
    printd("Book inconsistency at %s, var %d\n", FormatECOString(eco), int(variation));
  if (eco < lastNameEco) return;
  if (eco != lastNameEco) {
    uint16_t end = lastNameEco ? Word(nameIndex, StartWord(lastNameEco) + 1) : 0;
    for (int16_t e = int16_t(lastNameEco + 1); e <= eco + 1; ++e) SetWord(nameIndex, StartWord(e), end);
    lastNameEco = eco;
  }
  char copy[256];
  std::strncpy(copy, name, sizeof copy - 1);
  copy[sizeof copy - 1] = 0;
  int32_t ids[cMaxParts];
  int32_t n = 0;
  for (char* p = copy;;) {
    char* comma = n < cMaxParts - 1 ? std::strchr(p, ',') : nullptr;
    if (comma) *comma = 0;
    ids[n++] = namePool->AddCString(p);
    if (!comma) break;
    for (p = comma + 1; *p == ' ';) ++p;
  }
  int32_t pos = Word(nameIndex, StartWord(eco) + 1);
  bool fits = pos + 1 + n <= kEntryWords;
  for (int32_t i = 0; i < n; ++i) fits = fits && ids[i] <= 0xFFFF;
  if (!fits) {
    printd("Book names full at %s, var %d\n", FormatECOString(eco), int(variation));
    return;
  }
  SetWord(nameIndex, cEntryStart + pos, uint16_t(n));
  for (int32_t i = 0; i < n; ++i) SetWord(nameIndex, cEntryStart + pos + 1 + i, uint16_t(ids[i]));
  SetWord(nameIndex, StartWord(eco) + 1, uint16_t(pos + 1 + n));
}
