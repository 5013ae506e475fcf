/*
 * Gives a window the behaviour of a dialog: keys that click buttons or move between fields, a
 * check before closing, and scrolling to the field in use. DoKeyDown turns the special keys into
 * simulated clicks or DoTab and leaves the rest to CWindow. When a pane takes the keyboard its
 * broadcast reaches ProviderChanged, which has ScrollToPane move the panorama built by
 * MakePanorama.
 */
#include "framework/CDialog.h"

#include "framework/CButton.h"
#include "framework/CPaneBorder.h"
#include "framework/CPanorama.h"
#include "framework/CScrollPane.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/events/KeyCodes.h"

REGISTER_CLASS(CDialog, CWindow);

namespace {

constexpr int16_t kScrollStep = 10;
constexpr int32_t kInViewMargin = 2;

// The new top (or left) that brings low..high into the visible span from
// position, or position when it is in view.
int32_t ScrolledTo(int32_t low, int32_t high, int32_t position, int32_t span) {
  // With a span of 100 at position 0, a pane from 90 to 130 gives 30; at position 50, one from 20
  // to 40 gives 20. The far end is tested first, so a pane from 0 to 150 seen from 0 gives 50 and
  // shows its end.
  if (high > position + span) return high - span;
  if (low < position) return low;
  return position;
}

}  // namespace

void CDialog::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  auto c = static_cast<unsigned char>(character);
  if (c == kTabCharCode) {
    DoTab((event->modifiers & shiftKey) == 0);
  } else if (c == kReturnCharCode || c == kEnterCharCode) {
    // Without a default button the key is used up and does nothing; it is not passed on.
    if (defaultButton) defaultButton->SimulateClick();
  } else if (keyCode == kVK_Escape || IsCancelEvent(event)) {
    if (CButton* cancel = FindButton(cmdCancel)) cancel->SimulateClick();
  } else {
    CWindow::DoKeyDown(character, keyCode, event);
  }
}

void CDialog::DoTab(Boolean forward) {
  tGopherInfo info{};
  // The search needs to know which field has the keyboard to find the ones before and after it.
  info.current = gGopher;
  FindGophers(&info);
  TabTo(forward ? info.next : info.previous);
}

void CDialog::FindGophers(tGopherInfo* info) { FindGophersUnder(this, info); }

CButton* CDialog::FindButton(int32_t command) { return FindButtonUnder(this, command); }

Boolean CDialog::Validate() { return ValidateFieldsUnder(this); }

void CDialog::Close() {
  if (Validate()) CWindow::Close();
}

void CDialog::SetCmdEnable(int32_t command, Boolean enable) { EnableButton(FindButton(command), enable); }

void CDialog::SetDefaultCmd(int32_t command) {
  if (CButton* button = FindButton(command)) SetDefaultButton(button);
}

// The old button loses the default look before the new one gets it, so two never show it together.
void CDialog::SetDefaultButton(CButton* button) {
  if (button == defaultButton) return;
  if (defaultButton) defaultButton->SetDefault(false);
  if (button) button->SetDefault(true);
  defaultButton = button;
}

void CDialog::MakePanorama(Boolean hScroll, Boolean vScroll, Boolean sizeBox) {
  LongRect interior;
  GetInterior(&interior);
  auto width = int16_t(interior.right - interior.left), height = int16_t(interior.bottom - interior.top);
  CView* enclosure = this;
  CScrollPane* scrollPane = nullptr;
  if (hScroll || vScroll || sizeBox) {
    scrollPane = new CScrollPane;
    scrollPane->IScrollPane(this, this, width, height, 0, 0, sizElastic, sizElastic, hScroll, vScroll, sizeBox);
    scrollPane->SetSteps(kScrollStep, kScrollStep);
    scrollPane->SetID('scpn');
    enclosure = scrollPane;
    // The scroll pane's own interior replaces the window's, so the panorama fits inside the scroll
    // pane.
    scrollPane->GetInterior(&interior);
    width = int16_t(interior.right - interior.left);
    height = int16_t(interior.bottom - interior.top);
  }
  itsPanorama = new CPanorama;
  itsPanorama->IPanorama(enclosure, this, width, height, 0, 0, sizElastic, sizElastic);
  itsPanorama->SetWantsClicks(true);
  // The bounds start at the panorama's own size, so there is nothing to scroll until they are
  // enlarged.
  LongRect bounds{0, 0, height, width};
  itsPanorama->SetBounds(&bounds);
  itsPanorama->SetID('pano');
  if (scrollPane) scrollPane->InstallPanorama(itsPanorama);
  // With only one bar this is false, and ScrollToPane then does nothing.
  scrollable = hScroll && vScroll;
}

void CDialog::ScrollToPane(CPane* pane) {
  if (!scrollable || !itsPanorama) return;
  LongRect frame;
  pane->GetFrame(&frame);
  Rect inWindow;
  // The pane may be nested at some depth, so its frame goes through window coordinates to reach
  // the panorama's. The border is added on the way to keep it in view too.
  pane->FrameToWindR(&frame, &inWindow);
  if (CPaneBorder* border = pane->GetBorder()) border->CalcBorderRect(&inWindow);
  LongRect r;
  itsPanorama->WindToFrameR(&inWindow, &r);
  int16_t spanH, spanV;
  itsPanorama->GetFrameSpan(&spanH, &spanV);
  LongPt position;
  itsPanorama->GetPosition(&position);
  LongPt to{ScrolledTo(r.top - kInViewMargin, r.bottom + kInViewMargin, position.v, spanV),
            ScrolledTo(r.left - kInViewMargin, r.right + kInViewMargin, position.h, spanH)};
  // A pane already in view gives back the current position, and no scroll is made.
  if (to.v != position.v || to.h != position.h) itsPanorama->ScrollTo(&to, true);
}

void CDialog::ProviderChanged(CCollaborator* provider, int32_t reason, void* info) {
  if (reason == reasonBecameGopher && member(provider, CPane)) ScrollToPane(static_cast<CPane*>(provider));
  CWindow::ProviderChanged(provider, reason, info);
}
