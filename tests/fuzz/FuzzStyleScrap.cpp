// A 'styl' scrap: the first byte picks the length of the text it styles
// (1 to 64 characters); the rest is read as the scrap and its runs are given
// to that text, then sliced back out.
#include "toolbox/text/StyleScrap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int32_t length = data[0] % 64 + 1;
  StyleRunList runs;
  if (DecodeStyleScrap(data + 1, Size(size - 1), length, &runs) != noErr || runs.empty()) return 0;
  StyleRuns text;
  text.Insert(0, length, runs);
  text.Slice(1, length);
  return 0;
}
