#include "chess/MoveOutput.h"

#include <cstring>
#include <iterator>

#include "chess/MoveGen.h"
#include "chess/MoveInput.h"
#include "chess/Position.h"

const uint32_t gMoveStyle[kMoveStylePresets] = {0x1C, 0x21C, 0x3C, 0x0D, 0x177, 0x4177, 0x10000, 0x981C};
thread_local constinit uint32_t moveStyle = 0x1C;
thread_local constinit Boolean gFileNumbers = 0;

namespace {

// Disambiguation templates t = 10 * f + g: f describes the from part, g the
// to part. Algebraic digits: 0 nothing, 1 rank, 2 file, 3 square.
// Descriptive digits: the forms of tosqd.
constexpr int16_t stxa[] = {3, 23, 13, 33};
constexpr int kPlainPreset = 7;  // the PGN notation
constexpr int16_t stxd[] = {0,  2,  20, 1,  10, 3,  30, 4,  40, 5,  50, 22,
                            11, 21, 12, 32, 23, 31, 13, 42, 24, 41, 14, 25,
                            52, 15, 51, 33, 43, 34, 44, 53, 35, 54, 45, 55};

char Letter(int16_t piece) { return PieceNames[(piece - 1) % 6]; }

// Algebraic side: [piece letter] [file if detail 2 or 3] [rank if 1 or 3].
char* tosqa(int square, int16_t piece, int detail, char* p) {
  if (piece) *p++ = Letter(piece);
  if (detail >= 2) *p++ = char((gFileNumbers ? '1' : 'a') + FileOf(square));
  if (detail & 1) *p++ = char('1' + RankOf(square));
  return p;
}

// Descriptive side, ranks from the mover's side; file names R N B Q K B N R,
// half K (files e..h) or Q (a..d). On the d- and e-files the half is the
// file, so it is written once ("K4", "KP"). Forms by detail:
//   0 letter; 1 letter/rank; 2 half+letter, for a pawn file+P (KN, BP);
//   3 letter/file rank (B3); 4 half+letter, for a pawn half file P (QBP);
//   5 letter/half file rank (N/KB3).
char* tosqd(int square, int16_t piece, int detail, char* p) {
  int file = FileOf(square);
  char rank = char('1' + (turn == kWhite ? RankOf(square) : 7 - RankOf(square)));
  char name = "RNBQKBNR"[file];
  char half = file >= 4 ? 'K' : 'Q';
  bool center = file == 3 || file == 4;
  bool pawn = IsPawn(piece);
  bool slash = piece && (detail == 1 || detail == 3 || detail == 5);
  if (slash) p = tosqd(square, piece, 0, p), *p++ = '/';
  switch (detail) {
    case 0:
      if (piece) *p++ = Letter(piece);
      break;
    case 1:
      *p++ = rank;
      break;
    case 2:
    case 4:
      if (pawn && detail == 2) {
        *p++ = name;
      } else {
        *p++ = half;
        if (pawn && !center) *p++ = name;
      }
      if (piece) *p++ = Letter(piece);
      break;
    case 3:
    case 5:
      if (detail == 5 && !center) *p++ = half;
      *p++ = name;
      *p++ = rank;
      break;
  }
  return p;
}

struct MoveFacts {
  Move move;
  int16_t piece, captured;
  int16_t flags;  // moveflags bits
  bool check;
};

// Writes the move with template digits f and g (twoFiles: the "ed" form).
void Compose(const MoveFacts& m, int f, int g, bool twoFiles, char* out) {
  uint32_t style = moveStyle;
  bool descriptive = style & kStyleDescriptive;
  bool showPiece = !(style & kStyleNoPieceLetter) && !(IsPawn(m.piece) && (style & kStyleNoPawnLetter));
  bool showCaptured = m.captured && !(style & kStyleNoCapturedLetter) &&
                      !(IsPawn(m.captured) && (style & kStyleNoPawnLetter));
  auto side = descriptive ? tosqd : tosqa;
  char* p = side(MoveFrom(m.move), showPiece ? m.piece : 0, f, out);
  if (IsCapture(m.move)) {
    if (!twoFiles && !(style & kStyleNoCaptureMark)) *p++ = (style & kStyleColonCapture) ? ':' : 'x';
  } else if (!(style & kStyleNoDash)) {
    *p++ = '-';
  }
  p = side(MoveTo(m.move), showCaptured ? m.captured : 0, g, p);
  if (descriptive && (m.flags & 8)) *p++ = 'e', *p++ = 'p';
  if (m.flags & 2) {
    static constexpr int kLetterOfPromo[4] = {4, 3, 2, 1};  // Q, B, N, R in a letter set
    if (!(style & kStyleNoPromotionSign)) *p++ = '=';
    *p++ = PieceNames[kLetterOfPromo[MovePromo(m.move)]];
  }
  *p = 0;
}

void ComposeCastling(const MoveFacts& m, char* out) {
  const char* o = (moveStyle & kStyleCastleLetters) ? "O" : "0";
  std::strcpy(out, o);
  std::strcat(out, "-");
  std::strcat(out, o);
  if (FileOf(MoveTo(m.move)) <= 3) std::strcat(out, "-"), std::strcat(out, o);
}

// True when the reader, given this text with its check sign, finds the move.
bool ReadsBack(const MoveFacts& m, const char* text) {
  char probe[kMoveTextMax + 1];
  std::strcpy(probe, text);
  if (m.check && !(moveStyle & kStyleNoCheckSign)) std::strcat(probe, "+");
  Boolean savedAlgin = algin, savedLower = gLowerCasePieces;
  Move found = readmove(probe, nullptr, !(moveStyle & kStyleCheckNeverDecides));
  algin = savedAlgin;
  gLowerCasePieces = savedLower;
  return found == m.move;
}

// The first template whose text is unique; when none is, the last one's.
void ComposeByTemplates(const MoveFacts& m, char* out) {
  uint32_t style = moveStyle;
  bool descriptive = style & kStyleDescriptive;
  bool pawnCapture = IsPawn(m.piece) && IsCapture(m.move);
  const int16_t* first = descriptive ? std::begin(stxd) : std::begin(stxa);
  const int16_t* last = descriptive ? std::end(stxd) : std::end(stxa);
  for (const int16_t* t = first; t != last; ++t) {
    int f = *t / 10, g = *t % 10;
    bool twoFiles = false;
    if (!IsCapture(m.move) && g != 3 && g != 5) continue;
    if ((style & kStyleRankFirst) && (f == 1 || f == 2)) f = 3 - f;
    if ((style & (kStyleLong | kStyleNoPieceLetter)) && f < 3) continue;
    if ((style & (kStyleLong | kStyleNoCapturedLetter)) && g < 3) continue;
    if (pawnCapture && (style & kStyleNoPawnLetter) && f <= 1) {
      if (!(style & kStylePawnFiles) || f != 0) continue;
      f = g = 2;
      twoFiles = true;
    }
    Compose(m, f, g, twoFiles, out);
    // A complete from- and to-square is unique, except a castling move
    // written as a king move that a plain king move shares (Chess960).
    if (!descriptive && f == 3 && g == 3 && !(m.flags & 4)) return;
    if (ReadsBack(m, out)) return;
  }
}

// The from part's template digit for a move of a piece: what the reader
// needs to tell it from the legal moves of the same kind of man to the same
// square, which are counted here instead of read. -1 when the count does
// not show what the reader would find (a man beyond the sixteen that move
// generation walks, a second king).
int RivalDetail(const MoveFacts& m) {
  const int from = MoveFrom(m.move), to = MoveTo(m.move);
  const int16_t head = ListHead(turn);
  int rivals = 0, onFile = 0, onRank = 0, men = 0;
  bool walked = false;
  for (int s = next[head]; s != head && men < 16; s = next[s], ++men) {
    if (s == from) {
      walked = true;
      continue;
    }
    if (board[s] != m.piece) continue;
    if (m.piece == KingOf(turn)) return -1;
    if (!sqatk(m.piece, int16_t(s), int16_t(to)) || !legalmove(MakeMove(s, to))) continue;
    ++rivals;
    onFile += FileOf(s) == FileOf(from);
    onRank += RankOf(s) == RankOf(from);
  }
  if (!walked) return -1;
  return rivals == 0 ? 0 : onFile == 0 ? 2 : onRank == 0 ? 1 : 3;
}

// The template digit of the from part in the PGN notation (algebraic,
// standard letters, pawn captures by their file, a check sign never
// deciding), as the first template that reads back would give; -1 when
// only reading back tells. A pawn's push is the only one to its square and
// its capture the only one from its file. A castling move that a king's
// step shares comes after the step and is passed over by the reader.
int PlainDetail(const MoveFacts& m) {
  if (moveStyle != gMoveStyle[kPlainPreset] || PieceNames != gPieceNames[0]) return -1;
  if (IsPawn(m.piece)) return IsCapture(m.move) ? 2 : 0;
  return RivalDetail(m);
}

}  // namespace

const char* putmove(Move move) {
  thread_local char text[kMoveTextMax];
  gFileNumbers = (moveStyle & kStyleDigitFiles) != 0;
  int16_t from = int16_t(MoveFrom(move)), to = int16_t(MoveTo(move));
  int16_t ckflags = 0;
  MoveFacts m{move, board[from], capturedpiece(move), moveflags(from, to, move),
              ckmove(move, &ckflags) != 0};
  bool castling = m.flags & 4;
  if (castling && !(moveStyle & kStyleCastleAsKingMove)) {
    ComposeCastling(m, text);
  } else if (const int detail = castling ? -1 : PlainDetail(m); detail >= 0) {
    Compose(m, detail, 3, false, text);
  } else {
    ComposeByTemplates(m, text);
    if (castling && !ReadsBack(m, text)) ComposeCastling(m, text);
  }
  if (m.check && !(moveStyle & kStyleNoCheckSign)) {
    bool mate = false;
    if (mkmove(move)) {
      mate = ismate();
      unmove();
    }
    std::strcat(text, mate ? "#" : "+");
  }
  return text;
}
