// A headless application started from a resource file made for the test:
// a menu bar, window templates and the framework's texts. Documents are
// directors with one window that record what reaches them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ResFileFixture.h"
#include "TestSupport.h"
#include "framework/CApplication.h"
#include "framework/CDirector.h"
#include "framework/CPanorama.h"
#include "framework/CWindow.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/menus/Menus.h"

// Menu IDs and own commands of the test's menu bar.
enum : int16_t { kAppMenu = 1, kFileMenu = 2, kEditMenu = 3, kTestMenu = 4 };
// Menus outside the bar: one with a submenu item, its submenu, and one more.
enum : int16_t { kExtraMenu = 20, kRecentMenu = 21, kMoreMenu = 22 };
enum : int32_t { cmdPing = 1000, cmdFail = 1001, cmdNewDialog = 1002 };
// Window templates: a visible document and an invisible dialog-like one.
// The clipboard's window (200) and the scroll bar come from the
// application's resources.
enum : int16_t { kDocWIND = 210, kDialogWIND = 201 };

// A pane that can take the focus and records its clicks and the points
// the click counting compares.
class FocusPane : public CPanorama {
  DECLARE_CLASS(FocusPane)

 public:
  int clicks = 0;
  mutable std::vector<std::pair<Point, Point>> comparedPoints;
  void DoClick(Point, EventModifiers, uint32_t) override { ++clicks; }
  Boolean HitSamePart(Point a, Point b) const override {
    comparedPoints.emplace_back(a, b);
    return true;
  }
};

class TestDocument : public CDirector {
  DECLARE_CLASS(TestDocument)

 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  Boolean refuses = false;       // Close answers false
  Boolean agreesButStays = false;  // Quit and Close answer true and nothing closes
  FocusPane* pane = nullptr;

  // A document window from kDocWIND (or an invisible dialog-like window)
  // with one pane filling it.
  void IDocument(CDirectorOwner* owner, std::vector<std::string>* theLog, std::string theName,
                 int16_t windID = kDocWIND);
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  Boolean Close(Boolean quitting) override;
};

class TestApp : public CApplication {
  DECLARE_CLASS(TestApp)

 public:
  std::vector<std::string> log;
  int documents = 0;

  // New makes a document, placed by the decorator.
  void CreateDocument() override;
  // A document named after the file, which becomes the gopher.
  void OpenDocument(FSSpec* spec) override;
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
};

// Each test starts the application on a 640 x 480 headless screen and
// disposes it at the end, leaving no global behind.
class AppTest : public testing::Test {
 protected:
  HeadlessHost host{640, 480};
  int16_t appResources = 0;
  ResFiles files;
  TestApp* app = nullptr;

  void SetUp() override;
  void TearDown() override;

  // Runs loop steps (at least one) until the scripted input and the event
  // queue are used up.
  void RunScript();
  TestDocument* NewDocument(const char* name, int16_t windID = kDocWIND);
  // The global point at the middle of a window's content.
  static Point ContentCentre(CWindow* window);
  // The global point at the middle of bar menu `index` (from 0).
  static Point MenuTitle(size_t index);
  // Item of a bar menu, global, for a menu pulled down from its title.
  static Point MenuItemPoint(size_t index, MenuRef menu, int item);
};
