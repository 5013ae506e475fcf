#include "XvfbRun.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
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

bool ReadLine(int fd, int timeoutMs, std::string* line) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  line->clear();
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    char c;
    if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0 || read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    *line += c;
  }
}
