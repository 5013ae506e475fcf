// The position index's visited maps and its capture code.
//
// Visited maps: one bit per square class. Pieces other than pawns: bit
// file + 8 * (rank / 2). Pawns: bit file + 8 * r, r = 0 for ranks 1-3,
// 1 for rank 4, 2 for rank 5, 3 for ranks 6-8 (files and ranks from 0).
//
// Capture code, 12 bytes: byte 0 = (captures mod 64) * 4 + 2 * overflow +
// set-up; from bit 8 on one code per capture in 2-bit groups, a byte's first
// group in its two highest bits. Room: 96 bits from the standard start; 64
// from a set-up position, whose bytes 8-11 hold its start material
// signature, little-endian. A capture value is the captured piece c, or
// p * 16 + c for a promotion to p (c 0 without capture). Groups:
//   White pawn 00; Black pawn 01
//   White R, N, B: 10, c-2          White queen: 10 11 00
//   Black R, N, B: 11, c-8          Black queen: 11 11 00
//   Black promotes to queen: 10 11 01; capturing c: 10 11 10, c-2
//   Black promotes to p = 8..10: 10 11 11 00, 11-p; capturing c: 10 11 11, 11-p, c-2
//   White promotes to queen: 11 11 01; capturing c: 11 11 10, c-8
//   White promotes to p = 2..4: 11 11 11 00, 5-p; capturing c: 11 11 11, 5-p, c-8
// Example: White takes a Black rook promoting to a knight: 11 11 11, 10, 00.
#pragma once

#include <cstdint>

#include <initializer_list>

#include "chess/GameInfo.h"

constexpr uint32_t kStandardMaterial = 0x29282928;

// Whether the game of a capture code starts from the standard position, by
// the code's byte 0.
constexpr bool FromStandardStart(uint8_t head) { return (head & 1) == 0; }

// Sets the square's bit in the piece's map; with skipStart not when the
// standard start holds that piece on that square.
void AddPieceToMap(PosIndex& pos, int piece, int square, bool skipStart);

// Material signature weight of a piece code (0 for kings and empty).
uint32_t MaterialWeight(int piece);

class CaptureWriter {
 public:
  // Starts the code of a game; a set-up start keeps its material signature
  // in bytes 8-11.
  void Begin(PosIndex& pos, bool standardStart, uint32_t material);
  // Writes the groups of a capture value; every value is counted, also one
  // with no code or that no longer fits.
  void PutCapPiece(int value);
  // Writes byte 0.
  void Finish();
  bool Begun() const { return pos_ != nullptr; }

 private:
  PosIndex* pos_ = nullptr;
  int16_t bit_ = 0;
  int16_t limit_ = 0;
  int16_t count_ = 0;
  bool standard_ = true;
  void Put2Bits(int v);
};

class CaptureReader {
 public:
  // Opens a capture code: its overflow bit, whether the game starts from
  // the standard position and its start material.
  void Init(const PosIndex& pos, bool* overflow, bool* standardStart, uint32_t* material);
  // The next capture value, or 0 when all counted captures were read or the
  // next code does not lie wholly inside the code's room.
  int GetCapPiece();

 private:
  const PosIndex* pos_ = nullptr;
  int16_t bit_ = 0;
  int16_t limit_ = 0;
  int16_t count_ = 0;
  int Get2Bits();
};
