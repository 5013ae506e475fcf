#include "XvfbRun.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "toolbox/processes/Process.h"

namespace {
const char kXvfb[] = "/usr/bin/Xvfb";
}

bool InXvfbChild() { return std::getenv("VYX_XVFB_CHILD") != nullptr; }

bool XvfbAvailable() { return access(kXvfb, X_OK) == 0; }

// The server picks a free display itself and writes its number to our pipe
// (-displayfd), so tests that run side by side never share a server. It
// never resets when its last client leaves (-noreset): a program that
// connects during a reset is refused.
int RunTestUnderXvfb(const std::string& test, int timeoutMs, std::string* output) {
  ChildProcess server;
  if (!server.Start(kXvfb, {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"},
                    {.pipeOutput = true, .errorsToNull = true})) {
    *output = "Xvfb could not start";
    return -1;
  }
  std::string display;
  if (!ReadLine(server.Output(), 30000, &display) || display.empty()) {
    kill(server.Pid(), SIGKILL);
    *output = "Xvfb gave no display";
    return -1;
  }
  std::string log = TestTempDir() + "/xvfb-child.log";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  int status = RunProgram("/usr/bin/env", {"VYX_XVFB_CHILD=1", "DISPLAY=:" + display, self, "--gtest_filter=" + test},
                          {.outputPath = log, .errorsToOutput = true}, timeoutMs);
  kill(server.Pid(), SIGTERM);
  server.Wait(ChildProcess::kDefaultWaitMs);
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
