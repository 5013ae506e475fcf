// The benchmarks' input: the shared real-game corpus, which lies beside the
// repository (VYX_CORPUS_DIR: <repo>/../shared/corpus) and is not part of
// it. A benchmark whose file is missing says so and exits with status 2.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolbox/processes/Process.h"

// Path of the corpus file `name`; ends the program when it is missing.
inline std::string BenchCorpusFile(const char* name) {
  const std::string path = std::string(VYX_CORPUS_DIR) + "/" + name;
  if (access(path.c_str(), R_OK) != 0) {
    std::fprintf(stderr, "this benchmark reads %s, which is missing\n", path.c_str());
    std::exit(2);
  }
  return path;
}

// The benchmark file bench-main.pgn, unpacked once into a scratch folder;
// ends the program when it cannot be made.
inline std::string UnpackedBenchMain() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "vyx-bench";
  const fs::path out = dir / "bench-main.pgn";
  if (fs::exists(out)) return out.string();
  const std::string packed = BenchCorpusFile("bench-main.pgn.gz");
  const fs::path partial = dir / "bench-main.pgn.part";
  fs::create_directories(dir);
  if (RunProgram("/bin/gzip", {"-dc", packed}, {.outputPath = partial.string()}) != 0) {
    std::fprintf(stderr, "cannot unpack %s\n", packed.c_str());
    std::exit(2);
  }
  fs::rename(partial, out);
  return out.string();
}

// A benchmark's scratch folder `name`, made anew (in VYX_TEST_TMP when it is
// set), and in its subfolder `sub` the file bench-main.pgn, linked to the
// unpacked one or copied.
struct BenchScratch {
  std::filesystem::path folder, data;
};
inline BenchScratch BenchMainInScratch(const char* name, const char* sub) {
  namespace fs = std::filesystem;
  const fs::path source = UnpackedBenchMain();
  const char* tmp = std::getenv("VYX_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder / sub);
  const fs::path data = folder / sub / "bench-main.pgn";
  std::error_code linked;
  fs::create_hard_link(source, data, linked);
  if (linked) fs::copy_file(source, data);
  return {folder, data};
}
