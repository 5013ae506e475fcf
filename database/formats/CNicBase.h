// A NicBase database (format 3, type '.G30'): a data file ".g30" of records
// (NicCodec.h) and an offsets file ".i30" of big-endian 32-bit elements:
// element k is game k's offset in the data file, the element after the last
// game holds the data length.
#pragma once

#include <vector>

#include "database/CDatabase.h"

class CIndexFile;

// The class for its type code and its record reader in the parse dispatch;
// done when the class is linked, and by programs that open any database.
void RegisterNicBase();

class CNicBase : public CDatabase {
  DECLARE_CLASS(CNicBase)

 public:
  CIndexFile* offsets;  // the ".i30" file, made by OpenFile

  void INicBase(CDirectorOwner* application);
  void Dispose() override;
  // The data file as every database opens it, and its offsets file beside
  // it: "x.g30" goes with "x.i30".
  void OpenFile(FSSpec* spec) override;
  // Saves the offsets too, made anew from the index when they disagree
  // with the data (a lost or damaged offsets file).
  Boolean DoSave() override;
  void Remove() override;
  void MoveOffsetsFile(const FSSpec& oldData) override;

  // The record of game n; null with errno 13 when its offsets give no
  // length of 1..kNicMaxRecord, null alone when it cannot be read whole.
  // During an index rebuild the games come from the offsets file in order.
  Handle ReadGame(int32_t n) override;
  // Appends a record at the end of the data; the new game's number, -1
  // when nothing was written. A write error with a C library code fails
  // with that code.
  int32_t WriteGame(Handle data) override;
  // Element n = offset (n >= 0), element n+1 = offset + length. During a
  // rebuild an earlier game's element is left alone.
  void SetOffset(int32_t n, int32_t offset, int32_t length) override;
  // Makes the offsets file ready once: created when missing, emptied to the
  // one element 0 for empty data; a mismatch with the data is logged, and
  // repaired from the index when that is ready.
  virtual void LoadOffsets();

 private:
  FSSpec offsetsSpec;
  Boolean offsetsLoaded;
  int32_t readingGame;           // the game ReadGame was last asked for
  std::vector<int32_t> scan;     // the offsets as a rebuild found them
  size_t scanNext;               // the next of them to read
  int32_t scanEnd;               // the end of the last record read whole

  // Element k, -1 when there is none.
  int32_t Element(int32_t k);
  void PutElement(int32_t k, int32_t value);
  Handle ReadScanned();
  // The offsets object for the file beside the data file, not loaded.
  void MakeOffsetsFile();
  void OffsetsFromIndex();
};
