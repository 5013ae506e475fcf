// Debian's pgn-extract as an outside PGN reader, for the tests and the
// benchmarks. Header-only.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "toolbox/processes/Process.h"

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
  return path.empty() ? -1 : RunProgram(path, args, {.outputPath = outputPath, .errorsToOutput = true});
}
