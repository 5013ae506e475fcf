// Child processes. A program is started from an explicit path and argument
// vector, never through a shell; our pipe ends are close-on-exec, so no
// other child inherits them; a child starts with every signal's default
// action and none blocked; a child is reaped by its own process id.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ChildIO {
  bool pipeInput = false;       // standard input from a pipe (ChildProcess::Input)
  bool pipeOutput = false;      // standard output into a pipe (ChildProcess::Output)
  std::string outputPath = {};  // else, when set: standard output into this file, truncated
  bool errorsToOutput = false;  // standard error joins standard output
  bool errorsToNull = false;    // else, when set: standard error is dropped
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // closes the pipes, then waits (killing it after kDefaultWaitMs)
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  static constexpr int kDefaultWaitMs = 5000;

  // Starts `path` with `args` (argv[0] is `path`); false when it could not.
  bool Start(const std::string& path, const std::vector<std::string>& args, const ChildIO& io = {});
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  int Input() const { return input_; }    // write end of the child's standard input, or -1
  int Output() const { return output_; }  // read end of the child's standard output, or -1
  void CloseInput();
  // Hands the output pipe's read end to the caller, who closes it.
  int TakeOutput();

  // Waits for the child to end and reaps it: its exit status, or -1 when it
  // did not exit normally. With timeoutMs >= 0 a child still running after
  // that long is killed (and -1 returned).
  int Wait(int timeoutMs = -1);
  // Reaps the child when it has ended, without waiting: true once it has
  // (and when none was started).
  bool Ended();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

// Runs a program to its end: its exit status, -1 when it could not run, did
// not exit normally or outlived timeoutMs (>= 0) and was killed.
int RunProgram(const std::string& path, const std::vector<std::string>& args, const ChildIO& io = {},
               int timeoutMs = -1);

// Starts a program that runs on its own: nobody waits for it, and it is
// reaped when it ends. Its process id, or -1 when it could not start.
// io must not ask for pipes.
pid_t StartDetached(const std::string& path, const std::vector<std::string>& args, const ChildIO& io = {});

// The program `name` in the folders of $PATH (absolute ones only), as an
// executable file's path; empty when there is none.
std::string FindProgram(const std::string& name);
