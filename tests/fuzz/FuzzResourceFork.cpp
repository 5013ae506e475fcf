// A resource file whose whole data fork is the input, opened read-only
// with every resource read.
#include "FuzzSupport.h"
#include "toolbox/files/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInit();
  WriteFuzzFile("input.rsrc", data, size);
  FSSpec spec = FuzzSpec("input.rsrc");
  int16_t refNum = FSpOpenResFile(&spec, fsRdPerm);
  if (refNum > 0) {
    Refusable(ReadEveryResource);
    CloseResFile(refNum);
  }
  return 0;
}
