// The game object that compiles opening-book lines: every move it makes and
// every ECO comment it is given enters positions into its book.
#pragma once

#include "chess/CChessObj.h"

class COpeningBook;

// Used only while compiling; not registered with the class registry.
class CBookObj : public CChessObj {
 public:
  explicit CBookObj(COpeningBook* book);

  // A move passes the code of the position before it on to a position that
  // is new to the book, unless it leaves the classified line.
  void MakeMove(Move move) override;
  // A comment that reads as an ECO code names the current position.
  void SetNote(Handle text, const char* chars, int32_t length) override;

  COpeningBook* itsBook;
};
