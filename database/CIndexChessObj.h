// A game object that collects the position index of its main line while a
// game is parsed for the index: visited squares, castling, promotions,
// captures in order, material leads, "!!" and "??" marks, mate and
// stalemate; the position hashes of its first 39 plies; and the start of
// its main line for the search (OpeningRecord). Opening
// classification and the signature hashes are the game object's own
// (UpdateStats).
#pragma once

#include <bit>
#include <cstring>

#include "chess/CChessObj.h"
#include "database/CaptureCode.h"
#include "database/formats/BitStream.h"

class CIndexChessObj : public CChessObj {
  DECLARE_CLASS(CIndexChessObj)

 public:
  int16_t whiteMaterial = 0;
  int16_t blackMaterial = 0;
  uint32_t startMaterial = 0;

  void SetBoard(const Board* start) override;
  void MakeMove(Move move) override;
  void SetEval(EvalCode eval) override;
  // Completes the header after parsing: derived fields, the capture code's
  // head, mate or stalemate at the end, and the position-index flag.
  void EndParse();

 private:
  CaptureWriter writer_;
  uint16_t atHome_ = 0;    // pawns still on their home squares, bit per pawn number
  int mainPlies_ = 0;
  bool limited_ = false;   // the parse stopped at its ply limit
  BitWriter code_;         // the opening record's move codes
  int codedPlies_ = 0;
  size_t codedBits_ = 0;   // bits of the codes of those plies
  bool codeFull_ = false;  // no further move is coded
  void BeginRecord();
  void CodeMove(Move move);
  void RecordMove(Move move);
  int16_t& Flags(int side) { return side == 0 ? info.posIndex.whiteFlags : info.posIndex.blackFlags; }
  int16_t& Material(int side) { return side == 0 ? whiteMaterial : blackMaterial; }
};

// The pawn number (OpeningRecord) of a home square holding its own pawn,
// else -1: a pawn on it has never moved.
inline int HomePawn(int sq, int piece) {
  if (piece == kWPawn && RankOf(sq) == 1) return FileOf(sq);
  if (piece == kBPawn && RankOf(sq) == 6) return 8 + FileOf(sq);
  return -1;
}

// Reads back the opening record of a game from the standard start on the
// rules core's shared board, which stands at the standard start when the
// reader is made and at each move read once the caller has made it.
class RecordedMoves {
 public:
  explicit RecordedMoves(const OpeningRecord& record) : left_(record.plies) {
    static_assert(sizeof record.code == sizeof code_);
    std::memcpy(&code_, record.code, sizeof code_);
    if constexpr (std::endian::native == std::endian::little) code_ = __builtin_bswap64(code_);
  }
  // The next move, kNoMove after the last.
  Move Next();

 private:
  uint64_t code_;
  int bit_ = 0;
  int left_;
  int men_[2] = {16, 16};  // each side's men on the board
  // The next n bits; false past the code's end.
  bool Take(int n, uint32_t* value);
  Move Read();
};
