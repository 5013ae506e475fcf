/*
 * Turns position text into a Board in one left-to-right pass: men, side to move, castling, en
 * passant, then the two counters. The order matters, because castling rights are masked by the
 * placement and the en-passant test needs both the men and the side. Each optional step peeks at
 * its separator and moves the index only when it accepts a field, so a missing field leaves the
 * text to the next step. The result is built in a local Board; on failure the caller keeps an
 * empty board and an unmoved *pos.
 */
#include "chess/ParseSetup.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "chess/MoveInput.h"
#include "chess/Position.h"
#include "chess/TextScan.h"

namespace {

bool WordAt(const char* text, int32_t length, int32_t i, const char* word) {
  int32_t n = int32_t(std::strlen(word));
  return i + n <= length && std::memcmp(text + i, word, size_t(n)) == 0;
}

// Reads a castling field at text[*i]: a run of the marks and '-' that no
// rank digit follows (so an e.p. square "d6" is no field where 'd' is a
// mark). The rights read, *i behind them; -1 and *i unchanged when there is
// no field.
int16_t CastlingField(const char* text, int32_t length, int32_t* i, const char marks[4]) {
  int16_t read = 0;
  int32_t at = *i;
  for (char c; (c = CharAt(text, length, at)) != 0; ++at) {
    const char* mark = std::find(marks, marks + 4, c);
    if (mark != marks + 4)
      read |= int16_t(1 << (mark - marks));
    else if (c != '-')
      break;
  }
  const char next = CharAt(text, length, at);
  // With marks "KDkd", the text "d6" stops before '6' and is refused, which leaves the square to
  // the en-passant step.
  if (at == *i || (next >= '1' && next <= '8')) return -1;
  *i = at;
  return read;
}

// The half-move clock and move number among blanks; a move number of 0
// (some files write "1 0") counts as 1.
SetupCounters ReadCounters(const char* text, int32_t length) {
  // Four digits keep the value at 9999 or less, within int16_t; further digits are skipped so they
  // are not taken for the move number.
  constexpr int kMaxDigits = 4;
  SetupCounters counters;
  int32_t i = SkipBlanks(text, length, 0);
  if (!IsDigitChar(CharAt(text, length, i))) return counters;
  counters.halfMoves = int16_t(ReadNumber(text, length, &i, kMaxDigits));
  while (IsDigitChar(CharAt(text, length, i))) ++i;
  i = SkipBlanks(text, length, i);
  counters.moveNumber = int16_t(std::max<int32_t>(1, ReadNumber(text, length, &i, kMaxDigits)));
  return counters;
}

}  // namespace

int16_t PlacementCastling(const Board& b) {
  int16_t rights = 0;
  if (b.square[4] == kWKing) {
    if (b.square[7] == kWRook) rights |= kCastleWK;
    if (b.square[0] == kWRook) rights |= kCastleWQ;
  }
  if (b.square[60] == kBKing) {
    if (b.square[63] == kBRook) rights |= kCastleBK;
    if (b.square[56] == kBRook) rights |= kCastleBQ;
  }
  return rights;
}

// The order is a contract: CastlingField turns a mark's index into a bit number, and the result is
// masked with the kCastle bits.
void CastlingMarks(const char* letters, char marks[4]) {
  marks[0] = letters[5];
  marks[1] = letters[4];
  marks[2] = char(std::tolower(uint8_t(letters[5])));
  marks[3] = char(std::tolower(uint8_t(letters[4])));
}

Boolean ParseSetup(const char* text, int32_t length, int32_t* pos, Board* board, SetupCounters* counters) {
  Board b{};
  // Zero is a1, a real square, so "none" has to be set explicitly.
  b.enpas = kNoSquare;
  *board = b;
  int32_t i = *pos;
  const char* letters = CharAt(text, length, i) == '/' ? PieceNames : gPieceNames[0];

  int filled = 0, kings[2] = {0, 0};
  while (filled < 64) {
    if (i >= length) return 0;
    char c = text[i++];
    if (c == '\n' || c == ' ' || c == ',' || c == '/') continue;
    if (c == '.') {
      ++filled;
    } else if (c >= '1' && c <= '8') {
      filled += c - '0';
    } else {
      // strchr would match the terminating zero of the letters, so a zero character is ruled out
      // first.
      const char* letter = c ? std::strchr(letters, std::toupper(uint8_t(c))) : nullptr;
      if (!letter) return 0;
      // A letter's index plus one is White's piece code: in "PRNBQK", 'N' gives 3 and 'n' gives 3
      // + kBlackOffset.
      int16_t piece = int16_t(letter - letters + 1 + (std::islower(uint8_t(c)) ? kBlackOffset : 0));
      if (piece == kWKing) ++kings[0];
      if (piece == kBKing) ++kings[1];
      // Text runs from a8 to h1: filled 0 gives file 0, rank 7, and filled 63 gives file 7, rank
      // 0.
      b.square[Square(filled % 8, 7 - filled / 8)] = piece;
      ++filled;
    }
  }
  // A digit can overshoot: 60 squares followed by '8' makes 68, which is refused here.
  if (filled != 64 || kings[0] != 1 || kings[1] != 1) return 0;

  char c = CharAt(text, length, i);
  if (c == ' ' || c == ',' || c == '/') ++i;
  // The whole words come before the single letters; otherwise 'w' would match first and leave
  // "hite" unread.
  if (WordAt(text, length, i, "white")) {
    i += 5;
  } else if (WordAt(text, length, i, "black")) {
    b.side = kBlack, i += 5;
  } else if (CharAt(text, length, i) == 'w') {
    ++i;
  } else if (CharAt(text, length, i) == 'b') {
    b.side = kBlack, ++i;
  }

  const int16_t defaults = PlacementCastling(b);
  b.castling = defaults;
  c = CharAt(text, length, i);
  if (c == ' ' || c == ',') {
    char marks[4];
    CastlingMarks(letters, marks);
    int32_t at = i + 1;
    const int16_t read = CastlingField(text, length, &at, marks);
    if (read >= 0)
      b.castling = int16_t(read & defaults), i = at;
    else if (c == ',' && CharAt(text, length, at) == ',')
      ++i;  // an empty castling field before the e.p. square: ",,d6"
  }

  c = CharAt(text, length, i);
  if (c == ',' || c == ' ') {
    char file = CharAt(text, length, i + 1), rank = CharAt(text, length, i + 2);
    if (file >= 'a' && file <= 'h' && rank == (b.side == kWhite ? '6' : '3')) {
      int sq = Square(file - 'a', rank - '1');
      if (TakerBeside(b.square, EnPassantVictim(b.side, sq), b.side)) b.enpas = int16_t(sq);
      // The square is consumed even when no pawn can take there, so the counters still start in
      // the right place.
      i += 3;
    } else if (file == ' ' || file == '-') {
      i += 2;
    }
  }

  // The run of blanks and digits is passed over even when the caller wants no counters, and its
  // end bounds what ReadCounters may read.
  const int32_t numbers = i;
  while (i < length && (IsBlankChar(text[i]) || IsDigitChar(text[i]))) ++i;
  if (counters) *counters = ReadCounters(text + numbers, i - numbers);
  if (CharAt(text, length, i) == '/') ++i;
  if (i < length) ++i;
  *board = b;
  *pos = i;
  return 1;
}
