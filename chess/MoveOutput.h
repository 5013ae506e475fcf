// Move text output: a legal move of the shared board written in the
// notation that the current style word selects, with the letters of the
// current piece-letter set.
//
// The writer tries a fixed list of disambiguation templates and takes the
// first whose text reads back (through readmove) as this very move, so what
// it writes is always the shortest listed form that the reader resolves.
#pragma once

#include <cstdint>

#include "chess/ChessTypes.h"

// Bits of the style word.
enum : uint32_t {
  kStyleLong = 0x1,               // complete from- and to-squares only
  kStyleNoPieceLetter = 0x2,      // no letter for the moving piece; complete from-square
  kStyleNoCapturedLetter = 0x4,   // no letter for a captured piece; complete to-square
  kStyleNoPawnLetter = 0x8,       // no pawn letters; a pawn capture shows its from-file
  kStyleNoDash = 0x10,            // no "-" in a non-capture
  kStyleNoCaptureMark = 0x20,
  kStyleNoPromotionSign = 0x40,   // no "=" before the promotion letter
  kStyleNoCheckSign = 0x80,       // no "+" or "#"
  kStyleCastleAsKingMove = 0x100, // castling as the king's from and to squares
  kStylePawnFiles = 0x200,        // with 0x8: a pawn capture as two files ("ed")
  kStyleColonCapture = 0x400,     // ":" instead of "x"
  kStyleCastleLetters = 0x800,    // "O-O" instead of "0-0"
  kStyleFormatter = 0x1000,       // no effect on move text
  kStyleRankFirst = 0x2000,       // disambiguate by rank before file
  kStyleDigitFiles = 0x4000,      // files written and read as digits 1..8
  kStyleCheckNeverDecides = 0x8000,
  kStyleDescriptive = 0x10000,    // English descriptive notation
  kStyleVerify = 0x20000,         // game objects read every written move back
};

constexpr int kMoveStylePresets = 8;
extern const uint32_t gMoveStyle[kMoveStylePresets];
extern thread_local constinit uint32_t moveStyle;     // the current style word; initially 0x1C
extern thread_local constinit Boolean gFileNumbers;   // copy of bit 0x4000, set by each putmove

// Longest text putmove writes, with its NUL.
constexpr int kMoveTextMax = 32;

// The text of a legal move of the side to move, in a static buffer that the
// next call overwrites: copy it before calling again.
const char* putmove(Move move);
