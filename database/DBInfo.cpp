/*
 * Converts a database description between its structure in memory and a fixed big-endian record.
 * The two functions mirror each other field by field, so an offset changed in one has to change in
 * the other.
 */
#include "database/DBInfo.h"

#include <cstring>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"

namespace {
constexpr int kNameOffset = 6;
constexpr int kNameBytes = 64;
constexpr int kCountsOffset = 88;
}  // namespace

bool ReadDBInfo(const uint8_t* stored, DBInfo& info) {
  // Checked before anything is copied, so a refused record leaves the caller's info as it was.
  if (stored[kNameOffset] >= kNameBytes) return VYX_CORRUPT(false);
  info = DBInfo{};
  info.spec.vRefNum = int16_t(GetBE16(stored));
  info.spec.parID = int32_t(GetBE32(stored + 2));
  // The length byte is copied along with the characters, so a name of 5 takes 6 bytes.
  std::memcpy(info.spec.name, stored + kNameOffset, stored[kNameOffset] + 1u);
  info.type = GetBE32(stored + 72);
  info.parentRow = int16_t(GetBE16(stored + 76));
  info.folderDirID = int32_t(GetBE32(stored + 80));
  info.flags = int16_t(GetBE16(stored + 84));
  const uint8_t* p = stored + kCountsOffset;
  info.modDate = GetBE32(p);
  info.dataForkSize = int32_t(GetBE32(p + 4));
  info.resForkSize = int32_t(GetBE32(p + 8));
  info.nGames = int32_t(GetBE32(p + 12));
  info.delGames = int32_t(GetBE32(p + 16));
  for (int i = 0; i < 4; ++i) info.resultCounts[i] = int32_t(GetBE32(p + 20 + 4 * i));
  info.totalKB = int32_t(GetBE32(p + 36));
  return true;
}

void WriteDBInfo(const DBInfo& info, uint8_t* stored) {
  // Clears the padding, the spare field and the unused end of the name, which are not written
  // below.
  std::memset(stored, 0, kDBInfoSize);
  PutBE16(stored, uint16_t(info.spec.vRefNum));
  PutBE32(stored + 2, uint32_t(info.spec.parID));
  // A longer name is cut to 63 characters, the most ReadDBInfo accepts.
  uint8_t length = info.spec.name[0] < kNameBytes ? info.spec.name[0] : kNameBytes - 1;
  stored[kNameOffset] = length;
  std::memcpy(stored + kNameOffset + 1, info.spec.name + 1, length);
  PutBE32(stored + 72, info.type);
  PutBE16(stored + 76, uint16_t(info.parentRow));
  PutBE32(stored + 80, uint32_t(info.folderDirID));
  PutBE16(stored + 84, uint16_t(info.flags));
  uint8_t* p = stored + kCountsOffset;
  PutBE32(p, info.modDate);
  PutBE32(p + 4, uint32_t(info.dataForkSize));
  PutBE32(p + 8, uint32_t(info.resForkSize));
  PutBE32(p + 12, uint32_t(info.nGames));
  PutBE32(p + 16, uint32_t(info.delGames));
  for (int i = 0; i < 4; ++i) PutBE32(p + 20 + 4 * i, uint32_t(info.resultCounts[i]));
  PutBE32(p + 36, uint32_t(info.totalKB));
}
