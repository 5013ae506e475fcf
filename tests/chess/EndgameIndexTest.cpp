// Entry indexes of table keys, worked out by hand from the index rules and
// pinned as numbers. Squares are x + 8 * y; a key is first king, second
// king, then the three pieces.
//
// King pairs: for each class of the first king, the second king's squares
// 0..63 in order, leaving out the king's own square and its neighbours and,
// for a king on the diagonal, the squares with x < y. Pairs per class:
//   class  king   kept squares       pairs  first pair
//   0      (0,0)  36 - 3 neighbours  33     0
//   1-3    (1..3,0)  64 - 6          58     33, 91, 149
//   4      (1,1)  36 - 6             30     207
//   5, 6   (2,1), (3,1)  64 - 9      55     237, 292
//   7      (2,2)  36 - 6             30     347
//   8      (3,2)  64 - 9             55     377
//   9      (3,3)  36 - 6             30     432  (432 + 30 = 462)
#include <gtest/gtest.h>

#include "chess/EndgameIndex.h"

namespace {

struct IndexCase {
  const char* what;
  int kind;
  int32_t key[kEndgameMen];
  int64_t index;
};

const IndexCase kCases[] = {
    // King (1,0): class 1, no fold. Second king 63 is the last kept square
    // of class 1: pair 33 + 57 = 90.
    // 90 * 2^18 + 10 * 2^12 + 20 * 2^6 + 30 = 23592960 + 40960 + 1280 + 30.
    {"no fold", kTablePawnless, {1, 63, 10, 20, 30}, 23635230},
    // King (6,0): files mirrored, (1,0), class 1. 32 -> 39, 2 -> 5, 17 -> 22,
    // 63 -> 56. Below 39, 39 squares less the 6 neighbours: pair 33 + 33.
    // 66 * 2^18 + 5 * 2^12 + 22 * 2^6 + 56 = 17301504 + 20480 + 1408 + 56.
    {"files mirrored", kTablePawnless, {6, 32, 2, 17, 63}, 17323448},
    // King (1,5): ranks mirrored, (1,2), above the diagonal: reflected to
    // (2,1), class 5, and every other man mirrored then reflected:
    // 23 (7,2) -> (7,5) -> (5,7) 61; 0 -> (0,7) -> (7,0) 7;
    // 51 (3,6) -> (3,1) -> (1,3) 25; 36 (4,4) -> (4,3) -> (3,4) 35.
    // Below 61, 61 squares less the 9 neighbours: pair 237 + 52 = 289.
    // 289 * 2^18 + 7 * 2^12 + 25 * 2^6 + 35 = 75759616 + 28672 + 1600 + 35.
    {"ranks mirrored, reflected", kTablePawnless, {41, 23, 0, 51, 36}, 75789923},
    // King (6,5): both mirrored, (1,2), reflected to (2,1), class 5.
    // Second king 9 (1,1) -> (6,6) 54, on the diagonal: stays 54.
    // 0 -> (7,7) 63; 62 (6,7) -> (1,0) -> (0,1) 8; 45 (5,5) -> (2,2) 18.
    // Below 54, 54 squares less the 9 neighbours: pair 237 + 45 = 282.
    // 282 * 2^18 + 63 * 2^12 + 8 * 2^6 + 18 = 73924608 + 258048 + 512 + 18.
    {"both mirrored, reflected", kTablePawnless, {46, 9, 0, 62, 45}, 74183186},
    // King (2,2) on the diagonal, class 7: the fold is undecided. Second
    // king 45 (5,5) on the diagonal keeps it undecided; 49 (1,6) is above,
    // so it and all later men are reflected: 14, then 4 -> 32, 43 -> 29.
    // Kept squares below 45: 8 + 7 + 6 + 5 + 4 with x >= y, less 6
    // neighbours: pair 347 + 24 = 371.
    // 371 * 2^18 + 14 * 2^12 + 32 * 2^6 + 29 = 97255424 + 57344 + 2048 + 29.
    {"diagonal, reflected later", kTablePawnless, {18, 45, 49, 4, 43}, 97314845},
    // King (0,0), class 0. Second king 40 (0,5) is above the diagonal:
    // reflected to (5,0) 5, and so are the pieces: 7 -> 56, 16 -> 2,
    // 0 stays. Kept squares below 5: 2, 3, 4: pair 3.
    // 3 * 2^18 + 56 * 2^12 + 2 * 2^6 + 0 = 786432 + 229376 + 128.
    {"diagonal, second king reflected", kTablePawnless, {0, 40, 7, 16, 0}, 1015936},
    // King (0,0). Second king 21 (5,2) is below the diagonal: the fold is
    // decided and later men stay, 49 (1,6) too. Kept squares below 21:
    // 6 + 6 + 3: pair 15.
    // 15 * 2^18 + 49 * 2^12 + 62 * 2^6 + 26 = 3932160 + 200704 + 3968 + 26.
    {"diagonal, decided by the second king", kTablePawnless, {0, 21, 49, 62, 26}, 4136858},
    // King (3,3), second king 63: the last pair, 461. Two pieces missing,
    // on the first king's square.
    // 461 * 2^18 + 0 * 2^12 + 27 * 2^6 + 27 = 120848384 + 1728 + 27.
    {"last pair", kTablePawnless, {27, 63, 0, 27, 27}, 120850139},
    {"kings side by side", kTablePawnless, {27, 36, 0, 1, 2}, -1},
    // King (4,3) -> (3,3); second king (3,4) -> (4,4), its neighbour.
    {"kings side by side after the fold", kTablePawnless, {28, 35, 0, 1, 2}, -1},
    {"kings on one square", kTablePawnless, {5, 5, 0, 1, 2}, -1},

    // Pawn tables: the pawn (slot 2) gives 6 * x + y - 1, then first king,
    // second king and the two pieces, 6 bits each.
    // Pawn (2,3): 14. 14 * 2^24 + 4 * 2^18 + 60 * 2^12 + 12 * 2^6 + 4
    // = 234881024 + 1048576 + 245760 + 768 + 4.
    {"pawn on the left", kTablePawn, {4, 60, 26, 12, 4}, 236176132},
    // Pawn (5,6) -> (2,6): 17; 7 -> 0, 40 -> 47, 17 -> 22, 62 -> 57.
    // 17 * 2^24 + 0 + 47 * 2^12 + 22 * 2^6 + 57 = 285212672 + 192512 + 1408 + 57.
    {"pawn on the right", kTablePawn, {7, 40, 53, 17, 62}, 285406649},
    // Pawn (4,1) -> (3,1): 18; 0 -> 7, 63 -> 56, 8 -> 15, 9 -> 14.
    // 18 * 2^24 + 7 * 2^18 + 56 * 2^12 + 15 * 2^6 + 14
    // = 301989888 + 1835008 + 229376 + 960 + 14.
    {"pawn on the e-file", kTablePawn, {0, 63, 12, 8, 9}, 304055246},
    {"pawn on its first rank", kTablePawn, {4, 60, 6, 12, 4}, -1},
    {"pawn on its last rank", kTablePawn, {4, 60, 59, 12, 4}, -1},
};

TEST(EndgameIndexByHand, KeysGiveTheWorkedOutIndexes) {
  for (const IndexCase& c : kCases) EXPECT_EQ(EndgameIndex(c.kind, c.key), c.index) << c.what;
}

}  // namespace
