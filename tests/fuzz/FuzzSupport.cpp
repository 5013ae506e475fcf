/*
 * Gives the fuzz targets a scratch folder that lasts for the process, and file and resource
 * helpers around it. FuzzInit has to run first, because WriteFuzzFile and FuzzSpec build their
 * paths from gDir, which is empty until then. The folder and the application resource file outlive
 * a single input and are released by exit handlers.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/Alerts.h"
#include "toolbox/memory/Debugging.h"
#include "toolbox/files/Resources.h"

namespace {

std::string gDir;

int16_t QuietAlert(int16_t alertID, int32_t) {
  if (alertID == 253) std::abort();  // a failed assertion
  return 1;
}

void RemoveDir() { std::filesystem::remove_all(gDir); }

}  // namespace

void FuzzInit() {
  if (!gDir.empty()) return;
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  std::string pattern = std::filesystem::temp_directory_path() / "vyx-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  gDir = pattern;
  // Exit handlers run in reverse order, so a resource file opened later is closed before its
  // folder goes.
  std::atexit(RemoveDir);
  setenv("HOME", gDir.c_str(), 1);
  setenv("XDG_DATA_HOME", (gDir + "/.local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (gDir + "/.config").c_str(), 1);
  gAlertResponder = QuietAlert;
  gDebugHooks.exitToShell = [] { std::abort(); };
}

const std::string& FuzzDir() { return gDir; }

std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
  std::string path = gDir + "/" + name;
  // The stream is a temporary: the file is flushed and closed before a caller opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

FSSpec FuzzSpec(const char* name) {
  FSSpec spec{};
  FSPathMakeFSSpec((gDir + "/" + name).c_str(), &spec);
  return spec;
}

void OpenAppResources() {
  static int16_t refNum = 0;
  if (refNum > 0) return;
  FSSpec spec;
  if (FSPathMakeFSSpec(VYX_APP_RESOURCES, &spec) != noErr) std::abort();
  refNum = FSpOpenResFile(&spec, fsRdPerm);
  if (refNum <= 0) std::abort();
  // Closed before the resource chain itself goes, so that the leak check at
  // the exit does not count the handles it gave out.
  std::atexit([] { CloseResFile(refNum); });
}

void ReadEveryResource() {
  for (int16_t t = 1, types = Count1Types(); t <= types; ++t) {
    ResType type;
    Get1IndType(&type, t);
    for (int16_t i = 1, count = Count1Resources(type); i <= count; ++i) {
      Handle h = Get1IndResource(type, i);
      if (!h) continue;
      int16_t id;
      Str255 name;
      GetResInfo(h, &id, &type, name);
      ReleaseResource(h);
    }
  }
}
