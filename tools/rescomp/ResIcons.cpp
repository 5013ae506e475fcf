// Colour icons ('cicn') and colour cursors ('crsr'), drawn as rows of
// characters, one character a pixel; a space or '.' is clear.
//
//   resource 'cicn' 285 "Walnut board" {
//     colours { "B" 0x6B6B 0x4949 0x3030  "L" 0xF0F0 0xD9D9 0xB5B5 }
//     pixels {
//       "BBBBBBBBBBBBBBBB"        rows of equal length, at most 64 x 64
//       ...
//     }
//   }
//   resource 'ics#' 1120 "First move" {   a 16 x 16 icon family: the
//     colours { ... } pixels { ... }       black-and-white member with its
//   }                                       mask, and 'ics8' of the same id
//   resource 'crsr' 354 "Board" {
//     hotspot {8, 8}              v, h
//     pixels { ... }              16 rows of 16: 'X' black, 'O' white
//   }
//
// Stored forms, big-endian. 'cicn': a pixel map (50 bytes), the mask and
// black-and-white bit maps (14 each), a data handle (4), the mask rows, the
// black-and-white rows, the colour table, the 8-bit pixel rows; the
// black-and-white image has the dark colours black. 'crsr': type 0x8001,
// the offsets of its pixel map (96) and pixel data, the black-and-white
// image, mask and hot spot at offset 20, then a 1-bit pixel map of the same
// image with a two-entry colour table. 'ics#': 32 bytes of image (the dark
// pixels) and 32 of mask; 'ics8': 256 indexes into the standard 8-bit
// colour table (a 6 x 6 x 6 cube, then ramps), each the nearest colour.
#include <map>

#include "toolbox/memory/Endian.h"
#include "tools/rescomp/ResEncoders.h"
#include "tools/rescomp/ResFields.h"

namespace {

constexpr size_t kMaxIconSide = 64;
constexpr int kCursorSide = 16;

bool IsClear(char c) { return c == ' ' || c == '.'; }

// The rows of `pixels { ... }`, all of one length.
bool ReadRows(FieldReader& body, std::vector<std::string>* rows) {
  if (!body.Optional("pixels")) return body.Fail(body.Peek(), "expected pixels { \"row\" ... }");
  std::optional<FieldReader> list = body.List("the rows of pixels");
  if (!list) return false;
  while (!list->AtEnd()) {
    const ResValue* at = list->Peek();
    std::string row;
    if (!list->Text("a row of pixels", kMaxIconSide, &row)) return false;
    if (row.empty() || (!rows->empty() && row.size() != rows->front().size()))
      return list->Fail(at, "every row of pixels has the same length");
    rows->push_back(row);
  }
  if (rows->empty() || rows->size() > kMaxIconSide) return body.Fail(nullptr, "an image has 1 to 64 rows");
  return true;
}

void AppendBitRows(std::vector<uint8_t>& out, const std::vector<std::string>& rows, size_t rowBytes,
                   bool (*set)(char c, const RGBColor* colour), const std::map<char, RGBColor>& colours) {
  for (const std::string& row : rows) {
    std::vector<uint8_t> bits(rowBytes, 0);
    for (size_t x = 0; x < row.size(); ++x) {
      auto it = colours.find(row[x]);
      if (set(row[x], it == colours.end() ? nullptr : &it->second)) bits[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
    out.insert(out.end(), bits.begin(), bits.end());
  }
}

bool Opaque(char c, const RGBColor*) { return !IsClear(c); }
bool Dark(char c, const RGBColor* colour) {
  return !IsClear(c) && colour && (colour->red * 77u + colour->green * 151u + colour->blue * 28u) / 256 < 32768;
}

void AppendBitMap(std::vector<uint8_t>& out, uint16_t rowBytes, int16_t width, int16_t height) {
  AppendBE32(out, 0);
  AppendBE16(out, rowBytes);
  AppendRect(out, Rect{0, 0, height, width});
}

void AppendPixMap(std::vector<uint8_t>& out, uint16_t rowBytes, int16_t width, int16_t height, int16_t depth,
                  uint32_t table) {
  AppendBitMap(out, uint16_t(0x8000 | rowBytes), width, height);
  AppendBE16(out, 0);           // version
  AppendBE16(out, 0);           // packType
  AppendBE32(out, 0);           // packSize
  AppendBE32(out, 0x00480000);  // 72 dpi
  AppendBE32(out, 0x00480000);
  AppendBE16(out, 0);  // pixelType: indexed
  AppendBE16(out, uint16_t(depth));
  AppendBE16(out, 1);  // cmpCount
  AppendBE16(out, uint16_t(depth));
  AppendBE32(out, 0);  // planeBytes
  AppendBE32(out, table);
  AppendBE32(out, 0);
}

void AppendColourTable(std::vector<uint8_t>& out, const std::vector<RGBColor>& entries) {
  AppendBE32(out, 0);
  AppendBE16(out, 0);
  AppendBE16(out, uint16_t(entries.size() - 1));
  for (size_t i = 0; i < entries.size(); ++i) {
    AppendBE16(out, uint16_t(i));
    AppendBE16(out, entries[i].red);
    AppendBE16(out, entries[i].green);
    AppendBE16(out, entries[i].blue);
  }
}

// The colours and the rows of a colour icon's definition; entry 0 of the
// table is white, for clear pixels.
bool ReadColourImage(const ResDefinition& def, std::string* error, std::map<char, RGBColor>* colours,
                     std::map<char, uint8_t>* index, std::vector<RGBColor>* table, std::vector<std::string>* rows) {
  FieldReader body(def, error);
  if (!body.Optional("colours")) return body.Fail(body.Peek(), "expected colours { \"c\" red green blue ... }");
  std::optional<FieldReader> list = body.List("the colours");
  if (!list) return false;
  while (!list->AtEnd()) {
    const ResValue* at = list->Peek();
    std::string name;
    int64_t r, g, b;
    if (!list->Text("a colour's character", 1, &name) || !list->Number("red", 0, 0xFFFF, &r) ||
        !list->Number("green", 0, 0xFFFF, &g) || !list->Number("blue", 0, 0xFFFF, &b))
      return false;
    if (name.empty() || IsClear(name[0]) || colours->count(name[0]))
      return list->Fail(at, "each colour has a character of its own other than ' ' and '.'");
    if (table->size() == 255) return list->Fail(at, "an icon has at most 255 colours");
    (*colours)[name[0]] = RGBColor{uint16_t(r), uint16_t(g), uint16_t(b)};
    (*index)[name[0]] = uint8_t(table->size() + 1);
    table->push_back((*colours)[name[0]]);
  }
  table->insert(table->begin(), RGBColor{0xFFFF, 0xFFFF, 0xFFFF});  // entry 0: clear pixels
  if (!ReadRows(body, rows) || !body.End()) return false;
  for (const std::string& row : *rows)
    for (char c : row)
      if (!IsClear(c) && !colours->count(c)) return body.Fail(nullptr, std::string("no colour for '") + c + "'");
  return true;
}

}  // namespace

bool EncodeColorIcon(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  std::map<char, RGBColor> colours;
  std::map<char, uint8_t> index;
  std::vector<RGBColor> table;
  std::vector<std::string> rows;
  if (!ReadColourImage(def, error, &colours, &index, &table, &rows)) return false;
  const auto width = int16_t(rows.front().size()), height = int16_t(rows.size());
  const auto bitRowBytes = uint16_t((width + 15) / 16 * 2), pixelRowBytes = uint16_t((width + 1) / 2 * 2);
  AppendPixMap(*data, pixelRowBytes, width, height, 8, 0);
  AppendBitMap(*data, bitRowBytes, width, height);
  AppendBitMap(*data, bitRowBytes, width, height);
  AppendBE32(*data, 0);
  AppendBitRows(*data, rows, bitRowBytes, Opaque, colours);
  AppendBitRows(*data, rows, bitRowBytes, Dark, colours);
  AppendColourTable(*data, table);
  for (const std::string& row : rows) {
    std::vector<uint8_t> pixels(pixelRowBytes, 0);
    for (size_t x = 0; x < row.size(); ++x) pixels[x] = IsClear(row[x]) ? 0 : index[row[x]];
    data->insert(data->end(), pixels.begin(), pixels.end());
  }
  return true;
}

bool EncodeColorCursor(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  if (!body.Optional("hotspot")) return body.Fail(body.Peek(), "expected hotspot {v, h}");
  std::optional<FieldReader> spot = body.List("the hot spot");
  int64_t v, h;
  if (!spot || !spot->Number("v", 0, 15, &v) || !spot->Number("h", 0, 15, &h) || !spot->End()) return false;
  std::vector<std::string> rows;
  if (!ReadRows(body, &rows) || !body.End()) return false;
  if (rows.size() != kCursorSide || rows.front().size() != kCursorSide)
    return body.Fail(nullptr, "a cursor is 16 rows of 16 pixels");
  const std::map<char, RGBColor> colours{{'X', RGBColor{0, 0, 0}}, {'O', RGBColor{0xFFFF, 0xFFFF, 0xFFFF}}};
  for (const std::string& row : rows)
    for (char c : row)
      if (!IsClear(c) && !colours.count(c)) return body.Fail(nullptr, "cursor pixels are 'X', 'O', ' ' or '.'");
  constexpr uint32_t kPixMapAt = 96, kPixelsAt = kPixMapAt + 50, kTableAt = kPixelsAt + 32;
  AppendBE16(*data, 0x8001);
  AppendBE32(*data, kPixMapAt);
  AppendBE32(*data, kPixelsAt);
  AppendBE32(*data, 0);
  AppendBE16(*data, 0);
  AppendBE32(*data, 0);
  AppendBitRows(*data, rows, 2, Dark, colours);
  AppendBitRows(*data, rows, 2, Opaque, colours);
  AppendBE16(*data, uint16_t(v));
  AppendBE16(*data, uint16_t(h));
  AppendBE32(*data, 0);
  AppendBE32(*data, 0);
  AppendPixMap(*data, 2, kCursorSide, kCursorSide, 1, kTableAt);
  AppendBitRows(*data, rows, 2, Dark, colours);
  AppendColourTable(*data, {RGBColor{0xFFFF, 0xFFFF, 0xFFFF}, RGBColor{0, 0, 0}});
  return true;
}

namespace {

constexpr size_t kSmallIconSide = 16;

bool ReadSmallIcon(const ResDefinition& def, std::string* error, std::map<char, RGBColor>* colours,
                   std::vector<std::string>* rows) {
  std::map<char, uint8_t> index;
  std::vector<RGBColor> table;
  if (!ReadColourImage(def, error, colours, &index, &table, rows)) return false;
  if (rows->size() != kSmallIconSide || rows->front().size() != kSmallIconSide) {
    *error = def.file + ":" + std::to_string(def.line) + ": a small icon is 16 rows of 16 pixels";
    return false;
  }
  return true;
}

// The index of the standard 8-bit table nearest to a colour: the nearest
// corner of the colour cube (index 0 white .. 215 black).
uint8_t StandardIndex(const RGBColor& c) {
  auto level = [](uint16_t v) { return (uint32_t(v) * 5 + 0x7FFF) / 0xFFFF; };
  const uint32_t r = 5 - level(c.red), g = 5 - level(c.green), b = 5 - level(c.blue);
  const uint32_t i = r * 36 + g * 6 + b;
  return uint8_t(i == 215 ? 255 : i);
}

}  // namespace

bool EncodeSmallIcon(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  std::map<char, RGBColor> colours;
  std::vector<std::string> rows;
  if (!ReadSmallIcon(def, error, &colours, &rows)) return false;
  AppendBitRows(*data, rows, 2, Dark, colours);
  AppendBitRows(*data, rows, 2, Opaque, colours);
  return true;
}

bool EncodeSmallColorIcon(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  std::map<char, RGBColor> colours;
  std::vector<std::string> rows;
  if (!ReadSmallIcon(def, error, &colours, &rows)) return false;
  for (const std::string& row : rows)
    for (char c : row) data->push_back(IsClear(c) ? 0 : StandardIndex(colours[c]));
  return true;
}
