/*
 * Walks a dialog's view tree to find which view gets the keyboard next, which button answers a
 * command and which field refuses its text. The caller sets current in a tGopherInfo, and
 * FindGophersUnder fills in the rest by a recursive walk that wraps round at the ends. TabTo and
 * ValidateFieldsUnder then move the keyboard.
 */
#include "framework/DialogFocus.h"

#include "framework/CAbstractText.h"
#include "framework/CButton.h"
#include "framework/widgets/CDialogText.h"

namespace {

void Collect(const CView* view, tGopherInfo* info) {
  for (int32_t i = 1; i <= view->NumSubviews(); ++i) {
    CView* sub = view->NthSubview(i);
    if (!sub->ReallyVisible()) continue;
    if (sub->CanBeGopher()) {
      if (!info->first) info->first = sub;
      info->last = sub;
      // The order of these tests keeps current from being its own neighbour: next is tried before
      // pastCurrent is set, previous after. With A, B, C and B current, previous is A and next is
      // C; with C current, next stays null and later wraps to A.
      if (info->pastCurrent && !info->next) info->next = sub;
      if (sub == info->current) info->pastCurrent = true;
      if (!info->pastCurrent) info->previous = sub;
    }
    Collect(sub, info);
  }
}

}  // namespace

void FindGophersUnder(const CView* root, tGopherInfo* info) {
  info->pastCurrent = false;
  info->first = info->last = info->next = info->previous = nullptr;
  Collect(root, info);
  if (!info->next) info->next = info->first;
  if (!info->previous) info->previous = info->last;
}

void TabTo(CView* target) {
  if (!target || target == gGopher || !target->BecomeGopher(true)) return;
  if (member(target, CAbstractText)) {
    CView::ForceNextPrepare();
    static_cast<CAbstractText*>(target)->SelectAll(true);
  }
}

CButton* FindButtonUnder(CView* root, int32_t command) {
  return static_cast<CButton*>(root->MatchView(
      [](CView* view, void* data) {
        return Boolean(member(view, CButton) &&
                       static_cast<CButton*>(view)->GetClickCmd() == *static_cast<int32_t*>(data));
      },
      &command));
}

Boolean ValidateFieldsUnder(CView* root) {
  if (root->NumSubviews() == 0) return true;
  CView* refusing = root->MatchView(
      [](CView* view, void*) {
        return Boolean(member(view, CDialogText) && !static_cast<CDialogText*>(view)->Validate());
      },
      nullptr);
  if (!refusing) return true;
  static_cast<CDialogText*>(refusing)->SelectAll(true);
  refusing->BecomeGopher(true);
  return false;
}

void EnableButton(CButton* button, Boolean enable) {
  if (!button) return;
  if (enable)
    button->Activate();
  else
    button->Deactivate();
}
