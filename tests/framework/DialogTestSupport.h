// The application of AppTest with the dialogs of DialogTests.r, and the
// modal loop run against a script that may run out.
#pragma once

#include <string>

#include "AppTestSupport.h"
#include "framework/CDialogDir.h"
#include "framework/CDialogWindow.h"

// The command that ends a modal dialog when its script is used up.
constexpr int32_t kStalled = -1;

class CChore;

class DialogTest : public AppTest {
 protected:
  int16_t dialogResources = 0;
  CChore* frontWatch = nullptr;
  int stalls = 0;  // dialogs ended with kStalled

  void SetUp() override;
  void TearDown() override;

  // A director of dialog id under the application.
  CDialogDir* NewDialog(int16_t id);
  // DoModalDialog until a command ends the dialog, or kStalled once the
  // script and the event queue stay empty.
  int32_t RunModal(CDialogDir* dir, int32_t defaultCmd);
  // From now until the end of the test, a modal dialog in front is ended
  // with kStalled once the script and the event queue stay empty.
  void WatchForStalls();
  // Forgets what the watch saw, so a dialog opened next counts from zero
  // even when its window takes the address of the one before.
  void RestartStallWatch();

 public:
  // Presses and releases a key.
  void Press(uint8_t keyCode, uint8_t character, uint16_t modifiers = 0);
  // The global point in the middle of a view's frame.
  static Point Centre(CView* view);
  // The text of a text pane.
  static std::string TextOf(CView* view);
  static void SetText(CView* view, const char* text);
};
