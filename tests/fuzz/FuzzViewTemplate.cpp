// A view template read as a picture pane's (the view's, pane's,
// panorama's and picture pane's parts), entered in a root view, then
// disposed with it.
#include "FuzzSupport.h"
#include "framework/CPicture.h"
#include "framework/StoredRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInit();
  auto* root = new CView;
  root->IView(nullptr, nullptr);
  auto* picture = new CPicture;
  Refusable([&] { picture->IViewTemp(root, root, StoredRecord(data, Size(size))); });
  picture->Dispose();
  root->Dispose();
  return 0;
}
