// Running outside programs with an explicit path and argument vector (no
// shell), chiefly Debian's pgn-extract as an outside PGN reader, for the
// tests and the benchmarks. Header-only.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// Runs the program at `path` with `args`, its standard output going to
// `outputPath` and its standard error there too (else to /dev/null);
// returns its exit status, -1 when it could not run.
inline int RunProgram(const std::string& path, const std::vector<std::string>& args, const std::string& outputPath,
                      bool errorsToOutput = true) {
  std::vector<std::string> copies{path};
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errorsToOutput)
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int err = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Path of pgn-extract, empty when it is not installed.
inline std::string PgnExtractPath() {
  for (const char* path : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract", "/usr/local/bin/pgn-extract"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

// Runs pgn-extract with `args`, its standard output and error going to
// `outputPath`; returns its exit status, -1 when it could not run.
inline int RunPgnExtract(const std::vector<std::string>& args, const std::string& outputPath) {
  std::string path = PgnExtractPath();
  return path.empty() ? -1 : RunProgram(path, args, outputPath);
}
