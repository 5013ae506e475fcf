/*
 * Keeps the limits and default of a whole-number field and turns its text into a number. Validate
 * judges the text through ConvertToInteger and then checks the range; GetIntValue takes a separate
 * path through GetNumber, with the caller's limits rather than minValue and maxValue. IIntegerText
 * resets the limits and the default, so SpecifyRange and SpecifyDefaultValue must come after it.
 */
#include "framework/widgets/CIntegerText.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "foundation/Failure.h"

REGISTER_CLASS(CIntegerText, CDialogText);

void CIntegerText::IIntegerText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                                int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                                int16_t aLineWidth) {
  IDialogText(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing, aLineWidth);
  minValue = INT32_MIN;
  maxValue = INT32_MAX;
  defaultValue = 0;
  required = true;
  hasRange = false;
}

void CIntegerText::SpecifyRange(int32_t aMinimum, int32_t aMaximum) {
  if (!ASSERT_HOLDS(aMaximum > aMinimum)) return;
  minValue = aMinimum;
  maxValue = aMaximum;
  // Only chooses the message in Validate; the limits are checked either way.
  hasRange = aMinimum != INT32_MIN || aMaximum != INT32_MAX;
}

void CIntegerText::SpecifyDefaultValue(int32_t value) {
  defaultValue = value;
  required = false;
}

void CIntegerText::SetIntValue(int32_t value) { SetNumber(value); }

int32_t CIntegerText::GetIntValue(int32_t low, int32_t high) {
  if (GetLength() == 0) return std::clamp(defaultValue, low, high);
  return GetNumber(low, high);
}

void CIntegerText::ConvertToInteger(int32_t* value, Boolean* ok) {
  if (GetLength() == 0) {
    *ok = !required;
    *value = defaultValue;
    return;
  }
  Handle h = GetTextHandle();
  std::string text(*h, size_t(GetLength()));
  char* rest = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old error would refuse a good
  // number.
  errno = 0;
  long long number = std::strtoll(text.c_str(), &rest, 10);
  // A number beyond 32 bits is refused rather than read as another one.
  Boolean fits = errno == 0 && number >= INT32_MIN && number <= INT32_MAX;
  *value = int32_t(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
  *ok = fits && rest != text.c_str() && rest == text.c_str() + text.size();
}

Boolean CIntegerText::Validate() {
  if (!CDialogText::Validate()) return false;
  int32_t value;
  Boolean ok;
  ConvertToInteger(&value, &ok);
  // The default is held to the range too: with 1 to 10 and a default of 0, an empty field fails.
  if (ok && value >= minValue && value <= maxValue) return true;
  if (hasRange) {
    SetParam(1, minValue);
    SetParam(2, maxValue);
    ReportInvalidText(kOutOfRange);
  } else {
    ReportInvalidText(kNotANumber);
  }
  return false;
}
