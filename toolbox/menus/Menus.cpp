// Menus and their items.
#include <algorithm>
#include <cstring>

#include "toolbox/menus/MenuInternals.h"

// The length comes from the byte s[0], so zero bytes inside the text are kept. A null pointer
// reads as an empty string, which lets callers pass no title or text.
std::string FromPascal(ConstStr255Param s) {
  return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

// The length byte can't count past 255, so longer text is cut: 300 characters store 255. out must
// have room for the length byte and the text, 256 bytes in all.
void ToPascal(const std::string& s, Str255 out) {
  size_t n = std::min<size_t>(s.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, s.data(), n);
}

namespace {

// Takes capitals only. An unknown letter gives normal, which adds no style bit when ParseItem ORs
// it in.
Style StyleOfLetter(char c) {
  switch (c) {
    case 'B': return bold;
    case 'I': return italic;
    case 'U': return underline;
    case 'O': return outline;
    case 'S': return shadow;
    case 'C': return condense;
    case 'E': return extend;
    default: return normal;
  }
}

// One item from its text with metacharacters.
MenuItem ParseItem(const std::string& source) {
  MenuItem item;
  // Each metacharacter with an argument steps i past it, so the argument is not read as a
  // metacharacter itself: "!(" sets the mark '(' and leaves the item enabled. "(Save/S" gives the
  // text "Save", Command key S, disabled.
  for (size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    // A metacharacter that ends the text has no argument; it is dropped and does not join the
    // text.
    bool hasArg = i + 1 < source.size();
    switch (c) {
      case '(': item.enabled = false; break;
      // "^2" gives icon 2. The character need not be a digit: ':' gives 10.
      case '^': if (hasArg) item.icon = uint8_t(source[++i] - '0'); break;
      case '!': if (hasArg) item.mark = uint8_t(source[++i]); break;
      // Styles add up, so "<B<I" is bold and italic.
      case '<': if (hasArg) item.style |= StyleOfLetter(source[++i]); break;
      case '/': if (hasArg) item.cmd = uint8_t(source[++i]); break;
      default: item.text += c;
    }
  }
  // Has to wait for the finished text, because metacharacters may come before the '-', as in "(-".
  if (item.IsDivider()) item.enabled = false;
  return item;
}

// The added ';' closes the last item, so that the loop needs no special end. "A;B" gives two
// items, "A;" gives A and an empty one, and empty or null data gives one empty item.
std::vector<MenuItem> ParseItems(ConstStr255Param data) {
  std::vector<MenuItem> items;
  std::string source;
  for (char c : FromPascal(data) + ';') {
    if (c == ';' || c == '\r') {
      items.push_back(ParseItem(source));
      source.clear();
    } else {
      source += c;
    }
  }
  return items;
}

}  // namespace

MenuRef NewMenu(MenuID menuID, ConstStr255Param title) {
  MenuRef menu = new OpaqueMenuRef;
  menu->id = menuID;
  menu->title = FromPascal(title);
  return menu;
}

void DisposeMenu(MenuRef menu) {
  if (!menu) return;
  MenuList& list = TheMenuList();
  // The list holds plain pointers, so both vectors must drop this one before the delete.
  for (auto* v : {&list.bar, &list.submenus}) v->erase(std::remove(v->begin(), v->end(), menu), v->end());
  // The highlight is kept as an ID. It is cleared only when no other listed menu has that ID,
  // which can be asked only after this menu has left the vectors.
  if (list.hilited == menu->id && !GetMenuHandle(menu->id)) list.hilited = 0;
  delete menu;
}

MenuID GetMenuID(MenuRef menu) { return menu->id; }
void GetMenuTitle(MenuRef menu, Str255 title) { ToPascal(menu->title, title); }
void SetMenuTitle(MenuRef menu, ConstStr255Param title) { menu->title = FromPascal(title); }

void SetMenuFont(MenuRef menu, int16_t fontID, uint16_t fontSize) {
  menu->fontID = fontID;
  menu->fontSize = fontSize;
}

void GetMenuFont(MenuRef menu, int16_t* fontID, uint16_t* fontSize) {
  *fontID = menu->fontID;
  *fontSize = menu->fontSize;
}
int16_t CountMenuItems(MenuRef menu) { return int16_t(menu->items.size()); }

void AppendMenu(MenuRef menu, ConstStr255Param data) { InsertMenuItem(menu, data, CountMenuItems(menu)); }

void InsertMenuItem(MenuRef menu, ConstStr255Param data, int16_t afterItem) {
  // With 3 items, -1 becomes 0 (the top), 1 goes between the first and second, and 9 becomes 3
  // (the end). Items after that point get higher numbers.
  size_t at = size_t(std::clamp<int>(afterItem, 0, CountMenuItems(menu)));
  std::vector<MenuItem> items = ParseItems(data);
  menu->items.insert(menu->items.begin() + ptrdiff_t(at), items.begin(), items.end());
}

// Later items move down by one: after item 2 is deleted, the old item 3 is item 2. A number with
// no item changes nothing.
void DeleteMenuItem(MenuRef menu, int16_t item) {
  if (menu->Item(item)) menu->items.erase(menu->items.begin() + (item - 1));
}

void SetMenuItemText(MenuRef menu, int16_t item, ConstStr255Param text) {
  if (MenuItem* it = menu->Item(item)) it->text = FromPascal(text);
}

OSStatus SetMenuItemTextWithCFString(MenuRef menu, MenuItemIndex item, CFStringRef text) {
  MenuItem* it = menu->Item(item);
  if (!it) return menuItemNotFoundErr;
  it->text = StringObjectMacRoman(text);
  return noErr;
}

// A missing item gives an empty string, so text is set in either case.
void GetMenuItemText(MenuRef menu, int16_t item, Str255 text) {
  MenuItem* it = menu->Item(item);
  ToPascal(it ? it->text : std::string(), text);
}

// Only the low byte is kept. For a submenu item the mark is the submenu's ID, so setting it
// changes which submenu opens.
void SetItemMark(MenuRef menu, int16_t item, CharParameter mark) {
  if (MenuItem* it = menu->Item(item)) it->mark = uint8_t(mark);
}

void GetItemMark(MenuRef menu, int16_t item, CharParameter* mark) {
  MenuItem* it = menu->Item(item);
  *mark = it ? CharParameter(it->mark) : CharParameter(noMark);
}

// Shares the mark field, so unchecking removes any mark, not just a check mark.
void CheckMenuItem(MenuRef menu, int16_t item, Boolean checked) {
  SetItemMark(menu, item, checked ? checkMark : noMark);
}

// Storing hMenuCmd here makes the item a submenu item, with its mark read as the menu ID.
void SetItemCmd(MenuRef menu, int16_t item, CharParameter cmd) {
  if (MenuItem* it = menu->Item(item)) it->cmd = uint8_t(cmd);
}

void GetItemCmd(MenuRef menu, int16_t item, CharParameter* cmd) {
  MenuItem* it = menu->Item(item);
  *cmd = it ? it->cmd : 0;
}

void SetItemStyle(MenuRef menu, int16_t item, int16_t style) {
  if (MenuItem* it = menu->Item(item)) it->style = uint8_t(style);
}

void GetItemStyle(MenuRef menu, int16_t item, uint8_t* style) {
  MenuItem* it = menu->Item(item);
  *style = it ? it->style : uint8_t(normal);
}

// Stored in one byte: 300 would be kept as 44.
void SetItemIcon(MenuRef menu, int16_t item, int16_t icon) {
  if (MenuItem* it = menu->Item(item)) it->icon = uint8_t(icon);
}

void GetItemIcon(MenuRef menu, int16_t item, int16_t* icon) {
  MenuItem* it = menu->Item(item);
  *icon = it ? it->icon : 0;
}

// The title has a flag of its own, so disabling and enabling a whole menu leaves the items' own
// states as they were.
void EnableMenuItem(MenuRef menu, MenuItemIndex item) {
  if (item == 0) menu->titleEnabled = true;
  else if (MenuItem* it = menu->Item(item)) it->enabled = true;
}

void DisableMenuItem(MenuRef menu, MenuItemIndex item) {
  if (item == 0) menu->titleEnabled = false;
  else if (MenuItem* it = menu->Item(item)) it->enabled = false;
}

Boolean IsMenuItemEnabled(MenuRef menu, MenuItemIndex item) {
  if (item == 0) return menu->titleEnabled;
  // A missing item counts as disabled.
  MenuItem* it = menu->Item(item);
  return it && it->enabled;
}

// ---- Item properties ----

OSStatus SetMenuItemProperty(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag,
                             uint32_t size, const void* data) {
  MenuItem* it = menu->Item(item);
  if (!it) return menuItemNotFoundErr;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // Copies the bytes, replacing any earlier value under the same creator and tag. A size of 0
  // stores an empty property, which is still found later.
  it->properties[{creator, tag}].assign(bytes, bytes + size);
  return noErr;
}

namespace {

// The stored property, or the error that says why there is none.
OSStatus FindProperty(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag,
                      const std::vector<uint8_t>** value) {
  // *value is set only on success and points into the item's own storage, so it must not be used
  // after the property is removed or the item deleted.
  MenuItem* it = menu->Item(item);
  if (!it) return menuItemNotFoundErr;
  auto found = it->properties.find({creator, tag});
  if (found == it->properties.end()) return menuPropertyNotFoundErr;
  *value = &found->second;
  return noErr;
}

}  // namespace

OSStatus GetMenuItemProperty(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag,
                             uint32_t bufferSize, uint32_t* actualSize, void* buffer) {
  const std::vector<uint8_t>* value = nullptr;
  if (OSStatus err = FindProperty(menu, item, creator, tag, &value)) return err;
  // Nothing is copied in part, and actualSize stays unset on this path; GetMenuItemPropertySize
  // tells how much room is needed.
  if (bufferSize < value->size()) return paramErr;
  // An empty property skips the copy, since memcpy must not be given a null pointer even for 0
  // bytes.
  if (!value->empty()) std::memcpy(buffer, value->data(), value->size());
  if (actualSize) *actualSize = uint32_t(value->size());
  return noErr;
}

OSStatus GetMenuItemPropertySize(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag,
                                 uint32_t* size) {
  const std::vector<uint8_t>* value = nullptr;
  if (OSStatus err = FindProperty(menu, item, creator, tag, &value)) return err;
  *size = uint32_t(value->size());
  return noErr;
}

OSStatus RemoveMenuItemProperty(MenuRef menu, MenuItemIndex item, OSType creator, MenuItemPropertyTag tag) {
  const std::vector<uint8_t>* value = nullptr;
  if (OSStatus err = FindProperty(menu, item, creator, tag, &value)) return err;
  // The item can't be null here: FindProperty has just found it. The lookup also makes removing an
  // absent property an error.
  menu->Item(item)->properties.erase({creator, tag});
  return noErr;
}
