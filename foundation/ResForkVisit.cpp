/*
 * Opens a resource fork, makes it current and, in End, puts the earlier file back.
 */
#include "foundation/ResForkVisit.h"

#include "toolbox/files/Resources.h"

// shared_ is settled before the open, because afterwards the fork would count as open in any case.
ResForkVisit::ResForkVisit(const FSSpec* spec, int8_t permission)
    : saved_(CurResFile()),
      refNum_(-1),
      shared_(FSpOpenedResFile(spec) > 0),
      writes_(permission != fsRdPerm) {
  refNum_ = FSpOpenResFile(spec, permission);
  if (refNum_ > 0) UseResFile(refNum_);
}

OSErr ResForkVisit::End() {
  OSErr err = noErr;
  if (refNum_ > 0 && (!shared_ || writes_)) {
    if (shared_) UpdateResFile(refNum_);
    else CloseResFile(refNum_);
    err = ResError();
  }
  refNum_ = -1;
  UseResFile(saved_);
  return err;
}
