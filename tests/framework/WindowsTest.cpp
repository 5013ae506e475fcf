// Windows, their placement by the decorator, and directors closing.
#include "AppTestSupport.h"
#include "ViewTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "foundation/CList.h"
#include "framework/Utilities.h"
#include "toolbox/hosts/Screen.h"

namespace {

// Tests measure a window by its content region in global coordinates, so title bar and frame do
// not enter the sizes and places compared.
class WindowsTest : public AppTest {
 protected:
  static Rect Content(CWindow* w) {
    Rect r;
    GetWindowBounds(w->GetMacWindow(), kWindowContentRgn, &r);
    return r;
  }
  static Point Size(CWindow* w) {
    Rect r = Content(w);
    // A Point holds the vertical value first, so a size reads height, then width: {240, 360} is
    // 240 high and 360 wide.
    return Point{int16_t(r.bottom - r.top), int16_t(r.right - r.left)};
  }
};

TEST_F(WindowsTest, SizesStayWithinTheLimits) {
  CWindow* w = NewDocument("doc")->GetWindow();
  // No limits have been set yet, so this shows the minimum the window starts with: 50 by 50 is
  // raised to 100 by 100.
  w->ChangeSize(50, 50);
  EXPECT_EQ(Size(w), (Point{100, 100}));
  // In a size rectangle top and left hold the smallest height and width, bottom and right the
  // largest.
  Rect crossed{300, 300, 200, 200};  // minimum above maximum: the minimum wins
  w->SetSizeRect(&crossed);
  // 250 lies between the crossed limits of 200 and 300 and still comes out as 300.
  w->ChangeSize(250, 250);
  EXPECT_EQ(Size(w), (Point{300, 300}));

  Rect limits{100, 100, 240, 360};
  w->SetSizeRect(&limits);
  w->ChangeSize(300, 200);
  RunScript();
  // The press point is worked out from the current bounds, 2 pixels inside the bottom right
  // corner, so it hits the grow box wherever the window was placed.
  Rect before = Content(w);
  // The grow box is dragged far past the maximum, then released.
  host.MouseDown(Point{int16_t(before.bottom - 2), int16_t(before.right - 2)});
  host.ScriptWait(5);
  host.MouseMove(Point{470, 630});
  host.ScriptWait(5);
  host.MouseUp(Point{470, 630});
  RunScript();
  EXPECT_EQ(Size(w), (Point{240, 360}));
}

TEST_F(WindowsTest, AMovedWindowZoomsBackToItsNewPlace) {
  CWindow* w = NewDocument("doc")->GetWindow();
  w->Move(100, 120);
  // Zooming out has to remember the place that Move gave, not the one the window opened at, or
  // zooming in would undo the move.
  w->Zoom(inZoomOut);
  w->Zoom(inZoomIn);
  EXPECT_EQ(Content(w).left, 100);
  EXPECT_EQ(Content(w).top, 120);
}

TEST_F(WindowsTest, ParkedWindowsComeBackAndStayOffEveryScreen) {
  CWindow* w = NewDocument("doc")->GetWindow();
  Rect home = Content(w);
  // Without an earlier HideSuspend there is no saved place to return to, so ShowResume must leave
  // the window where it is.
  w->ShowResume();
  EXPECT_EQ(Content(w), home) << "never parked";
  w->HideSuspend();
  EXPECT_FALSE(w->visible);
  Rect screen = MainScreenRect();
  // Parked means at or past both the right and the bottom edge of the main screen.
  EXPECT_GE(Content(w).left, screen.right);
  EXPECT_GE(Content(w).top, screen.bottom);
  w->ShowResume();
  EXPECT_TRUE(w->visible);
  EXPECT_EQ(Content(w), home);
}

TEST_F(WindowsTest, StaggeringCyclesThroughFivePlaces) {
  int16_t m = GetMBarHeight();
  std::vector<TestDocument*> docs;
  for (const char* name : {"d1", "d2", "d3", "d4", "d5", "d6"}) docs.push_back(NewDocument(name));
  // Vertical comes first. The places start 22 below the menu bar and 4 from the left, and step 16
  // down and 8 right; the sixth window is back at the first place.
  const Point expected[] = {{int16_t(m + 22), 4},  {int16_t(m + 38), 12}, {int16_t(m + 54), 20},
                            {int16_t(m + 70), 28}, {int16_t(m + 86), 36}, {int16_t(m + 22), 4}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    gDecorator->StaggerWindow(docs[size_t(i)]->GetWindow());
    Rect r = Content(docs[size_t(i)]->GetWindow());
    EXPECT_EQ((Point{r.top, r.left}), expected[i]);
  }
  // The count matches the six documents; the clipboard's window, which the desktop counts, is not
  // among them.
  EXPECT_EQ(gDecorator->GetWCount(), 6);
}

TEST_F(WindowsTest, CentringPutsDialogsAThirdDownAndStaysHidden) {
  CWindow* doc = NewDocument("doc")->GetWindow();
  CWindow* dialog = NewDocument("dialog", kDialogWIND)->GetWindow();
  gDecorator->CenterWindow(dialog);
  gDecorator->CenterWindow(doc);
  EXPECT_FALSE(IsWindowVisible(dialog->GetMacWindow())) << "measured without being shown";
  // The divisor sets the share of free height left above the window. With a 20 pixel menu bar and
  // a frame 220 high, 240 are free: the document's top is at 20 + 120 = 140, the dialog's at 20 +
  // 80 = 100.
  for (auto [w, divisor] : {std::pair{doc, 2}, std::pair{dialog, 3}}) {
    SCOPED_TRACE(divisor);
    Rect frame;
    // The structure region takes in the title bar and frame, so the whole window is centred and
    // not just its content.
    GetWindowBounds(w->GetMacWindow(), kWindowStructureRgn, &frame);
    int16_t freeHeight = int16_t(480 - GetMBarHeight() - (frame.bottom - frame.top));
    EXPECT_EQ(frame.top, GetMBarHeight() + freeHeight / divisor);
    EXPECT_EQ(frame.left, (640 - (frame.right - frame.left)) / 2);
  }
}

TEST_F(WindowsTest, RestoringASavedPlaceKeepsTheWindowOnTheDesktop) {
  CWindow* w = NewDocument("doc")->GetWindow();
  Rect lost{900, 2000, 1100, 2050};  // on a screen no longer there, too narrow
  RestoreWindowPos(w, &lost);
  Rect r = Content(w);
  // The saved width of 50 is raised to the minimum of 100, while the height of 200 is kept.
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_LE(r.right, 640 - 6);
  EXPECT_LE(r.bottom, 480 - 6);
  // The size, 200 by 300, fits; the window is just pushed in to the margins, 6 from the left and
  // 24 from the top.
  Rect offLeft{-50, -50, 150, 250};
  RestoreWindowPos(w, &offLeft);
  EXPECT_EQ(Content(w).left, 6);
  EXPECT_EQ(Content(w).top, 24);
  Rect wide{60, 60, 900, 1400};  // saved on a larger screen
  RestoreWindowPos(w, &wide);
  EXPECT_EQ(Content(w), (Rect{24, 6, 480 - 6, 640 - 6})) << "narrowed to the desktop";
  Rect saved{};
  // GetWindowPos returns true when the window's place differs from the rectangle passed in, and
  // stores the new place there. The second call compares equal and returns false.
  EXPECT_TRUE(GetWindowPos(w, &saved));
  EXPECT_EQ(saved, Content(w));
  EXPECT_FALSE(GetWindowPos(w, &saved)) << "unchanged";
}

TEST_F(WindowsTest, AMissingTemplateFailsAndLeavesNoWindow) {
  auto* doc = new TestDocument;
  int16_t failed = 0;
  // The failure leaves IDocument by way of CATCH, so the half-initialized document still exists
  // and has to be disposed of below.
  TRY { doc->IDocument(app, &app->log, "none", 999); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, resNotFound);
  EXPECT_EQ(gDesktop->NumWindows(), 1);  // the clipboard's
  doc->Dispose();
}

// A window-less director that holds sub-directors.
class Holder : public CDirector {
  DECLARE_CLASS(Holder)
};
REGISTER_CLASS(Holder, CDirector);

TEST_F(WindowsTest, DirectorsCloseTheirSubDirectorsAndRefusalsStop) {
  auto* holder = new Holder;
  holder->IDirector(app);
  auto* first = new TestDocument;
  first->IDocument(holder, &app->log, "first");
  auto* second = new TestDocument;
  second->IDocument(holder, &app->log, "second");
  second->refuses = true;
  // The first document has closed for good by the time the second refuses. The holder keeps the
  // one that is left and clears `closing`, so that a later close can start afresh.
  EXPECT_FALSE(holder->Close(false));
  EXPECT_EQ(app->log, (std::vector<std::string>{"first:closed", "second:refused"}));
  EXPECT_EQ(holder->NumDirectors(), 1);
  EXPECT_FALSE(holder->closing);

  // The last sub-director leaving closes the window-less holder.
  second->refuses = false;
  // Here the close starts from the sub-director and not from the holder. The holder goes with it,
  // so neither pointer may be used after this line.
  second->DoCommand(4);
  EXPECT_EQ(app->NumDirectors(), 1);  // the clipboard
}

TEST_F(WindowsTest, ASubDirectorThatAgreesButStaysIsNotAskedForEver) {
  auto* holder = new Holder;
  holder->IDirector(app);
  auto* stuck = new TestDocument;
  stuck->IDocument(holder, &app->log, "stuck");
  stuck->agreesButStays = true;
  // The document answers yes but remains in the list. Looping until the list is empty would hang
  // here, so Close has to notice that the count did not fall and return false.
  EXPECT_FALSE(holder->Close(false));
  EXPECT_EQ(holder->NumDirectors(), 1);
  EXPECT_FALSE(holder->closing);
}

TEST_F(WindowsTest, AFailureWhileClosingLeavesTheDirector) {
  struct Failing : TestDocument {
    // Failure does not return, so no result is needed; the error passes through holder->Close to
    // the CATCH below.
    Boolean Close(Boolean) override { Failure(ioErr, 0); }
  };
  auto* holder = new Holder;
  holder->IDirector(app);
  auto* failing = new Failing;
  failing->IDocument(holder, &app->log, "failing");
  int16_t failed = 0;
  TRY { holder->Close(false); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, ioErr);
  // The flag must be cleared on the failure path too, or the holder would look as if it were still
  // closing.
  EXPECT_FALSE(holder->closing);
  EXPECT_EQ(app->NumDirectors(), 2);  // the holder and the clipboard
}

TEST_F(WindowsTest, InTheBackgroundSelectingActivatesTheDirectorAtOnce) {
  TestDocument* a = NewDocument("a");
  TestDocument* b = NewDocument("b");
  RunScript();
  app->Suspend();
  EXPECT_TRUE(gInBackground);
  // The checks follow without a RunScript, so the switch from b to a has to happen inside Select
  // itself.
  a->GetWindow()->Select();
  EXPECT_EQ(gDesktop->GetTopWindow(), a->GetWindow());
  EXPECT_TRUE(a->IsActive());
  EXPECT_FALSE(b->IsActive());
  app->Resume();
}

TEST_F(WindowsTest, ActivationMovesADirectorToTheFrontOfItsOwner) {
  TestDocument* a = NewDocument("a");
  TestDocument* b = NewDocument("b");
  b->GetWindow()->Move(330, 150);
  RunScript();
  EXPECT_EQ(app->itsDirectors->FirstItem(), b);
  a->GetWindow()->Select();
  RunScript();
  EXPECT_EQ(app->itsDirectors->FirstItem(), a);
  // Quit closes directors in list order. The log starts with a because activation moved it to the
  // front; without that move b would come first.
  EXPECT_TRUE(app->Quit());
  EXPECT_EQ(app->log, (std::vector<std::string>{"a:closed", "b:closed"}));
}

}  // namespace
