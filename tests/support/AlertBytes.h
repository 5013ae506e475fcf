// Stored 'ALRT' templates and 'DITL' item lists built for tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "toolbox/dialogs/AlertTemplate.h"
#include "toolbox/memory/Endian.h"

struct ItemBytes {
  uint8_t type;      // kind, bit 7 for disabled
  Rect bounds;
  std::string data;  // a title or text; two bytes of ID for an icon
};

// Appends a text's bytes, with no length byte.
inline void AppendText(std::vector<uint8_t>& out, const std::string& text) {
  size_t at = out.size();
  out.resize(at + text.size());
  if (!text.empty()) std::memcpy(out.data() + at, text.data(), text.size());
}

inline void AppendRect(std::vector<uint8_t>& out, const Rect& r) {
  for (int16_t v : {r.top, r.left, r.bottom, r.right}) AppendBE16(out, uint16_t(v));
}

inline std::vector<uint8_t> AlertBytes(const Rect& bounds, int16_t itemsID, uint16_t stages = 0x5555) {
  std::vector<uint8_t> out;
  AppendRect(out, bounds);
  AppendBE16(out, uint16_t(itemsID));
  AppendBE16(out, stages);
  return out;
}

inline std::vector<uint8_t> ItemListBytes(const std::vector<ItemBytes>& items) {
  std::vector<uint8_t> out;
  AppendBE16(out, uint16_t(items.size() - 1));
  for (const ItemBytes& item : items) {
    AppendBE32(out, 0);
    AppendRect(out, item.bounds);
    out.push_back(item.type);
    out.push_back(uint8_t(item.data.size()));
    AppendText(out, item.data);
    if (item.data.size() & 1) out.push_back(0);
  }
  return out;
}

inline std::string IconData(int16_t id) { return std::string{char(uint16_t(id) >> 8), char(id & 0xFF)}; }
