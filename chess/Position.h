// The shared board of the rules core: position state, set-up, the 64-bit
// position hash, and making and taking back moves.
//
// There is exactly one board in the process. Every entry point of the rules
// core works on it; the core is not re-entrant and keeps no per-game state.
// A caller that needs its own position puts it back (setposition, then its
// moves) before it asks anything. The core raises no failures.
#pragma once

#include "chess/ChessTypes.h"

// ---- Constant tables, indexed by piece code 0..12 ------------------------

inline constexpr int16_t Ptype[kPieceCodes] = {0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6};
inline constexpr int16_t Val[kPieceCodes] = {0, 100, 500, 300, 320, 900, 0,
                                             -100, -500, -300, -320, -900, 0};
inline constexpr int16_t Side[kPieceCodes] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
// First and last direction index into Step (empty square: first > last).
inline constexpr int16_t Dirf[kPieceCodes] = {1, 4, 0, 8, 4, 0, 0, 6, 0, 8, 4, 0, 0};
inline constexpr int16_t Dirl[kPieceCodes] = {0, 5, 3, 15, 7, 7, 7, 7, 3, 15, 7, 7, 7};
inline constexpr int16_t Sweep[kPieceCodes] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0};

// Square offsets by direction: rook 0..3 (W, N, E, S), bishop 4..7, knight 8..15.
inline constexpr int32_t Step[16] = {-1, 8, 1, -8, 7, 9, -7, -9,
                                     15, 17, 10, -6, -15, -17, -10, 6};
constexpr int kNoDir = 16;  // Dir value for squares on no line and no jump

// Geometry tables, constant data computed at compile time.
struct BoardGeometry {
  uint32_t Bit[32];        // Bit[i] = 1 << i
  uint32_t NotEdge[64];    // bit d: one step in direction d from s stays on the board
  uint8_t Dir[64][64];     // direction 0..7 from `from` to `to` on a line, 8..15 a
                           // knight jump, kNoDir neither
  uint8_t EdgeSq[64][16];  // last square reached stepping from s in direction d
                           // (s itself when the first step leaves the board)
};
extern const BoardGeometry geometry;
inline constexpr auto& Bit = geometry.Bit;
inline constexpr auto& NotEdge = geometry.NotEdge;
inline constexpr auto& Dir = geometry.Dir;
inline constexpr auto& EdgeSq = geometry.EdgeSq;

// Zobrist words {low, high} per piece code (0 included) and square, filled
// by the first initchess from longrand. A stored-data contract.
extern uint32_t hashval[kPieceCodes][64][2];

// The standard start position, White to move, castling 15, no en passant.
extern const Board stdBoard;

// ---- Position state ------------------------------------------------------

extern thread_local constinit int16_t board[64];   // piece code per square
extern thread_local constinit int16_t turn;        // side to move, 0 White, 1 Black
extern thread_local constinit int16_t cstat;       // castling bits as in Board
extern thread_local constinit int16_t enpas;       // en-passant target square, -1 none
extern thread_local constinit int16_t revMoves;    // plies since the last capture, pawn move or special move
// Check state of the side to move: 0 none, else the checking man's square
// * 4 + 1; a double check also sets bit 1 (value 2), so it reads
// square * 4 + 3. Test check with != 0, double check with & 2, and take the
// checker's square (of a single check) with >> 2.
extern thread_local constinit int16_t incheck;
extern thread_local constinit Boolean validbd;     // the position passed legalpos when it was set
extern thread_local constinit int16_t moveCount;   // ply counter; index of the next undo record
extern thread_local constinit int16_t startCount;  // moveCount of the set position: 0 White to move, 1 Black
extern thread_local constinit int16_t maxCount;    // undo records below it are valid for a replay
extern thread_local constinit int16_t matvl[2];    // sum of Val over each side's men
extern thread_local constinit PosHash hash;        // current position hash
extern thread_local constinit Boolean fischerRandom;  // the set position is a Chess960 start array
extern thread_local constinit int16_t frID;        // its Chess960 number 0..959, -1 for none
extern thread_local constinit int16_t iking, ikr, iqr;  // initial files of king, king-side and queen-side rook
extern thread_local constinit Boolean atkdataok;   // the evaluator's attack table Atk is valid
// Evaluator's attack table per side and square: attacker count in the low
// byte, one bit per attacking piece type above. Filled by the evaluator;
// read by anyattack while atkdataok is set. Every board change clears it.
extern thread_local constinit uint16_t Atk[2][64];

// Piece lists: per side a circular doubly linked list of its occupied
// squares. next[h] / prev[h] for the head slot h = -1 (White) or -2 (Black);
// an empty list's head points to itself. The king comes first, then the
// other pieces, then the pawns; set-up enters men in square order. A moving
// man keeps its place (also on promotion); a captured man is unlinked and
// relinked at its old place on unmove. The own database format numbers men
// by this order: a stored-data contract.
constexpr int16_t ListHead(int side) { return int16_t(-1 - side); }
extern thread_local constinit int16_t nextSlots[67], prevSlots[67];  // slots -2..64 (64: castling park)
struct NextSlots {
  int16_t& operator[](int slot) const { return nextSlots[slot + 2]; }
};
struct PrevSlots {
  int16_t& operator[](int slot) const { return prevSlots[slot + 2]; }
};
inline constexpr NextSlots next{};
inline constexpr PrevSlots prev{};

// One undo record per ply, written by mkmove at index moveCount.
struct UndoRecord {
  Move move;
  int16_t checkAfter;   // incheck after the move (reused by a replay)
  int16_t checkBefore;  // the rest is the state before the move
  int16_t cstat;
  int16_t enpas;
  PosHash hash;
  int16_t revMoves;
};
constexpr int kUndoPlies = 10000;
extern thread_local constinit UndoRecord savedMoves[kUndoPlies];

// Capture stack: a captured man with its list neighbours.
struct CaptureRecord {
  int16_t piece, prev, next;
};
constexpr int kMaxCaptures = 64;
extern thread_local constinit CaptureRecord savebuf[kMaxCaptures];
extern thread_local constinit CaptureRecord* save;  // next free record

// Square of the king of `side` (first in its list), -1 when it has none.
inline int16_t KingSquare(int side) {
  const int16_t s = next[ListHead(side)];
  return s >= 0 && board[s] == KingOf(side) ? s : kNoSquare;
}

// True when a pawn of `side` stands beside `sq` on its rank: a pawn that has
// just stepped two squares to `sq` can be taken en passant. Only then does a
// double step leave an en-passant square, set up or played, so that both
// ways to a position give it the same hash.
inline bool TakerBeside(const int16_t squares[64], int sq, int side) {
  const int16_t pawn = PawnOf(side);
  return (FileOf(sq) > 0 && squares[sq - 1] == pawn) || (FileOf(sq) < 7 && squares[sq + 1] == pawn);
}

// Castling of `side` with the king moving to `kingTo` (c- or g-file): the
// rook's initial square and its castled square.
inline int CastleRookFrom(int side, int kingTo) {
  return BackRank(side) + (FileOf(kingTo) <= 4 ? iqr : ikr);
}
inline int CastleRookTo(int kingTo) { return FileOf(kingTo) <= 4 ? kingTo + 1 : kingTo - 1; }

// ---- Entry points ----------------------------------------------------------

// Fills the hash table on the first call, then empties the board: all
// squares 0, turn 0, cstat 15, enpas -1, material and hash 0, empty lists.
void initchess();

// Sets the shared board from a record (null: stdBoard). Recognises Chess960
// start arrays (not for stdBoard itself, and only with White to move).
// Accepts any record: an unacceptable position leaves validbd 0. Piece codes
// outside 0..12 are taken as empty squares (and make the board invalid); an
// en-passant square is kept only when it lies behind an enemy pawn that can
// just have made a double step, so a capture never removes a man that is not
// there, and a pawn of the side to move stands beside that pawn, as mkmove
// sets it.
void setposition(const Board* p);

// Copies squares, side, castling and en passant of the shared board.
void getposition(Board* p);

// The 64-bit hash: high word << 32 | low word.
inline uint64_t gethash() { return uint64_t(hash.high) << 32 | hash.low; }

// The hash of the shared board computed from scratch (men, turn, cstat,
// enpas); equals `hash` whenever the board is consistent.
PosHash computehash();

// Plays a move that is pseudo-legal for the side to move (genmoves gives
// such moves; mkmove does not validate). Returns 1, or 0 without doing
// anything when the undo stack is full.
int16_t mkmove(Move m);

// Takes back the last move made. Does nothing when no move was made since
// the position was set.
void unmove();

// The hash generator: a 32-bit linear congruential state with fixed seed 1
// at table set-up; only 30 bits of each word are random.
uint32_t longrand();

// Castling bits that the placement allows: king on iking and rook on
// ikr/iqr of its own back rank.
int16_t casrights();

// 1 when the position is acceptable: no pawn on rank 1 or 8, one king per
// side, material within what promotions can give, the side not to move not
// in check. Else 0.
int16_t legalpos();

// Check state of the side to move, found from the opponent's men in list
// order (format of incheck).
int16_t checkpos();

// Whole-board consistency: lists against squares, king first, material,
// hash, check state. Asserted after every unmove in debug builds.
bool boardok();
