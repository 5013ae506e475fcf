#include "database/formats/CVyxBase.h"

#include <algorithm>
#include <cerrno>

#include "chess/GameDataReaders.h"
#include "database/formats/VyxCodec.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CVyxBase, CDatabase);

namespace {

constexpr int16_t kVyxFormat = 1;

CDatabase* MakeVyxBase(CDirectorOwner* application) {
  auto* db = new CVyxBase;
  db->IVyxBase(application);
  return db;
}

// The class and its record reader are there as soon as the class is linked.
const bool gRegistered = [] {
  RegisterDatabaseFormat('.VYX', MakeVyxBase);
  gGameDataReaders.vyx = ParseVyxGame;
  return true;
}();

// The length field at the start of the record at `offset`, 0 when unreadable.
int32_t StoredLength(FILE* file, int32_t offset) {
  uint8_t bytes[2];
  if (std::fseek(file, offset, SEEK_SET) != 0 || std::fread(bytes, 1, 2, file) != 2) return 0;
  return GetBE16(bytes);
}

}  // namespace

void CVyxBase::IVyxBase(CDirectorOwner* application) { IDatabase(application, kVyxFormat); }

Handle CVyxBase::ReadGame(int32_t n) {
  ASSERT(n >= 0 && n < gameIndex->nGames);
  gCurGameNo = n;
  int32_t offset, length;
  gameIndex->GetOffset(n, &offset, &length);
  // The sequential pass of a rebuild knows no length: the record tells it.
  if (offset < 0 || offset > gameIndex->dataSize) length = 0;
  else if (length < 1 || length > kVyxMaxRecord) length = StoredLength(dataStream, offset);
  if (length > 0) {
    gameIndex->lastLength = length;
    // A record that the end of the data cuts off is read as far as it
    // goes, and parses as damaged.
    return ReadVyxGame(dataStream, offset, std::min(length, gameIndex->dataSize - offset));
  }
  printd("Game %ld: corrupted length (%ld)\n", long(n), long(length));
  errno = 13;
  gameIndex->lastLength = 1;  // a rebuild goes on one byte further
  return nullptr;
}

int32_t CVyxBase::WriteGame(Handle data) {
  const int32_t n = gameIndex->nGames;
  gCurGameNo = n;
  const int32_t offset = gameIndex->dataSize;
  errno = 0;
  if (!WriteVyxGame(data, dataStream, offset)) {
    // The next record goes to the same place, over what was half written.
    std::clearerr(dataStream);
    if (errno) Failure(OSErrFromErrno(errno));
    return -1;
  }
  gameIndex->lastOffset = offset;
  gameIndex->lastLength = int32_t(GetHandleSize(data));
  gameIndex->dataSize = offset + gameIndex->lastLength;
  return n;
}
