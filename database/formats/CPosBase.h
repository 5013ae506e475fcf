// EPD position files as read-only databases: every line is one record, a
// position with its best moves. Also reads the older position-test lines
// (board, moves separated by commas, a source and a numbered comment).
#pragma once

#include "database/CDatabase.h"

class CPosBase : public CDatabase {
  DECLARE_CLASS(CPosBase)

 public:
  void IPosBase(CDirectorOwner* application);
  // The record of game n as system text: one line, whatever its length and
  // line end. Blank lines before a record go with it, and blanks alone at
  // the end of the file are no record (null).
  Handle ReadGame(int32_t n) override;
  bool ParsesConcurrently() override { return true; }
};

// A record into a game object (the game object's parse dispatch for format
// 6): the position as its start, the best moves as its continuations, the
// record's name as White. Mode 0 fills the header only. 1 when the record
// held a position, else 0.
int16_t ParsePosGame(Handle text, CChessObj* game, int16_t mode);
// The same for a record of the older position-test form.
int16_t ParseFinGame(Handle text, CChessObj* game, int16_t mode);
