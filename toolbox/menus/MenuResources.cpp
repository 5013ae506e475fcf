// 'MENU' and 'MBAR' resources. Both are big-endian.
//
// 'MENU':
//   offset  size  field
//   0       2     menu ID
//   2       2     width (0: computed; ignored, always computed)
//   4       2     height (ignored, as width)
//   6       2     definition procedure ID (0: the standard one)
//   8       2     reserved
//   10      4     enable flags: bit 0 the title, bit i item i (items past
//                 31 are enabled)
//   14      1+n   title, length-prefixed
//   then per item:
//           1+n   text, length-prefixed; an empty text ends the list
//           1     icon number (0: none)
//           1     Command key (0: none; 0x1B: submenu)
//           1     mark (for a submenu item: the submenu's ID)
//           1     style bits
//   The terminating empty text must be present; bytes after it are ignored.
//
// 'MBAR': a 2-byte count of menus, then that many 2-byte 'MENU' IDs.
#include "toolbox/files/Resources.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/MenuInternals.h"

namespace {

constexpr size_t kMenuHeaderSize = 14;
constexpr size_t kItemFieldsSize = 4;

// Reads a length-prefixed string at *at, moving past it; false when it runs
// past end.
bool ReadPascal(const uint8_t* data, size_t size, size_t* at, std::string* out) {
  if (*at >= size || size - *at - 1 < data[*at]) return false;
  out->assign(reinterpret_cast<const char*>(data + *at + 1), data[*at]);
  *at += 1 + data[*at];
  return true;
}

bool ParseMenu(const uint8_t* data, size_t size, OpaqueMenuRef* menu) {
  if (size < kMenuHeaderSize) return VYX_CORRUPT(false);
  menu->id = MenuID(GetBE16(data));
  uint32_t enableFlags = GetBE32(data + 10);
  menu->titleEnabled = enableFlags & 1;
  size_t at = kMenuHeaderSize;
  if (!ReadPascal(data, size, &at, &menu->title)) return VYX_CORRUPT(false);
  for (;;) {
    if (at >= size) return VYX_CORRUPT(false);
    if (data[at] == 0) return true;
    MenuItem item;
    if (!ReadPascal(data, size, &at, &item.text) || size - at < kItemFieldsSize) return VYX_CORRUPT(false);
    item.icon = data[at];
    item.cmd = data[at + 1];
    item.mark = data[at + 2];
    item.style = data[at + 3];
    at += kItemFieldsSize;
    size_t number = menu->items.size() + 1;
    item.enabled = (number > 31 || (enableFlags >> number) & 1) && !item.IsDivider();
    menu->items.push_back(std::move(item));
  }
}

// The resource with its bytes loaded, or null; the caller releases it.
Handle LoadedResource(ResType type, int16_t id) {
  Handle h = GetResource(type, id);
  if (!h) return nullptr;
  LoadResource(h);
  return ResError() == noErr ? h : nullptr;
}

}  // namespace

MenuRef MenuFromData(const void* data, size_t size) {
  MenuRef menu = new OpaqueMenuRef;
  if (!ParseMenu(static_cast<const uint8_t*>(data), size, menu)) {
    delete menu;
    return nullptr;
  }
  return menu;
}

MenuRef GetMenu(int16_t resID) {
  Handle h = LoadedResource('MENU', resID);
  if (!h) return nullptr;
  MenuRef menu = MenuFromData(*h, size_t(GetHandleSize(h)));
  ReleaseResource(h);
  return menu;
}

MenuBarHandle GetNewMBar(int16_t menuBarID) {
  Handle h = LoadedResource('MBAR', menuBarID);
  if (!h) return nullptr;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(*h);
  size_t size = size_t(GetHandleSize(h));
  std::vector<int16_t> ids;
  bool whole = size >= 2 && (size - 2) / 2 >= GetBE16(data);
  for (size_t i = 0; whole && i < GetBE16(data); ++i) ids.push_back(int16_t(GetBE16(data + 2 + 2 * i)));
  ReleaseResource(h);
  if (!whole) {
    (void)VYX_CORRUPT(false);
    return nullptr;
  }

  std::vector<MenuRef> menus;
  for (int16_t id : ids) {
    MenuRef menu = GetMenu(id);
    if (!menu) {
      for (MenuRef m : menus) DisposeMenu(m);
      return nullptr;
    }
    menus.push_back(menu);
  }
  return NewMenuBarList(menus);
}
