/*
 * Constructors point process-wide state at a test's own folders and resources, and destructors
 * take it down. Environment variables get their former values back, while the application globals
 * are merely zeroed. Two AppResources must therefore not overlap.
 */
#include "AppTestEnv.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/AppFolders.h"
#include "foundation/Strings.h"
#include "toolbox/files/DirectoryRegistry.h"
#include "toolbox/files/Resources.h"

namespace {
const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR"};
}

TempHome::TempHome() : root(TestTempDir()), home(root + "/home") {
  std::filesystem::create_directories(home);
  for (const char* name : kVariables) {
    // The value is copied before unsetenv, and a variable that was not set gets no entry, so the
    // destructor leaves it unset.
    if (const char* v = std::getenv(name)) saved_[name] = v;
    unsetenv(name);
  }
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", Data().c_str(), 1);
  setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
  // Kept apart, so that the user folder is the program's to make.
  TBSetDirectoryRegistry(root + "/directory-ids");
}

TempHome::~TempHome() {
  for (const char* name : kVariables) unsetenv(name);
  for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  TBSetDirectoryRegistry("");
}

AppResources::AppResources(const std::string& folder) {
  FSSpec spec;
  EXPECT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
  refNum = FSpOpenResFile(&spec, fsRdPerm);
  EXPECT_GT(refNum, 0);
  gAppRefNum = refNum;
  std::filesystem::create_directories(folder);
  const OSErr err = FSPathMakeFSSpec((folder + "/Vyxboard.rsrc").c_str(), &gAppSpec);
  // fnfErr is accepted because the file need not exist yet.
  EXPECT_TRUE(err == noErr || err == fnfErr) << err;
  CopyCToPString("Vyxboard", gAppName);
}

AppResources::~AppResources() {
  if (refNum > 0) CloseResFile(refNum);
  gAppRefNum = 0;
  gAppSpec = FSSpec{};
  gAppName[0] = 0;
}
