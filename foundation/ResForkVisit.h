// A file's resource fork opened for one short task and made the current
// resource file. A fork that is open already (an open database's index, a
// document's file) is the same open file: the visit leaves it open, and
// writes out what it changed there instead of closing it.
#pragma once

#include "toolbox/files/Files.h"

class ResForkVisit {
 public:
  ResForkVisit(const FSSpec* spec, int8_t permission);
  ~ResForkVisit() { End(); }
  ResForkVisit(const ResForkVisit&) = delete;
  ResForkVisit& operator=(const ResForkVisit&) = delete;

  // The fork's reference number; <= 0 when it could not be opened (ResError
  // tells why).
  int16_t RefNum() const { return refNum_; }
  // Closes a fork the visit opened, writes out a shared one it may have
  // changed, and makes the earlier resource file current again. Returns
  // the error of the closing or writing.
  OSErr End();

 private:
  int16_t saved_;
  int16_t refNum_;
  bool shared_;
  bool writes_;
};
