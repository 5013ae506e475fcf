// Endgame tables: the verdict and best move of positions of at most five
// men, looked up in Huffman-packed table files.
//
// A table file (all integers 32-bit big-endian):
//   L            values packed into one leaf of tree 1
//   V            entries of the value table, then V words: the value table
//   T1           words of tree 1, then T1 words
//   T2           words of tree 2, then T2 words
//   B            entries per block
//   N            blocks, then N words: each block's start in bits, counted
//                from the end of this header
// Then the bit stream, read most significant bit first. A tree is walked
// from node 0: the bit read at node c selects word c (0) or c + 1 (1); a
// word with bit 0x800000 is a leaf, any other word is the next node (which
// must lie after c). A leaf of tree 1 is L digits in base V + 1, the first
// entry in the most significant digit: a digit below V is the value table's
// entry, the digit V an escape whose value is the low 8 bits of the next
// tree-2 symbol. Decoding starts at a block's start; an entry is found by
// skipping (index mod B) entries. The tools/egtb generator writes these
// files; its README records the choices this reader follows.
//
// Entry values: 0 the side to move is not lost; otherwise it is lost, and
// the value counts the moves (see LossMoves). The stored value 255 marks an
// entry outside the endgames a file was made for: the lookup goes on with
// the next table that fits.
#pragma once

#include <string>

#include <cstdio>

#include "chess/ChessTypes.h"
#include "chess/EndgameIndex.h"

constexpr int16_t kNotInTables = 990;  // position not covered
constexpr int kOpenTables = 2;

// One open table.
struct Etab {
  int16_t volume;  // index of its volume
  int16_t list;    // index in its volume's list
  char name[8];
  int32_t pieces[kEndgameMen];
  int32_t kind;  // kTablePawnless, kTablePawn; 0 = slot free
  uint32_t lastUse;  // ticks
  FILE* file;
  int32_t N, L, V, B;
  int32_t T1, T2;
  uint32_t* values;
  uint32_t* tree1;
  uint32_t* tree2;
  uint32_t* starts;
  uint8_t* escapes;  // per tree-1 word: escape digits of its leaf
  int64_t headerLength;  // bytes
  int64_t fileLength;    // bytes
};
extern Etab etab[kOpenTables];

// A lookup key before indexing: the squares of the five table pieces in
// table order; a piece the position lacks stands on the first king's square.
struct EndPos {
  int32_t square[kEndgameMen];
};

extern char endgameMsg[64];     // text of the last verdict
// Path prefix of the Tablebases folder; a table's file name is appended
// directly (so it ends with '/'). Empty: the folder is not used.
extern std::string tablebaseDir;
// Why the last table file was refused: eofErr (ended early), ioErr
// (damaged), memFullErr; noErr when none was.
extern OSErr etError;

// 1 when the shared board has at most five men and a table covers it, with
// the real side to move or, failing that, with the other one.
int16_t useEndgameTables();

// Entry value of the shared position: 0 not lost; a loss value (the entry,
// plus 200 for pawn tables; 50 becomes 10 when the side to move is mated);
// kNotInTables when the tables do not cover it.
int16_t evalendgame();

// Moves that a loss value counts, and whether the count is a long
// distance ("+").
int LossMoves(int value, bool* longDistance);

// The best move of the side to move by the tables, 0 when there is none;
// sets endgameMsg.
Move endgame();

// The table that holds the men (table numbers and squares), opening one
// when needed; fills the key and the entry's stored value. Null when no
// table holds them.
Etab* etfind(const int32_t numbers[], const int32_t squares[], int count, EndPos* key, int32_t* value);

// Closes a table and frees its arrays.
void etclose(Etab* table);
