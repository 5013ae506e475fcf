// A database of the old ChessBase format (format 2, type '.CBF'): a data
// file of records (CBRecord.h) whose offsets live in the index, and beside
// it the offsets file "<name>.cbi" kept for other programs: big-endian
// 32-bit elements, element 0 the number of games + 1, element k >= 1 the
// offset of game k - 1 plus k + 1, the last one the end of the last game.
#pragma once

#include <cstdio>

#include "database/CDatabase.h"

// The class for its type code and its record reader in the parse dispatch;
// done when the class is linked, and by programs that open any database.
void RegisterChessBase();

class CChessBase : public CDatabase {
  DECLARE_CLASS(CChessBase)

 public:
  void IChessBase(CDirectorOwner* application);
  void Dispose() override;
  // Reopened in place of a compacted copy, the offsets file is the copy's.
  void OpenFile(FSSpec* spec) override;
  // Closes the offsets file, which then goes with the other files.
  void Remove() override;
  void MoveOffsetsFile(const FSSpec& oldData) override;

  // The plain record of game n; null with errno 13 when its place or
  // record is damaged (logged), null alone when it cannot be read whole.
  Handle ReadGame(int32_t n) override;
  // Appends a record and then records it in the offsets file; the new
  // game's number, -1 when nothing was written. A write error with a C
  // library code fails with that code; so does an offsets file that
  // cannot be written, the record then taken back.
  int32_t WriteGame(Handle data) override;
  // Game n, the last so far, in the offsets file: its offset and end, and
  // the count n + 1; elements of later games go. Nothing for a read-only
  // database; an offsets file that cannot be written is logged (a rebuild
  // goes on without it).
  void SetOffset(int32_t n, int32_t offset, int32_t length) override;

  // "<name>.cbi" for the data file "<name>.cbf" (other names keep their
  // suffix), the name cut to 27 characters before the suffix.
  FSSpec OffsetsFileSpec() const;

 private:
  FILE* offsetsStream = nullptr;  // opened on first use
  OSErr OpenOffsets();
  // SetOffset's writing; the error of a failed one.
  OSErr WriteOffsets(int32_t n, int32_t offset, int32_t length);
  void CloseOffsets();
};
