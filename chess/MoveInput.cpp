#include "chess/MoveInput.h"

#include <cstring>
#include <initializer_list>

#include "chess/MoveGen.h"
#include "chess/MoveOutput.h"
#include "chess/PlainMoveReader.h"
#include "chess/Position.h"

const char gPieceNames[kLetterSets][7] = {
    "PRNBQK", "PTCFDR", "BTSLDK", "PTCADR", "PTCADR", "PTCBDR",
    "BTPLDK", "PVJSDK", "XBHFVK", "PWSGHK", "BTSLDK", "PTCNDR",
};
thread_local constinit const char* PieceNames = gPieceNames[0];

thread_local constinit Boolean algin = 1;
thread_local constinit Boolean gLowerCasePieces = 0;

namespace {

// Retry state of one getmove: each part that starts with a lower-case file
// letter which is also a piece letter doubles maxTries, so every reading of
// those letters (file or piece) gets one try.
thread_local constinit int16_t tries = 1;
thread_local constinit int16_t maxTries = 1;
thread_local constinit Boolean pc = 0;  // the descriptive part being read names a piece

constexpr int kTextMax = 256;  // working buffer: 255 characters and the NUL

bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }
bool IsRankDigit(char c) { return c >= '1' && c <= '8'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char Upper(char c) { return IsLower(c) ? char(c - 'a' + 'A') : c; }
bool DigitFiles() { return (moveStyle & kStyleDigitFiles) != 0; }

uint16_t SquareMask(int file, int rank) {
  uint16_t files = file >= 0 ? uint16_t(1 << file) : 0xFF;
  uint16_t ranks = rank >= 0 ? uint16_t(1 << rank) : 0xFF;
  return uint16_t(files | (ranks << 8));
}

// Sets square and mask from what a part gave: exact square, or the mask.
void SetSquare(int file, int rank, int16_t* square, uint16_t* mask) {
  bool exact = file >= 0 && rank >= 0;
  *square = exact ? int16_t(Square(file, rank)) : kNoSquare;
  *mask = exact ? 0 : SquareMask(file, rank);
}

// A promotion letter at text[i] for the side to move. A lower-case letter
// right after a rank digit or a promotion sign can only be a promotion piece
// ("e7e8b", the engines' form), so it is taken whatever the lower-case mode.
int16_t PromotionPiece(const char* text, int i) {
  int16_t piece = getpiece((unsigned char)text[i], turn);
  if (!piece && i > 0 && IsLower(text[i]) &&
      (IsRankDigit(text[i - 1]) || text[i - 1] == '=' || text[i - 1] == '/'))
    piece = getpiece((unsigned char)Upper(text[i]), turn);
  return piece;
}

// True when the part starts with a lower-case file letter that is also a
// piece letter in upper case ('b' in set 0): it can be read both ways.
bool DoubleReading(const char* part) {
  return IsFileLetter(part[0]) && std::strchr(PieceNames, Upper(part[0])) != nullptr;
}

// One algebraic side: [piece] ['/'] [file] [rank]. The to part must give a
// file; a piece letter in it names the captured man, but not when a digit
// follows (so "b4" stays a square).
bool frsqa(const char* part, bool isFrom, int16_t* piece, int16_t* square, uint16_t* mask) {
  int16_t side = isFrom ? turn : int16_t(1 - turn);
  int i = 0;
  *piece = 0;
  if (int16_t p = getpiece((unsigned char)part[0], side); p && !(!isFrom && IsRankDigit(part[1]))) {
    *piece = p;
    i = 1;
  }
  if (part[i] == '/') ++i;
  int file = -1, rank = -1;
  if (DigitFiles() && IsRankDigit(part[i]) && IsRankDigit(part[i + 1]))
    file = part[i++] - '1';
  else if (IsFileLetter(part[i]))
    file = part[i++] - 'a';
  if (!isFrom && file < 0) return false;
  if (IsRankDigit(part[i])) rank = part[i++] - '1';
  if (part[i]) return false;
  SetSquare(file, rank, square, mask);
  if (isFrom && *piece == 0 && *square < 0) *piece = PawnOf(turn);
  return true;
}

// Files named by a descriptive file letter: rook, knight or bishop files.
int FilePairLow(char c) { return c == 'R' ? 0 : c == 'N' ? 1 : 2; }

// One descriptive side, upper-cased. Ranks count from the mover's side for
// both parts. With `pc` the part names a piece: "N/KB3" (letter, slash,
// square) or "QRP", "KN", "P" (description ending in the letter).
bool frsqd(const char* text, bool isFrom, int16_t* piece, int16_t* square, uint16_t* mask) {
  char part[kTextMax];
  size_t n = std::strlen(text);
  for (size_t i = 0; i <= n; ++i) part[i] = Upper(text[i]);
  int16_t side = isFrom ? turn : int16_t(1 - turn);
  const char* desc = part;
  bool endsInLetter = false;
  *piece = 0;
  if (pc) {
    if (const char* slash = std::strchr(part, '/')) {
      if (slash != part + 1) return false;
      *piece = getpiece((unsigned char)part[0], side);
      desc = slash + 1;
    } else {
      if (n == 0) return false;
      *piece = getpiece((unsigned char)part[n - 1], side);
      part[n - 1] = 0;
      endsInLetter = true;
    }
    if (!*piece) return false;
  }
  char half = 0, fileLetter = 0;
  int rank = -1, i = 0;
  if (desc[i] == 'K' || desc[i] == 'Q') half = desc[i++];
  if (desc[i] == 'R' || desc[i] == 'N' || desc[i] == 'B') fileLetter = desc[i++];
  if (IsRankDigit(desc[i])) rank = desc[i++] - '1';
  if (desc[i]) return false;
  if (endsInLetter && (rank >= 0 || (fileLetter && Ptype[*piece] != Ptype[PawnOf(side)])))
    return false;
  if (!isFrom && !pc && (!(half || fileLetter) || rank < 0)) return false;

  uint16_t files = 0xFF;
  if (fileLetter) {
    int low = FilePairLow(fileLetter);
    files = half == 'K' ? uint16_t(1 << (7 - low)) : half == 'Q' ? uint16_t(1 << low)
                                                                : uint16_t((1 << low) | (1 << (7 - low)));
  } else if (half) {
    bool pawn = endsInLetter && Ptype[*piece] == Ptype[PawnOf(side)];
    bool bishop = endsInLetter && (*piece == kWBishop || *piece == kBBishop);
    if (rank >= 0 || pawn)
      files = uint16_t(1 << (half == 'K' ? 4 : 3));  // the K-file or Q-file
    else if (!bishop)
      files = half == 'K' ? 0xF0 : 0x0F;  // that half of the board
  }
  if (rank >= 0 && turn == kBlack) rank = 7 - rank;
  bool oneFile = files && (files & (files - 1)) == 0;
  if (oneFile && rank >= 0) {
    *square = int16_t(Square(__builtin_ctz(files), rank));
    *mask = 0;
  } else {
    *square = kNoSquare;
    *mask = uint16_t(files | ((rank >= 0 ? 1 << rank : 0xFF) << 8));
  }
  return true;
}

bool InMask(int square, int16_t exact, uint16_t mask) {
  if (mask == 0) return exact < 0 || square == exact;
  return (mask & (1 << FileOf(square))) && ((mask >> 8) & (1 << RankOf(square)));
}

// Whether a legal move fits the parsed text apart from the castling form and
// the check sign. A text without promotion letter means a queen.
bool Fits(Move m, const MoveInf& info, int16_t moveFlags) {
  if (!InMask(MoveFrom(m), info.from, info.fromMask) || !InMask(MoveTo(m), info.to, info.toMask))
    return false;
  if ((info.flags & kTextCapture) && !IsCapture(m)) return false;
  if (moveFlags & 2) {
    if (MovePromo(m) != info.promotion) return false;
  } else if (info.flags & kTextPromotion) {
    return false;
  }
  if ((info.flags & kTextEnPassant) && !(moveFlags & 8)) return false;
  if ((info.captured || !algin) && capturedpiece(m) != info.captured) return false;
  return true;
}

struct MatchContext {
  MoveInf* info;
  Boolean checkDecides;
};

// Keeps the first fitting move. A second one that gives check exactly when
// the kept one does makes the text ambiguous; when they differ, the one that
// agrees with the written check sign is kept. Castling texts take the first
// castling move; a castling move fitting an ordinary text is passed over.
int16_t matchproc(Move m, void* context) {
  auto* ctx = static_cast<MatchContext*>(context);
  MoveInf* info = ctx->info;
  int16_t flags = moveflags(int16_t(MoveFrom(m)), int16_t(MoveTo(m)), m);
  if (info->flags & kTextCastling) {
    if (!IsSpecial(m)) return 0;
    info->found = m;
    info->foundFlags = flags;
    return 1;
  }
  if (!Fits(m, *info, flags)) return 0;
  if (!info->found) {
    info->found = m;
    info->foundFlags = flags;
    return 0;
  }
  if (flags & 4) return 0;
  int16_t keptCheck = ckmove(info->found, &info->foundFlags);
  int16_t check = ckmove(m, &flags);
  if (!ctx->checkDecides || keptCheck == check) {
    if (info->err) *info->err = MoveErr{kAmbiguousMove, info->found, m};
    info->found = 0;
    return 1;
  }
  if ((check != 0) == ((info->flags & kTextCheck) != 0)) {
    info->found = m;
    info->foundFlags = flags;
  }
  return 0;
}

// Walks the legal moves that the text's piece and squares let through.
Move FindMove(MoveInf* info, Boolean checkDecides) {
  Filter filter{char((info->flags & kTextCapture) ? 1 : 0), info->piece,
                info->fromMask ? kNoSquare : info->from, info->toMask ? kNoSquare : info->to};
  MatchContext ctx{info, checkDecides};
  info->found = 0;
  forallmoves(&filter, matchproc, &ctx);
  return info->found;
}

// Length of the text up to the first separator of the mode. A separator
// that is a letter of the current set is read as the letter: 'X' is the
// pawn of one set.
size_t PartLength(const char* text) {
  const char* seps = algin ? " -xX:=+?!#/\n" : " -xX=+?!cem#\n";
  auto separates = [seps](char c) { return std::strchr(seps, c) && !std::strchr(PieceNames, c); };
  size_t n = 0;
  while (text[n] && !separates(text[n])) ++n;
  return n;
}

// Splits a text with no capture sign or dash between its parts (steps of
// parsemove): "Nf3", "e2e4", "ed", "e8Q"; descriptive "NKB3". Returns false
// when it cannot be a move.
bool SplitTogether(char* buf, size_t n, MoveInf* info, char* fromPart, char* toPart, const char** rest) {
  size_t toStart;
  if (algin) {
    if (n < 2) return false;
    if (n >= 3 && PromotionPiece(buf, int(n - 1))) *rest = buf + --n;
    if (n == 2 && IsFileLetter(buf[0]) && IsFileLetter(buf[1]) &&
        (buf[0] - buf[1] == 1 || buf[1] - buf[0] == 1)) {
      info->flags |= kTextCapture;
      toStart = 1;
    } else {
      toStart = n - 2;
    }
  } else {
    if (n <= 2) return false;
    toStart = n > 3 && (buf[n - 3] == 'K' || buf[n - 3] == 'Q') ? n - 3 : n - 2;
  }
  std::memcpy(fromPart, buf, toStart);
  fromPart[toStart] = 0;
  std::memcpy(toPart, buf + toStart, n - toStart);
  toPart[n - toStart] = 0;
  return true;
}

}  // namespace

int16_t getpiece(unsigned char c, int16_t side) {
  if (c >= 0xF9 && c <= 0xFD) return int16_t(c - 0xF7 + (side ? kBlackOffset : 0));
  if (c == 0) return 0;
  if (const char* p = std::strchr(PieceNames, c); p && p < PieceNames + 6)
    return int16_t(p - PieceNames + 1 + (side ? kBlackOffset : 0));
  if (IsLower(char(c))) {
    if (IsFileLetter(char(c)) && !gLowerCasePieces) return 0;
    return getpiece((unsigned char)Upper(char(c)), side);
  }
  return 0;
}

int16_t suff(char* text, const char* suffix) {
  size_t n = std::strlen(text), k = std::strlen(suffix);
  if (k > n || std::strcmp(text + n - k, suffix) != 0) return 0;
  text[n - k] = 0;
  return 1;
}

int16_t capturedpiece(Move move) {
  if (!IsCapture(move)) return 0;
  int to = MoveTo(move);
  if (board[to]) return board[to];
  return board[to + (turn == kWhite ? -8 : 8)];  // en passant: the pawn behind
}

int16_t parsemove(const char* text, MoveInf* info) {
  MoveErr* err = info->err;
  *info = MoveInf{};
  info->from = info->to = kNoSquare;
  info->err = err;

  char buf[kTextMax];
  size_t n = strnlen(text, kTextMax - 1);
  std::memcpy(buf, text, n);
  buf[n] = 0;
  while (n && (buf[n - 1] == '!' || buf[n - 1] == '?')) buf[--n] = 0;
  if (n && std::strchr("p.)+#h", buf[n - 1])) {
    for (const char* s : {"++", "+", "#", "ch"})
      if (suff(buf, s)) {
        info->flags |= kTextCheck;
        break;
      }
    for (const char* s : {"ep", "e.p.", "(ep)"})
      if (suff(buf, s)) {
        info->flags |= kTextEnPassant;
        break;
      }
    n = std::strlen(buf);
    if (n && buf[n - 1] == ' ') buf[--n] = 0;
  }

  // Castling: O-O, 0-0, o-o, OO and the long forms, with '-' or a Mac dash.
  char c0 = buf[0];
  if (c0 == '0' || c0 == 'O' || c0 == 'o') {
    auto isDash = [](char c) { return c == '-' || (unsigned char)c == 0xD0 || (unsigned char)c == 0xD1; };
    size_t end = 0;
    bool castleLong = false;
    if (buf[1] == c0) {
      end = 2;
      if (buf[2] == c0) castleLong = true, end = 3;
    } else if (isDash(buf[1]) && buf[2] == c0) {
      end = 3;
      if (buf[3] == buf[1] && (buf[4] == c0 || buf[4] == '0' || buf[4] == 'O')) castleLong = true, end = 5;
    }
    if (end) {
      if (buf[end]) return 0;
      info->piece = KingOf(turn);
      info->to = int16_t((castleLong ? 2 : 6) + (turn == kBlack ? 56 : 0));
      info->flags |= kTextCastling;
      return 1;
    }
  }

  size_t s = PartLength(buf);
  const char *fromPart = buf, *rest;
  char fromBuf[kTextMax], toPart[kTextMax];
  if (s < n && std::strchr("-xX:", buf[s])) {
    if (buf[s] != '-') info->flags |= kTextCapture;
    buf[s] = 0;
    size_t t = s + 1, e = t + PartLength(buf + t);
    size_t len = e - t;
    rest = buf + e;
    if (algin && len >= 2 && PromotionPiece(buf + t, int(len - 1))) {
      --len;
      rest = buf + t + len;
    }
    std::memcpy(toPart, buf + t, len);
    toPart[len] = 0;
  } else {
    rest = buf + s;
    if (!SplitTogether(buf, s, info, fromBuf, toPart, &rest)) return 0;
    fromPart = fromBuf;
  }

  size_t toLen = std::strlen(toPart);
  if (!(info->flags & kTextCapture) && (toLen == 0 || toPart[toLen - 1] < '0' || toPart[toLen - 1] > '9'))
    return 0;
  if (algin && tries == 1) {
    if (DoubleReading(fromPart)) maxTries = int16_t(maxTries * 2);
    if (DoubleReading(toPart)) maxTries = int16_t(maxTries * 2);
  }

  auto frsq = algin ? frsqa : frsqd;
  pc = 1;
  gLowerCasePieces = tries % 2 == 0;
  if (!frsq(fromPart, true, &info->piece, &info->from, &info->fromMask)) return 0;
  pc = (info->flags & kTextCapture) != 0;
  gLowerCasePieces = tries * 2 > maxTries;
  if (!frsq(toPart, false, &info->captured, &info->to, &info->toMask)) return 0;

  const char* p = rest;
  if (*p == '=' || (algin && *p == '/')) ++p;
  if (*p) {
    static constexpr int16_t kPromoOfType[6] = {0, 0, kPromoRook, kPromoKnight, kPromoBishop, kPromoQueen};
    int16_t type = Ptype[PromotionPiece(buf, int(p - buf))];
    if (type < 2 || type > 5 || p[1]) return 0;  // one rook, knight, bishop or queen letter
    info->promotion = kPromoOfType[type];
    info->flags |= kTextPromotion;
  } else if (p != rest) {
    return 0;  // a promotion sign without its letter
  }
  return 1;
}

int16_t parseonemove(const char* text, MoveInf* info) {
  algin = 1;
  tries = maxTries = 1;
  gLowerCasePieces = 0;
  return parsemove(text, info);
}

int16_t matchonemove(Move move, MoveInf* info) {
  int from = MoveFrom(move);
  if (info->piece && board[from] != info->piece) return 0;
  int16_t flags = moveflags(int16_t(from), int16_t(MoveTo(move)), move);
  if (info->flags & kTextCastling) return IsSpecial(move) && MoveTo(move) == info->to;
  return Fits(move, *info, flags);
}

Move readmove(const char* text, MoveErr* err, Boolean checkDecides) {
  MoveErr local;
  if (!err) err = &local;
  *err = MoveErr{};
  algin = 1;
  maxTries = tries = 1;
  if (PlainMoveText plain; Move m = ReadPlainMove(text, &plain)) {
    // As the first reading of the text leaves it.
    gLowerCasePieces = !plain.doubleReading;
    return m;
  }
  gLowerCasePieces = 0;
  bool parsed = false;
  MoveInf info;
  for (;;) {
    info.err = err;
    if (parsemove(text, &info)) {
      parsed = true;
      if (Move m = FindMove(&info, checkDecides)) return m;
      if (err->code == kAmbiguousMove) return 0;
      if (++tries <= maxTries) continue;
    }
    if (!algin) {
      err->code = parsed ? kNoLegalMove : kNotAMove;
      return 0;
    }
    algin = 0;
    tries = maxTries = 1;
  }
}

Move getmove(const char* text, MoveErr* err) { return readmove(text, err, true); }

int16_t IsMove(const char* text, int32_t length) {
  char word[kTextMax];
  int32_t n = 0;
  while (n < length && n < kTextMax - 1 && text[n] && !std::strchr(" \t\r\n", text[n])) {
    word[n] = text[n];
    ++n;
  }
  word[n] = 0;
  if (n == 2 && IsFileLetter(word[0]) && IsFileLetter(word[1])) return 0;
  MoveInf info{};
  return parseonemove(word, &info);
}
