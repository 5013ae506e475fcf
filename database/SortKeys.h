// The sort types of the game list and the names lists, and the comparisons
// and quicksort that order them.
//
// A game-list sort works on keys made once per sort: for each row, one
// number per key of the type's row of `keysequence` (names as their rank in
// the names pool, dates as one number, ...) and the game number, packed into
// a few words that compare as the key table orders the rows.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

class CDatabase;
class CStringFile;

constexpr int kSortTypes = 12;
constexpr int kSortKeys = 8;
constexpr int kMaxCompareKeys = 7;

enum SortKey : int16_t {
  kKeyGame = 0,
  kKeyWhite = 1,
  kKeyBlack = 2,
  kKeyEvent = 3,
  kKeyRound = 4,
  kKeyYear = 5,
  kKeyDate = 6,
  kKeyResult = 7,
  kKeyPlies = 8,
  kKeyEco = 9,
  kKeyName = 10,
  kKeyCount = 11,
};

// Each sort type's keys, 0-filled after the last.
extern const int16_t keysequence[kSortTypes][kSortKeys];

// The keys of a sort type before its first 0 (at most kMaxCompareKeys).
int SortKeyCount(int16_t sortType);

// One players-list record: a name's id in the names pool and its count.
struct NameRecord {
  int32_t name;
  int32_t count;
};

// A row's sort key: the values of its sort type's keys, its game number
// and, with a ply list, its row, each less its smallest value, packed into W
// 64-bit words, most significant first, so that one compare of words
// orders two rows.
template <int W>
struct PackedKey {
  uint64_t word[W];
};
constexpr int kMaxKeyWords = 4;  // six 32-bit keys, a game number and a row

// Process-wide sort state; gSortDB is null while no sort runs.
extern CDatabase* gSortDB;
extern const int16_t* gKeys;
extern CStringFile* gNamesIndex;
// The compares so far and the progress scale of a game-list sort.
struct SortProgress {
  int64_t compares, maxCompares, scale;
};
extern SortProgress gSortProgress;

// Every 2048 compares: a cancel request raises failure 1; every 16384 the
// progress is shown.
void CompareCheckpoint();

// Two rows by their packed keys: negative, 0 or positive. Counts the
// compare.
template <int W>
inline int DBCompare(const PackedKey<W>* a, const PackedKey<W>* b) {
  if ((++gSortProgress.compares & 2047) == 0) CompareCheckpoint();
  for (int k = 0; k < W; ++k) {
    if (a->word[k] != b->word[k]) return a->word[k] < b->word[k] ? -1 : 1;
  }
  return 0;
}

// Sorts n packed keys with DBCompare; the same input always takes the same
// steps.
template <int W>
void qsort1(PackedKey<W>* list, int32_t n);

// Sorts n packed keys whose set bits lie in the low `bits` into the order of
// DBCompare by radix passes through `scratch` (room for n keys); the low
// `lowBits` are left out, for keys that the bits above them already tell
// apart (keys equal there keep their order). Every 2048
// keys moved a cancel request raises failure 1, the keys left in a whole
// order; every 16384 the progress moves on from the compares counted so far
// to their maximum.
template <int W>
void RadixSort(PackedKey<W>* list, PackedKey<W>* scratch, int32_t n, int bits, int lowBits = 0);
// Lists this long and longer are sorted by RadixSort, shorter ones by qsort1.
constexpr int32_t kRadixRows = 2048;

// A radix sort's check after `moved` of its `total` key moves: true when a
// cancel was asked for; else with `show` the progress is shown.
bool MovesCheckpoint(int64_t moved, int64_t total, bool show);

// Two NameRecords by the first two keys of gKeys, then by pool offset.
int NameCompare(const void* a, const void* b);

// The rank of the result code for key 7: White wins, draws, Black wins,
// other codes, no result.
int32_t ResultRank(int16_t result);
// The rank of an entry for key 9 without a ply list.
int32_t EcoRank(int16_t ecoWord, int16_t headerEco, int16_t flags);
// Key 9 with a ply list: larger plies first, then the next move's row among
// `afterMoves` (a move not there after them).
int32_t PlyMoveRank(int32_t plyWord, const uint16_t* afterMoves, int afterCount);

// Debug switch: an entry whose header ECO differs sorts by the header's.
extern Boolean gSortOrigEco;
