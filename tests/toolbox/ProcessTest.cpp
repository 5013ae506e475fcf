#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "toolbox/processes/Gestalt.h"
#include "toolbox/processes/Process.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Everything the pipe gives until its end; stops early when nothing comes
// for two seconds (a writer that never closes).
std::string ReadToEnd(int fd) {
  std::string text;
  pollfd p{fd, POLLIN, 0};
  char buf[256];
  while (poll(&p, 1, 2000) == 1) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return text;
    text.append(buf, size_t(n));
  }
  return text + "<no end>";
}

TEST(Process, ExitStatusIsTheProgramsOwn) {
  struct Case {
    const char* path;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"/bin/true", {}, 0},
      {"/bin/false", {}, 1},
      {"/bin/sh", {"-c", "exit 7"}, 7},
      {"/bin/sh", {"-c", "kill -TERM $$"}, -1},  // ended by a signal
      {"/no/such/program", {}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(RunProgram(c.path, c.args), c.status) << c.path;
}

TEST(Process, ArgumentsReachTheProgramUntouchedByAnyShell) {
  const std::string out = TestTempDir() + "/out.txt";
  EXPECT_EQ(RunProgram("/bin/echo", {"a b", "$HOME", "'q'", "*"}, {.outputPath = out}), 0);
  EXPECT_EQ(FileText(out), "a b $HOME 'q' *\n");
}

TEST(Process, StandardErrorJoinsTheOutputFileOrIsDropped) {
  const std::string out = TestTempDir() + "/out.txt";
  const std::vector<std::string> both = {"-c", "echo out; echo err >&2"};
  EXPECT_EQ(RunProgram("/bin/sh", both, {.outputPath = out, .errorsToOutput = true}), 0);
  EXPECT_EQ(FileText(out), "out\nerr\n");
  EXPECT_EQ(RunProgram("/bin/sh", both, {.outputPath = out, .errorsToNull = true}), 0);
  EXPECT_EQ(FileText(out), "out\n");
}

TEST(Process, PipesCarryTextBothWays) {
  ChildProcess cat;
  ASSERT_TRUE(cat.Start("/bin/cat", {}, {.pipeInput = true, .pipeOutput = true}));
  ASSERT_EQ(write(cat.Input(), "e2e4\n", 5), 5);
  cat.CloseInput();
  EXPECT_EQ(ReadToEnd(cat.Output()), "e2e4\n");
  EXPECT_EQ(cat.Wait(), 0);
}

// A child starts as a fresh program: though we ignore SIGPIPE (as the
// engines' pipes need) and block SIGUSR1, its own status shows no signal
// ignored and none blocked.
TEST(Process, ChildrenStartWithDefaultSignals) {
  struct sigaction ignore {}, oldAction {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &oldAction), 0);
  sigset_t blocked, oldMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &oldMask), 0);
  ChildProcess cat;
  const bool started = cat.Start("/bin/cat", {"/proc/self/status"}, {.pipeOutput = true});
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGPIPE, &oldAction, nullptr);
  ASSERT_TRUE(started);
  const std::string status = ReadToEnd(cat.Output());
  EXPECT_EQ(cat.Wait(), 0);
  // The standard signals 1..31 (the C library keeps two of its own above).
  auto standardSignals = [&status](const char* field) {
    const size_t at = status.find(field);
    return at == std::string::npos ? ~0ull : std::stoull(status.substr(at + std::strlen(field), 16), nullptr, 16) & 0x7FFFFFFFull;
  };
  EXPECT_EQ(standardSignals("\nSigIgn:\t"), 0u) << status;
  EXPECT_EQ(standardSignals("\nSigBlk:\t"), 0u) << status;
}

// A second child must not hold the first one's pipe ends: if it did, the
// first child would never see the end of its input.
TEST(Process, PipeEndsStayWithTheirOwnChild) {
  ChildProcess cat, bystander;
  ASSERT_TRUE(cat.Start("/bin/cat", {}, {.pipeInput = true, .pipeOutput = true}));
  ASSERT_TRUE(bystander.Start("/bin/sleep", {"30"}));
  cat.CloseInput();
  EXPECT_EQ(ReadToEnd(cat.Output()), "");
  EXPECT_EQ(cat.Wait(2000), 0);
  EXPECT_EQ(bystander.Wait(0), -1);  // killed at once
  EXPECT_FALSE(bystander.Running());
}

// Ended reaps only its own child, and never waits for it.
TEST(Process, EndedPollsItsOwnChildWithoutWaiting) {
  ChildProcess sleeper, quick;
  ASSERT_TRUE(sleeper.Start("/bin/sleep", {"30"}));
  ASSERT_TRUE(quick.Start("/bin/true", {}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!quick.Ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(quick.Running());
  EXPECT_FALSE(sleeper.Ended());
  EXPECT_TRUE(sleeper.Running());
  EXPECT_EQ(sleeper.Wait(0), -1);
  EXPECT_TRUE(sleeper.Ended());
}

TEST(Process, AChildThatOutlivesItsTimeoutIsKilled) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProgram("/bin/sleep", {"30"}, {}, 100), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// The program's own process is gone once it has ended: reaped, not a zombie.
TEST(Process, DetachedProgramsAreReapedWhenTheyEnd) {
  const std::string out = TestTempDir() + "/out.txt";
  const pid_t pid = StartDetached("/bin/echo", {"ran"}, {.outputPath = out});
  ASSERT_GT(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_NE(kill(pid, 0), 0);
  EXPECT_EQ(FileText(out), "ran\n");
  EXPECT_EQ(StartDetached("/no/such/program", {}), -1);
  EXPECT_EQ(StartDetached("/bin/cat", {}, {.pipeInput = true}), -1);
}

TEST(Process, ProgramsAreFoundInTheAbsoluteFoldersOfThePath) {
  const std::string dir = TestTempDir();
  const std::string tool = dir + "/tool";
  std::ofstream(tool) << "#!/bin/sh\n";
  chmod(tool.c_str(), 0755);
  std::ofstream(dir + "/plain") << "not executable";
  const std::string old = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", ("relative::/nonexistent:" + dir).c_str(), 1);
  EXPECT_EQ(FindProgram("tool"), tool);
  EXPECT_EQ(FindProgram("plain"), "");
  EXPECT_EQ(FindProgram("missing"), "");
  EXPECT_EQ(FindProgram(dir + "/tool"), "");  // a name, never a path
  EXPECT_EQ(FindProgram(""), "");
  setenv("PATH", old.c_str(), 1);
}

TEST(Gestalt, AnswersForWhatTheSystemHas) {
  struct Case {
    OSType selector;
    OSErr err;
    int32_t response;
  } cases[] = {
      {'sysv', noErr, 0x1039}, {'appr', noErr, 1}, {'menu', noErr, 2}, {'fold', noErr, 1}, {'scr#', noErr, 1},
      {'qtim', gestaltUndefSelectorErr, 0}, {'thds', gestaltUndefSelectorErr, 0},
      {'help', gestaltUndefSelectorErr, 0},
  };
  for (const Case& c : cases) {
    int32_t response = 0;
    EXPECT_EQ(Gestalt(c.selector, &response), c.err) << c.selector;
    EXPECT_EQ(response, c.response) << c.selector;
  }
  EXPECT_EQ(Gestalt('sysv', nullptr), paramErr);
}

}  // namespace
