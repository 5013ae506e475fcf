/*
 * Writes and reads the table that locates each copied game within a block of data. The reader
 * settles the byte order from the first word, then turns neighbouring offsets into ranges and
 * fails on the first inconsistent one.
 */
#include "database/ClipboardGames.h"

#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr uint32_t kOffsetMask = 0x0FFFFFFF;
constexpr int16_t kFirstType = 1, kLastType = 6;

uint32_t WordAt(const unsigned char* p, bool bigEndian) {
  if (bigEndian) return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

bool KnownType(uint32_t word) {
  const auto type = int16_t(word >> 28);
  return type >= kFirstType && type <= kLastType;
}

}  // namespace

void PutClipboardGameWord(Handle offsets, int32_t k, int16_t type, uint32_t offset) {
  // Type 3 at offset 0x1234 becomes the bytes 30 00 12 34; offset bits above the lower 28 are
  // dropped.
  const uint32_t word = uint32_t(type) << 28 | (offset & kOffsetMask);
  auto* p = reinterpret_cast<unsigned char*>(*offsets) + 4 * size_t(k);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(word >> (24 - 8 * i));
}

std::vector<ClipboardGame> ClipboardGames(Handle offsets, Size gameSize) {
  const Size size = GetHandleSize(offsets);
  std::vector<ClipboardGame> games;
  // An empty table yields no games and is not an error.
  if (size == 0) return games;
  const auto* bytes = reinterpret_cast<const unsigned char*>(*offsets);
  if (size % 4 != 0 || gameSize < 0) Failure(kFailBadClipboard);
  // A first word of offset 0 reads as a known type in one order only.
  const bool bigEndian = KnownType(WordAt(bytes, true)) && (WordAt(bytes, true) & kOffsetMask) == 0;
  // Read in the wrong order, 0x30000000 becomes 0x00000030, whose type 0 is unknown.
  if (!bigEndian && !(KnownType(WordAt(bytes, false)) && (WordAt(bytes, false) & kOffsetMask) == 0))
    Failure(kFailBadClipboard);
  const auto n = size_t(size / 4);
  games.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t word = WordAt(bytes + 4 * k, bigEndian);
    // Offsets 0, 40 and 90 in 120 bytes give [0, 40), [40, 90) and [90, 120).
    const uint32_t end = k + 1 < n ? WordAt(bytes + 4 * (k + 1), bigEndian) & kOffsetMask : uint32_t(gameSize);
    const uint32_t start = word & kOffsetMask;
    if (!KnownType(word) || start > end || end > uint32_t(gameSize)) Failure(kFailBadClipboard);
    games.push_back({int16_t(word >> 28), start, end});
  }
  return games;
}
