// 'WIND', 'DLOG' and 'CNTL': window, dialog and control templates. The
// source gives the fields in their stored order.
//
//   resource 'WIND' 200 {
//     {60, 40, 300, 440}   # bounds: top, left, bottom, right
//     zoomDocProc          # window definition: a name or a number
//     invisible            # visible or invisible
//     goAway               # goAway or noGoAway
//     0                    # reference constant
//     "Clipboard"          # title
//   }
//   'DLOG': the same, with the 'DITL' ID before the title.
//   'CNTL': bounds, value, visible or invisible, maximum, minimum, control
//           definition (a name or a number), reference constant, title.
//
// 'WIND' is stored as toolbox/windows/WindowTemplate.cpp reads it, 'DLOG'
// as toolbox/dialogs/DialogTemplate.cpp does, 'CNTL' as
// toolbox/controls/ControlTemplate.cpp does.
#include "toolbox/controls/Controls.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/windows/Windows.h"
#include "tools/rescomp/ResEncoders.h"
#include "tools/rescomp/ResFields.h"

namespace {

constexpr NamedValue kWindowProcs[] = {
    {"documentProc", documentProc},   {"dBoxProc", dBoxProc},           {"plainDBox", plainDBox},
    {"altDBoxProc", altDBoxProc},     {"noGrowDocProc", noGrowDocProc}, {"movableDBoxProc", movableDBoxProc},
    {"zoomDocProc", zoomDocProc},     {"zoomNoGrow", zoomNoGrow},
};

constexpr NamedValue kControlProcs[] = {
    {"pushButProc", pushButProc},
    {"checkBoxProc", checkBoxProc},
    {"radioButProc", radioButProc},
    {"scrollBarProc", scrollBarProc},
    {"kControlProgressBarProc", kControlProgressBarProc},
    {"kControlPopupButtonProc", kControlPopupButtonProc},
};

// A flag stored as a 16-bit field whose first byte is 1 when set.
bool Flag(FieldReader& f, const char* yes, const char* no, std::vector<uint8_t>* data) {
  bool set = false;
  if (!f.Choice(yes, no, &set)) return false;
  data->insert(data->end(), {uint8_t(set), 0});
  return true;
}

bool Number16(FieldReader& f, const char* what, std::vector<uint8_t>* data) {
  int64_t v = 0;
  if (!f.Number(what, INT16_MIN, INT16_MAX, &v)) return false;
  AppendBE16(*data, uint16_t(v));
  return true;
}

bool Named16(FieldReader& f, const char* what, std::span<const NamedValue> names, std::vector<uint8_t>* data) {
  int64_t v = 0;
  if (!f.Named(what, names, INT16_MIN, INT16_MAX, &v)) return false;
  AppendBE16(*data, uint16_t(v));
  return true;
}

bool Bounds(FieldReader& f, std::vector<uint8_t>* data) {
  Rect r;
  if (!f.Rectangle("the bounds", &r)) return false;
  AppendRect(*data, r);
  return true;
}

bool ReferenceConstant(FieldReader& f, std::vector<uint8_t>* data) {
  int64_t v = 0;
  if (!f.Number("the reference constant", INT32_MIN, UINT32_MAX, &v)) return false;
  AppendBE32(*data, uint32_t(v));
  return true;
}

bool Title(FieldReader& f, std::vector<uint8_t>* data) {
  std::string title;
  if (!f.Text("the title", 255, &title) || !f.End()) return false;
  AppendPascal(*data, title);
  return true;
}

// The fields 'WIND' and 'DLOG' share, bounds to reference constant.
bool WindowFields(FieldReader& f, std::vector<uint8_t>* data) {
  return Bounds(f, data) && Named16(f, "the window definition", kWindowProcs, data) &&
         Flag(f, "visible", "invisible", data) && Flag(f, "goAway", "noGoAway", data) && ReferenceConstant(f, data);
}

}  // namespace

bool EncodeWindow(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  return WindowFields(body, data) && Title(body, data);
}

bool EncodeDialog(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  return WindowFields(body, data) && Number16(body, "the item list's ID", data) && Title(body, data);
}

bool EncodeControl(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  return Bounds(body, data) && Number16(body, "the value", data) && Flag(body, "visible", "invisible", data) &&
         Number16(body, "the maximum", data) && Number16(body, "the minimum", data) &&
         Named16(body, "the control definition", kControlProcs, data) && ReferenceConstant(body, data) &&
         Title(body, data);
}
