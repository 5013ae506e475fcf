// A database of the own format (format 1, type '.VYX'): a data file of
// records (VyxCodec.h) whose offsets live in the index.
#pragma once

#include "database/CDatabase.h"

class CVyxBase : public CDatabase {
  DECLARE_CLASS(CVyxBase)

 public:
  void IVyxBase(CDirectorOwner* application);

  // The record of game n; null with errno 13 when its place or length is
  // damaged (logged), null alone when it cannot be read whole.
  Handle ReadGame(int32_t n) override;
  // Appends a record; the new game's number, -1 when nothing was written.
  // A write error with a C library code fails with that code.
  int32_t WriteGame(Handle data) override;
};
