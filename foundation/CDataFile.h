// The data fork of a file, opened, read and written. Errors are raised.
#pragma once

#include "foundation/CFile.h"

class CDataFile : public CFile {
  DECLARE_CLASS(CDataFile)

 public:
  int16_t refNum;  // 0 when closed

  void IDataFile(const FSSpec* spec, Boolean own = false);

  void Open(int8_t permission) override;
  void Close() override;  // closing twice does nothing
  virtual void SetLength(int32_t length);
  virtual int32_t GetLength();
  virtual void SetMark(int32_t offset, int16_t mode);
  virtual int32_t GetMark();
  // A new handle with the whole data fork.
  virtual Handle ReadAll();
  // Reads `count` bytes at the mark; past the end fails with -39.
  virtual void ReadSome(void* buffer, int32_t count);
  // Replaces the whole data fork by the handle's contents. The bytes go to a
  // temporary file that then takes the file's place, so a failure leaves the
  // old contents whole.
  virtual void WriteAll(Handle contents);
  virtual void WriteSome(const void* buffer, int32_t count);
};

// A new data file object on a file the program keeps for itself.
CDataFile* NewOwnDataFile(const FSSpec& spec);
