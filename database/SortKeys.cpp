// The sort key table, the comparisons and the quicksort of the game list.
#include "database/SortKeys.h"

#include <algorithm>
#include <utility>

#include "database/CDatabase.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/QSort.h"
#include "foundation/Strings.h"

// Indexed by sort type, so the row order is fixed. Entries left out of a row are zero, and
// SortKeyCount reads a row up to its first kKeyGame.
const int16_t keysequence[kSortTypes][kSortKeys] = {
    {kKeyWhite, kKeyBlack, kKeyYear, kKeyEvent, kKeyRound, kKeyDate},
    {kKeyYear, kKeyEvent, kKeyRound, kKeyDate, kKeyWhite, kKeyBlack},
    {kKeyResult, kKeyPlies, kKeyYear, kKeyDate},
    {kKeyEco, kKeyYear, kKeyEvent, kKeyRound, kKeyDate},
    {},
    {kKeyBlack, kKeyWhite, kKeyYear, kKeyEvent, kKeyRound, kKeyDate},
    {kKeyDate, kKeyEvent, kKeyRound, kKeyWhite, kKeyBlack},
    {kKeyPlies, kKeyResult, kKeyYear, kKeyDate},
    {kKeyEvent, kKeyYear, kKeyRound, kKeyDate, kKeyWhite, kKeyBlack},
    {kKeyName, kKeyCount},
    {kKeyCount, kKeyName},
    {kKeyWhite},
};

CDatabase* gSortDB = nullptr;
// NameCompare reads the first two entries, so this must point at a key row before names are
// sorted.
const int16_t* gKeys = nullptr;
CStringFile* gNamesIndex = nullptr;
SortProgress gSortProgress = {};
Boolean gSortOrigEco = false;

namespace {
constexpr int64_t kProgressMask = 16383;
constexpr int16_t kChess960Flag = 0x100;
constexpr int16_t kHeaderEcoFlag = 0x400;
constexpr int32_t kChess960Rank = 1000;
constexpr int32_t kNoEcoRank = 2000;
constexpr int32_t kVariations = 64;

// A random element as pivot; elements below it passed from the left, above
// it from the right, the stopping pair swapped until the scans meet; the
// pivot put in its place, the smaller side sorted by recursion and the
// larger by the loop.
template <int W>
void doFastQSort(PackedKey<W>* first, PackedKey<W>* end, SortRandom& random) {
  while (end - first >= 2) {
    // The pivot waits in first[0], outside both scans; the loop condition keeps the modulus at 2
    // or more.
    std::swap(first[0], first[random.Next() % (end - first)]);
    PackedKey<W>* left = first + 1;
    PackedKey<W>* right = end - 1;
    // Both scans stop on keys equal to the pivot, so long runs of duplicates still split near the
    // middle.
    for (;;) {
      while (left <= right && DBCompare(left, first) < 0) ++left;
      while (left <= right && DBCompare(right, first) > 0) --right;
      if (left >= right) break;
      std::swap(*left++, *right--);
    }
    // Here right stands on the last key not above the pivot, or on first itself, so the swap puts
    // the pivot in its final place.
    std::swap(*first, *right);
    // Recursing only into the smaller side keeps the stack depth logarithmic even with bad pivots.
    if (right - first < end - right - 1) {
      doFastQSort(first, right, random);
      first = right + 1;
    } else {
      doFastQSort(right + 1, end, random);
      end = right;
    }
  }
}
}  // namespace

// A cancel leaves through Failure here, whereas MovesCheckpoint returns true and its caller has to
// stop.
void CompareCheckpoint() {
  ASSERT(gSortDB);
  const SortProgress& p = gSortProgress;
  CGameIndex* index = gSortDB->gameIndex;
  if (index->cancelRequested) Failure(kFailCancelled);
  // True once in 16384 counts, when the low 14 bits are zero.
  if ((p.compares & kProgressMask) == 0) {
    index->ShowProgress(kOpSort, int32_t(p.compares / p.scale), int32_t(p.maxCompares / p.scale));
  }
}

bool MovesCheckpoint(int64_t moved, int64_t total, bool show) {
  ASSERT(gSortDB);
  const SortProgress& p = gSortProgress;
  CGameIndex* index = gSortDB->gameIndex;
  if (index->cancelRequested) return true;
  if (show) {
    // Moves fill what the compares left of the bar: with 600 of 1000 compares done, 50 of 100
    // moves show 800. The max avoids dividing by zero.
    const int64_t done = p.compares + (p.maxCompares - p.compares) * moved / std::max<int64_t>(total, 1);
    index->ShowProgress(kOpSort, int32_t(done / p.scale), int32_t(p.maxCompares / p.scale));
  }
  return false;
}

template <int W>
void qsort1(PackedKey<W>* list, int32_t n) {
  SortRandom random(1);
  doFastQSort(list, list + n, random);
}
// The template body is visible only here, so another key width needs its own line to link.
template void qsort1(PackedKey<1>*, int32_t);
template void qsort1(PackedKey<2>*, int32_t);
template void qsort1(PackedKey<3>*, int32_t);
template void qsort1(PackedKey<4>*, int32_t);

int SortKeyCount(int16_t sortType) {
  int n = 0;
  while (n < kMaxCompareKeys && keysequence[sortType][n] != kKeyGame) ++n;
  return n;
}

int NameCompare(const void* a, const void* b) {
  const auto* x = static_cast<const NameRecord*>(a);
  const auto* y = static_cast<const NameRecord*>(b);
  for (int k = 0; k < 2; ++k) {
    int result = 0;
    if (gKeys[k] == kKeyName) {
      result = pstrcasecmp(gNamesIndex->GetPString(x->name), gNamesIndex->GetPString(y->name));
    } else if (gKeys[k] == kKeyCount) {
      // Larger counts come first.
      result = y->count < x->count ? -1 : y->count > x->count;
    }
    if (result != 0) return result;
  }
  // Ties fall back to the name number, so only records with the same name compare equal.
  return x->name < y->name ? -1 : x->name > y->name;
}

// Codes 1, 3, 2 lead in that order and 0 ranks 32; another code keeps its number, so 5 lands
// between 2 and 0.
int32_t ResultRank(int16_t result) {
  switch (result) {
    case 1:
      return 0;
    case 3:
      return 1;
    case 2:
      return 2;
    case 0:
      return 32;
    default:
      return result;
  }
}

// The low ten bits are the code, the top six the variation, at most 63, so it never reaches the
// next code: 2053 splits into 5 and 2 and ranks 5 * 64 + 2 = 322.
int32_t EcoRank(int16_t ecoWord, int16_t headerEco, int16_t flags) {
  const int32_t eco = uint16_t(ecoWord) % 1024;
  const int32_t variation = uint16_t(ecoWord) / 1024;
  int32_t rank = eco != 0 ? eco : kNoEcoRank;
  // A header code in use wins over the Chess960 flag.
  if (gSortOrigEco && (flags & kHeaderEcoFlag) && headerEco != 0) {
    rank = headerEco;
  } else if (flags & kChess960Flag) {
    rank = kChess960Rank + eco;
  }
  return rank * kVariations + (rank < kChess960Rank ? variation : 0);
}

// Later plies rank lower, then moves by their place in afterMoves: ply 20, row 3 gives 65515 * 64
// + 3. An unlisted move takes row afterCount, which must stay below 64 to keep plies apart.
int32_t PlyMoveRank(int32_t plyWord, const uint16_t* afterMoves, int afterCount) {
  const int32_t ply = int32_t(uint32_t(plyWord) >> 16);
  const uint16_t move = uint16_t(plyWord & 0xFFFF);
  int row = 0;
  while (row < afterCount && afterMoves[row] != move) ++row;
  return (0xFFFF - ply) * kVariations + row;
}
