// A game object that replays a game for the position search: every new
// main-line position is compared with a search filter, and the replay stops
// one move after the position is found, or as soon as material or pawn
// structure make it unreachable.
#pragma once

#include "chess/CChessObj.h"

struct MoveStatsGame;
struct SearchFilter;

// The promotion bits (0x40, 0x80) of both flag words of a position index,
// White's in the high half.
uint32_t PromotionFlags(const PosIndex& posIndex);

// The field of the material signature that counts a piece code (0 for
// kings and empty).
uint32_t PieceBits(int piece);

class CVerifyChessObj : public CChessObj {
  DECLARE_CLASS(CVerifyChessObj)

 public:
  SearchFilter* filter = nullptr;
  Boolean found = 0;
  Boolean done = 0;           // found: one more move is read
  int16_t matchingPly = -1;
  uint32_t promotionFlags = 0;
  uint32_t runningMaterial = 0;   // material signature, compared fields only
  uint32_t expectedMaterial = 0;  // the filter's, compared fields only
  int16_t sequenceMatched = 0;

  // Ready to replay a game whose index has these promotion flags.
  void Prepare(SearchFilter* searchFilter, uint32_t gamePromotionFlags);
  void SetBoard(const Board* start) override;
  void MakeMove(Move move) override;
  // This game's part of the move statistics, the game left standing at its
  // matching ply (MoveStats.cpp).
  MoveStatsGame MoveStatsAtMatch();

 private:
  bool PositionMatches(bool markedTakePieces) const;
  bool SequenceMoveMatches(int16_t n, Move move) const;
  // Takes the piece off the running material; true when the filter's
  // count of it can no longer be reached.
  bool Remove(int piece);
  void Add(int piece);
  bool CanComeBack(int piece) const;
  bool PawnsCanReach(int side) const;
  void Found();
};
