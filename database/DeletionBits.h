// The deletion bitmap of a database's games, read in place.
#pragma once

#include <cstdint>

#include "foundation/CIndexFile.h"

constexpr int32_t kWordGames = 32;  // games of one 32-bit word of the bitmap

// Bit n % 8 of byte n / 8 is game n.
struct DeletionBits {
  const uint8_t* bytes = nullptr;
  int32_t size = 0;
  explicit DeletionBits(CIndexFile* set) {
    if (set && set->data) {
      bytes = reinterpret_cast<const uint8_t*>(*set->data);
      size = set->GetSize();
    }
  }
  bool operator[](int32_t n) const { return n / 8 < size && ((bytes[n / 8] >> (n % 8)) & 1); }
  // No game of the 32-game word that starts at game n is deleted.
  bool WordClear(int32_t n) const {
    for (int32_t i = n / 8; i < n / 8 + kWordGames / 8 && i < size; ++i)
      if (bytes[i]) return false;
    return true;
  }
};
