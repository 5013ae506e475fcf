/*
 * Runs buttons, check boxes, radio buttons, progress bars and a scroll bar inside a test window,
 * by mouse and by program. A ControlLog at the top of their chain puts commands and value changes
 * into a single list, so the tests can check the order between the two. SetUp clears gSystem,
 * which gives the controls their plain look. Tests that need the Aqua or Appearance behaviour set
 * its flags before they make the control, and TearDown puts the saved record back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CButton.h"
#include "framework/CPaneBorder.h"
#include "framework/CProgressBar.h"
#include "framework/CRadioGroupPane.h"
#include "framework/CScrollBar.h"
#include "toolbox/files/Resources.h"

namespace {

// The supervisor of the controls: records the commands and value changes
// that reach it.
class ControlLog : public CBureaucrat {
  DECLARE_CLASS(ControlLog)

 public:
  std::vector<std::string> entries;
  void DoCommand(int32_t command) override { entries.push_back("command " + std::to_string(command)); }
  void ProviderChanged(CCollaborator*, int32_t reason, void* info) override {
    // `info` is read as a 16-bit value for this reason only; other reasons need not carry one.
    if (reason == CControl::reasonValueChanged)
      entries.push_back("value " + std::to_string(*static_cast<int16_t*>(info)));
  }
};

REGISTER_CLASS(ControlLog, CBureaucrat);

class ControlsTest : public WindowFixture {
 protected:
  ControlLog* log = nullptr;
  // Copied when the fixture is constructed, before SetUp clears gSystem.
  SystemRecord savedSystem = gSystem;

  void SetUp() override {
    WindowFixture::SetUp();
    gSystem = SystemRecord{};
    log = new ControlLog;
    log->IBureaucrat(nullptr);
  }
  void TearDown() override {
    // The window goes first with its controls, because they report to the log and must not outlive
    // it.
    WindowFixture::TearDown();
    log->Dispose();
    gSystem = savedSystem;
  }

  // Makes a control 100 wide and 18 high at left 10 and top `v`, titled with a Pascal string.
  // Without a supervisor of its own it reports to the log.
  template <typename Button>
  Button* Make(CView* enclosure, int16_t procID, int32_t v, int32_t command, CBureaucrat* supervisor = nullptr) {
    auto* b = new Button;
    b->INewButton(100, 18, 10, v, reinterpret_cast<const unsigned char*>("\x04Item"), true, procID, enclosure,
                  supervisor ? supervisor : log);
    b->SetClickCmd(command);
    return b;
  }

  // Uses the control's bounds instead of the pane's, because the two can differ in height.
  static Point Middle(CControl* c) {
    Rect r;
    GetControlBounds(c->macControl, &r);
    return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
  }
};

TEST_F(ControlsTest, ButtonClicksSendTheirCommands) {
  auto* push = Make<CButton>(window, pushButProc, 10, 500);
  auto* check = Make<CCheckBox>(window, checkBoxProc, 40, 501);
  // The middle of the button is at v 19, h 60, so this point is at v 59, h 210, clear of both
  // controls.
  Point outside{int16_t(Middle(push).v + 40), int16_t(Middle(push).h + 150)};
  Drag(Middle(push), Middle(push));
  Drag(Middle(push), outside);  // released outside: nothing
  Drag(Middle(check), Middle(check));
  EXPECT_TRUE(check->IsChecked());
  Drag(Middle(check), Middle(check));
  EXPECT_FALSE(check->IsChecked());
  // The check box reports its new value before it sends its command, so whoever handles the
  // command finds the value already changed. The drag released outside leaves no entry.
  EXPECT_EQ(log->entries,
            (std::vector<std::string>{"command 500", "value 1", "command 501", "value 0", "command 501"}));
}

TEST_F(ControlsTest, SimulateClickOnlyWhileActive) {
  auto* push = Make<CButton>(window, pushButProc, 10, 500);
  push->Deactivate();
  EXPECT_FALSE(IsControlActive(push->macControl));
  push->SimulateClick();
  EXPECT_TRUE(log->entries.empty());
  push->Activate();
  push->SimulateClick();
  EXPECT_EQ(log->entries, std::vector<std::string>{"command 500"});
  // The simulated press highlights the button and must not leave it highlighted.
  EXPECT_EQ(GetControlHilite(push->macControl), kControlNoPart);
}

TEST_F(ControlsTest, RadioGroupKeepsOneStation) {
  auto* group = new CRadioGroupPane;
  group->IRadioGroupPane(window, log, 180, 100, 0, 0, sizFixedLeft, sizFixedTop);
  // Lets clicks through to the radio buttons inside the group.
  group->SetWantsClicks(true);
  CRadioControl* radios[3];
  for (int i = 0; i < 3; ++i) {
    radios[i] = Make<CRadioControl>(group, radioButProc, 10 + 25 * i, 600 + i, group);
    // Station IDs are the view IDs of the buttons. They start at 1, because 0 stands for no
    // station.
    radios[i]->SetID(i + 1);
  }
  Drag(Middle(radios[0]), Middle(radios[0]));
  EXPECT_EQ(group->GetStationID(), 1);
  Drag(Middle(radios[0]), Middle(radios[0]));  // already on: no command
  radios[2]->SetValue(1);                       // by program: the old station goes off
  EXPECT_EQ(radios[0]->GetValue(), 0);
  EXPECT_EQ(group->GetStationID(), 3);
  // The click gives "value 1" and "command 600", and the second click nothing. SetValue gives
  // "value 0" for the old station and then "value 1" for the new one, without a command, since
  // nobody clicked.
  EXPECT_EQ(log->entries, (std::vector<std::string>{"value 1", "command 600", "value 0", "value 1"}));

  group->SetStationID(2);
  EXPECT_EQ(radios[2]->GetValue(), 0);
  EXPECT_EQ(radios[1]->GetValue(), 1);
  group->SetStationID(0);  // no view has ID 0
  EXPECT_EQ(radios[1]->GetValue(), 0);
  EXPECT_EQ(group->station, nullptr);

  group->SetStationID(1);
  // The group refers to its current station, so disposing that button must clear the reference.
  radios[0]->Dispose();
  EXPECT_EQ(group->station, nullptr);
}

TEST_F(ControlsTest, ControlFollowsItsPane) {
  auto* push = Make<CButton>(window, pushButProc, 10, 500);
  // Clears what is pending from making the button, otherwise NothingPending below would prove
  // nothing.
  UpdateWindow();
  push->Offset(20, 30, false);
  Rect r;
  GetControlBounds(push->macControl, &r);
  // The control was at {10, 10, 28, 110}; 20 to the right and 30 down give {40, 30, 58, 130}.
  EXPECT_EQ(r, (Rect{40, 30, 58, 130}));
  EXPECT_TRUE(NothingPending());  // moving without redraw leaves nothing to draw
  push->Hide();
  EXPECT_FALSE(IsControlVisible(push->macControl));
  EXPECT_EQ(PendingUpdate(), (Rect{40, 30, 58, 130}));
  // A change of activity while hidden must not bring the control back.
  push->Deactivate();
  EXPECT_FALSE(IsControlVisible(push->macControl));
}

TEST_F(ControlsTest, AquaButtonPaneIsTaller) {
  gSystem.flags = kSystemAquaMenus;
  auto* push = Make<CButton>(window, pushButProc, 10, 500);
  Rect r;
  GetControlBounds(push->macControl, &r);
  // The pane is 3 taller than the requested 18, while the control itself keeps 18 for now.
  EXPECT_EQ(push->height, 21);
  EXPECT_EQ(r.bottom - r.top, 18);
  Rect wider{0, 0, 0, 20};
  push->ChangeSize(&wider, false);
  GetControlBounds(push->macControl, &r);
  // The rectangle passed in holds changes to each edge, so only the right one moves, from 110 to
  // 130. After the resize the control fills the whole pane: 10 + 21 = 31.
  EXPECT_EQ(r, (Rect{10, 10, 31, 130}));
}

TEST_F(ControlsTest, DefaultButtonLook) {
  auto* ok = Make<CButton>(window, pushButProc, 10, 500);
  ok->SetDefault(true);  // without the Appearance Manager: a rounded border
  ASSERT_NE(ok->itsBorder, nullptr);
  EXPECT_EQ(ok->itsBorder->GetBorderFlags(), CPaneBorder::kBorderRounded);
  Pattern grey, pattern;
  ok->Deactivate();
  ok->itsBorder->GetPattern(&pattern);
  // An inactive default button has its border drawn in the standard grey pattern.
  EXPECT_EQ(std::memcmp(&pattern, GetQDGlobalsGray(&grey), sizeof pattern), 0);
  ok->SetDefault(false);
  EXPECT_EQ(ok->itsBorder, nullptr);

  // With the Appearance Manager the window itself keeps track of its default button, so that is
  // where the test looks.
  gSystem.flags = kSystemAppearance;
  auto* other = Make<CButton>(window, pushButProc, 40, 501);
  other->SetDefault(true);
  ControlRef marked = nullptr;
  GetWindowDefaultButton(window->GetMacWindow(), &marked);
  EXPECT_EQ(marked, other->macControl);
  other->SetDefault(false);
  GetWindowDefaultButton(window->GetMacWindow(), &marked);
  EXPECT_EQ(marked, nullptr);
}

TEST_F(ControlsTest, SelfDrawnProgressBarShowsItsShare) {
  auto* bar = new CProgressBar;
  bar->IProgressBar(window, log, 102, 20, 10, 100, sizFixedLeft, sizFixedTop);
  EXPECT_FALSE(bar->IsVisible());
  bar->Show();
  UpdateWindow();
  // Without the Appearance Manager the pane draws the bar itself, and the system control stays
  // hidden even when the pane is shown.
  EXPECT_FALSE(IsControlVisible(bar->macControl));
  bar->SetValue(50);
  const uint32_t done = 0x444444, rest = 0xCCCCFF;
  // The bar is 102 wide: a frame of one pixel at each side and 100 between them, so one pixel
  // stands for one percent. This row is inside its height of 20.
  const int16_t v = 100 + 8;
  EXPECT_EQ(At(10 + 1, v), done);
  EXPECT_EQ(At(10 + 50, v), done);  // 50 pixels: left 1, right 51
  EXPECT_NE(At(10 + 51, v), done);
  EXPECT_EQ(At(10 + 52, v), rest);
  EXPECT_EQ(At(10 + 100, v), rest);

  bar->Hide();
  bar->SetValue(80);  // ignored while hidden
  EXPECT_EQ(bar->barValue, 50);
  bar->Show();
  UpdateWindow();
  EXPECT_EQ(At(10 + 50, v), done);
  // Had the 80 been taken, this pixel would be part of the finished share.
  EXPECT_EQ(At(10 + 60, v), rest);
  // A bar that draws itself reports no value changes, unlike the system one in the next test.
  EXPECT_TRUE(log->entries.empty());
}

TEST_F(ControlsTest, SystemProgressBarTakesItsValue) {
  gSystem.flags = kSystemAppearance;
  auto* bar = new CProgressBar;
  bar->IProgressBar(window, log, 102, 20, 10, 100, sizFixedLeft, sizFixedTop);
  bar->Show();
  EXPECT_TRUE(IsControlVisible(bar->macControl));
  bar->SetValue(30);
  EXPECT_EQ(GetControlValue(bar->macControl), 30);
  EXPECT_EQ(log->entries, std::vector<std::string>{"value 30"});
}

TEST_F(ControlsTest, ScrollBarNeedsItsTemplate) {
  // The failure below depends on the template being absent, so that is made sure of first.
  ASSERT_EQ(GetResource('CNTL', CScrollBar::kTemplateID), nullptr);
  auto* bar = new CScrollBar;
  int16_t failed = 0;
  TRY { bar->IScrollBar(window, window, vertical, 100, 0, 0); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, resNotFound);
  // A scroll bar whose set-up failed must still be disposable and must not stay behind among the
  // window's subviews.
  bar->Dispose();
  EXPECT_EQ(window->NumSubviews(), 0);
}

}  // namespace
