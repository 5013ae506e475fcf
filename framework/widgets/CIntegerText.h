// An edit field for a whole number: the text must be a decimal number
// within a range; an empty field is refused unless a default value was
// given, which it then reads as.
#pragma once

#include "framework/widgets/CDialogText.h"

class CIntegerText : public CDialogText {
  DECLARE_CLASS(CIntegerText)

 public:
  int32_t minValue;
  int32_t maxValue;
  int32_t defaultValue;  // the value of an empty field once it is allowed
  Boolean hasRange;      // narrower than the full 32-bit range

  // A required field over the full 32-bit range.
  void IIntegerText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                    int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t aLineWidth);

  // The maximum must be greater than the minimum; otherwise the assertion
  // stops and the range stays as it was.
  virtual void SpecifyRange(int32_t aMinimum, int32_t aMaximum);
  // Allows an empty field, which reads as the value.
  virtual void SpecifyDefaultValue(int32_t value);
  virtual void SetIntValue(int32_t value);
  // The default value for an empty field, else GetNumber; clamped to
  // low..high.
  virtual int32_t GetIntValue(int32_t low, int32_t high);
  // ok: the text is a whole number of 32 bits and nothing follows it, or
  // it is empty and not required (value: the default).
  virtual void ConvertToInteger(int32_t* value, Boolean* ok);

  Boolean Validate() override;
};
