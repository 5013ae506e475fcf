#include "database/IndexChecks.h"

#include <array>

#include "foundation/CIndexFile.h"

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;

// Slicing by eight: table k gives the CRC of a byte followed by k zero
// bytes, so that eight bytes are taken in one step.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t c = b;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
    t[0][b] = c;
  }
  for (size_t k = 1; k < 8; ++k) {
    for (uint32_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
  }
  return t;
}

constexpr Tables kTables = MakeTables();

}  // namespace

uint32_t Crc32(const void* bytes, size_t length, uint32_t crc) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  crc = ~crc;
  for (; length >= 8; length -= 8, p += 8) {
    const uint32_t low = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    crc = kTables[7][low & 0xFF] ^ kTables[6][(low >> 8) & 0xFF] ^ kTables[5][(low >> 16) & 0xFF] ^
          kTables[4][low >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
  }
  for (; length > 0; --length, ++p) crc = (crc >> 8) ^ kTables[0][(crc ^ *p) & 0xFF];
  return ~crc;
}

uint32_t PartCheck(CIndexFile* part) {
  uint32_t crc = 0;
  const int32_t count = part->GetSize();
  for (int32_t i = 0; i < count;) {
    const void* first = part->GetElement(i);
    // The elements from i that are in memory now: all, or the window's rest.
    const int32_t run = (part->fullyCached ? count : part->end) - i;
    crc = Crc32(first, size_t(run) * size_t(part->sizeUnit), crc);
    i += run;
  }
  return crc;
}
