/*
 * Exercises controls in a window on a headless display: finding them by point, tracking scripted
 * presses, keeping values in range, building them from resources and drawing them. The tracking
 * tests queue a press on the host, take the mouse-down from the event queue and let TrackControl
 * consume the rest. Results are read from the returned part code, from a Calls record that the
 * action procedure reaches through the control's reference, and from single pixels probed in the
 * window's port. A second fixture draws theme elements into an off-screen world and measures the
 * inked pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "DisplayTest.h"
#include "ResFileFixture.h"
#include "toolbox/controls/Appearance.h"
#include "toolbox/controls/ControlLook.h"
#include "toolbox/controls/ControlTemplate.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/text/Fonts.h"

namespace {

// Rectangles are top, left, bottom, right, and points are v then h, while Probe takes h then v.
// The content's corner at v 40, h 20 is the offset between local and global points.
constexpr Rect kContent{40, 20, 220, 300};  // global
constexpr Rect kButton{10, 10, 30, 90};     // local
constexpr Rect kCheckBox{40, 10, 58, 150};
constexpr Rect kRadio{70, 10, 88, 150};
// Arrows 10..26 and 154..170; the thumb's start travels 26..138.
constexpr Rect kScrollBar{10, 200, 170, 216};

// A length-prefixed copy of a C string, and back.
std::vector<unsigned char> Pascal(const char* text) {
  size_t length = std::strlen(text);
  // Every byte is first filled with the length; the copy then overwrites all but byte 0, which
  // stays as the length prefix. The text must be at most 255 characters to fit that byte, and
  // there is no closing zero.
  std::vector<unsigned char> out(length + 1, static_cast<unsigned char>(length));
  std::memcpy(out.data() + 1, text, length);
  return out;
}

std::string Text(const Str255 pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

// What an action procedure saw, kept in the control's reference.
struct Calls {
  std::vector<ControlPartCode> parts;
  std::vector<int16_t> values;
  bool pressedEachTime = true;
  size_t throwAt = 0;  // throws on this call (counted from 1); 0 never
};

void Record(ControlRef c, ControlPartCode part) {
  auto* calls = static_cast<Calls*>(GetControlReference(c));
  calls->parts.push_back(part);
  calls->values.push_back(GetControlValue(c));
  // The pressed part is shown by the control's highlight, so one call made while it shows anything
  // else turns the flag off for good.
  calls->pressedEachTime &= GetControlHilite(c) == part;
  // Throws only after the call is recorded, so throwAt = 3 leaves three entries. A throwAt of 0
  // never matches, as the count here is at least 1.
  if (calls->parts.size() == calls->throwAt) throw std::runtime_error("stop");
}

class ControlsTest : public DisplayTest {
 protected:
  WindowRef window = nullptr;

  void SetUp() override {
    DisplayTest::SetUp();
    window =
        NewCWindow(nullptr, &kContent, Pascal("Test").data(), true, documentProc, kFirstWindowOfClass, true, nullptr);
    // Drawing, probing and GlobalToLocal all work in the current port, so the window's port must
    // be current before a test begins.
    SetPortWindowPort(window);
  }
  void TearDown() override {
    KillControls(window);
    DisposeWindow(window);
    gEventSources = EventSources();
    DisplayTest::TearDown();
  }

  ControlRef Make(const Rect& r, int16_t procID, int16_t value = 0, int16_t min = 0, int16_t max = 1) {
    return NewControl(window, &r, Pascal("OK").data(), true, value, min, max, procID, nullptr);
  }

  // The global point of a local one.
  static Point Global(Point local) { return Point{int16_t(local.v + kContent.top), int16_t(local.h + kContent.left)}; }

  // Scripts a press at `from` (local), held `hold` ticks, a move to `to`,
  // held as long, and the release there; takes the mouse-down as the event
  // loop would and tracks the control from it.
  ControlPartCode Track(ControlRef c, Point from, Point to, ControlActionUPP action = nullptr, uint32_t hold = 2) {
    host.MouseDown(Global(from));
    host.ScriptWait(hold);
    host.MouseMove(Global(to));
    host.ScriptWait(hold);
    host.MouseUp(Global(to));
    EventRecord e;
    // Takes just the mouse-down; the waits, the move and the release stay queued for TrackControl
    // to play through.
    EXPECT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    // Events carry global points but TrackControl works in local ones: a press scripted at local
    // 20,50 arrives as 60,70 and is turned back here.
    GlobalToLocal(&e.where);
    return TrackControl(c, e.where, action);
  }
};

TEST_F(ControlsTest, PartCodesAtChosenPoints) {
  ControlRef button = Make(kButton, pushButProc);
  ControlRef check = Make(kCheckBox, checkBoxProc);
  ControlRef radio = Make(kRadio, radioButProc);
  struct Case {
    Point where;
    ControlRef control;
    ControlPartCode part;
  };
  // The top and left edges belong to a control and the bottom and right do not: in the button's
  // 10..30 by 10..90, point 29,89 hits while 30,50 and 20,90 miss. A radio button reports the
  // check box part, and a check box is hit across its title as well.
  const Case cases[] = {
      {{20, 50}, button, kControlButtonPart},   {{10, 10}, button, kControlButtonPart},
      {{29, 89}, button, kControlButtonPart},   {{30, 50}, nullptr, kControlNoPart},
      {{20, 90}, nullptr, kControlNoPart},      {{49, 15}, check, kControlCheckBoxPart},
      {{49, 140}, check, kControlCheckBoxPart}, {{75, 12}, radio, kControlCheckBoxPart},
      {{100, 12}, nullptr, kControlNoPart},
  };
  for (const Case& c : cases) {
    ControlRef found = nullptr;
    EXPECT_EQ(FindControl(c.where, window, &found), c.part) << c.where.v << "," << c.where.h;
    EXPECT_EQ(found, c.control) << c.where.v << "," << c.where.h;
    if (c.control) {
      EXPECT_EQ(TestControl(c.control, c.where), c.part);
    }
  }

  // Hidden and inactive controls are not found.
  HideControl(button);
  HiliteControl(check, kControlInactivePart);
  // Starts non-null to show that FindControl clears it when nothing is hit.
  ControlRef found = button;
  EXPECT_EQ(FindControl(Point{20, 50}, window, &found), kControlNoPart);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(FindControl(Point{49, 15}, window, &found), kControlNoPart);
  EXPECT_EQ(TestControl(check, Point{49, 15}), kControlNoPart);
  EXPECT_FALSE(IsControlActive(check));
  HiliteControl(check, kControlNoPart);
  EXPECT_EQ(FindControl(Point{49, 15}, window, &found), kControlCheckBoxPart);
}

TEST_F(ControlsTest, TheLastMadeOfOverlappingControlsIsFound) {
  Make(kButton, pushButProc);
  // Overlaps the first button in v 15..30, h 50..90. Point 20,60 lies in both, while 32,60 lies
  // only in this one, so once it is disposed of the first point falls through to the button below
  // and the second finds nothing.
  ControlRef over = Make(Rect{15, 50, 35, 120}, pushButProc);
  ControlRef found = nullptr;
  EXPECT_EQ(FindControl(Point{20, 60}, window, &found), kControlButtonPart);
  EXPECT_EQ(found, over);
  DisposeControl(over);
  EXPECT_EQ(FindControl(Point{32, 60}, window, &found), kControlNoPart);
  EXPECT_EQ(FindControl(Point{20, 60}, window, &found), kControlButtonPart);
  EXPECT_NE(found, over);
}

TEST_F(ControlsTest, ValuesStayBetweenMinimumAndMaximum) {
  ControlRef c = Make(kButton, pushButProc, 50, 0, 10);
  EXPECT_EQ(GetControlValue(c), 10);
  struct Step {
    void (*set)(ControlRef, int16_t);
    int16_t to;
    int16_t value, min, max;
  };
  // Each step starts from the state the one before left. A limit moved past the other drags it
  // along: minimum 6 over maximum 5 gives 6..6, and maximum 2 under minimum 6 gives 2..2, with the
  // value pulled in each time.
  const Step steps[] = {
      {SetControlValue, -3, 0, 0, 10}, {SetControlValue, 7, 7, 0, 10},    {SetControlMaximum, 5, 5, 0, 5},
      {SetControlMinimum, 6, 6, 6, 6}, {SetControlMaximum, 20, 6, 6, 20}, {SetControlValue, 25, 20, 6, 20},
      {SetControlMaximum, 2, 2, 2, 2},
  };
  for (const Step& s : steps) {
    s.set(c, s.to);
    EXPECT_EQ(GetControlValue(c), s.value);
    EXPECT_EQ(GetControlMinimum(c), s.min);
    EXPECT_EQ(GetControlMaximum(c), s.max);
  }
}

TEST_F(ControlsTest, AttributesAreKept) {
  ControlRef c = Make(kButton, checkBoxProc);
  int marker = 0;
  SetControlReference(c, &marker);
  SetControlTitle(c, Pascal("Clock").data());
  Str255 title;
  GetControlTitle(c, title);
  EXPECT_EQ(Text(title), "Clock");
  // A Pascal string has one length byte, so a 300-character title must come back as its first 255.
  CFStringRef unicode = CFStringCreateWithCString(kCFAllocatorDefault, std::string(300, 'w').c_str(),
                                                  kCFStringEncodingUTF8);
  SetControlTitleWithCFString(c, unicode);
  CFRelease(unicode);
  GetControlTitle(c, title);
  EXPECT_EQ(Text(title), std::string(255, 'w'));
  EXPECT_EQ(GetControlReference(c), &marker);
  EXPECT_EQ(GetControlVariant(c), checkBoxProc);
  EXPECT_EQ(GetControlOwner(c), window);
  // Takes h then v and keeps the size of 80 by 20, so the bottom right corner lands at v 140, h
  // 180.
  MoveControl(c, 100, 120);
  Rect r;
  EXPECT_EQ(*GetControlBounds(c, &r), (Rect{120, 100, 140, 180}));
  SizeControl(c, 40, 18);
  EXPECT_EQ(*GetControlBounds(c, &r), (Rect{120, 100, 138, 140}));
  EXPECT_EQ(NewControl(window, &kButton, nullptr, true, 0, 0, 1, 99, nullptr), nullptr);  // no such kind
}

TEST_F(ControlsTest, HidingAndMovingUncoverTheOldPlace) {
  ControlRef button = Make(kButton, pushButProc);
  EventRecord e;
  // Clears the updates left from creating the window, so that those seen below come from moving
  // and hiding. BeginUpdate is what empties the update region; without it the same event would
  // keep coming back and the loop would not end.
  while (GetNextEvent(updateMask, &e)) {
    BeginUpdate(window);
    EndUpdate(window);
  }
  // The button moves down from v 10 to v 100. It is erased and redrawn at once, before any update
  // event is handled.
  MoveControl(button, 10, 100);
  EXPECT_EQ(Probe(16, 20), kWhite);
  EXPECT_EQ(Probe(16, 110), kControlFaceColor);
  ASSERT_TRUE(GetNextEvent(updateMask, &e));  // for whatever was under the old place
  EXPECT_EQ(reinterpret_cast<WindowRef>(e.message), window);
  BeginUpdate(window);
  EndUpdate(window);
  HideControl(button);
  EXPECT_EQ(Probe(16, 110), kWhite);
  EXPECT_TRUE(GetNextEvent(updateMask, &e));
  BeginUpdate(window);
  EndUpdate(window);
  ShowControl(button);
  EXPECT_EQ(Probe(16, 110), kControlFaceColor);
  EXPECT_FALSE(GetNextEvent(updateMask, &e));
}

TEST_F(ControlsTest, DefaultAndDisabledButtonsShowTheirCues) {
  ControlRef plain = Make(kButton, pushButProc);
  ControlRef other = Make(Rect{10, 100, 30, 180}, pushButProc);
  const Point face{20, 16};  // inside the face, clear of corners and title
  EXPECT_EQ(Probe(face.h, face.v), kControlFaceColor);
  EXPECT_EQ(Probe(kButton.left, 20), kControlBorderColor);

  ASSERT_EQ(SetWindowDefaultButton(window, plain), noErr);
  ControlRef marked = nullptr;
  GetWindowDefaultButton(window, &marked);
  EXPECT_EQ(marked, plain);
  EXPECT_EQ(Probe(face.h, face.v), kControlAccentColor);
  SetWindowDefaultButton(window, other);
  EXPECT_EQ(Probe(face.h, face.v), kControlFaceColor);
  EXPECT_EQ(Probe(face.h + 90, face.v), kControlAccentColor);

  HiliteControl(other, kControlInactivePart);  // an inactive default button loses its cue
  EXPECT_EQ(Probe(face.h + 90, face.v), kControlDisabledFaceColor);
  EXPECT_EQ(Probe(100, 20), kControlDisabledBorderColor);
  HiliteControl(plain, kControlButtonPart);
  EXPECT_EQ(Probe(face.h, face.v), kControlPressedFaceColor);

  HideControl(plain);
  EXPECT_EQ(Probe(face.h, face.v), kWhite);
}

TEST_F(ControlsTest, CheckBoxAndRadioShowTheirValues) {
  // The maximum of 2 makes room for the mixed value, which the default of 1 would clamp to
  // checked.
  ControlRef check = Make(kCheckBox, checkBoxProc, 0, 0, 2);
  ControlRef radio = Make(kRadio, radioButProc);
  // Each box is centred in its control's height of 18: (18 - 12) / 2 = 3 below the top, so 40 + 3
  // = 43 and 70 + 3 = 73. The radio button's centre is 6 further in, at v 79, h 16.
  const Point inBox{45, 12}, radioCentre{79, 16};  // boxes of 12 at v 43 and 73
  EXPECT_EQ(Probe(inBox.h, inBox.v), kControlFaceColor);
  EXPECT_EQ(Probe(radioCentre.h, radioCentre.v), kControlFaceColor);
  SetControlValue(check, kControlCheckBoxCheckedValue);
  SetControlValue(radio, 1);
  EXPECT_EQ(Probe(inBox.h, inBox.v), kControlAccentColor);
  EXPECT_EQ(Probe(radioCentre.h, radioCentre.v), kControlMarkColor);
  EXPECT_EQ(Probe(radioCentre.h - 4, radioCentre.v), kControlAccentColor);
  const Point onDash{48, 14};  // in the mixed value's dash, clear of the check mark
  EXPECT_EQ(Probe(onDash.h, onDash.v), kControlAccentColor);
  SetControlValue(check, kControlCheckBoxMixedValue);
  EXPECT_EQ(Probe(onDash.h, onDash.v), kControlMarkColor);
  HiliteControl(check, kControlInactivePart);
  EXPECT_EQ(Probe(inBox.h, inBox.v), kControlDisabledAccentColor);
}

TEST_F(ControlsTest, ButtonCountsOnlyWhenReleasedInside) {
  ControlRef button = Make(kButton, pushButProc);
  struct Case {
    Point from, to;
    ControlPartCode result;
  };
  // The button spans v 10..30 and h 10..90. The part is returned only if the press and the release
  // are both inside it; a press that begins outside does not count even when it ends inside.
  const Case cases[] = {
      {{20, 50}, {22, 80}, kControlButtonPart},  // moved within
      {{20, 50}, {40, 50}, kControlNoPart},      // released below
      {{20, 50}, {20, 95}, kControlNoPart},      // released beside
      {{5, 50}, {20, 50}, kControlNoPart},       // pressed outside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Track(button, c.from, c.to), c.result)
        << c.from.v << "," << c.from.h << " to " << c.to.v << "," << c.to.h;
    EXPECT_EQ(GetControlHilite(button), kControlNoPart);
    EXPECT_EQ(Probe(16, 20), kControlFaceColor);
  }
}

TEST_F(ControlsTest, ActionIsCalledWhileHeldInThePartAndShowsItPressed) {
  ControlRef button = Make(kButton, pushButProc);
  Calls calls;
  SetControlReference(button, &calls);
  EXPECT_EQ(Track(button, Point{20, 50}, Point{20, 60}, Record, 10), kControlButtonPart);
  size_t heldInside = calls.parts.size();  // 20 ticks
  EXPECT_GE(heldInside, 8u);
  EXPECT_EQ(calls.parts, std::vector<ControlPartCode>(calls.parts.size(), kControlButtonPart));
  EXPECT_TRUE(calls.pressedEachTime);

  // Outside the part the action rests; the control's own action serves
  // when none is given.
  calls = Calls();
  SetControlAction(button, Record);
  EXPECT_EQ(Track(button, Point{20, 50}, Point{50, 50}, nullptr, 10), kControlNoPart);
  EXPECT_GE(calls.parts.size(), 2u);  // 10 ticks inside, 10 outside
  // Half the time inside allows about half the calls; the extra one covers rounding at the
  // boundary.
  EXPECT_LE(calls.parts.size(), heldInside / 2 + 1);
}

TEST_F(ControlsTest, CheckBoxAndRadioButtonsToggleAsTheCallerDoes) {
  ControlRef check = Make(kCheckBox, checkBoxProc);
  ControlRef radios[] = {Make(kRadio, radioButProc, 1), Make(Rect{90, 10, 108, 150}, radioButProc)};
  // The caller flips a check box, and sets the radio button clicked while
  // clearing the others of its group.
  auto click = [&](Point at) {
    ControlRef hit = nullptr;
    // A value changes only after a hit and a release inside. Tracking itself leaves a check box's
    // value alone; if it toggled too, the flip below would undo it.
    if (FindControl(at, window, &hit) == kControlNoPart || TrackControl(hit, at, nullptr) != kControlCheckBoxPart)
      return;
    if (hit == check) return SetControlValue(check, !GetControlValue(check));
    // Sets 1 for the button hit and 0 for the others, so clicking the chosen one again keeps it
    // chosen.
    for (ControlRef r : radios) SetControlValue(r, r == hit);
  };
  auto press = [&](Point at) {
    host.Click(Global(at));
    EventRecord e;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    click(at);
  };
  press(Point{49, 15});
  EXPECT_EQ(GetControlValue(check), 1);
  press(Point{49, 60});  // the title counts
  EXPECT_EQ(GetControlValue(check), 0);
  press(Point{99, 15});
  EXPECT_EQ(GetControlValue(radios[0]), 0);
  EXPECT_EQ(GetControlValue(radios[1]), 1);
  press(Point{99, 15});
  EXPECT_EQ(GetControlValue(radios[1]), 1);
  press(Point{79, 15});
  EXPECT_EQ(GetControlValue(radios[0]), 1);
  EXPECT_EQ(GetControlValue(radios[1]), 0);
  EXPECT_EQ(Probe(16, 99), kControlFaceColor);  // the cleared radio button's centre
}

TEST_F(ControlsTest, InactiveControlRefusesTracking) {
  ControlRef button = Make(kButton, pushButProc);
  Calls calls;
  SetControlReference(button, &calls);
  HiliteControl(button, kControlInactivePart);
  // Track calls TrackControl without asking FindControl first, so this tests the refusal in
  // tracking itself. The highlight must stay inactive, not be reset to no part as after an
  // ordinary press.
  EXPECT_EQ(Track(button, Point{20, 50}, Point{20, 50}, Record), kControlNoPart);
  EXPECT_TRUE(calls.parts.empty());
  EXPECT_EQ(GetControlHilite(button), kControlInactivePart);
}

TEST_F(ControlsTest, ExceptionFromTheActionLeavesNoTrackingBehind) {
  ControlRef button = Make(kButton, pushButProc);
  Calls calls;
  calls.throwAt = 3;
  SetControlReference(button, &calls);
  GrafPtr before;
  GetPort(&before);
  EXPECT_THROW(Track(button, Point{20, 50}, Point{20, 50}, Record, 10), std::runtime_error);
  GrafPtr after;
  GetPort(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(GetControlHilite(button), kControlNoPart);
  EXPECT_EQ(Probe(16, 20), kControlFaceColor);

  // The rest of that press goes by; the next one tracks as usual.
  while (WaitMouseUp()) {
  }
  // Assigning in place keeps the address the control refers to and sets throwAt back to 0, so
  // Record no longer throws.
  calls = Calls();
  EXPECT_EQ(Track(button, Point{20, 50}, Point{20, 50}, Record), kControlButtonPart);
  EXPECT_FALSE(calls.parts.empty());
}

// The start of a vertical scroll bar's thumb, found by its colour.
int16_t ScrollThumbStart(ControlRef bar) {
  Rect r;
  GetControlBounds(bar, &r);
  // Scanning down the middle column passes the first arrow and any track above the thumb. With the
  // value at 0 the first thumb-coloured row is 28, and taking off the inset gives 26.
  auto h = int16_t((r.left + r.right) / 2);
  for (int16_t v = r.top; v < r.bottom; ++v) {
    RGBColor c;
    GetCPixel(h, v, &c);
    if (PackedRGB(c) == kScrollThumbColor) return int16_t(v - 2);  // the thumb is inset by 2
  }
  return -1;
}

// Scrolls as a caller does: a line for an arrow, ten for a page.
void Scroll(ControlRef c, ControlPartCode part) {
  // Recorded before the step, so values holds what each call found.
  Record(c, part);
  int16_t step = part == inUpButton     ? -1
                 : part == inDownButton ? 1
                 : part == inPageUp     ? -10
                 : part == inPageDown   ? 10
                                        : 0;
  SetControlValue(c, int16_t(GetControlValue(c) + step));
}

TEST_F(ControlsTest, ScrollBarPartsFollowTheThumb) {
  ControlRef bar = Make(kScrollBar, scrollBarProc, 0, 0, 100);
  ControlRef across = Make(Rect{180, 10, 196, 170}, scrollBarProc, 50, 0, 100);
  struct Case {
    ControlRef control;
    int16_t value;
    Point where;
    ControlPartCode part;
  };
  // The thumb is 16 long and starts at 26 + 112 * value / 100: 26..42 at 0, 82..98 at 50, 138..154
  // at 100. So at 0, v 41 is the thumb and v 42 the page part below it. The bar across has its
  // arrows and thumb at the same numbers measured along h, where up means left and down means
  // right.
  const Case cases[] = {
      {bar, 0, {15, 208}, inUpButton},      {bar, 0, {30, 208}, inThumb},       {bar, 0, {41, 208}, inThumb},
      {bar, 0, {42, 208}, inPageDown},      {bar, 0, {160, 208}, inDownButton}, {bar, 0, {5, 208}, kControlNoPart},
      {bar, 100, {100, 208}, inPageUp},     {bar, 100, {145, 208}, inThumb},    {bar, 50, {85, 208}, inThumb},
      {across, 50, {188, 15}, inUpButton},  {across, 50, {188, 90}, inThumb},   {across, 50, {188, 60}, inPageUp},
      {across, 50, {188, 120}, inPageDown},
  };
  for (const Case& c : cases) {
    SetControlValue(c.control, c.value);
    EXPECT_EQ(TestControl(c.control, c.where), c.part) << c.value << " at " << c.where.v << "," << c.where.h;
  }
  SetControlValue(bar, 0);
  EXPECT_EQ(Probe(208, 34), kScrollThumbColor);
  SetControlMaximum(bar, 0);  // no range: no thumb, no parts
  EXPECT_EQ(TestControl(bar, Point{15, 208}), kControlNoPart);
  EXPECT_EQ(Probe(208, 34), kScrollTrackColor);
}

TEST_F(ControlsTest, HeldArrowScrollsOnEveryPoll) {
  ControlRef bar = Make(kScrollBar, scrollBarProc, 50, 0, 100);
  Calls calls;
  SetControlReference(bar, &calls);
  EXPECT_EQ(Track(bar, Point{160, 208}, Point{160, 208}, Scroll, 10), inDownButton);
  EXPECT_GE(calls.parts.size(), 5u);
  EXPECT_EQ(calls.parts, std::vector<ControlPartCode>(calls.parts.size(), inDownButton));
  EXPECT_TRUE(calls.pressedEachTime);
  EXPECT_EQ(GetControlValue(bar), 50 + int16_t(calls.parts.size()));
  EXPECT_EQ(GetControlHilite(bar), kControlNoPart);

  calls = Calls();
  // The first hold left the value at 55 or more, so getting to 0 takes at least that many calls;
  // calls after that stay at the minimum.
  EXPECT_EQ(Track(bar, Point{15, 208}, Point{15, 208}, Scroll, 100), inUpButton);
  EXPECT_EQ(GetControlValue(bar), 0);  // held on past the minimum
  EXPECT_GT(calls.parts.size(), size_t(GetControlValue(bar)));
}

TEST_F(ControlsTest, HeldPageScrollsUntilTheThumbReachesTheMouse) {
  ControlRef bar = Make(kScrollBar, scrollBarProc, 0, 0, 100);
  Calls calls;
  SetControlReference(bar, &calls);
  // At 60 the thumb covers 93..109, under the mouse at 100.
  EXPECT_EQ(Track(bar, Point{100, 208}, Point{100, 208}, Scroll, 40), kControlNoPart);
  // The list holds the value before each step. At 50 the thumb covers 82..98, short of 100, so one
  // more page follows; at 60 it reaches the mouse and paging stops. The release is then over the
  // thumb and not the page part, hence no part.
  EXPECT_EQ(calls.values, (std::vector<int16_t>{0, 10, 20, 30, 40, 50}));
  EXPECT_EQ(GetControlValue(bar), 60);
}

TEST_F(ControlsTest, DraggedThumbSetsTheValueLive) {
  ControlRef bar = Make(kScrollBar, scrollBarProc, 0, 0, 100);
  Calls calls;
  SetControlReference(bar, &calls);
  struct Case {
    int16_t to;  // where the mouse ends, gripping the thumb 4 below its start
    int16_t value;
  };
  // The new start is the mouse less the grip of 4, limited to 26..138, and the value is (start -
  // 26) * 100 / 112. So 86 gives start 82 and value 50, and 58 gives 54 and 25. At 300 and -50 the
  // mouse is far outside the bar, yet the drag goes on at the limits.
  const Case cases[] = {{86, 50}, {30, 0}, {300, 100}, {-50, 0}, {58, 25}};
  for (const Case& c : cases) {
    calls = Calls();
    // The thumb is looked up on screen each time because the case before may have moved it.
    Point grip{int16_t(ScrollThumbStart(bar) + 4), 208};
    EXPECT_EQ(Track(bar, grip, Point{c.to, 208}, Record, 6), inThumb);
    EXPECT_EQ(GetControlValue(bar), c.value) << c.to;
    EXPECT_GE(calls.parts.size(), 4u);
    EXPECT_EQ(calls.parts, std::vector<ControlPartCode>(calls.parts.size(), inThumb));
    EXPECT_TRUE(calls.pressedEachTime);
    EXPECT_EQ(calls.values.back(), c.value);
  }
}

TEST_F(ControlsTest, ProgressBarFillsInProportionAndHasNoParts) {
  constexpr Rect kBar{160, 20, 172, 220};  // 200 wide
  ControlRef bar = Make(kBar, kControlProgressBarProc, 0, 0, 400);
  struct Case {
    int16_t value;
    int16_t filledTo;  // the first column left unfilled
  };
  // The fill ends at 20 + 200 * value / 400, so 100 gives 70 and 300 gives 170. Probes 5 to either
  // side of that edge are skipped where they would fall outside the bar, when it is empty or full.
  for (Case c : {Case{0, 20}, Case{100, 70}, Case{300, 170}, Case{400, 220}}) {
    SetControlValue(bar, c.value);
    if (c.filledTo > kBar.left) {
      EXPECT_EQ(Probe(int16_t(c.filledTo - 5), 166), kControlAccentColor) << c.value;
    }
    if (c.filledTo < kBar.right) {
      EXPECT_EQ(Probe(int16_t(c.filledTo + 5), 166), kScrollTrackColor) << c.value;
    }
  }
  EXPECT_EQ(TestControl(bar, Point{166, 100}), kControlNoPart);
  ControlRef found = nullptr;
  EXPECT_EQ(FindControl(Point{166, 100}, window, &found), kControlNoPart);
  HiliteControl(bar, kControlInactivePart);
  EXPECT_EQ(Probe(100, 166), kControlDisabledAccentColor);
}

// 'CNTL' bytes: bounds, value, visible, max, min, procID, refCon, title.
std::vector<uint8_t> Cntl(Rect bounds, int16_t procID, const char* title) {
  std::vector<uint8_t> out;
  // All numbers are big-endian. Eight bytes of bounds, five words and a long make 22 bytes before
  // the title's length.
  for (int16_t v : {bounds.top, bounds.left, bounds.bottom, bounds.right}) AppendBE16(out, uint16_t(v));
  AppendBE16(out, 1);
  // Visible is a single byte followed by a filler byte, so true is 0x0100 when written as one
  // word.
  AppendBE16(out, 0x0100);
  AppendBE16(out, 1);
  AppendBE16(out, 0);
  AppendBE16(out, uint16_t(procID));
  AppendBE32(out, 0x12345678);
  out.push_back(uint8_t(strlen(title)));
  out.insert(out.end(), title, title + strlen(title));
  return out;
}

TEST_F(ControlsTest, TemplatesAreReadAndDamagedOnesRefused) {
  std::vector<uint8_t> good = Cntl(kCheckBox, checkBoxProc, "Flip");
  std::vector<std::vector<uint8_t>> damaged = {
      {},
      std::vector<uint8_t>(good.begin(), good.begin() + 22),  // no title length
      std::vector<uint8_t>(good.begin(), good.end() - 1),     // title cut short
      Cntl(Rect{40, 10, 30, 150}, checkBoxProc, "x"),         // inverted bounds
  };
  ControlTemplate t;
  for (const auto& bytes : damaged) EXPECT_FALSE(ParseControlTemplate(bytes.data(), bytes.size(), &t));

  ResFiles files;
  // Resource 128 is whole, 129 has its title cut short, 130 parses but names a kind that does not
  // exist, and 131 is absent. The last three must all give null.
  files.Open("Controls.rsrc", {{'CNTL', 128, good}, {'CNTL', 129, damaged[2]}, {'CNTL', 130, Cntl(kButton, 99, "x")}});
  ControlRef c = GetNewControl(128, window);
  ASSERT_NE(c, nullptr);
  Rect r;
  EXPECT_EQ(*GetControlBounds(c, &r), kCheckBox);
  EXPECT_EQ(GetControlValue(c), 1);
  EXPECT_EQ(GetControlMaximum(c), 1);
  EXPECT_TRUE(IsControlVisible(c));
  EXPECT_EQ(GetControlVariant(c), checkBoxProc);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(GetControlReference(c)), 0x12345678u);
  Str255 title;
  GetControlTitle(c, title);
  EXPECT_EQ(Text(title), "Flip");
  EXPECT_EQ(GetNewControl(129, window), nullptr);
  EXPECT_EQ(GetNewControl(130, window), nullptr);
  EXPECT_EQ(GetNewControl(131, window), nullptr);
}

// Theme drawing goes into an off-screen world, white to begin with.
class AppearanceTest : public DisplayTest {
 protected:
  World world{32, Rect{0, 0, 40, 40}};
  GrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;
  void SetUp() override {
    DisplayTest::SetUp();
    // The port and device are saved before switching, so TearDown can leave the world before the
    // base class tears the display down.
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    Rect all{0, 0, 40, 40};
    EraseRect(&all);
  }
  void TearDown() override {
    SetGWorld(savedPort, savedDevice);
    DisplayTest::TearDown();
  }

  // The box around the pixels that are not white, and how many there are.
  static Rect Inked(int* count, uint32_t* colour) {
    // Starts inside out, so the first inked pixel sets all four sides. With no ink it is returned
    // as it is and the colour is not written.
    Rect box{40, 40, 0, 0};
    *count = 0;
    for (int16_t v = 0; v < 40; ++v) {
      for (int16_t h = 0; h < 40; ++h) {
        if (Probe(h, v) == kWhite) continue;
        *colour = Probe(h, v);
        ++*count;
        box = Rect{std::min(box.top, v), std::min(box.left, h), std::max(box.bottom, int16_t(v + 1)),
                   std::max(box.right, int16_t(h + 1))};
      }
    }
    return box;
  }
};

TEST_F(AppearanceTest, PopupArrowsPointTheirWay) {
  struct Case {
    ThemeArrowOrientation orientation;
    ThemePopupArrowSize size;
    ThemeDrawState state;
    Rect inked;
    int count;
    Point apex;        // the tip, which is inked
    Point besideApex;  // the base's corner on the tip's row or column, which is not
  };
  // The 9-point arrow is 9 wide and loses a pixel at each end per row: 9 + 7 + 5 + 3 + 1 = 25 in 5
  // rows. The 5-point one is 5 + 3 + 1 = 9 in 3 columns. Both sit at the top left of the rectangle
  // given, not in its middle.
  const Case cases[] = {
      {kThemeArrowDown, kThemeArrow9pt, kThemeStateActive, {10, 10, 15, 19}, 25, {14, 14}, {14, 10}},
      {kThemeArrowUp, kThemeArrow9pt, kThemeStateActive, {10, 10, 15, 19}, 25, {10, 14}, {10, 10}},
      {kThemeArrowRight, kThemeArrow5pt, kThemeStateActive, {10, 10, 15, 13}, 9, {12, 12}, {10, 12}},
      {kThemeArrowLeft, kThemeArrow5pt, kThemeStateInactive, {10, 10, 15, 13}, 9, {12, 10}, {10, 10}},
  };
  for (const Case& c : cases) {
    Rect all{0, 0, 40, 40};
    EraseRect(&all);
    Rect at{10, 10, 30, 30};
    ASSERT_EQ(DrawThemePopupArrow(&at, c.orientation, c.size, c.state, nullptr, nullptr), noErr);
    int count = 0;
    uint32_t colour = 0;
    EXPECT_EQ(Inked(&count, &colour), c.inked) << c.orientation;
    EXPECT_EQ(count, c.count) << c.orientation;
    EXPECT_EQ(colour, c.state == kThemeStateActive ? kControlTextColor : kControlDisabledTextColor);
    EXPECT_EQ(Probe(c.apex.h, c.apex.v), colour) << c.orientation;
    EXPECT_EQ(Probe(c.besideApex.h, c.besideApex.v), kWhite) << c.orientation;
  }
}

TEST_F(AppearanceTest, BrushesAndTextColoursAndTheDrawingStateComeBack) {
  ThemeDrawingState state = nullptr;
  // Saved before anything changes, so that it holds the port's white background, black foreground,
  // 1-pixel pen and srcOr.
  ASSERT_EQ(GetThemeDrawingState(&state), noErr);
  struct Case {
    ThemeBrush brush;
    uint32_t background;
  };
  for (Case c :
       {Case{kThemeBrushModelessDialogBackgroundActive, kDialogBackgroundColor}, Case{kThemeBrushWhite, kWhite}}) {
    ASSERT_EQ(SetThemeBackground(c.brush, 32, true), noErr);
    Rect r{0, 0, 5, 5};
    EraseRect(&r);
    EXPECT_EQ(Probe(2, 2), c.background);
  }
  EXPECT_EQ(SetThemeBackground(77, 32, true), paramErr);
  ASSERT_EQ(SetThemeTextColor(kThemeTextColorDialogInactive, 32, true), noErr);
  RGBColor fore;
  GetForeColor(&fore);
  EXPECT_EQ(PackedRGB(fore), kControlDisabledTextColor);
  EXPECT_EQ(SetThemeTextColor(99, 32, true), paramErr);

  // Changes the settings checked below, with the foreground still at the text colour set above, so
  // a restore that missed one would show.
  SetThemeBackground(kThemeBrushModelessDialogBackgroundActive, 32, true);
  PenSize(3, 3);
  TextMode(srcXor);
  // Passing true also disposes of the saved state, so it must not be used after this.
  ASSERT_EQ(SetThemeDrawingState(state, true), noErr);
  RGBColor back;
  GetBackColor(&back);
  GetForeColor(&fore);
  Point pen;
  GetPortPenSize(GetQDGlobalsThePort(), &pen);
  EXPECT_EQ(PackedRGB(back), kWhite);
  EXPECT_EQ(PackedRGB(fore), kBlack);
  EXPECT_EQ(pen.h, 1);
  EXPECT_EQ(GetPortTextMode(GetQDGlobalsThePort()), srcOr);
}

}  // namespace
