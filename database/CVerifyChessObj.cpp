/*
 * Follows a game as it is replayed and watches its main line for the position of a search filter.
 * Prepare supplies the filter, SetBoard sets up the material count and tests the start, and
 * MakeMove then updates the count and the move sequence before each move and tests the new
 * position after it. Found records the matching ply, while a lost piece that cannot return or a
 * pawn square out of reach sets stopParse. The board being compared is shared between game
 * objects, so PrepEngine is called before it is read.
 */
#include "database/CVerifyChessObj.h"

#include "chess/Position.h"
#include "database/CaptureCode.h"
#include "database/SearchFilter.h"

REGISTER_CLASS(CVerifyChessObj, CChessObj);

namespace {
constexpr uint16_t kPromotionBits = 0x40, kUnderPromotionBit = 0x80;
// Up to this many plies the board is taken back rather than set up anew.
constexpr int16_t kRewindPlies = 16;
}  // namespace

uint32_t PieceBits(int piece) {
  static constexpr uint32_t kWhite[6] = {0xF, 0x70, 0x380, 0x1C00, 0xE000, 0};
  if (piece >= kWPawn && piece <= kWKing) return kWhite[piece - kWPawn];
  if (piece >= kBPawn && piece <= kBKing) return kWhite[piece - kBPawn] << 16;
  return 0;
}

// White flags of 0xC0 and Black flags of 0x40 give 0x00C00040; CanComeBack picks the half of the
// side it asks about.
uint32_t PromotionFlags(const PosIndex& posIndex) {
  const uint32_t bits = kPromotionBits | kUnderPromotionBit;
  return (uint32_t(uint16_t(posIndex.whiteFlags)) & bits) << 16 | (uint16_t(posIndex.blackFlags) & bits);
}

// Has to run before SetBoard, which reads the filter for its masks and for the test of the start
// position.
void CVerifyChessObj::Prepare(SearchFilter* searchFilter, uint32_t gamePromotionFlags) {
  filter = searchFilter;
  promotionFlags = gamePromotionFlags;
  found = done = stopParse = 0;
  matchingPly = -1;
  sequenceMatched = 0;
}

void CVerifyChessObj::SetBoard(const Board* start) {
  // Replays from the standard start one after another on this thread take
  // the shared board back to it: the undo records restore it exactly.
  const bool rewind = !start && standardStart && curChessObj == this && boardPly <= kRewindPlies;
  // Read before the base call, because the loop below has to undo exactly the moves standing on
  // the board now.
  const int16_t plies = boardPly;
  CChessObj::SetBoard(start);
  if (rewind) {
    for (int16_t ply = plies; ply > 0; --ply) unmove();
    curChessObj = this;
    boardPly = lowPly = 0;
    info.flags &= ~kInfoChess960;
  }
  PrepEngine();
  const PosSearchPart& pos = filter->pos;
  uint32_t material = kStandardMaterial;
  if (start) {
    material = 0;
    for (int16_t piece : start->square) material += MaterialWeight(piece);
  }
  // Fields the filter does not compare are masked to zero on both sides, so one comparison of
  // whole words is enough.
  runningMaterial = material & pos.materialMask;
  expectedMaterial = pos.material & pos.materialMask;
  found = done = 0;
  matchingPly = -1;
  sequenceMatched = 0;
  // Without a move sequence the start position itself can match; with one, moves have to come
  // first.
  if (pos.moveCount == 0 && PositionMatches(false)) Found();
}

void CVerifyChessObj::MakeMove(Move move) {
  // Only a move that extends the main line is tracked; others are played without touching the
  // running state.
  if (leavePly != -1 || curPly != lineEnd) {
    CChessObj::MakeMove(move);
    return;
  }
  if (done) {
    CChessObj::MakeMove(move);
    stopParse = true;
    return;
  }
  PrepEngine();
  const PosSearchPart& pos = filter->pos;
  const int side = turn, from = MoveFrom(move), to = MoveTo(move);
  const int mover = board[from];
  const bool promotion = IsSpecial(move) && IsPawn(mover) && RankOf(from) == SeventhRank(side);
  int captured = 0;
  if (IsCapture(move) || promotion) {
    captured = board[to];
    // En passant leaves the target square empty, so the captured pawn has to be inferred. All of
    // this reads the board before the move changes it.
    if (!captured && IsCapture(move) && to == enpas) captured = PawnOf(1 - side);
  }
  bool unreachable = captured && Remove(captured);
  if (promotion) {
    Add(PromotedPiece(MovePromo(move), side));
    // Remove stands first so that the pawn is taken off the count even when the capture already
    // made the position unreachable.
    unreachable = Remove(PawnOf(side)) || unreachable;
  }
  if (pos.moveCount) {
    // A complete sequence whose position did not match starts over, and a move that breaks a
    // partial one is tried as its first move.
    if (sequenceMatched == pos.moveCount) sequenceMatched = 0;
    if (SequenceMoveMatches(sequenceMatched, move)) ++sequenceMatched;
    else sequenceMatched = SequenceMoveMatches(0, move) ? 1 : 0;
  }
  CChessObj::MakeMove(move);
  if (unreachable) {
    stopParse = true;
    return;
  }
  PrepEngine();
  for (int pawnSide = kWhite; pawnSide <= kBlack; ++pawnSide) {
    const bool pawnsChanged = mover == PawnOf(pawnSide) || captured == PawnOf(pawnSide);
    const int16_t mode = pawnSide == kWhite ? pos.whitePawnMode : pos.blackPawnMode;
    if (pawnsChanged && mode >= kGroupSquares && !PawnsCanReach(pawnSide)) {
      stopParse = true;
      return;
    }
  }
  // With no sequence both numbers are 0, so every new main-line position is compared.
  if (sequenceMatched == pos.moveCount && PositionMatches(true)) Found();
}

bool CVerifyChessObj::PositionMatches(bool markedTakePieces) const {
  const PosFilter& f = filter->posFilter;
  if (f.exact) return gethash() == filter->pos.hash;
  if (runningMaterial != expectedMaterial) return false;
  for (const int16_t* sq = filter->pos.compareSquares; *sq >= 0; ++sq) {
    const int16_t have = board[*sq];
    // After a move, a marked square accepts anything but a pawn, an empty square included; at the
    // start it must hold the filter's piece.
    if (have != f.board.square[*sq] && !(markedTakePieces && f.marked[*sq] && !IsPawn(have))) return false;
  }
  return turn == f.board.side;
}

bool CVerifyChessObj::SequenceMoveMatches(int16_t n, Move move) const {
  // Entry n fits only plies of the same parity, so a sequence begins at an even ply. An entry with
  // both squares 0 accepts any move.
  if ((n + curPly) % 2 != 0) return false;
  MoveInf wanted = filter->pos.moves[n];
  return (wanted.from == 0 && wanted.to == 0) || matchonemove(move, &wanted);
}

bool CVerifyChessObj::Remove(int piece) {
  const uint32_t bits = PieceBits(piece) & filter->pos.materialMask;
  if (!bits) return false;
  runningMaterial -= MaterialWeight(piece);
  // If the filter wants two White rooks (0x20) and one of two is taken, 0x10 is left, which is too
  // few unless a promotion can replace it.
  return (runningMaterial & bits) < (expectedMaterial & bits) && !CanComeBack(piece);
}

void CVerifyChessObj::Add(int piece) {
  if (PieceBits(piece) & filter->pos.materialMask) runningMaterial += MaterialWeight(piece);
}

// A piece can come back when its side promotes in the game: to anything
// after an under-promotion, else only to a queen.
bool CVerifyChessObj::CanComeBack(int piece) const {
  const uint32_t bits = piece <= kWKing ? promotionFlags >> 16 : promotionFlags & 0xFFFF;
  if (IsPawn(piece) || !(bits & kPromotionBits)) return false;
  return (bits & kUnderPromotionBit) || piece == kWQueen || piece == kBQueen;
}

// Whether the side's pawns on the board can still reach every pawn square
// of the filter: each square must lie in the cone of one of them.
bool CVerifyChessObj::PawnsCanReach(int side) const {
  const PosSearchPart& pos = filter->pos;
  const uint64_t wanted = side == kWhite ? pos.whitePawnSquares : pos.blackPawnSquares;
  uint64_t cones = 0;
  for (int sq = 8; sq < 56; ++sq) {
    if (board[sq] != PawnOf(side)) continue;
    // Ranks count from the side's own end: a Black pawn on square 36 has rank 4, counted as 3, and
    // shifts its cone by 16 bits. Black's wanted squares must use the same flipped ranks.
    const int rank = side == kWhite ? RankOf(sq) : 7 - RankOf(sq);
    cones |= pos.pawnCones[FileOf(sq)] << (8 * (rank - 1));
  }
  return (wanted & ~cones) == 0;
}

void CVerifyChessObj::Found() {
  found = done = 1;
  matchingPly = curPly;
}
