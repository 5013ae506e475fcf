// 'DIFM': the fonts, sizes, styles and pane kinds of a dialog's items
// (stored layout in framework/ItemFormats.cpp).
//
//   resource 'DIFM' 400 {
//     { 0 "Geneva" 10 0 0 }   # item (0: every item's default), font, size, style, kind
//     { 3 "4" 0 1 105 }       # a font of digits is a font number
//   }
//
// Entries are stored in the order given; the builder expects them sorted by
// item number.
#include "toolbox/memory/Endian.h"
#include "tools/rescomp/ResEncoders.h"
#include "tools/rescomp/ResFields.h"

namespace {

bool Entry(FieldReader& f, std::vector<uint8_t>* data) {
  int64_t item = 0, size = 0, style = 0, kind = 0;
  std::string font;
  if (!f.Number("the item number", 0, INT16_MAX, &item) || !f.Text("the font", 255, &font) ||
      !f.Number("the size", INT16_MIN, INT16_MAX, &size) || !f.Number("the style", INT16_MIN, INT16_MAX, &style) ||
      !f.Number("the kind", INT16_MIN, INT16_MAX, &kind) || !f.End())
    return false;
  AppendBE16(*data, uint16_t(item));
  AppendPascal(*data, font);
  if (font.size() % 2 == 0) data->push_back(0);
  for (int64_t v : {size, style, kind}) AppendBE16(*data, uint16_t(v));
  return true;
}

}  // namespace

bool EncodeItemFormats(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  data->assign(2, 0);
  int count = 0;
  for (; !body.AtEnd(); ++count) {
    if (count == INT16_MAX) return body.Fail(body.Peek(), "a format list holds at most 32767 entries");
    auto fields = body.List("an entry: { item \"font\" size style kind }");
    if (!fields || !Entry(*fields, data)) return false;
  }
  PutBE16(data->data(), uint16_t(count));
  return true;
}
