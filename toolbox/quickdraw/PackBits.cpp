/*
 * Packs a row by alternating repeated runs with literal stretches, and unpacks it with both input
 * and output bounds checked before each copy.
 */
#include "toolbox/quickdraw/PackBits.h"

#include <algorithm>
#include <cstring>

void PackRow(const uint8_t* row, size_t length, std::vector<uint8_t>* out) {
  size_t i = 0;
  while (i < length) {
    size_t run = 1;
    while (i + run < length && run < 128 && row[i + run] == row[i]) ++run;
    // A pair stays literal, since coding it as a run would save nothing. The bytes A A A B C
    // become 0xFE A, then 0x01 B C.
    if (run >= 3) {
      out->push_back(uint8_t(1 - int(run)));
      out->push_back(row[i]);
      i += run;
      continue;
    }
    // A literal stretch ends where a run of three begins.
    size_t start = i, n = 0;
    while (i < length && n < 128) {
      if (i + 2 < length && row[i] == row[i + 1] && row[i] == row[i + 2]) break;
      ++i;
      ++n;
    }
    // n is at least 1 here, because a run of three at the start would have been taken above.
    out->push_back(uint8_t(n - 1));
    out->insert(out->end(), row + start, row + start + n);
  }
}

size_t UnpackRow(const uint8_t* data, size_t size, uint8_t* row, size_t length) {
  size_t in = 0, outPos = 0;
  while (outPos < length) {
    if (in >= size) return 0;
    auto n = int8_t(data[in++]);
    if (n == -128) continue;
    if (n >= 0) {
      size_t count = size_t(n) + 1;
      if (in + count > size || outPos + count > length) return 0;
      std::memcpy(row + outPos, data + in, count);
      in += count;
      outPos += count;
    } else {
      size_t count = size_t(1 - n);
      if (in >= size || outPos + count > length) return 0;
      std::memset(row + outPos, data[in++], count);
      outPos += count;
    }
  }
  // This can be less than size: reading stops once the row is full.
  return in;
}
