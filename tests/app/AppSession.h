// The real application on the headless host, in a user of the test's own:
// started from the build's application folder (its resource file and the
// folders beside it), driven step by step, and quit through its own quit.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestEnv.h"
#include "app/CAppChess.h"
#include "toolbox/hosts/HeadlessHost.h"

class AppSession {
 public:
  // The application runs from a copy of the build's application folder in
  // the test's scratch folder (appFolder), which tests may change.
  explicit AppSession(TempHome& home, int16_t width = 1280, int16_t height = 800, int16_t capacityWidth = 0,
                      int16_t capacityHeight = 0);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  // Start-up with the launch event for these files (none: open application).
  void Start(const std::vector<std::string>& files = {});
  // Runs loop steps until the input and the event queue are used up.
  void RunSteps();
  // Quits as the File menu's Quit does, runs Exit and disposes the
  // application. True when every window closed.
  bool Quit();

  HeadlessHost host;
  CAppChess* app = nullptr;
  std::string appFolder;

 private:
  TempHome& home_;
  int16_t resources_ = 0;
};

// The window title of the sample "Annotated Game.pgn".
extern const char kAnnotatedGameTitle[];
// The colour (0xRRGGBB) of a point of the screen.
uint32_t ScreenPixel(int16_t h, int16_t v);
// The titles of the visible windows, front to back.
std::vector<std::string> VisibleTitles();
// A copy of a sample game file of the build in `folder`; its path.
std::string CopySample(const char* name, const std::string& folder);

// The folder laid out beside the program by the build.
std::string BuildAppFolder();
// Global middle of bar menu `menuIndex` (from 0) and of one of its items.
Point MenuTitlePoint(size_t menuIndex);
Point MenuItemPoint(size_t menuIndex, int16_t menuID, int16_t item);
