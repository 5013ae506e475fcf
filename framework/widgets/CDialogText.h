// The edit field of dialogs: one style of text on white, an edit-field
// border that becomes a focus ring while the field has the keyboard, and a
// check of its text (required, maximum length) when the dialog ends, the
// window closes or the field is left. Tab, Return, Enter, Escape and
// Command-period go on to the dialog.
#pragma once

#include "framework/CEditText.h"

class CDialogText : public CEditText {
  DECLARE_CLASS(CDialogText)

 public:
  // Reasons of ReportInvalidText.
  enum : int16_t { kEmptyText = 1, kTooLong = 2, kNotANumber = 3, kOutOfRange = 4 };
  // Broadcast on every keystroke typed; info points to the field's ID as a
  // 16-bit value. A selection change broadcasts the same reason with null
  // info (CAbstractText::kSelectionChanged).
  static constexpr int32_t kTextTyped = 3;
  static constexpr int32_t kNoLimit = INT32_MAX;

  Boolean required;        // the text must not be empty
  Boolean validateOnExit;  // checked when the field gives up the keyboard
  int32_t maxLength;

  // lineWidth 1000 for one unwrapped line, -1 to wrap. Not stylable, not
  // required, checked on exit, no length limit.
  void IDialogText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                   int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t aLineWidth);

  virtual void SetConstraints(Boolean isRequired, int32_t maximumLength);
  // The text cut to 255 characters.
  virtual void GetTextString(Str255 text);
  // The decimal number the text starts with (leading white space skipped,
  // 0 without digits), clamped to low..high.
  virtual int32_t GetNumber(int32_t low, int32_t high);
  virtual void SetNumber(int32_t n);
  // False, after reporting, when the text is refused.
  virtual Boolean Validate();
  // Selects the whole text and shows alert 160 for the reason; the
  // parameters are in gDialogParam[1] and [2].
  virtual void ReportInvalidText(int16_t reason);
  virtual void MakeBorder();

  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  // Giving up the keyboard is refused while the text is invalid; while a
  // modal window shows the field, the Edit menu is enabled with it.
  Boolean BecomeGopher(Boolean becoming) override;
  // Also erases the 2 pixels round the text.
  void Draw(const Rect* area) override;
  // A one-line field scrolls in steps of 3 pixels, only as far as needed to
  // show the selection's start or end.
  void ScrollToSelection() override;

 protected:
  // The first message of a reason's title and text.
  static int32_t ReasonMessage(int16_t reason);
  // Puts the number into gDialogParam[param].
  static void SetParam(int16_t param, int32_t value);
};
