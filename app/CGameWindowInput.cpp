// The game window's keys and mouse wheel.
#include <algorithm>
#include <optional>

#include "app/BoardPrefs.h"
#include "app/GamePrefs.h"
#include "app/CBoardPane.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/Prefs.h"
#include "app/WheelSteps.h"
#include "chess/CChessObj.h"
#include "framework/CScrollPane.h"
#include "framework/Utilities.h"
#include "framework/widgets/CIconButton.h"
#include "toolbox/events/KeyCodes.h"

namespace {
// Turns keys and wheel movements into window commands or notation scrolling. Arrow keys act only
// while the notation text has the keyboard focus, and a held right arrow goes over into
// auto-forward. The wheel scrolls the notation unless the pointer is over the board, where its
// movement is gathered in gWheel and played as single moves through DoCommand. gWheel is shared by
// all game windows.
constexpr int32_t kWheelPixels = 14;

WheelSteps gWheel;

// Scrolls the notation by the wheel, within its text.
void ScrollNotation(CChessText* text, int32_t delta) {
  LongRect bounds;
  text->GetBounds(&bounds);
  int16_t hScale, vScale;
  text->GetScales(&hScale, &vScale);
  // The scale converts pixels to scroll units: a frame 420 pixels high with a vScale of 14 shows
  // 30 units, so a text of 100 units can scroll to 70 at most.
  const int32_t span = (text->frame.bottom - text->frame.top) / vScale;
  const int32_t most = std::max<int32_t>(bounds.bottom - bounds.top - span, 0);
  // A positive delta moves towards the top: at position 10 with a vScale of 14, a delta of 3 gives
  // 7. The clamp keeps to 0 when the text is shorter than its frame.
  const int32_t target = std::clamp<int32_t>(text->position.v - kWheelPixels * delta / vScale, 0, most);
  if (target == text->position.v) return;
  const LongPt to{target, text->position.h};
  text->ScrollTo(&to, true);
  if (CScrollPane* scroll = text->ScrollPane()) {
    scroll->AdjustScrollMax();
    scroll->Calibrate();
  }
}

// Plays the pending wheel steps; the glides go at double speed while two
// or more are pending.
void PlayWheelSteps(CGameWindow* window) {
  gWheel.running = true;
  struct Finish {
    // Tied to the scope, so gWheel is also reset when a command fails and the loop is left early.
    ~Finish() { gWheel.Finish(); }
  } finish;
  while (gWheel.pending != 0) {
    bool several = false;
    const bool forward = gWheel.NextStep(&several);
    // Lives for one step only, so the speed is chosen anew for each move.
    std::optional<QuickGlides> quick;
    if (several) quick.emplace();
    window->DoCommand(forward ? cmdMoveForward : cmdMoveBack);
  }
}

template <typename T>
OSStatus ReadParameter(EventRef event, EventParamName name, EventParamType type, T* value) {
  return GetEventParameter(event, name, type, nullptr, sizeof *value, nullptr, value);
}

bool OverBoard(CGameWindow* window, Point where) {
  LongRect frame;
  window->boardPane->GetFrame(&frame);
  Rect global;
  // The mouse location arrives in global coordinates, so the board's frame is converted before the
  // test.
  window->boardPane->FrameToGlobalR(&frame, &global);
  return PtInRect(where, &global);
}

}  // namespace

void CGameWindow::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  CGameDoc* doc = Document();
  // Escape ends here even when no auto-forward is running, so it never reaches the base class.
  if (IsCancelEvent(event) || character == kEscapeCharCode) {
    if (doc->autoForward) {
      doc->EndAutoForward();
      if (CIconButton* forward = Button(kForwardButton)) forward->SetEngaged(false, true);
    }
    return;
  }
  if (gGopher != notationText) return CDialogWindow::DoKeyDown(character, keyCode, event);
  switch (keyCode) {
    case kVK_LeftArrow: return DoCommand(cmdMoveBack);
    case kVK_RightArrow:
      if (event->what != autoKey) return DoCommand(cmdMoveForward);
      if (doc->autoForward) return;
      // Repeats that come too soon are dropped. With a preference of 30 and the last step at tick
      // 1000, a repeat at 1020 does nothing and one at 1030 starts auto-forward.
      if (int32_t(TickCount()) - lastForwardTick < GetPref(kPrefAutoForwardTicks)) return;
      return DoCommand(cmdAutoForwardStep);
    case kVK_DownArrow: return DoCommand(cmdNextVariation);
    case kVK_UpArrow: return DoCommand(cmdPreviousVariation);
    default: break;
  }
  if (character == kTabCharCode || character == kSpaceCharCode || character == kReturnCharCode ||
      character == kEnterCharCode)
    SaveNotes();
}

void CGameWindow::DoAutoKey(char character, unsigned char keyCode, EventRecord* event) {
  if (event->modifiers & cmdKey) return;
  DoKeyDown(character, keyCode, event);
}

OSStatus DoGameWheel(EventHandlerCallRef, EventRef event, void* data) {
  uint32_t modifiers;
  EventMouseWheelAxis axis;
  int32_t delta;
  Point where;
  if (OSStatus err = ReadParameter(event, kEventParamKeyModifiers, typeUInt32, &modifiers)) return err;
  if (OSStatus err = ReadParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, &axis)) return err;
  if (OSStatus err = ReadParameter(event, kEventParamMouseWheelDelta, typeSInt32, &delta)) return err;
  if (OSStatus err = ReadParameter(event, kEventParamMouseLocation, typeQDPoint, &where)) return err;
  auto* window = static_cast<CGameWindow*>(data);
  OSStatus result = noErr;
  TRY {
    if (!OverBoard(window, where)) {
      ScrollNotation(window->notationText, delta);
    } else if (gWheel.Take(-delta)) {
      PlayWheelSteps(window);
    }
  }
  // The Event Manager expects a status from its handler, so a failure is returned as a code and
  // not raised through it.
  CATCH(code) { result = code; }
  ENDTRY
  return result;
}
