// The resources a dialog is built from: the first two bytes (big-endian)
// give the length of a 'DITL' item list, which is read both as an item
// list and as a 'DLOG' template; the bytes after it are read as a 'DIFM'
// format list, whose font names are then looked up.
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "framework/ItemFormats.h"
#include "toolbox/dialogs/AlertTemplate.h"
#include "toolbox/dialogs/DialogTemplate.h"
#include "toolbox/memory/Endian.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInit();
  if (size < 2) return 0;
  size_t listLength = std::min<size_t>(GetBE16(data), size - 2);
  const uint8_t* list = data + 2;
  std::vector<DialogItem> items;
  ParseItemList(list, listLength, &items);
  DialogTemplate dialog;
  ParseDialogTemplate(list, listLength, &dialog);
  std::vector<ItemFormatEntry> formats;
  if (ParseItemFormats(list + listLength, size - 2 - listLength, &formats))
    for (const ItemFormatEntry& entry : formats) FormatFontNumber(entry.font);
  return 0;
}
