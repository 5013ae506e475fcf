// A 'DITL' item list: read, then made into an alert window that is drawn
// and disposed.
#include "FuzzSupport.h"
#include "toolbox/dialogs/AlertWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInit();
  std::vector<DialogItem> items;
  if (!ParseItemList(data, size, &items)) return 0;
  AlertWindow shown(AlertTemplate{Rect{60, 40, 160, 280}, 1, 0}, std::move(items), 1, -1);
  if (shown.Built()) shown.Draw();
  return 0;
}
