/*
 * Edits and checks one dialog field. Keys meant for the dialog go to the supervisor and the rest
 * to CEditText, after which a broadcast tells listeners of the typing. Validate judges the text
 * and reports a refusal through ReportInvalidText, and BecomeGopher uses it to hold the keyboard
 * in a bad field. A positive lineWidth makes the field a single line with its own horizontal
 * scroll unit, on which ScrollToSelection relies.
 */
#include "framework/widgets/CDialogText.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/Alerts.h"
#include "framework/CBartender.h"
#include "framework/CEnvironment.h"
#include "framework/CPaneBorder.h"
#include "framework/CTextEditTask.h"
#include "framework/CWindow.h"
#include "framework/TempRegion.h"
#include "framework/Utilities.h"
#include "toolbox/controls/Appearance.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QDGeometry.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/TextUtils.h"

REGISTER_CLASS(CDialogText, CEditText);

namespace {

constexpr int32_t kBorderFlags = CPaneBorder::kBorderLightFrame | CPaneBorder::kBorderBox;
constexpr int32_t kFocusRingFlags = CPaneBorder::kBorderBlueRounded | CPaneBorder::kBorderBox;
constexpr int16_t kBorderPen = 2;
constexpr int16_t kErasedMargin = 2;
constexpr int16_t kOneLineStep = 3;  // pixels per horizontal scroll unit
constexpr int16_t kInvalidTextAlert = 160;
constexpr int16_t kEditMenu = 3;
// Titles and texts of the reasons, in pairs from 13301.
constexpr int32_t kFieldMessages = 13300;

// Keys a field passes on to its dialog.
bool IsDialogKey(char character, unsigned char keyCode, const EventRecord* event) {
  auto code = static_cast<unsigned char>(character);
  // Escape and the keypad's Clear key give the same character code, so only the key code shows
  // which one was pressed.
  return code == kTabCharCode || code == kEnterCharCode || code == kReturnCharCode ||
         (code == kEscapeCharCode && keyCode == kVK_Escape) || IsCancelEvent(event);
}

}  // namespace

void CDialogText::IDialogText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                              int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                              int16_t aLineWidth) {
  IEditText(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing, aLineWidth);
  Specify(true, true, false);
  required = false;
  validateOnExit = true;
  maxLength = kNoLimit;
  MakeBorder();
  SetWholeLines(false);
  if (lineWidth > 0) {
    SetScales(kOneLineStep, vScale);
    AdjustBounds();
  }
  // The field's own drawing state: the white background.
  Prepare();
  // The white background is set in the port only long enough for the environment to save it; the
  // port's former state is then put back, and the true in that call also disposes of the saved
  // copy.
  ThemeDrawingState saved = nullptr;
  Boolean hasSaved = GetThemeDrawingState(&saved) == noErr;
  SetThemeBackground(kThemeBrushWhite, 32, true);
  auto* environment = new CEnvironment;
  SetEnvironment(environment);
  environment->Save();
  if (hasSaved) SetThemeDrawingState(saved, true);
}

void CDialogText::SetConstraints(Boolean isRequired, int32_t maximumLength) {
  required = isRequired;
  maxLength = maximumLength;
}

void CDialogText::GetTextString(Str255 text) {
  Handle h = GetTextHandle();
  // A Pascal string keeps its length in one byte, hence the limit of 255.
  int32_t length = std::min<int32_t>(GetLength(), 255);
  text[0] = uint8_t(length);
  std::copy_n(*h, length, text + 1);
}

int32_t CDialogText::GetNumber(int32_t low, int32_t high) {
  Handle h = GetTextHandle();
  // The copy supplies the closing zero that strtoll needs and the handle's text does not promise.
  std::string text(*h, size_t(GetLength()));
  // 64 bits, so that no 32-bit value wraps before the clamp.
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  // low must not be above high. With 1 to 10, "12abc" gives 10 and an empty field gives 1; a
  // number too long even for 64 bits stops at the largest value and so gives high.
  return int32_t(std::clamp<long long>(value, low, high));
}

void CDialogText::SetNumber(int32_t n) {
  Str255 text;
  NumToString(n, text);
  SetTextString(text);
}

Boolean CDialogText::Validate() {
  if (required && GetLength() == 0) {
    ReportInvalidText(kEmptyText);
    return false;
  }
  // A text of exactly maxLength passes. The limit is put into the parameter before the report,
  // because the alert's text is built from it.
  if (GetLength() > maxLength) {
    SetParam(1, maxLength);
    ReportInvalidText(kTooLong);
    return false;
  }
  return true;
}

// Each reason has two messages, title then text: reason 1 gives 13301, reason 2 gives 13303 and
// reason 4 gives 13307.
int32_t CDialogText::ReasonMessage(int16_t reason) { return kFieldMessages + 2 * reason - 1; }

void CDialogText::SetParam(int16_t param, int32_t value) { NumToString(value, gDialogParam[param]); }

void CDialogText::ReportInvalidText(int16_t reason) {
  SelectAll(true);
  DoMyAlert(kInvalidTextAlert, ReasonMessage(reason));
}

// Called during IDialogText, so an override can supply another border. BecomeGopher later sets the
// pen and flags of whatever border is there and accepts none at all.
void CDialogText::MakeBorder() {
  auto* border = new CPaneBorder;
  border->IPaneBorder(kBorderFlags);
  border->SetPenSize(kBorderPen, kBorderPen);
  Rect margin{-kBorderPen, -kBorderPen, kBorderPen, kBorderPen};
  border->SetMargin(&margin);
  SetBorder(border);
}

void CDialogText::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  if (IsDialogKey(character, keyCode, event)) {
    itsSupervisor->DoKeyDown(character, keyCode, event);
    return;
  }
  CEditText::DoKeyDown(character, keyCode, event);
  // No broadcast goes out once the typing task has ended or can take no more typing. The ID is
  // copied to a local, so listeners may use the pointer only during the call.
  if (typingTask && typingTask->CanStillType()) {
    auto id = int16_t(ID);
    BroadcastChange(kTextTyped, &id);
  }
}

Boolean CDialogText::BecomeGopher(Boolean becoming) {
  CWindow* window = GetWindow();
  // A hidden window or an inactive field skips the check, so either can let go of the keyboard
  // with bad text in it.
  Boolean windowVisible = window && window->IsVisible();
  // The check comes before the ring changes, so a refused field keeps it.
  if (!becoming && windowVisible && validateOnExit && IsActive() && !Validate()) return false;
  if (!CEditText::BecomeGopher(becoming)) return false;
  if (itsBorder) {
    // The ring and the plain border may cover different areas. On leaving, the refresh comes
    // first, while the ring's flags still hold; on entering it comes after the ring is set.
    if (!becoming) RefreshBorder();
    itsBorder->SetPenSize(kBorderPen, kBorderPen);
    itsBorder->SetBorderFlags(becoming ? kFocusRingFlags : kBorderFlags);
    if (becoming) RefreshBorder();
  }
  if (windowVisible && window->IsModal() && gBartender) {
    if (becoming)
      gBartender->EnableMenu(kEditMenu);
    else
      gBartender->DisableMenu(kEditMenu);
  }
  return true;
}

void CDialogText::Draw(const Rect* area) {
  Rect around = *area;
  InsetRect(&around, -kErasedMargin, -kErasedMargin);
  TempRegion clip;
  GetClip(clip);
  // The margin lies outside the area to be drawn, so the clip is widened for the erase. It is put
  // back before the text is drawn.
  ClipRect(&around);
  EraseRect(&around);
  SetClip(clip);
  CEditText::Draw(area);
}

void CDialogText::ScrollToSelection() {
  if (lineWidth <= 0) {
    CEditText::ScrollToSelection();
    return;
  }
  int32_t start, end;
  GetSelection(&start, &end);
  LongPt startPt, endPt;
  GetCharPoint(start, &startPt);
  GetCharPoint(end, &endPt);
  // Pixels are turned into scroll units, the unit of position.h. With a width of 90 and a scale of
  // 3 the field shows 30 units; a selection starting at pixel 120 is unit 40, so the field scrolls
  // to 11 and shows units 11 to 40.
  int32_t startStep = startPt.h / hScale, endStep = endPt.h / hScale;
  int32_t span = width / hScale;
  LongPt to = position;
  if (startStep >= position.h + span)
    to.h = startStep - span + 1;
  else if (endStep < position.h)
    to.h = endStep;
  else
    return;
  ScrollTo(&to, true);
}
