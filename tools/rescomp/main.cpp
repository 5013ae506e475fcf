// rescomp: compiles resource source files into one resource file.
//   rescomp -o OUTPUT.rsrc SOURCE...
#include <cstdio>
#include <fstream>
#include <sstream>

#include "toolbox/files/PosixIO.h"
#include "tools/rescomp/ResTypes.h"

int main(int argc, char** argv) {
  // Wrong usage exits with 2, later failures with 1.
  if (argc < 3 || std::string(argv[1]) != "-o") {
    std::fprintf(stderr, "usage: rescomp -o OUTPUT SOURCE...\n");
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 3; i < argc; ++i) {
    // Binary mode hands the parser the bytes unchanged; it skips carriage returns between values
    // itself.
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    files.emplace_back(argv[i], text.str());
  }
  std::vector<uint8_t> image;
  std::string error;
  if (!CompileSources(files, &image, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The output is touched only after everything has compiled, so an error in a source leaves an
  // existing file as it was.
  OSErr err = TBReplaceFile(argv[2], [&](int fd) { return TBWriteAt(fd, image.data(), image.size(), 0); });
  if (err) {
    std::fprintf(stderr, "%s: cannot be written (error %d)\n", argv[2], err);
    return 1;
  }
  return 0;
}
