/*
 * Tables tie dialog items to byte offsets in the preferences record, and two functions interpret
 * them: ShowBinding carries a field to its control, StoreBinding carries the control's value back.
 * Both switch on the binding's kind and cast the control to the class that kind implies, so an
 * entry's kind must match the real class of its item. Several bindings may share one word of the
 * record; storing therefore reads the word first and changes only the binding's own bits.
 */
#include "app/PrefsBindings.h"

#include <algorithm>
#include <cstring>

#include "app/PrefsRecord.h"
#include "framework/CAbstractText.h"
#include "framework/CControl.h"
#include "framework/widgets/CIntegerText.h"
#include "toolbox/memory/MacMemory.h"

namespace {

using enum BindingKind;

// Storing a ticked kSound box writes this number over whatever positive count the field held,
// since ShowBinding only tests for above 0.
constexpr int16_t kSoundTicks = 3600;

// Entries are positional: item, kind, offset, mask, shift, low, high. Item 7110 has high 31
// because its text block at 400 is 32 bytes long and the last one holds the terminating zero.
constexpr PrefBinding kGeneral[] = {
    {7101, kCheckBox, 336}, {7102, kCheckBox, 384}, {7103, kCheckBox, 374}, {7104, kCheckBox, 338},
    {7105, kCheckBox, 378}, {7106, kCheckBox, 362}, {7107, kCheckBox, 340}, {7108, kCheckBox, 346},
    {7110, kText, 400, 0, 0, 0, 31}, {7111, kCheckBox, 386}, {7112, kCheckBox, 350}, {7113, kCheckBox, 352},
    {7114, kSound, 354}, {7115, kCheckBox, 388}, {7116, kCheckBox, 348}, {7117, kCheckBox, 356},
    {7119, kInteger, 358, 0, 0, 0, 600},
};

// The word at 526 is shared: the pop-up has the low two bits, each check box one bit further up,
// and no two masks overlap. The default 0x4242 from RepairPrefs shows pop-up value 3 (bits 2, plus
// 1) and ticks 7228, 7230 and 7231.
constexpr PrefBinding kBoard[] = {
    {7219, kCheckBox, 504}, {7220, kCheckBox, 506}, {7221, kCheckBox, 530},
    {7225, kInteger, 10, 0, 0, 6, 24}, {7227, kPopup, 526, 3},
    {7228, kBit, 526, 0x4000}, {7230, kBit, 526, 0x40}, {7231, kBit, 526, 0x200},
    {7232, kBit, 526, 0x800}, {7233, kBit, 526, 0x1000}, {7234, kBit, 526, 0x400},
    {7235, kCheckBox, 532},
};

constexpr PrefBinding kDatabases[] = {
    {7301, kPopup, 880}, {7302, kPopup, 902}, {7303, kCheckBox, 882}, {7304, kCheckBox, 912},
    {7305, kCheckBox, 908}, {7306, kCheckBox, 886}, {7307, kCheckBox, 904}, {7308, kCheckBox, 896},
    {7309, kCheckBox, 906}, {7310, kCheckBox, 910}, {7311, kCheckBox, 890},
    {7313, kInteger, 898, 0, 0, 1, 1000}, {7314, kPopup, 918},
};

constexpr PrefBinding kDuplicates[] = {
    {7403, kBit, 944, 0x1},  {7404, kBit, 944, 0x2},  {7405, kBit, 944, 0x4},
    {7406, kBit, 944, 0x8},  {7407, kBit, 944, 0x10}, {7408, kBit, 944, 0x20},
    {7409, kBit, 944, 0x40}, {7410, kBit, 944, 0x80}, {7411, kBit, 944, 0x100},
};

// The item numbers have gaps while the bits run on, so a bit cannot be computed from its item
// number.
constexpr PrefBinding kOpenings[] = {
    {7503, kBit, 992, 0x1},  {7504, kBit, 992, 0x2},   {7505, kBit, 992, 0x4},   {7508, kBit, 992, 0x8},
    {7509, kBit, 992, 0x10}, {7512, kBit, 992, 0x20},  {7513, kBit, 992, 0x40},  {7514, kBit, 992, 0x80},
    {7515, kBit, 992, 0x100}, {7516, kBit, 992, 0x200},
};

// Two pop-ups share the word at 1040: 7624 takes bits 0 and 1, 7603 the three bits from bit 2,
// which are 0x1C in place. The check boxes start at 0x40, clear of both.
constexpr PrefBinding kExport[] = {
    {7603, kPopup, 1040, 7, 2}, {7605, kInteger, 1048, 0, 0, 6, 24}, {7609, kPopup, 1044},
    {7610, kCheckBox, 1050},    {7613, kCheckBox, 1056},             {7616, kPopup, 1060},
    {7617, kInteger, 1062, 0, 0, 24, 40}, {7622, kInteger, 1046, 0, 0, 6, 24}, {7624, kPopup, 1040, 3},
    {7625, kBit, 1040, 0x4000}, {7627, kBit, 1040, 0x40}, {7628, kBit, 1040, 0x200},
    {7629, kBit, 1040, 0x800},  {7630, kBit, 1040, 0x1000}, {7631, kBit, 1040, 0x400},
    {7632, kCheckBox, 1052},
};

int16_t Field(const uint8_t* record, int32_t offset) { return RecordShort(record, offset); }

// A mask of 0 becomes all ones, so the pop-up owns the whole word.
int16_t FieldMask(const PrefBinding& b) { return b.mask ? b.mask : int16_t(-1); }

}  // namespace

const PrefsPage kPrefsPages[kPrefsPageCount] = {
    {7100, 710, kGeneral}, {7200, 720, kBoard},     {7300, 730, kDatabases},
    {7400, 740, kDuplicates}, {7500, 750, kOpenings}, {7600, 760, kExport},
};

void ShowBinding(CView* control, const PrefBinding& b, const uint8_t* record) {
  const int16_t field = Field(record, b.offset);
  switch (b.kind) {
    case kCheckBox: static_cast<CControl*>(control)->SetValue(field != 0); return;
    case kSound: static_cast<CControl*>(control)->SetValue(field > 0); return;
    case kBit: static_cast<CControl*>(control)->SetValue((field & b.mask) != 0); return;
    case kPopup:
      // Pop-up values count from 1, stored choices from 0. For item 7603 a field of 0x8 gives (8
      // >> 2) & 7 = 2, shown as 3.
      static_cast<CControl*>(control)->SetValue(int16_t(((field >> b.shift) & FieldMask(b)) + 1));
      return;
    case kInteger: static_cast<CIntegerText*>(control)->SetIntValue(field); return;
    case kText: {
      const auto* text = reinterpret_cast<const char*>(record + b.offset);
      // The length is bounded by high, so a block without a terminating zero is not read past its
      // end.
      static_cast<CAbstractText*>(control)->SetTextPtr(text, int32_t(strnlen(text, size_t(b.high))));
      return;
    }
  }
}

void StoreBinding(CView* control, const PrefBinding& b, uint8_t* record) {
  const int16_t field = Field(record, b.offset);
  int16_t value = field;
  switch (b.kind) {
    case kCheckBox: value = static_cast<CControl*>(control)->GetValue() != 0; break;
    case kSound: value = static_cast<CControl*>(control)->GetValue() ? kSoundTicks : 0; break;
    case kBit:
      value = static_cast<CControl*>(control)->GetValue() ? int16_t(field | b.mask) : int16_t(field & ~b.mask);
      break;
    case kPopup: {
      // The mask is given unshifted in the table and moved into place here: 7 with shift 2 becomes
      // 0x1C.
      const int16_t mask = int16_t(FieldMask(b) << b.shift);
      const auto chosen = int16_t((static_cast<CControl*>(control)->GetValue() - 1) << b.shift);
      // Masking the chosen value too keeps an out-of-range choice from spilling into bits owned by
      // other bindings.
      value = int16_t((field & ~mask) | (chosen & mask));
      break;
    }
    case kInteger: value = int16_t(static_cast<CIntegerText*>(control)->GetIntValue(b.low, b.high)); break;
    case kText: {
      Handle text = static_cast<CAbstractText*>(control)->GetTextHandle();
      const size_t length = text ? std::min<size_t>(size_t(GetHandleSize(text)), size_t(b.high)) : 0;
      char* out = reinterpret_cast<char*>(record + b.offset);
      // Clears the whole block, terminator included, so a shorter text leaves no tail of the old
      // one.
      std::memset(out, 0, size_t(b.high) + 1);
      if (length) std::memcpy(out, *text, length);
      // Returns instead of breaking: the common store below would put the old first word back over
      // the first two characters.
      return;
    }
  }
  SetRecordShort(record, b.offset, value);
}
