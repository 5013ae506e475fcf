/*
 * Starts child programs with posix_spawn, optionally with pipes or files as their standard
 * streams, and collects their exit status. Start gathers the stream and signal setup in two helper
 * objects that clean up after themselves, then records the child in pid_ and our pipe ends in
 * input_ and output_. Wait and Ended both reap the child and reset pid_ to -1, so that a process
 * id is not waited for twice. RunProgram and StartDetached wrap this for callers who want just a
 * result or just a running program.
 */
#include "toolbox/processes/Process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// The child's ends of its pipes and what to do with its standard streams.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() {
    posix_spawn_file_actions_destroy(&actions_);
    // Our copies of the child's ends must go once it is started: while we hold the write end of
    // its output, a reader would never see end of file.
    for (int& fd : childEnds_) CloseFd(&fd);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  // A pipe whose child end becomes `stream`; our end in *ours. Both ends are
  // close-on-exec: the duplicate made for the child is not.
  bool Pipe(int stream, int* ours) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    const bool childReads = stream == STDIN_FILENO;
    *ours = ends[childReads ? 1 : 0];
    // The stream number is the index, so this works only for standard input (0) and standard
    // output (1).
    childEnds_[stream] = ends[childReads ? 0 : 1];
    return posix_spawn_file_actions_adddup2(&actions_, childEnds_[stream], stream) == 0;
  }
  bool Open(int stream, const char* path, int flags) {
    return posix_spawn_file_actions_addopen(&actions_, stream, path, flags, 0644) == 0;
  }
  bool Dup(int from, int stream) { return posix_spawn_file_actions_adddup2(&actions_, from, stream) == 0; }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  int childEnds_[2] = {-1, -1};  // by stream: standard input, standard output
};

// A child starts as a fresh program would: every signal with its default
// action (SIGPIPE may be ignored here) and none blocked.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // The flags are what make posix_spawn apply the two signal sets. An ignored signal would
    // otherwise stay ignored across exec.
    ok_ = posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
          posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
          posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  bool ok() const { return ok_; }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
  bool ok_ = false;
};

}  // namespace

ChildProcess::~ChildProcess() {
  // Both pipes are closed before waiting: a child reading its input sees end of file, and one
  // stuck writing to a full pipe is released instead of holding up the wait.
  CloseInput();
  CloseFd(&output_);
  Wait(kDefaultWaitMs);
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::string>& args, const ChildIO& io) {
  if (Running()) return false;
  SpawnActions actions;
  bool ok = (!io.pipeInput || actions.Pipe(STDIN_FILENO, &input_)) &&
            (!io.pipeOutput || actions.Pipe(STDOUT_FILENO, &output_));
  // A pipe takes precedence over an output path.
  if (ok && !io.pipeOutput && !io.outputPath.empty())
    ok = actions.Open(STDOUT_FILENO, io.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
  // The actions run in the order they were added, so standard error follows standard output to
  // where it was just redirected.
  if (ok && io.errorsToOutput) ok = actions.Dup(STDOUT_FILENO, STDERR_FILENO);
  else if (ok && io.errorsToNull) ok = actions.Open(STDERR_FILENO, "/dev/null", O_WRONLY);

  std::vector<std::string> copies{path};
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of copies, so that vector must be complete first; growing it
  // later could move them. The path itself serves as argv[0].
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  SpawnAttributes attributes;
  if (ok && attributes.ok() && posix_spawn(&pid_, path.c_str(), actions.get(), attributes.get(), argv.data(), environ) == 0)
    return true;
  // After a failed spawn the value of pid_ is unspecified, so it is reset along with our pipe
  // ends.
  pid_ = -1;
  CloseInput();
  CloseFd(&output_);
  return false;
}

void ChildProcess::CloseInput() { CloseFd(&input_); }

int ChildProcess::TakeOutput() {
  // The caller now owns the descriptor and must close it.
  int fd = output_;
  output_ = -1;
  return fd;
}

int ChildProcess::Wait(int timeoutMs) {
  if (!Running()) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    // A negative timeout blocks until the child ends; otherwise this polls about every 2 ms. A
    // timeout of 0 means one look before the child is killed.
    const pid_t got = waitpid(pid_, &status, timeoutMs < 0 ? 0 : WNOHANG);
    if (got == pid_) break;
    if (got < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    if (got == 0 && std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      // Even a killed child has to be reaped, or it would remain as a zombie.
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      pid_ = -1;
      return -1;
    }
    if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pid_ = -1;
  // Exit codes run from 0 to 255, so -1 stands apart; it also covers a child ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::Ended() {
  if (!Running()) return true;
  int status = 0;
  const pid_t got = waitpid(pid_, &status, WNOHANG);
  if (got == 0 || (got < 0 && errno == EINTR)) return false;
  // The exit status is dropped here, so a caller who needs it must use Wait instead.
  pid_ = -1;
  return true;
}

int RunProgram(const std::string& path, const std::vector<std::string>& args, const ChildIO& io, int timeoutMs) {
  ChildProcess child;
  return child.Start(path, args, io) ? child.Wait(timeoutMs) : -1;
}

pid_t StartDetached(const std::string& path, const std::vector<std::string>& args, const ChildIO& io) {
  // Pipes are refused because our ends would belong to an object that only the waiting thread
  // holds.
  if (io.pipeInput || io.pipeOutput) return -1;
  auto child = std::make_unique<ChildProcess>();
  if (!child->Start(path, args, io)) return -1;
  // Read before the move below empties child. The thread then keeps the object alive until the
  // child has been reaped.
  const pid_t pid = child->Pid();
  std::thread([reaped = std::move(child)] { reaped->Wait(); }).detach();
  return pid;
}

std::string FindProgram(const std::string& name) {
  const char* searchPath = std::getenv("PATH");
  if (name.empty() || name.find('/') != std::string::npos || !searchPath) return "";
  std::stringstream folders(searchPath);
  for (std::string folder; std::getline(folders, folder, ':');) {
    // Empty and relative entries are skipped, so the result does not depend on the current folder:
    // "/usr/bin:bin:/bin" searches only /usr/bin and /bin.
    if (folder.empty() || folder[0] != '/') continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    // The regular-file test is needed because folders can pass the X_OK check too.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}
