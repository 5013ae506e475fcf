#include "chess/CBookObj.h"

#include <algorithm>
#include <cstring>

#include "chess/COpeningBook.h"
#include "chess/HeaderFields.h"
#include "toolbox/memory/MacMemory.h"

CBookObj::CBookObj(COpeningBook* book) : itsBook(book) {}

void CBookObj::MakeMove(Move move) {
  COpeningBook* book = itsBook;
  if (curPly == 0) book->inserting = 0;
  int16_t eco = 0, variation = 0;
  book->Lookup(BookHash(this), &eco, &variation);
  CChessObj::MakeMove(move);
  if (!book->inserting && eco < book->curEco) return;
  PosHash after = BookHash(this);
  if (!book->Lookup(after, nullptr, nullptr)) book->Insert(after, eco, variation);
}

// The first ten characters of a comment are read as an ECO code; shorter
// comments than three characters and texts that are no code are ignored.
void CBookObj::SetNote(Handle text, const char* chars, int32_t length) {
  if (text) {
    chars = *text;
    length = GetHandleSize(text);
  }
  if (length <= 2) return;
  char code[11];
  int32_t n = std::min<int32_t>(length, 10);
  std::memcpy(code, chars, size_t(n));
  code[n] = 0;
  int16_t eco = ParseECOString(code);
  if (eco <= 0) return;
  itsBook->Insert(BookHash(this), eco, 0);
  itsBook->curEco = std::max(itsBook->curEco, eco);
  itsBook->inserting = 1;
}
