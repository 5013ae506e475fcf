// A game object that collects the position index of its main line while a
// game is parsed for the index: visited squares, castling, promotions,
// captures in order, material leads, "!!" and "??" marks, mate and
// stalemate; the position hashes of its first 39 plies; and the start of
// its main line for the search (OpeningRecord). Opening
// classification and the signature hashes are the game object's own
// (UpdateStats).
#pragma once

#include "chess/CChessObj.h"
#include "database/CaptureCode.h"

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
  void BeginRecord();
  void RecordMove(Move move);
  int16_t& Flags(int side) { return side == 0 ? info.posIndex.whiteFlags : info.posIndex.blackFlags; }
  int16_t& Material(int side) { return side == 0 ? whiteMaterial : blackMaterial; }
};
