/*
 * Prints the code and its place, then returns the code.
 */
#include "toolbox/memory/Corrupt.h"

#include <cstdio>

int NoteCorrupt(int code, const char* file, int line) {
  std::fprintf(stderr, "damaged data refused (%d) at %s:%d\n", code, file, line);
  return code;
}
