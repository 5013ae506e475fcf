/*
 * Keeps a database whose offsets file holds the start of each game followed by the end of the
 * data. Ordinary reads take a game's place from the index, while a rebuild takes it from a copy of
 * the offsets file and reports each place back through the index's lastOffset and lastLength.
 * LoadOffsets must run before elements are read or set; it loads once and can restore the list
 * from a ready index. Writes append the record and change the offsets in memory, and DoSave, or a
 * move of the files, puts them on disk.
 */
#include "database/formats/CNicBase.h"

#include <algorithm>
#include <cerrno>

#include "chess/GameDataReaders.h"
#include "database/DatabaseFormats.h"
#include "database/formats/NicCodec.h"
#include "database/formats/VyxCodec.h"
#include "foundation/AppFolders.h"
#include "foundation/CDataFile.h"
#include "foundation/CIndexFile.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CNicBase, CDatabase);

namespace {

constexpr int16_t kNicFormat = 3;
constexpr int32_t kElementSize = 4;

CDatabase* MakeNicBase(CDirectorOwner* application) {
  auto* db = new CNicBase;
  db->INicBase(application);
  return db;
}

// The class and its record reader are there as soon as the class is linked.
const bool gRegistered = (RegisterNicBase(), true);

}  // namespace

void RegisterNicBase() {
  RegisterDatabaseFormat('.G30', MakeNicBase);
  gGameDataReaders.nic = ParseNicGame;
}

void CNicBase::INicBase(CDirectorOwner* application) { IDatabase(application, kNicFormat); }

void CNicBase::Dispose() {
  __ForgetObject(offsets);
  CDatabase::Dispose();
}

void CNicBase::OpenFile(FSSpec* spec) {
  // Must come first, as MakeOffsetsFile derives its file name from the index's data file.
  CDatabase::OpenFile(spec);
  MakeOffsetsFile();  // anew when reopened in place of a compacted copy
}

// Only sets up the object; nothing is read until LoadOffsets. Unsaved changes in the old object
// are dropped, so MoveOffsetsFile saves before calling this.
void CNicBase::MakeOffsetsFile() {
  __ForgetObject(offsets);
  offsetsLoaded = false;
  OffsetsFileSpec(formatNo, gameIndex->dataSpec, &offsetsSpec);
  offsets = new CIndexFile;
  offsets->IIndexFile(NewOwnDataFile(offsetsSpec), offsetsKind, -1, 0, kElementSize);
}

Boolean CNicBase::DoSave() {
  CDatabase::DoSave();
  if (!gameIndex || readOnly) return true;
  // Loading here lets a missing or mismatched offsets file be restored at a save even if no game
  // was written.
  if (gameIndex->indexState == kIndexReady) LoadOffsets();
  if (offsetsLoaded) offsets->Save();
  return true;
}

// The offsets are saved where they were and read again from the new place.
void CNicBase::MoveOffsetsFile(const FSSpec& oldData) {
  if (offsetsLoaded) offsets->Save();
  FailOSErr(MoveOffsetsAlong(formatNo, oldData, gameIndex->dataSpec));
  MakeOffsetsFile();
}

void CNicBase::Remove() {
  if (offsets && offsets->Exists()) offsets->Remove();
  __ForgetObject(offsets);
  offsetsLoaded = false;
  CDatabase::Remove();
}

int32_t CNicBase::Element(int32_t k) {
  // With no elements, asking for the last one means k = -1. The answer -1 equals no file length,
  // so LoadOffsets sees a mismatch.
  if (k < 0 || k >= offsets->GetSize()) return -1;
  return int32_t(GetBE32(static_cast<const uint8_t*>(offsets->GetElement(k))));
}

void CNicBase::PutElement(int32_t k, int32_t value) {
  uint8_t bytes[kElementSize];
  PutBE32(bytes, uint32_t(value));
  offsets->SetElement(k, bytes);
}

void CNicBase::LoadOffsets() {
  if (offsetsLoaded) return;
  std::fseek(dataStream, 0, SEEK_END);
  // Measured on the file itself, since the index may be out of step or still being built.
  const int32_t dataLength = int32_t(std::ftell(dataStream));
  if (!readOnly) CreateMissingPart(offsetsSpec);
  bool loaded = false;
  if (dataLength > 0 && offsets->Exists()) {
    TRY {
      offsets->Load();
      loaded = true;
    }
    // A failed load counts as a missing file: loaded stays false and the list is emptied below.
    CATCH(code) {}
    ENDTRY
  }
  if ((dataLength == 0 || !loaded) && !readOnly) {
    offsets->Empty();
    if (dataLength == 0) PutElement(0, 0);
  }
  offsetsLoaded = true;
  // The last element is the end of the last game and must equal the file's length.
  if (Element(offsets->GetSize() - 1) != dataLength) {
    printd("%s\n", loaded ? "Mismatched offsets v filelength" : "No offset data");
    // During a rebuild the index is what is being made from these offsets, so it cannot serve as
    // their source.
    if (gameIndex->indexState == kIndexReady && gameIndex->opKind != kOpRebuild && !readOnly) OffsetsFromIndex();
  }
}

// Writes one element more than there are games: games at 0 and 100 in 180 bytes of data give 0,
// 100, 180.
void CNicBase::OffsetsFromIndex() {
  offsets->Empty();
  const int32_t n = gameIndex->nGames;
  for (int32_t k = 0; k < n; ++k) {
    int32_t offset, length;
    gameIndex->GetOffset(k, &offset, &length);
    PutElement(k, offset);
  }
  PutElement(n, gameIndex->dataSize);
}

Handle CNicBase::ReadGame(int32_t n) {
  ASSERT(n >= 0 && n < gameIndex->nGames);
  // SetOffset compares against readingGame during a rebuild, so it is set before the read.
  gCurGameNo = readingGame = n;
  if (gameIndex->opKind == kOpRebuild) return ReadScanned();
  int32_t offset, length;
  gameIndex->GetOffset(n, &offset, &length);
  if (length < 1 || length > kNicMaxRecord) {
    printd("Game %ld: corrupted length (%ld)\n", long(n), long(length));
    errno = 13;
    return nullptr;
  }
  return ReadNicGame(dataStream, offset, length);
}

// The rebuild reads the data once from start to end, each record where the
// offsets file says; a record whose offsets are damaged is passed over and
// the rebuild goes on after the last good one.
Handle CNicBase::ReadScanned() {
  if (gameIndex->lastOffset + gameIndex->lastLength == 0) {  // the rebuild's first read
    LoadOffsets();
    scan.resize(size_t(std::max<int32_t>(offsets->GetSize(), 0)));
    // A copy is needed because SetOffset overwrites the elements while the rebuild is still
    // reading the old ones.
    for (size_t k = 0; k < scan.size(); ++k) scan[k] = Element(int32_t(k));
    scanNext = 0;
    scanEnd = 0;
  }
  const int32_t dataLength = gameIndex->dataSize;
  errno = 13;
  // A record needs its own element and the next. Adding on the left avoids the unsigned wrap that
  // size() - 1 would give for an empty list.
  if (scanNext + 1 >= scan.size()) {
    gameIndex->lastOffset = dataLength;  // nothing more to read: the rebuild ends
    gameIndex->lastLength = 0;
    return nullptr;
  }
  // With 0, 100, 180 the first read takes 0 to 100 and the second 100 to 180; the third finds no
  // pair and ends the rebuild.
  const int32_t offset = scan[scanNext], end = scan[scanNext + 1];
  scanNext += 1;
  if (offset < 0 || end > dataLength || end - offset < 1 || end - offset > kNicMaxRecord) {
    printd("Game %ld: corrupted offsets (%ld to %ld)\n", long(readingGame), long(offset), long(end));
    gameIndex->lastOffset = scanEnd;
    gameIndex->lastLength = 0;
    return nullptr;
  }
  gameIndex->lastOffset = offset;
  gameIndex->lastLength = end - offset;
  Handle data = ReadNicGame(dataStream, offset, end - offset);
  // Moves on only for a record that was read, so damaged offsets later send the index back to the
  // end of the last good one.
  if (data) scanEnd = end;
  return data;
}

int32_t CNicBase::WriteGame(Handle data) {
  // Must precede the append: LoadOffsets compares the last element with the file's length, which
  // the new record would change.
  LoadOffsets();
  const int32_t n = gameIndex->nGames;
  gCurGameNo = n;
  const int32_t size = int32_t(GetHandleSize(data));
  errno = 0;
  const int32_t offset = WriteNicGame(data, dataStream);
  if (offset < 0) {
    std::clearerr(dataStream);
    if (errno) Failure(OSErrFromErrno(errno));
    return -1;
  }
  // Done before the index fields change, so a failure raised here leaves them at the previous
  // game.
  SetOffset(n, offset, size);
  gameIndex->lastOffset = offset;
  gameIndex->lastLength = size;
  gameIndex->dataSize = offset + size;
  return n;
}

void CNicBase::SetOffset(int32_t n, int32_t offset, int32_t length) {
  const bool rebuilding = gameIndex->opKind == kOpRebuild;
  // While rebuilding, a call for a game before the one being read changes nothing.
  if (rebuilding && n < readingGame) return;
  LoadOffsets();
  if (n >= 0) PutElement(n, offset);
  // This end mark is replaced when game n + 1 gets its offset. For n = -1 it is element 0, the
  // only one written.
  PutElement(n + 1, offset + length);
  // The rebuild writes the offsets anew, without the games it passed over.
  if (rebuilding && offset + length >= gameIndex->dataSize) offsets->SetSize(n + 2);
}
