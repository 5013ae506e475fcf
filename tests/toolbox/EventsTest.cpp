/*
 * Checks how input, window changes and requests from the host turn into Toolbox events, and in
 * what order. The host object scripts input in advance, and the tick clock moves on as the tests
 * wait or poll, so exact times can be expected. Activate and update events come from two fakes
 * plugged into gEventSources, steered by gActivates and gNeedsUpdate. SetUp resets those and
 * TearDown takes the fakes out, so nothing pending passes to the next test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DisplayTest.h"
#include "toolbox/events/Events.h"
#include "toolbox/events/KeyCodes.h"

namespace {

// An identity to compare, with no window behind the address; code reached from these tests must
// not follow it.
const WindowRef kWindow = reinterpret_cast<WindowRef>(uintptr_t(0x1000));
int gActivates = 0;
bool gNeedsUpdate = false;

// The count drops only when the event is removed, so a peek leaves the activation pending.
// activeFlag is added to the modifiers already in the record.
Boolean FakeActivate(EventRecord* e, Boolean remove) {
  if (gActivates == 0) return false;
  e->message = reinterpret_cast<uintptr_t>(kWindow);
  e->modifiers |= activeFlag;
  if (remove) --gActivates;
  return true;
}

// Nothing here clears the flag: like a real update event, it comes again until the window has been
// redrawn, which a test imitates by setting gNeedsUpdate to false.
Boolean FakeUpdate(EventRecord* e) {
  if (!gNeedsUpdate) return false;
  e->message = reinterpret_cast<uintptr_t>(kWindow);
  return true;
}

class EventsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    gActivates = 0;
    gNeedsUpdate = false;
    gEventSources.activate = FakeActivate;
    gEventSources.update = FakeUpdate;
  }
  void TearDown() override {
    gEventSources = EventSources();
    DisplayTest::TearDown();
  }
};

TEST_F(EventsTest, EventsComeInTheClassicOrder) {
  gActivates = 1;
  gNeedsUpdate = true;
  host.KeyDown(kVK_ANSI_A, 'a', cmdKey);
  host.KeyUp(kVK_ANSI_A, 'a', cmdKey);
  host.MouseDown(Point{10, 20}, shiftKey);
  host.MouseUp(Point{10, 20});
  // Suspending is scripted before the high-level event is posted, but after an update is already
  // due; the expected list puts the update ahead of both.
  host.Focus(false);
  PostHighLevelEvent('aevt', 'oapp');

  std::vector<EventKind> kinds;
  EventRecord e;
  // Nine events are expected, ending with the null event. The limit keeps a repeating event from
  // looping forever.
  for (int i = 0; i < 10; ++i) {
    WaitNextEvent(everyEvent, &e, 0, nullptr);
    kinds.push_back(e.what);
    switch (e.what) {
      case activateEvt:
        EXPECT_EQ(e.message, reinterpret_cast<uintptr_t>(kWindow));
        EXPECT_TRUE(e.modifiers & activeFlag);
        break;
      case keyDown:
        EXPECT_EQ(e.message & charCodeMask, uint32_t('a'));
        EXPECT_EQ((e.message & keyCodeMask) >> 8, kVK_ANSI_A);
        // btnState is set while the button is up, so the key and mouse-up events carry it and the
        // mouse-down does not.
        EXPECT_EQ(e.modifiers, cmdKey | btnState);
        break;
      case mouseDown:
        EXPECT_EQ(e.modifiers, shiftKey);
        EXPECT_EQ(e.where.h, 20);
        EXPECT_EQ(e.where.v, 10);
        break;
      case mouseUp: EXPECT_EQ(e.modifiers, btnState); break;
      // Without this the update would be offered again on every pass, and the events ranked below
      // it would not be reached.
      case updateEvt: gNeedsUpdate = false; break;
      // The high byte gives the kind; the resume bit is clear, which means suspend.
      case osEvt: EXPECT_EQ(e.message, uintptr_t(suspendResumeMessage) << 24); break;
      case kHighLevelEvent:
        EXPECT_EQ(e.message, uintptr_t('aevt'));
        // A high-level event has its class in message and its ID in where: 'oa' in v and 'pp' in
        // h. The uint16_t casts keep a negative half from spreading its sign into the upper bits.
        EXPECT_EQ(uint32_t(uint16_t(e.where.v)) << 16 | uint16_t(e.where.h), uint32_t('oapp'));
        break;
    }
    if (e.what == nullEvent) break;
  }
  EXPECT_EQ(kinds, (std::vector<EventKind>{activateEvt, keyDown, keyUp, mouseDown, mouseUp, updateEvt, osEvt,
                                           kHighLevelEvent, nullEvent}));
}

TEST_F(EventsTest, WaitsRunTheClockAndStampEvents) {
  uint32_t t0 = TickCount();
  EventRecord e;
  // With nothing pending, the full 30 ticks pass and the null event is stamped with the end of the
  // wait.
  EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 30, nullptr));
  EXPECT_EQ(e.what, nullEvent);
  EXPECT_EQ(TickCount(), t0 + 30);
  EXPECT_EQ(e.when, t0 + 30);

  // The click is due 10 ticks on, at t0 + 40, so the 60-tick wait ends early and the clock stops
  // there.
  host.ScriptWait(10);
  host.MouseDown(Point{5, 5});
  EXPECT_TRUE(WaitNextEvent(everyEvent, &e, 60, nullptr));
  EXPECT_EQ(e.what, mouseDown);
  EXPECT_EQ(e.when, t0 + 40);
  EXPECT_EQ(TickCount(), t0 + 40);

  uint32_t final = 0;
  Delay(7, &final);
  EXPECT_EQ(final, t0 + 47);
}

TEST_F(EventsTest, MouseMovedComesWhenTheMouseLeavesTheRegion) {
  Rgn inside{{0, 0, 50, 50}};
  host.MouseMove(Point{10, 10});
  EventRecord e;
  EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 5, inside));
  host.MouseMove(Point{100, 100});
  ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 5, inside));
  EXPECT_EQ(e.what, osEvt);
  EXPECT_EQ(e.message >> 24, mouseMovedMessage);
  // The mouse is still at (100, 100), but without a region there is nothing to leave.
  EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 5, nullptr));
}

TEST_F(EventsTest, AvailPeeksAndFlushStopsAtTheStopMask) {
  host.MouseDown(Point{1, 1});
  host.KeyDown(kVK_ANSI_B, 'b');
  host.MouseUp(Point{1, 1});
  EventRecord e;
  EXPECT_TRUE(EventAvail(mUpMask, &e));
  EXPECT_TRUE(EventAvail(mUpMask, &e));
  EXPECT_EQ(e.what, mouseUp);
  // Flushing goes from the oldest event on and stops at the key: the mouse-down goes, and the
  // mouse-up behind the key stays although its mask was given.
  FlushEvents(mDownMask | mUpMask, keyDownMask);
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, keyDown);
  ASSERT_TRUE(GetNextEvent(everyEvent, &e));
  EXPECT_EQ(e.what, mouseUp);
  EXPECT_FALSE(GetNextEvent(mDownMask | mUpMask | keyDownMask, &e));
}

TEST_F(EventsTest, HeldKeysRepeat) {
  uint32_t t0 = TickCount();
  host.KeyDown(kVK_ANSI_X, 'x');
  host.ScriptWait(40);
  host.KeyUp(kVK_ANSI_X, 'x');
  std::vector<std::pair<EventKind, uint32_t>> got;
  EventRecord e;
  while (WaitNextEvent(everyEvent, &e, 100, nullptr)) {
    got.emplace_back(e.what, e.when - t0);
    EXPECT_EQ(e.message & charCodeMask, uint32_t('x'));
    if (e.what == keyUp) break;
  }
  // The first repeat comes 24 ticks after the press and the next ones 6 apart. One at 42 would
  // fall after the release at 40.
  EXPECT_EQ(got, (std::vector<std::pair<EventKind, uint32_t>>{
                     {keyDown, 0}, {autoKey, 24}, {autoKey, 30}, {autoKey, 36}, {keyUp, 40}}));
}

TEST_F(EventsTest, PollingTheButtonFollowsTheScript) {
  host.MouseDown(Point{3, 3});
  host.ScriptWait(5);
  host.MouseUp(Point{3, 3});
  EventRecord e;
  ASSERT_TRUE(GetNextEvent(mDownMask, &e));
  int polls = 0;
  while (StillDown()) ++polls;
  // The release is 5 ticks away and a poll takes one tick, so four calls return true and the fifth
  // ends the loop.
  EXPECT_EQ(polls, 4);
  EXPECT_FALSE(Button());
  // WaitMouseUp also takes the mouse-up out of the queue, which is why the next call finds none.
  EXPECT_FALSE(WaitMouseUp());
  EXPECT_FALSE(GetNextEvent(mUpMask, &e));

  host.MouseMove(Point{50, 60});
  // The origin is h 10, v 20 and the mouse is at v 50, h 60, so both local coordinates come to 70.
  SetOrigin(10, 20);
  Point local;
  GetMouse(&local);
  EXPECT_EQ(local.h, 70);
  EXPECT_EQ(local.v, 70);
}

struct WheelCall {
  OSStatus wrongType, missing;
  uint32_t modifiers;
  EventMouseWheelAxis axis;
  int32_t delta;
  int count;
};

// The sizes passed must match the fields written: 4, 2 and 4 bytes. The last two calls are meant
// to fail, one by asking for a signed value as unsigned and one by naming a parameter the event
// lacks; the test checks their results afterwards.
OSStatus WheelHandler(EventHandlerCallRef, EventRef event, void* data) {
  auto* call = static_cast<WheelCall*>(data);
  ++call->count;
  GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, 4, nullptr, &call->modifiers);
  GetEventParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, nullptr, 2, nullptr, &call->axis);
  GetEventParameter(event, kEventParamMouseWheelDelta, typeSInt32, nullptr, 4, nullptr, &call->delta);
  int32_t ignored;
  call->wrongType = GetEventParameter(event, kEventParamMouseWheelDelta, typeUInt32, nullptr, 4, nullptr, &ignored);
  call->missing = GetEventParameter(event, 'none', typeSInt32, nullptr, 4, nullptr, &ignored);
  return noErr;
}

TEST_F(EventsTest, WheelTurnsGoToTheHandlerOfTheWindowUnderTheMouse) {
  gEventSources.windowAt = [](Point p) { return p.h < 100 ? kWindow : nullptr; };
  WheelCall call{};
  ASSERT_EQ(InstallMouseWheelHandler(kWindow, WheelHandler, &call), noErr);
  // This turn is at h 10, over the window; the next is at h 200, where windowAt finds none, so the
  // handler runs once. Wheel turns are handled inside WaitNextEvent and are not returned as
  // events.
  host.Wheel(Point{10, 10}, kEventMouseWheelAxisY, -2, optionKey);
  host.Wheel(Point{10, 200}, kEventMouseWheelAxisY, 5);
  EventRecord e;
  EXPECT_FALSE(WaitNextEvent(everyEvent, &e, 0, nullptr));
  EXPECT_EQ(call.count, 1);
  EXPECT_EQ(call.axis, kEventMouseWheelAxisY);
  EXPECT_EQ(call.delta, -2);
  EXPECT_EQ(call.modifiers, optionKey);
  EXPECT_EQ(call.wrongType, errAECoercionFail);
  EXPECT_EQ(call.missing, eventParameterNotFoundErr);
  RemoveMouseWheelHandler(kWindow);
  host.Wheel(Point{10, 10}, kEventMouseWheelAxisX, 1);
  WaitNextEvent(everyEvent, &e, 0, nullptr);
  EXPECT_EQ(call.count, 1);
}

TEST_F(EventsTest, HostRequestsBecomeEvents) {
  // Quit is requested first, yet the resume event is expected first because high-level events rank
  // below it.
  host.RequestQuit();
  host.Focus(true);
  host.ScriptWait(3);
  host.TypeChar('A', cmdKey);
  EventRecord e;
  ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 0, nullptr));
  EXPECT_EQ(e.what, osEvt);
  EXPECT_EQ(e.message >> 24, suspendResumeMessage);
  EXPECT_TRUE(e.message & resumeFlag);
  ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 0, nullptr));
  EXPECT_EQ(e.what, kHighLevelEvent);
  EXPECT_EQ(e.message, uintptr_t('aevt'));
  EXPECT_EQ(uint32_t(uint16_t(e.where.v)) << 16 | uint16_t(e.where.h), uint32_t('quit'));
  // The key is scripted 3 ticks later, so the clock has to run before GetNextEvent can find it.
  Delay(10, nullptr);
  ASSERT_TRUE(GetNextEvent(keyDownMask, &e));
  EXPECT_EQ(e.message & charCodeMask, uint32_t('A'));
  EXPECT_EQ((e.message & keyCodeMask) >> 8, kVK_ANSI_A);
  // Typing a capital adds shiftKey to the modifiers the script gave.
  EXPECT_EQ(e.modifiers & (cmdKey | shiftKey), cmdKey | shiftKey);
  SysBeep(30);
  EXPECT_EQ(host.Beeps(), 1);
  EXPECT_EQ(GetDblTime(), 30u);
}

}  // namespace
