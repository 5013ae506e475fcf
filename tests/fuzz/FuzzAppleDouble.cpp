// An AppleDouble sidecar: read on its own, then as the resource fork and
// Finder information of the file beside it.
#include "FuzzSupport.h"
#include "toolbox/files/AppleDouble.h"
#include "toolbox/files/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInit();
  WriteFuzzFile("input", nullptr, 0);
  const std::string path = WriteFuzzFile("._input", data, size);
  Sidecar sidecar;
  if (ReadSidecar(path, &sidecar) != noErr) return 0;
  FInfo info;
  FXInfo extra;
  SidecarFinderInfo(sidecar, &info, &extra);
  FSSpec spec = FuzzSpec("input");
  FSpGetFInfo(&spec, &info);
  int16_t refNum = FSpOpenResFile(&spec, fsRdPerm);
  if (refNum > 0) {
    Refusable(ReadEveryResource);
    CloseResFile(refNum);
  }
  return 0;
}
