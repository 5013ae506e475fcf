#include "XvfbRun.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "toolbox/processes/Process.h"

namespace {
const char kXvfbRun[] = "/usr/bin/xvfb-run";
}

bool InXvfbChild() { return std::getenv("VYX_XVFB_CHILD") != nullptr; }

bool XvfbAvailable() { return access(kXvfbRun, X_OK) == 0; }

int RunTestUnderXvfb(const std::string& test, int timeoutMs, std::string* output) {
  std::string log = TestTempDir() + "/xvfb-child.log";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  int status =
      RunProgram("/usr/bin/env",
                 {"VYX_XVFB_CHILD=1", kXvfbRun, "-a", "-s", "-screen 0 640x480x24", self, "--gtest_filter=" + test},
                 {.outputPath = log, .errorsToOutput = true}, timeoutMs);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  *output = text.str();
  return status;
}
