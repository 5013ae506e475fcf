// A set-up position (FEN or the slash form) read from the input, which is
// copied so that a read past its end is caught. The first byte picks the
// letter set of the slash form.
#include <vector>

#include "FuzzSupport.h"
#include "chess/MoveInput.h"
#include "chess/ParseSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  PieceNames = gPieceNames[data[0] % kLetterSets];
  std::vector<char> text(data + 1, data + size);
  int32_t pos = 0;
  Board board;
  Refusable([&] { ParseSetup(text.data(), int32_t(text.size()), &pos, &board); });
  if (pos < 0 || size_t(pos) > text.size()) __builtin_trap();
  return 0;
}
