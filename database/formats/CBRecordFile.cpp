// Reading and writing the old ChessBase format's records (CBRecord.h).
#include <cerrno>
#include <cstring>
#include <vector>

#include "database/formats/CBRecord.h"
#include "database/formats/VyxCodec.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// Leaves the bytes as they are, so only the check byte matters. Its sum starts at 0x5A, so a
// header of zeros gives 0x5A, differs from its own last byte of 0 and is refused.
class PlainRecords : public RecordScrambler {
 public:
  void UnscrambleHeader(uint8_t*) const override {}
  void UnscrambleBody(const uint8_t*, uint8_t*, size_t) const override {}
  void Scramble(uint8_t*, size_t) const override {}
  uint8_t CheckByte(const uint8_t* header) const override {
    unsigned sum = 0x5A;
    for (int i = 0; i < kCBHeaderSize - 1; ++i) sum += header[i];
    return uint8_t(sum);
  }
  bool CheckHolds(const uint8_t* header) const override { return header[kCBHeaderSize - 1] == CheckByte(header); }
};

// Ends a read with null and errno 13, while length still tells the caller how many bytes to count
// for the refused record.
Handle Refused(int32_t* length, int32_t usable) {
  *length = usable;
  errno = 13;
  return nullptr;
}

}  // namespace

const RecordScrambler& OwnRecordScrambler() {
  static const PlainRecords plain;
  return plain;
}

int32_t CBRecordLength(const uint8_t* header) {
  // The count is stored one too high: 41 means 40 bytes of moves, and a stored 0 gives -1, no
  // valid length. The masks below keep the low six bits of each text length, as the upper two
  // carry ECO bits.
  const int32_t moves = int32_t(GetBE16(header + 2)) - 1;
  if (moves < 0) return -1;
  return kCBHeaderSize + (header[4] & 0x3F) + (header[5] & 0x3F) + moves + GetBE16(header + 6) +
         ((header[10] & 1) ? kCBPositionSize : 0);
}

Handle ReadCBGame(FILE* file, int32_t offset, int32_t* length, const RecordScrambler& scrambler) {
  uint8_t header[kCBHeaderSize];
  if (std::fseek(file, offset, SEEK_SET) != 0 || std::fread(header, 1, sizeof header, file) != sizeof header)
    return Refused(length, 1);
  scrambler.UnscrambleHeader(header);
  const int32_t full = CBRecordLength(header);
  // This length comes from the file and sizes both the allocation and the read, so it is bounded
  // first.
  if (full < 0 || full > kCBMaxRecord) return Refused(length, VYX_CORRUPT(1));
  *length = full;
  Handle data = NewHandle(full);
  if (!data) return nullptr;
  auto* bytes = reinterpret_cast<uint8_t*>(*data);
  std::memcpy(bytes, header, sizeof header);
  const size_t rest = size_t(full - kCBHeaderSize);
  const bool whole = std::fread(bytes + kCBHeaderSize, 1, rest, file) == rest;
  // The body is unscrambled in place, and only when all of it was read. The check needs just the
  // header, so a short record can log a checksum error too.
  if (whole) scrambler.UnscrambleBody(header, bytes + kCBHeaderSize, rest);
  const bool checked = scrambler.CheckHolds(header);
  if (!checked) printd("Game %ld: checksum error\n", long(gCurGameNo));
  if (whole && checked) return data;
  DisposeHandle(data);
  return Refused(length, full);
}

bool WriteCBGame(Handle record, FILE* file, int32_t offset, const RecordScrambler& scrambler) {
  const size_t size = size_t(GetHandleSize(record));
  ASSERT(size >= size_t(kCBHeaderSize) && CBRecordLength(reinterpret_cast<uint8_t*>(*record)) == int32_t(size));
  // A copy is changed, so the caller's record stays plain. The check byte is computed from the
  // plain header and must be set before Scramble.
  std::vector<uint8_t> stored(reinterpret_cast<uint8_t*>(*record), reinterpret_cast<uint8_t*>(*record) + size);
  stored[kCBHeaderSize - 1] = scrambler.CheckByte(stored.data());
  scrambler.Scramble(stored.data(), size);
  const bool written = std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(stored.data(), 1, size, file) == size;
  return std::fflush(file) == 0 && written;
}
