// 'ALRT' and 'DITL' (stored layouts in toolbox/dialogs/AlertTemplate.cpp).
//
//   resource 'ALRT' 170 {
//     {80, 80, 200, 440}    # bounds: top, left, bottom, right
//     170                   # the 'DITL' ID
//     { {shown} {shown} {shown 1} {shown 1} }   # optional stages 1 to 4
//   }
//   resource 'DITL' 170 {
//     { button {90, 270, 110, 340} "OK" }        # kind, bounds, data, and
//     { staticText {10, 20, 80, 340} "^0" disabled }   # `disabled` last
//     { icon {10, 20, 42, 52} 0 }
//   }
//
// A stage holds `shown`, `secondDefault` (Return chooses item 2) and the
// number of beeps, 0 to 3, each optional; without stages every stage is
// shown, silent, with item 1 as the default. Item kinds: userItem (no
// data), button, checkBox, radioButton, staticText, editText (a string),
// control, icon, picture (a resource ID).
#include "toolbox/dialogs/AlertTemplate.h"
#include "toolbox/memory/Endian.h"
#include "tools/rescomp/ResEncoders.h"
#include "tools/rescomp/ResFields.h"

namespace {

// A stage's four bits, as toolbox/dialogs/Alerts.cpp reads them.
enum : uint16_t { kStageShown = 0x4, kStageSecondDefault = 0x8 };  // beeps in bits 0-1
constexpr uint16_t kEveryStageShown = 0x4444;

constexpr NamedValue kItemKinds[] = {
    {"userItem", kUserDialogItem},
    {"button", kButtonDialogItem},
    {"checkBox", kCheckBoxDialogItem},
    {"radioButton", kRadioButtonDialogItem},
    {"control", kControlDialogItem},
    {"staticText", kStaticTextDialogItem},
    {"editText", kEditTextDialogItem},
    {"icon", kIconDialogItem},
    {"picture", kPictureDialogItem},
};

bool Stage(FieldReader& stage, uint16_t* bits) {
  for (*bits = 0; !stage.AtEnd();) {
    int64_t beeps = 0;
    if (stage.Optional("shown")) {
      *bits |= kStageShown;
    } else if (stage.Optional("secondDefault")) {
      *bits |= kStageSecondDefault;
    } else if (stage.Number("the number of beeps", 0, 3, &beeps)) {
      *bits |= uint16_t(beeps);
    } else {
      return false;
    }
  }
  return true;
}

bool Stages(FieldReader& f, uint16_t* stages) {
  if (f.AtEnd()) {
    *stages = kEveryStageShown;
    return true;
  }
  auto list = f.List("the four stages");
  if (!list) return false;
  *stages = 0;
  for (int i = 0; i < 4; ++i) {
    auto stage = list->List("a stage: { shown secondDefault beeps }");
    uint16_t bits = 0;
    if (!stage || !Stage(*stage, &bits)) return false;
    *stages |= uint16_t(bits << (4 * i));
  }
  return list->End() && f.End();
}

// Appends one item's bytes.
bool Item(FieldReader& fields, std::vector<uint8_t>* data) {
  int64_t kind = 0;
  Rect bounds;
  if (!fields.Named("the item kind", kItemKinds, &kind) || !fields.Rectangle("the item's bounds", &bounds))
    return false;
  std::vector<uint8_t> itemData;
  if (HasResourceID(uint8_t(kind))) {
    int64_t id = 0;
    if (!fields.Number("the item's resource ID", INT16_MIN, INT16_MAX, &id)) return false;
    AppendBE16(itemData, uint16_t(id));
  } else if (kind != kUserDialogItem) {
    std::string text;
    if (!fields.Text("the item's text", 255, &text)) return false;
    itemData.assign(text.begin(), text.end());
  }
  uint8_t type = uint8_t(kind) | (fields.Optional("disabled") ? kDisabledDialogItem : 0);
  if (!fields.End()) return false;
  AppendBE32(*data, 0);
  AppendRect(*data, bounds);
  data->insert(data->end(), {type, uint8_t(itemData.size())});
  data->insert(data->end(), itemData.begin(), itemData.end());
  if (itemData.size() & 1) data->push_back(0);
  return true;
}

}  // namespace

bool EncodeAlert(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  Rect bounds;
  int64_t itemsID = 0;
  uint16_t stages = 0;
  if (!body.Rectangle("the bounds", &bounds) || !body.Number("the item list's ID", INT16_MIN, INT16_MAX, &itemsID) ||
      !Stages(body, &stages))
    return false;
  AppendRect(*data, bounds);
  AppendBE16(*data, uint16_t(itemsID));
  AppendBE16(*data, stages);
  return true;
}

bool EncodeItemList(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  data->assign(2, 0);
  int count = 0;
  for (; !body.AtEnd(); ++count) {
    if (count == 32768) return body.Fail(body.Peek(), "an item list holds at most 32768 items");
    auto fields = body.List("an item: { kind {top, left, bottom, right} data }");
    if (!fields || !Item(*fields, data)) return false;
  }
  PutBE16(data->data(), uint16_t(count - 1));
  return true;
}
