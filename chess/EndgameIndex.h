// Naming, piece numbering and position index of the endgame tables; shared
// by the reader and the table generator.
//
// A table holds five men: the first side's king, the second side's king and
// three named pieces. The side to move is always the second side. A lookup
// turns the position's men into table piece numbers and squares, fits them
// into the slots of a table (a missing man stands on the first king's
// square) and folds the key by symmetry into one entry index.
#pragma once

#include <cstdint>

constexpr int kEndgameMen = 5;
constexpr int kTablePawnless = 2;  // table kind: 8-fold symmetry
constexpr int kTablePawn = 4;      // table kind: 2-fold symmetry (files only)
constexpr int kKingPairs = 462;
constexpr int32_t kSecondSide = 8;  // added to a piece number of the second side

// Table piece numbers of the system's piece codes 0..12: P 1, N 2, B 3,
// R 4, Q 5, K 6, plus 8 for Black.
extern const int16_t xpiece[13];

// The tables of one volume, in the order they are tried.
struct EndgameVolume {
  const char* name;
  const char* const* tables;
  int count;
};
constexpr int kEndgameVolumes = 3;
extern const EndgameVolume gEndgameVolumes[kEndgameVolumes];

// The five piece numbers of a table from its name ("QR_Q"); a pawn of the
// second side moves to the front of the three pieces. Returns the kind.
int TablePieces(const char* name, int32_t pieces[kEndgameMen]);

// File name of a table ("QR_Q.G"; the table NNN_ is read from NN_N.G).
// `buffer` needs 8 bytes.
void TableFileName(const char* name, char* buffer);

// The men of a position as the tables see them: the side to move becomes
// the second side. Black to move keeps the numbers and numbers squares
// file + 8 * (7 - rank); White to move swaps the colours (8 toggled) and
// turns the board (square (7 - file) + 8 * rank).
void TableMen(const int16_t codes[], const int16_t squares[], int count, int sideToMove,
              int32_t numbers[], int32_t tableSquares[]);

// Places each man in the first free slot with its number; fills the key
// (missing slots take the first king's square). False when a man finds no
// slot, a king is missing, or a pawn table's pawn is missing.
bool FitTable(const int32_t pieces[kEndgameMen], int kind, const int32_t numbers[],
              const int32_t tableSquares[], int count, int32_t key[kEndgameMen]);

// Steps (*volume, *list) to the next table of the volume lists, in order,
// that fits the men, and fills the key; start with *volume = 0, *list = -1.
// False when no further table fits.
bool NextFittingTable(const int32_t numbers[], const int32_t tableSquares[], int count, int* volume,
                      int* list, int32_t key[kEndgameMen]);

// Name of the first table of the volume lists that holds these men (at most
// kEndgameMen) with `sideToMove` to move, null when none does.
const char* FirstFittingTable(const int16_t codes[], int count, int sideToMove);

// Index of a key's entry, -1 when the key has none (kings next to each
// other or on one square, a pawn on its first or last rank).
int64_t EndgameIndex(int kind, const int32_t key[kEndgameMen]);

// Number of entries of a table of that kind: 462 * 2^18 or 24 * 2^24.
int64_t EndgameEntries(int kind);

// Symmetry tables of the pawnless index, constant data.
struct EndgameIndexTables {
  // Per square: the first king's class (bits 0-3), the mirror transform
  // (bits 4-5: 1 files, 2 ranks) and the diagonal state (bits 6-7: 0 below
  // the diagonal, 1 on it, 2 above it).
  uint8_t htab[64];
  // Per transform, state and square: the new square (bits 0-5) and the new
  // state (bits 6-7).
  uint8_t gtab[4][4][64];
  // Per king class and second king square: the king-pair number 0..461, or
  // 462 for a pair without entries.
  int16_t itab[10][64];
};
extern const EndgameIndexTables gEndgameIndexTables;
inline constexpr auto& htab = gEndgameIndexTables.htab;
inline constexpr auto& gtab = gEndgameIndexTables.gtab;
inline constexpr auto& itab = gEndgameIndexTables.itab;
