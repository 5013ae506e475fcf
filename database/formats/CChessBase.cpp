/*
 * Reads and appends game records, taking their places from the index and keeping a second list of
 * offsets on disk in step. Reading uses only the index; the offsets file is written but not read
 * here. A write goes in a fixed order: the record, then its offsets, then the index's last offset,
 * length and data size, so a failure leaves those index fields as they were. The offsets stream
 * opens on first need and is closed before the database is reopened, removed or disposed of.
 */
#include "database/formats/CChessBase.h"

#include <unistd.h>

#include <cerrno>

#include "chess/GameDataReaders.h"
#include "database/DatabaseFormats.h"
#include "database/formats/CBRecord.h"
#include "database/formats/VyxCodec.h"
#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CChessBase, CDatabase);

namespace {

constexpr int16_t kChessBaseFormat = 2;
constexpr OSType kOffsetsFileType = 'BINA';

CDatabase* MakeChessBase(CDirectorOwner* application) {
  auto* db = new CChessBase;
  db->IChessBase(application);
  return db;
}

// Initialising this constant is what makes the registration happen.
const bool gRegistered = (RegisterChessBase(), true);

bool PutElement(FILE* file, int32_t index, uint32_t value) {
  uint8_t bytes[4];
  PutBE32(bytes, value);
  return std::fseek(file, long(index) * 4, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4;
}

}  // namespace

void RegisterChessBase() {
  RegisterDatabaseFormat('.CBF', MakeChessBase);
  gGameDataReaders.cb = ParseCBGame;
}

void CChessBase::IChessBase(CDirectorOwner* application) { IDatabase(application, kChessBaseFormat); }

void CChessBase::Dispose() {
  CloseOffsets();
  CDatabase::Dispose();
}

void CChessBase::CloseOffsets() {
  if (offsetsStream) std::fclose(offsetsStream);
  // Cleared so that a second close does nothing and OpenOffsets opens the file anew.
  offsetsStream = nullptr;
}

void CChessBase::OpenFile(FSSpec* spec) {
  CloseOffsets();
  CDatabase::OpenFile(spec);
}

// The open offsets stream goes on with the moved file.
void CChessBase::MoveOffsetsFile(const FSSpec& oldData) {
  FailOSErr(MoveOffsetsAlong(formatNo, oldData, gameIndex->dataSpec));
}

void CChessBase::Remove() {
  CloseOffsets();
  CDatabase::Remove();
}

FSSpec CChessBase::OffsetsFileSpec() const {
  FSSpec spec;
  ::OffsetsFileSpec(formatNo, gameIndex->dataSpec, &spec);
  return spec;
}

OSErr CChessBase::OpenOffsets() {
  if (offsetsStream) return noErr;
  FSSpec spec = OffsetsFileSpec();
  // This mode keeps the contents but needs an existing file, so a failed open is followed by
  // creating the file and trying once more.
  offsetsStream = fopen_own_spec(&spec, "r+b");
  if (offsetsStream) return noErr;
  if (OSErr err = TBCreateOwnFile(&spec, gSignature, kOffsetsFileType)) return err;
  offsetsStream = fopen_own_spec(&spec, "r+b");
  return offsetsStream ? OSErr(noErr) : OSErrFromErrno(errno);
}

Handle CChessBase::ReadGame(int32_t n) {
  ASSERT(n >= 0 && n < gameIndex->nGames);
  gCurGameNo = n;
  int32_t offset, length;
  gameIndex->GetOffset(n, &offset, &length);
  if (offset < 0 || offset >= gameIndex->dataSize) {
    printd("Game %ld: corrupted offset (%ld)\n", long(n), long(offset));
    errno = 13;
    gameIndex->lastLength = 1;
    return nullptr;
  }
  // The length from the index is replaced by the one the record's header gives, or by the one
  // ReadCBGame sets on refusal.
  Handle data = ReadCBGame(dataStream, offset, &length);
  gameIndex->lastLength = length;
  return data;
}

int32_t CChessBase::WriteGame(Handle data) {
  const int32_t n = gameIndex->nGames;
  gCurGameNo = n;
  // Appends where the index says the data ends, not at the physical end of the file.
  const int32_t offset = gameIndex->dataSize;
  // Cleared so that a code found after a failed write belongs to this write; with none, the result
  // is -1.
  errno = 0;
  if (!WriteCBGame(data, dataStream, offset)) {
    // The next record goes to the same place, over what was half written.
    std::clearerr(dataStream);
    if (errno) Failure(OSErrFromErrno(errno));
    return -1;
  }
  const int32_t length = int32_t(GetHandleSize(data));
  if (OSErr err = WriteOffsets(n, offset, length)) {
    // A record the offsets file does not list is not kept either.
    if (ftruncate(fileno(dataStream), offset) != 0) printd("Game %ld: the record cannot be taken back\n", long(n));
    Failure(err);
  }
  gameIndex->lastOffset = offset;
  gameIndex->lastLength = length;
  gameIndex->dataSize = offset + length;
  return n;
}

void CChessBase::SetOffset(int32_t n, int32_t offset, int32_t length) {
  if (WriteOffsets(n, offset, length)) printd("Game %ld: the offsets file cannot be written\n", long(n));
}

OSErr CChessBase::WriteOffsets(int32_t n, int32_t offset, int32_t length) {
  if (readOnly || n < 0) return noErr;
  if (OSErr err = OpenOffsets()) return err;
  errno = 0;
  // A first game of 100 bytes at 0 writes 2, 2, 103. A second of 80 bytes at 100 sets element 0 to
  // 3, writes 103 again over the old end, then 184, and the file is cut to 16 bytes. The flush
  // precedes the cut so that buffered elements are not written after it.
  const bool written = PutElement(offsetsStream, 0, uint32_t(n + 2)) &&
                       PutElement(offsetsStream, n + 1, uint32_t(offset + n + 2)) &&
                       PutElement(offsetsStream, n + 2, uint32_t(offset + length + n + 3)) &&
                       std::fflush(offsetsStream) == 0 && ftruncate(fileno(offsetsStream), (n + 3) * 4L) == 0;
  if (written) return noErr;
  std::clearerr(offsetsStream);
  return errno ? OSErrFromErrno(errno) : OSErr(ioErr);
}
