// Types shared by the whole chess layer: piece codes, squares, the 16-bit
// move word, the Board record and the 64-bit position hash.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

// Piece codes. White 1..6, Black 7..12 in the same order (letters "PRNBQK").
constexpr int16_t kEmpty = 0;
constexpr int16_t kWPawn = 1, kWRook = 2, kWKnight = 3, kWBishop = 4, kWQueen = 5, kWKing = 6;
constexpr int16_t kBPawn = 7, kBRook = 8, kBKnight = 9, kBBishop = 10, kBQueen = 11, kBKing = 12;
constexpr int kPieceCodes = 13;
constexpr int16_t kBlackOffset = 6;  // a White code + 6 is its Black twin

constexpr int16_t kWhite = 0;
constexpr int16_t kBlack = 1;

constexpr bool IsPawn(int c) { return c == kWPawn || c == kBPawn; }
constexpr int16_t PawnOf(int side) { return int16_t(kWPawn + kBlackOffset * side); }
constexpr int16_t RookOf(int side) { return int16_t(kWRook + kBlackOffset * side); }
constexpr int16_t KingOf(int side) { return int16_t(kWKing + kBlackOffset * side); }

// Squares 0..63, a1 = 0, b1 = 1, h8 = 63; -1 is "no square".
constexpr int16_t kNoSquare = -1;
constexpr int FileOf(int sq) { return sq & 7; }
constexpr int RankOf(int sq) { return sq >> 3; }
constexpr int Square(int file, int rank) { return rank * 8 + file; }
constexpr int BackRank(int side) { return side == kWhite ? 0 : 56; }  // square of its a-file
constexpr int SeventhRank(int side) { return side == kWhite ? 6 : 1; }  // rank a pawn promotes from
// Square of the pawn that an en-passant capture to `to` by `side` removes.
constexpr int EnPassantVictim(int side, int to) { return side == kWhite ? to - 8 : to + 8; }

// Move word: bits 0-5 to-square, 6-7 promotion piece, 8-13 from-square,
// bit 14 capture, bit 15 special (castling, promotion; en passant sets both
// 14 and 15). 0 is no move and ends move lists.
typedef uint16_t Move;
constexpr Move kNoMove = 0;
constexpr Move kCaptureBit = 0x4000;
constexpr Move kSpecialBit = 0x8000;
constexpr Move kEnPassantBits = kCaptureBit | kSpecialBit;
constexpr int16_t kPromoQueen = 0, kPromoBishop = 1, kPromoKnight = 2, kPromoRook = 3;

constexpr int MoveTo(Move m) { return m & 63; }
constexpr int MoveFrom(Move m) { return (m >> 8) & 63; }
constexpr int MovePromo(Move m) { return (m >> 6) & 3; }
constexpr bool IsCapture(Move m) { return (m & kCaptureBit) != 0; }
constexpr bool IsSpecial(Move m) { return (m & kSpecialBit) != 0; }
// Piece code that promotion field `promo` gives to `side`.
constexpr int16_t PromotedPiece(int promo, int side) { return int16_t(kWQueen - promo + kBlackOffset * side); }
constexpr Move MakeMove(int from, int to, Move flags = 0) { return Move(flags | (from << 8) | to); }
constexpr Move MakePromotion(int from, int to, int promo, Move flags) {
  return Move(flags | kSpecialBit | (promo << 6) | (from << 8) | to);
}

// Castling bits of Board and cstat.
constexpr int16_t kCastleWK = 1, kCastleWQ = 2, kCastleBK = 4, kCastleBQ = 8, kCastleAll = 15;

// A position. All fields signed 16-bit, in this order.
struct Board {
  int16_t square[64];  // piece code per square, a1 first
  int16_t side;        // side to move: 0 White, 1 Black
  int16_t castling;    // castling bits
  int16_t enpas;       // en-passant target square, -1 none
};
static_assert(sizeof(Board) == 134);
static_assert(offsetof(Board, side) == 128 && offsetof(Board, enpas) == 132);

// 64-bit position hash as two 32-bit words, low word first.
struct PosHash {
  uint32_t low;
  uint32_t high;
};
static_assert(sizeof(PosHash) == 8);

// The most moves one man can have (a queen in the open) and the most that
// genmoves can give: it walks at most 16 men of a side.
constexpr int kMaxManMoves = 27;
constexpr int kMaxMoves = 16 * kMaxManMoves;

// A move buffer owned by the caller, one per ply: room for every move the
// generator can give plus the ending 0. Fill it with
//   list.count = genmovelist(filter, list.move);
struct MoveList {
  Move move[kMaxMoves + 1];
  int16_t count = 0;

  const Move* begin() const { return move; }
  const Move* end() const { return move + count; }
  int size() const { return count; }
  bool contains(Move m) const {
    for (Move x : *this)
      if (x == m) return true;
    return false;
  }
};
