// A user of our own for one test: HOME, the XDG folders and the directory
// registry (outside the user folder) inside the test's scratch folder,
// restored afterwards; and the
// application's compiled resource file open as the application's own.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FileTestSupport.h"
#include "TestSupport.h"

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  std::string root;  // the test's scratch folder, for its other files
  std::string home;
  std::string Data() const { return home + "/.local/share"; }
  std::string Config() const { return home + "/.config"; }

 private:
  std::map<std::string, std::string> saved_;
};

// The application's resources (read-only) as gAppRefNum, gAppSpec naming
// a file "Vyxboard.rsrc" of `folder` (made when missing) and gAppName
// "Vyxboard".
class AppResources {
 public:
  explicit AppResources(const std::string& folder);
  ~AppResources();
  int16_t refNum = 0;
};
