// Keys, clicks, drag and drop, and the cursor of the styled-text engine.
#include <cstdlib>

#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/styledtext/StyledTextInstance.h"
#include "toolbox/text/TextNavigation.h"

namespace {

constexpr int16_t kDragSlop = 3;  // pixels the mouse moves before a press becomes a drag

// The range is half-open, so an empty selection contains nothing. With 3..7 selected, offsets 3
// and 6 are inside and 7 is not.
bool InSelection(const TextBody& body, int32_t offset) {
  return body.selStart < body.selEnd && offset >= body.selStart && offset < body.selEnd;
}

// Answers the port that was current before, which the caller must hand back to SetPort when it is
// done.
GrafPtr SwapPort(GrafPtr port) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(port);
  return saved;
}

// Both are negative, so neither can be mistaken for a text offset.
constexpr int32_t kDropInside = -1, kNoDrag = -2;

// Follows a press inside the selection until the button is up, showing
// where the selection would land once the mouse moved far enough to make
// it a drag. Answers that offset, kNoDrag when the mouse stayed, or
// kDropInside when the selection would land within itself.
int32_t TrackDrag(WEInstance& we, Point press) {
  TextBody& body = we.body;
  // GetMouse answers in the current port's coordinates, and press is in the instance's port, so
  // the two can be compared only while that port is set.
  GrafPtr saved = SwapPort(body.port);
  bool dragging = false;
  int32_t drop = kDropInside;
  Point mouse = press;
  while (WaitMouseUp()) {
    GetMouse(&mouse);
    // The flag latches: once the mouse has gone far enough, moving back does not turn the drag
    // into a click. The distances are added, so 2 pixels across and 1 down are enough.
    dragging |= std::abs(mouse.h - press.h) + std::abs(mouse.v - press.v) >= kDragSlop;
    if (dragging) {
      drop = body.OffsetAt(LongPt{mouse.v, mouse.h});
      // Both ends count as inside, because dropping at either one would leave the text where it
      // is. MoveSelection relies on getting an offset outside the selection.
      if (drop >= body.selStart && drop <= body.selEnd) drop = kDropInside;
      body.ShowDropCaret(drop);
    }
    if (we.clickLoop && !we.clickLoop(&we)) break;
  }
  body.ShowDropCaret(-1);
  SetPort(saved);
  return dragging ? drop : kNoDrag;
}

}  // namespace

OSErr WEKey(int16_t key, EventModifiers modifiers, WEReference we) {
  auto ch = uint8_t(key);
  switch (ch) {
    case kLeftArrowCharCode:
    case kRightArrowCharCode:
    case kUpArrowCharCode:
    case kDownArrowCharCode: {
      ArrowStep step = modifiers & cmdKey      ? ArrowStep::line
                       : modifiers & optionKey ? ArrowStep::word
                                               : ArrowStep::character;
      // An arrow key ends the run of typing, so the next character starts a new undoable action
      // even if the caret comes back to the same place.
      we->typing = false;
      ArrowKey(we->body, ch, step, (modifiers & shiftKey) != 0);
      return noErr;
    }
    case kBackspaceCharCode: return we->TypeDelete(false);
    case kDeleteCharCode: return we->TypeDelete(true);
    default:
      if (ch < ' ' && ch != kTabCharCode && ch != kReturnCharCode) return noErr;
      return we->TypeChar(ch);
  }
}

void WEClick(Point hitPt, EventModifiers modifiers, uint32_t clickTime, WEReference we) {
  TextBody& body = we->body;
  int32_t hit = body.OffsetAt(LongPt{hitPt.v, hitPt.h});
  bool extend = (modifiers & shiftKey) != 0;
  // The unsigned difference stays right when the tick count wraps around. Before the first click
  // clickOffset is -2, so even a hit at offset 0 is 2 away and cannot pass for a double click.
  bool words = !extend && clickTime - we->clickTime <= GetDblTime() && std::abs(hit - we->clickOffset) <= 1;
  we->clickTime = clickTime;
  we->clickOffset = hit;
  we->typing = false;
  if (!extend && !words && !we->ReadOnly() && InSelection(body, hit)) {
    int32_t drop = TrackDrag(*we, hitPt);
    if (drop == kNoDrag)
      body.Select(hit, hit);
    else if (drop != kDropInside)
      we->MoveSelection(drop);
    return;
  }
  TrackSelection(body, hitPt, extend, words, [we] { return !we->clickLoop || we->clickLoop(we); });
}

Boolean WEAdjustCursor(Point mouseLoc, RgnHandle mouseRgn, WEReference we) {
  TextBody& body = we->body;
  GrafPtr saved = SwapPort(body.port);
  Point local = mouseLoc;
  GlobalToLocal(&local);
  Rect view{int16_t(body.view.top), int16_t(body.view.left), int16_t(body.view.bottom), int16_t(body.view.right)};
  bool inside = PtInRect(local, &view);
  if (inside) {
    if (!we->ReadOnly() && InSelection(body, body.OffsetAt(LongPt{local.v, local.h}))) {
      Cursor arrow;
      SetCursor(GetQDGlobalsArrow(&arrow));
    } else if (CursHandle ibeam = GetCursor(iBeamCursor)) {
      SetCursor(*ibeam);
    }
    if (mouseRgn) {
      // The view moves by the distance between its corner in local and in global coordinates: a
      // left edge at 10 that maps to 110 shifts it by 100.
      Point corner{view.top, view.left};
      LocalToGlobal(&corner);
      OffsetRect(&view, int16_t(corner.h - view.left), int16_t(corner.v - view.top));
      RectRgn(mouseRgn, &view);
    }
  }
  SetPort(saved);
  return inside;
}
