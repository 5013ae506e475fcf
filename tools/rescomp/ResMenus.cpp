// 'MENU' and 'MBAR' (stored layouts in toolbox/menus/MenuResources.cpp).
//
//   resource 'MENU' 129 {
//     "Edit"                             # the title; `disabled` may follow
//     {
//       { "Undo#16" "Z" }                # text, then optional Command key,
//       "-"                              # mark and style; `disabled` last
//       { "Bold#31" "" noMark bold }
//       { "Size" submenu 11 }            # a submenu: its menu ID as the mark
//     }
//   }
//   resource 'MBAR' 1 { 128 129 130 }    # menu IDs
//
// A Command key or mark is "" (none), one character, a name or a number;
// a style is plain, a style's name, a { list } of names or a number. The stored
// menu ID is the resource ID. Only the title and items 1 to 31 have enable
// bits; later items are always enabled.
#include "toolbox/memory/Endian.h"
#include "toolbox/menus/Menus.h"
#include "tools/rescomp/ResEncoders.h"
#include "tools/rescomp/ResFields.h"

namespace {

constexpr int kEnableBits = 31;

constexpr NamedValue kKeys[] = {{"submenu", hMenuCmd}};
constexpr NamedValue kMarks[] = {{"noMark", noMark}, {"checkMark", checkMark}};
constexpr NamedValue kStyles[] = {{"plain", normal},   {"bold", bold},       {"italic", italic},
                                  {"underline", underline}, {"outline", outline}, {"shadow", shadow},
                                  {"condense", condense},   {"extend", extend}};

// A one-byte character field: "" (0), one character, a name or a number.
bool Character(FieldReader& f, const char* what, std::span<const NamedValue> names, uint8_t* out) {
  const ResValue* v = f.Peek();
  int64_t value = 0;
  if (v && v->kind == ResValue::kString) {
    std::string text;
    if (!f.Text(what, 1, &text)) return false;
    value = text.empty() ? 0 : uint8_t(text[0]);
  } else if (!f.Named(what, names, 0, 255, &value)) {
    return false;
  }
  *out = uint8_t(value);
  return true;
}

bool StyleBits(FieldReader& f, uint8_t* out) {
  int64_t bit = 0;
  const ResValue* v = f.Peek();
  if (v && v->kind != ResValue::kList) {
    if (!f.Named("the style", kStyles, 0, 255, &bit)) return false;
    *out = uint8_t(bit);
    return true;
  }
  auto names = f.List("the style");
  if (!names) return false;
  for (*out = 0; !names->AtEnd(); *out |= uint8_t(bit))
    if (!names->Named("the style", kStyles, &bit)) return false;
  return true;
}

// True when a field other than the closing `disabled` follows.
bool MoreFields(const FieldReader& f) {
  const ResValue* v = f.Peek();
  return v && !(v->kind == ResValue::kWord && v->text == "disabled");
}

// The fields of one item, appended as text, icon (none), key, mark and
// style; *enabled as written.
bool ItemFields(FieldReader& fields, std::vector<uint8_t>* data, bool* enabled) {
  const ResValue* at = fields.Peek();
  std::string text;
  uint8_t key = 0, mark = 0, style = 0;
  if (!fields.Text("an item's text", 255, &text)) return false;
  if (text.empty()) return fields.Fail(at, "an item's text cannot be empty (an empty text ends the stored list)");
  if (MoreFields(fields) && !Character(fields, "the Command key", kKeys, &key)) return false;
  const char* markName = key == hMenuCmd ? "the submenu's menu ID" : "the mark";
  if (MoreFields(fields) && !Character(fields, markName, kMarks, &mark)) return false;
  if (MoreFields(fields) && !StyleBits(fields, &style)) return false;
  *enabled = !fields.Optional("disabled");
  if (!fields.End()) return false;
  AppendPascal(*data, text);
  data->insert(data->end(), {0, key, mark, style});
  return true;
}

}  // namespace

bool EncodeMenu(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  std::string title;
  if (!body.Text("the menu's title", 255, &title)) return false;
  uint32_t enableFlags = body.Optional("disabled") ? 0 : 1;
  auto items = body.List("the menu's items");
  if (!items || !body.End()) return false;
  data->assign(10, 0);
  PutBE16(data->data(), uint16_t(def.id));
  std::vector<uint8_t> itemBytes;
  for (int number = 1; !items->AtEnd(); ++number) {
    const ResValue* at = items->Peek();
    bool enabled = false;
    FieldReader fields = items->ListOrValue();  // a string alone or { "text" key mark style }
    if (!ItemFields(fields, &itemBytes, &enabled)) return false;
    if (number <= kEnableBits)
      enableFlags |= uint32_t(enabled) << number;
    else if (!enabled)
      return items->Fail(at, "only items 1 to 31 can be disabled");
  }
  AppendBE32(*data, enableFlags);
  AppendPascal(*data, title);
  data->insert(data->end(), itemBytes.begin(), itemBytes.end());
  data->push_back(0);
  return true;
}

bool EncodeMenuBar(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  data->assign(2, 0);
  uint16_t count = 0;
  for (; !body.AtEnd(); ++count) {
    int64_t id = 0;
    if (count == 32767) return body.Fail(body.Peek(), "a menu bar holds at most 32767 menus");
    if (!body.Number("a menu ID", INT16_MIN, INT16_MAX, &id)) return false;
    AppendBE16(*data, uint16_t(id));
  }
  PutBE16(data->data(), count);
  return true;
}
