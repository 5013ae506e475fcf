/*
 * Collects the index data of a game while its main line is played in. SetBoard clears the position
 * index and starts the capture writer and the opening record; MakeMove then notes each move that
 * extends the main line, and EndParse adds what is known only at the end. Board and turn are
 * shared with the rules core, so PrepEngine runs before they are read. RecordedMoves reverses the
 * coding against the current board, so the caller has to make a move before asking for the next.
 */
#include "database/CIndexChessObj.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "chess/COpeningBook.h"
#include "chess/GameStatus.h"
#include "chess/MoveGen.h"
#include "chess/Position.h"
#include "database/formats/ShortMoveCode.h"

REGISTER_CLASS(CIndexChessObj, CChessObj);

namespace {
constexpr int kE1 = 4;
constexpr int16_t kCastledKingSide = 0x01, kCastledQueenSide = 0x02, kMated = 0x04, kStalemated = 0x08;
// The wider masks contain the narrower ones: 0xC0 includes 0x40, so a test for kPromoted also
// finds an underpromotion; kBehind4 includes kBehind2 likewise.
constexpr int16_t kBrilliant = 0x10, kBlunder = 0x20, kPromoted = 0x40, kUnderPromoted = 0xC0;
constexpr int16_t kBehind2 = 0x100, kBehind4 = 0x300;
constexpr int kBrilliantMark = 1, kBlunderMark = 6;

// Piece material for the lead: rook 5, knight 3, bishop 3, queen 9.
int16_t Value(int piece) {
  static constexpr int16_t kValues[7] = {0, 0, 5, 3, 3, 9, 0};
  return piece >= 1 && piece <= 12 ? kValues[(piece - 1) % 6 + 1] : 0;
}
}  // namespace

void CIndexChessObj::SetBoard(const Board* start) {
  CChessObj::SetBoard(start);
  info.posIndex = PosIndex{};
  info.numHashes = 0;
  whiteMaterial = blackMaterial = 0;
  startMaterial = 0;
  if (start) {
    info.eco = info.headerEco = 0;
    for (int side = 0; side < 2; ++side) {
      for (int sq = 0; sq < 64; ++sq) {
        int piece = start->square[sq];
        if (piece < 1 || piece > 12 || (piece > 6) != (side == 1)) continue;
        AddPieceToMap(info.posIndex, piece, sq, false);
        startMaterial += MaterialWeight(piece);
        Material(side) = int16_t(Material(side) + Value(piece));
      }
    }
  } else {
    info.eco = 1;
    lastBookPly = 0;
  }
  writer_.Begin(info.posIndex, start == nullptr, startMaterial);
  BeginRecord();
}

void CIndexChessObj::BeginRecord() {
  OpeningRecord& r = info.opening;
  r = OpeningRecord{};
  atHome_ = 0;
  mainPlies_ = 0;
  limited_ = false;
  code_.Reset();
  codedPlies_ = 0;
  codedBits_ = 0;
  codeFull_ = false;
  PrepEngine();
  for (int sq = 0; sq < 64; ++sq)
    if (const int pawn = HomePawn(sq, board[sq]); pawn >= 0) atHome_ |= uint16_t(1u << pawn);
  for (int pawn = 0; pawn < 16; ++pawn)
    if (!(atHome_ >> pawn & 1)) r.departures[r.departed++] = uint8_t(pawn);
}

// Before a main-line move, on the shared board: its code joins the record
// while it fits whole.
void CIndexChessObj::CodeMove(Move move) {
  if (codeFull_) return;
  codeFull_ = codedPlies_ == kOpeningMaxPlies || !PutShortMove(code_, move) ||
              code_.Bit() > size_t(kOpeningCodeBytes) * 8;
  if (codeFull_) return;
  ++codedPlies_;
  // A move that overflows the limit leaves its bits in code_; codedBits_ marks the end of the last
  // whole move, and EndParse clears what lies beyond.
  codedBits_ = code_.Bit();
}

bool RecordedMoves::Take(int n, uint32_t* value) {
  if (n == 0) {
    *value = 0;
    return true;
  }
  if (bit_ + n > 64) return false;
  *value = uint32_t(code_ << bit_ >> (64 - n));
  bit_ += n;
  return true;
}

Move RecordedMoves::Next() {
  // Every record starts from the same position: its first move is one of
  // 20, coded in 5 bits, read once.
  constexpr int kFirstBits = 5;
  struct FirstMove {
    Move move;
    int8_t bits;
  };
  // Built on the first call, when the shared board has to stand at the standard start. Each 5-bit
  // value goes to the top of a one-move record (3 becomes the byte 0x18) and is decoded by Read,
  // since calling Next here would re-enter this initialisation.
  static const auto kFirstMoves = [] {
    std::array<FirstMove, 1 << kFirstBits> table{};
    for (uint32_t v = 0; v < table.size(); ++v) {
      OpeningRecord record{};
      record.plies = 1;
      record.code[0] = uint8_t(v << (8 - kFirstBits));
      RecordedMoves first(record);
      table[v].move = first.Read();
      table[v].bits = int8_t(first.bit_);
    }
    return table;
  }();
  if (bit_ != 0 || left_ == 0) return Read();
  const FirstMove& first = kFirstMoves[code_ >> (64 - kFirstBits)];
  if (first.move == kNoMove) return left_ = 0, kNoMove;
  bit_ = first.bits;
  --left_;
  return first.move;
}

// A code has two fields: a man's place in the piece list of the side to move, then one of that
// man's generated moves. Their widths depend on the number of men and moves, so board and men_
// must match the position the move was coded in. A field that names no man or move ends the
// reading for good.
Move RecordedMoves::Read() {
  uint32_t field = 0;
  const int n = men_[turn];
  if (left_ == 0 || !Take(BitsFor(n), &field)) return kNoMove;
  const ShortPiece piece = ShortPieceOf(n, field);
  int16_t square = next[ListHead(turn)];
  for (int place = piece.place; place > 0 && square >= 0; --place) square = next[square];
  Move moves[kMaxManMoves + 1];
  const int m = square >= 0 ? genMovesFromSq(square, moves) : 0;
  if (m == 0 || !Take(ShortMoveBits(piece, m), &field)) return left_ = 0, kNoMove;
  const int j = ShortMovePlace(piece, m, field);
  if (j >= m) return left_ = 0, kNoMove;
  --left_;
  if (IsCapture(moves[j])) --men_[1 - turn];
  return moves[j];
}

// After a main-line move: a pawn that moved or was taken off its home square
// has left it for good.
void CIndexChessObj::RecordMove(Move move) {
  OpeningRecord& r = info.opening;
  ++mainPlies_;
  PrepEngine();
  // The move's two squares are enough: a pawn taken en passant left home with its double step, and
  // castling moves no pawn.
  for (const int sq : {MoveFrom(move), MoveTo(move)}) {
    const int pawn = sq / 8 == 1 ? sq % 8 : sq / 8 == 6 ? 8 + sq % 8 : -1;
    if (pawn < 0 || !(atHome_ >> pawn & 1) || HomePawn(sq, board[sq]) == pawn) continue;
    atHome_ = uint16_t(atHome_ & ~(1u << pawn));
    r.departures[r.departed++] = uint8_t(pawn);
  }
}

void CIndexChessObj::MakeMove(Move move) {
  // Only moves that extend the main line are indexed.
  if (leavePly != -1 || curPly != lineEnd) {
    CChessObj::MakeMove(move);
    return;
  }
  // From here to CChessObj::MakeMove the code reads the position before the move: mover, victim,
  // check and material.
  PrepEngine();
  int side = turn, from = MoveFrom(move), to = MoveTo(move);
  int fromRank = from / 8;
  bool promotion = IsSpecial(move) && fromRank == SeventhRank(side);
  bool castling = IsSpecial(move) && fromRank == (side == 0 ? 0 : 7);
  int piece = board[from];
  if (castling) Flags(side) |= to > from ? kCastledKingSide : kCastledQueenSide;
  if (promotion) {
    Flags(side) |= MovePromo(move) == kPromoQueen ? kPromoted : kUnderPromoted;
    piece = PromotedPiece(MovePromo(move), side);
  }
  AddPieceToMap(info.posIndex, piece, to, standardStart);
  // The rook lands midway between the king's squares: e1 (4) to g1 (6) gives f1 (5).
  if (castling) AddPieceToMap(info.posIndex, RookOf(side), (from + to) / 2, standardStart);
  int captured = board[to];
  if (!captured && to == enpas && IsPawn(board[from])) captured = PawnOf(1 - side);
  if (promotion) {
    writer_.PutCapPiece(captured + 16 * piece);
    Material(1 - side) = int16_t(Material(1 - side) - Value(captured));
    Material(side) = int16_t(Material(side) + Value(piece));
  } else if (IsCapture(move)) {
    writer_.PutCapPiece(captured);
    Material(1 - side) = int16_t(Material(1 - side) - Value(captured));
  } else if (!incheck) {
    // The lead is taken only at a quiet move out of check, so a piece won back at once leaves no
    // mark. A knight ahead (3) sets kBehind2 for the opponent, a rook ahead (5) kBehind4.
    int lead = Material(side) - Material(1 - side);
    if (lead >= 4) Flags(1 - side) |= kBehind4;
    else if (lead >= 2) Flags(1 - side) |= kBehind2;
  }
  // The move that passes the limit is still made, but limited_ keeps EndParse from setting r.made.
  if (parsePlyLimit > 0 && curPly > parsePlyLimit) stopParse = limited_ = true;
  CodeMove(move);
  CChessObj::MakeMove(move);
  RecordMove(move);
  // The opening statistics take the positions of the first 39 plies.
  if (standardStart && curPly < kGameInfoHashes) info.hashes[info.numHashes++] = BookHash(this);
}

void CIndexChessObj::SetEval(EvalCode eval) {
  CChessObj::SetEval(eval);
  int mark = (eval & kEvalMarkMask) >> kEvalMarkShift;
  if (mark != kBrilliantMark && mark != kBlunderMark) return;
  PrepEngine();
  Flags(turn) |= mark == kBrilliantMark ? kBrilliant : kBlunder;
}

void CIndexChessObj::EndParse() {
  if (!writer_.Begun()) writer_.Begin(info.posIndex, standardStart, startMaterial);  // nothing was parsed
  int16_t ply = curPly;
  GotoPly(lineEnd);
  int16_t status = GetStatus();
  PrepEngine();
  if (status & kStatusNoMoves) Flags(turn) |= (status & kStatusCheck) ? kMated : kStalemated;
  GotoPly(ply);
  UpdateStats(true);
  if (firstPly == lineEnd) info.eco = 0;
  if (info.headerEco && info.headerEco != info.eco) info.flags |= kInfoEcoDiffers;
  writer_.Finish();
  OpeningRecord& r = info.opening;
  // The record holds only if the whole main line went through RecordMove, with no ply limit or
  // parse error on the way.
  r.made = !limited_ && !(info.flags & kInfoParseError) && lineEnd - firstPly == mainPlies_;
  r.complete = mainPlies_ == codedPlies_;
  r.plies = uint8_t(codedPlies_);
  for (size_t i = 0; i < sizeof r.code; ++i) {
    const size_t bit = i * 8;
    // With 13 coded bits byte 0 keeps 8 bits, byte 1 its top 5 (0xFF00 >> 5 ends in 0xF8), and
    // later bytes become 0.
    const int kept = bit >= codedBits_ ? 0 : int(std::min<size_t>(codedBits_ - bit, 8));
    const uint8_t byte = i < code_.Size() ? code_.Data()[i] : 0;
    r.code[i] = uint8_t(byte & (0xFF00 >> kept));
  }
  AddPieceToMap(info.posIndex, kWKing, kE1, false);
  info.posIndexValid = 1;
}
