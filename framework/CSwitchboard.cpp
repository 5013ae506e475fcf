/*
 * Takes events from the Toolbox and routes them to the desktop, the gopher, a window or the
 * application. ProcessEvent fills mouseRgn through the desktop's cursor dispatch and then waits
 * with that region, so the cursor step has to come before the wait. High-level events pass through
 * the Apple Event Manager and come back by way of the plain handler function into DoAppleEvent.
 * AppleEventIdle enters the same dispatch while an exchange is pending and shares mouseRgn with
 * the main loop.
 */
#include "framework/CSwitchboard.h"

#include "foundation/Failure.h"
#include "framework/CAppleEvent.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "framework/CWindow.h"
#include "framework/Utilities.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/Regions.h"

REGISTER_CLASS(CSwitchboard, CObject);

namespace {

struct FunctionKey {
  uint8_t keyCode;
  int32_t command;
};
constexpr FunctionKey kFunctionKeys[] = {
    {kVK_F1, 16},  // Undo
    {kVK_F2, 18},  // Cut
    {kVK_F3, 19},  // Copy
    {kVK_F4, 20},  // Paste
};

// Update and activate events carry the window in their message field. The result is null for a
// window the framework does not own, so callers test it.
CWindow* EventWindow(const EventRecord* event) { return GetCWindowOf(reinterpret_cast<WindowRef>(event->message)); }

}  // namespace

OSErr AppleEventHandler(const AppleEvent* event, AppleEvent* reply, int32_t refCon) {
  return gApplication->itsSwitchboard->DoAppleEvent(event, reply, refCon);
}

Boolean AppleEventIdleProc(EventRecord* event, int32_t* sleep, RgnHandle* mouseRgn) {
  return gApplication->itsSwitchboard->AppleEventIdle(event, sleep, mouseRgn);
}

void CSwitchboard::ISwitchboard() {
  mouseRgn = NewRgn();
  FailOSErr(AEInstallEventHandler(typeWildCard, typeWildCard, AppleEventHandler, 0, false));
}

void CSwitchboard::Dispose() {
  // Goes first, with the same wildcard pair as the installation, so that no Apple event arrives
  // while the object is torn down.
  AERemoveEventHandler(typeWildCard, typeWildCard, AppleEventHandler, false);
  if (mouseRgn) DisposeRgn(mouseRgn);
  mouseRgn = nullptr;
  CObject::Dispose();
}

void CSwitchboard::ProcessEvent() {
  gDesktop->Prepare();
  Point mouse;
  GetGlobalMouse(&mouse);
  gDesktop->DispatchCursor(mouse, mouseRgn);
  EventRecord event;
  if (GetAnEvent(&event))
    DispatchEvent(&event);
  else
    DoIdle(&event);
}

Boolean CSwitchboard::GetAnEvent(EventRecord* event) {
  return WaitNextEvent(everyEvent, event, uint32_t(gSleepTime), mouseRgn);
}

void CSwitchboard::DispatchEvent(EventRecord* event) {
  switch (event->what) {
    case mouseDown: DoMouseDown(event); break;
    case mouseUp: DoMouseUp(event); break;
    case keyDown:
    case keyUp:
    case autoKey: DoKeyEvent(event); break;
    case updateEvt: DoUpdate(event); break;
    case diskEvt: DoDiskEvent(event); break;
    case activateEvt:
      if (event->modifiers & activeFlag)
        DoActivate(event);
      else
        DoDeactivate(event);
      break;
    case osEvt:
      // The top byte tells the kind. The unsigned cast keeps it positive: 0xFA000000 shifts to
      // 0xFA, not to a sign-extended value that matches no case.
      switch (uint32_t(event->message) >> 24) {
        case suspendResumeMessage:
          if (event->message & resumeFlag)
            DoResume(event);
          else
            DoSuspend(event);
          break;
        case mouseMovedMessage: DoIdle(event); break;
        default: break;
      }
      break;
    case kHighLevelEvent: DoHighLevelEvent(event); break;
    default: DoOtherEvent(event); break;
  }
}

void CSwitchboard::DoMouseDown(EventRecord* event) {
  gDesktop->DispatchCursor(event->where, mouseRgn);
  gDesktop->DispatchClick(event);
  gLastMouseDown = *event;  // after: the click counting compares with the one before
}

void CSwitchboard::DoMouseUp(EventRecord* event) {
  // Goes to the view that took the last click, wherever the button came up. The pointer is null
  // before the first click and after that view is disposed.
  if (gLastViewHit) gLastViewHit->DoMouseUp(event);
  gLastMouseUp = *event;
}

void CSwitchboard::DoKeyEvent(EventRecord* event) {
  char character = char(event->message & charCodeMask);
  // The character is in the low byte and the key code in the next: a message ending in 0x7A10
  // gives key code 0x7A and character 0x10.
  auto keyCode = static_cast<unsigned char>((event->message & keyCodeMask) >> 8);
  if (event->what == keyUp) {
    gGopher->DoKeyUp(character, keyCode, event);
  } else if (event->what == autoKey) {
    // Tested before the Command key, so holding a menu shortcut down does not repeat its command.
    gGopher->DoAutoKey(character, keyCode, event);
  } else if (event->modifiers & cmdKey) {
    DoMenuKey(event);
  } else if (!DoFunctionKey(event)) {
    gGopher->DoKeyDown(character, keyCode, event);
  }
}

void CSwitchboard::DoMenuKey(EventRecord* event) {
  // Enable states must be current before MenuEvent looks for a match, since it skips disabled
  // items.
  gBartender->UpdateAllMenus();
  uint32_t choice = MenuEvent(event);
  // High word menu ID, low word item: 0x00020003 is item 3 of menu 2. A zero ID means no shortcut
  // matched, and the gopher gets the key as typing.
  if (int16_t menuID = int16_t(choice >> 16)) {
    gGopher->DoCommand(gBartender->FindCmdNumber(menuID, int16_t(choice & 0xFFFF)));
    HiliteMenu(0);
    return;
  }
  gGopher->DoKeyDown(char(event->message & charCodeMask), static_cast<unsigned char>((event->message & keyCodeMask) >> 8),
                     event);
}

Boolean CSwitchboard::DoFunctionKey(EventRecord* event) {
  auto keyCode = uint8_t((event->message & keyCodeMask) >> 8);
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.keyCode != keyCode) continue;
    gBartender->UpdateAllMenus();
    int16_t menuID, item;
    MenuRef menu;
    gBartender->FindMenuItem(key.command, &menuID, &menu, &item);
    // Item 0 stands for the menu as a whole, so both the menu and the item have to be enabled.
    if (menu && item && IsMenuItemEnabled(menu, 0) && IsMenuItemEnabled(menu, MenuItemIndex(item))) {
      HiliteMenu(menuID);
      gGopher->DoCommand(key.command);
      HiliteMenu(0);
    }
    // Also returned for a disabled command, so the key does not reach the gopher as typing.
    return true;
  }
  return false;
}

// A window that is not the framework's still has its update taken, so the
// same event does not come back at every wait.
void CSwitchboard::DoUpdate(EventRecord* event) {
  if (CWindow* window = EventWindow(event)) {
    window->Update();
    return;
  }
  auto macWindow = reinterpret_cast<WindowRef>(event->message);
  BeginUpdate(macWindow);
  EndUpdate(macWindow);
}

void CSwitchboard::DoActivate(EventRecord* event) {
  // In the background an activate event counts as the switch back to the front: the application is
  // resumed, not the one window.
  if (gInBackground) {
    gApplication->Resume();
    return;
  }
  if (CWindow* window = EventWindow(event)) window->Activate();
}

void CSwitchboard::DoDeactivate(EventRecord* event) {
  // With a system window in front the whole application gives way, so it is suspended instead of
  // one window being deactivated.
  if (IsSystemWindow(FrontWindow())) {
    gApplication->Suspend();
    return;
  }
  if (CWindow* window = EventWindow(event)) window->Deactivate();
}

void CSwitchboard::DoSuspend(EventRecord*) { gApplication->Suspend(); }

void CSwitchboard::DoResume(EventRecord*) { gApplication->Resume(); }

void CSwitchboard::DoIdle(EventRecord* event) { gApplication->Idle(event); }

void CSwitchboard::DoHighLevelEvent(const EventRecord* event) { AEProcessAppleEvent(event); }

// A failure never passes out: it becomes the sender's error.
OSErr CSwitchboard::DoAppleEvent(const AppleEvent* event, AppleEvent* reply, int32_t refCon) {
  OSErr result = noErr;
  // Stays null if reading an attribute or packaging the event fails; the disposal at the end tests
  // for that.
  CAppleEvent* object = nullptr;
  TRY {
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    FailOSErr(AEGetAttributePtr(event, keyEventClassAttr, typeType, nullptr, &eventClass, sizeof eventClass, nullptr));
    FailOSErr(AEGetAttributePtr(event, keyEventIDAttr, typeType, nullptr, &eventID, sizeof eventID, nullptr));
    object = gApplication->PackageAppleEvent(event, reply, refCon, eventClass, eventID);
    gGopher->DoAppleEvent(object);
    result = object->GetErrorResult();
  }
  CATCH(code) { result = code; }
  ENDTRY
  if (object) object->Dispose();
  return result;
}

Boolean CSwitchboard::AppleEventIdle(EventRecord* event, int32_t* sleep, RgnHandle* theMouseRgn) {
  if (event->what != nullEvent) {
    DispatchEvent(event);
  } else {
    gDesktop->Prepare();
    // Refreshes mouseRgn before its handle is handed back below. The handle stays the
    // switchboard's property.
    gDesktop->DispatchCursor(event->where, mouseRgn);
    DoIdle(event);
  }
  *theMouseRgn = mouseRgn;
  *sleep = gSleepTime;
  return AbortInQueue();
}
