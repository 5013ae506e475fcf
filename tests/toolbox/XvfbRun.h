// Runs one test of this test program again in a child, under a virtual X
// server of its own; the child sees VYX_XVFB_CHILD set.
#pragma once

#include <string>

// True inside the child.
bool InXvfbChild();
// Whether Xvfb is installed.
bool XvfbAvailable();
// Runs the test named by gtest filter `test` under a 640 x 480 x 24 server
// and waits for it; its exit status (-1 when it could not run or outlived
// timeoutMs), its output and errors in *output.
int RunTestUnderXvfb(const std::string& test, int timeoutMs, std::string* output);
// Reads a line from fd (a child's output), waiting at most timeoutMs in
// all; false on end of input or timeout.
bool ReadLine(int fd, int timeoutMs, std::string* line);
