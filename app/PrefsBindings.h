// The controls of the preferences dialog's pages that map plainly onto one
// setting of the preferences record, by item number. The pop-ups of fonts
// and piece sets, the board style, the colours and the glide speed are the
// dialog's own (CPrefs).
#pragma once

#include <cstdint>
#include <span>

class CView;

enum class BindingKind : uint8_t {
  kCheckBox,  // on when the field is not 0; stores 1 or 0
  kPopup,     // shows the field's bits (mask at shift) + 1, stores value - 1 there
  kInteger,   // stores the number held to low..high
  kBit,       // a check box for the field's bits of mask
  kSound,     // a check box: on above 0, stores 3600 or 0
  kText,      // a text of at most `high` characters, zero-terminated
};

struct PrefBinding {
  int16_t item;
  BindingKind kind;
  int32_t offset;
  int16_t mask = 0;  // kBit, kPopup (0: the whole field)
  int16_t shift = 0; // kPopup
  int16_t low = 0;   // kInteger
  int16_t high = 0;  // kInteger, kText
};

// The pages in order: first item number, item list and plain bindings.
struct PrefsPage {
  int16_t base;
  int16_t itemList;
  std::span<const PrefBinding> bindings;
};
constexpr int16_t kPrefsPageCount = 6;
extern const PrefsPage kPrefsPages[kPrefsPageCount];

// The control shows the setting of the record in memory order.
void ShowBinding(CView* control, const PrefBinding& binding, const uint8_t* record);
// The record takes the control's value.
void StoreBinding(CView* control, const PrefBinding& binding, uint8_t* record);
