// An endgame-table file: the input is stored as the table that a chosen
// endgame position is looked up in first, then the position and the
// positions after each of its moves are probed. The first byte picks the
// position.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "chess/EndgameIndex.h"
#include "chess/EndgameTables.h"
#include "chess/FenBoard.h"
#include "chess/Position.h"

namespace {

const char* const kPositions[] = {
    "8/8/8/4k3/8/8/8/4K2Q b - - 0 1",      "8/8/8/4k3/8/8/8/4K2Q w - - 0 1",
    "8/8/3k4/8/8/8/4P3/4K3 w - - 0 1",     "8/8/3k4/8/8/8/4P3/4K3 b - - 0 1",
    "8/8/8/4k3/8/8/2BN4/4K3 b - - 0 1",   "8/2r5/8/4k3/8/8/8/4K2Q w - - 0 1",
    "8/2r5/8/4k3/8/8/8/4K2Q b - - 0 1",   "7k/5K2/6Q1/8/8/8/8/8 b - - 0 1",
};
constexpr int kPositionCount = sizeof kPositions / sizeof kPositions[0];

// The file the position's first lookup opens.
std::string FirstTableFile() {
  int16_t codes[kEndgameMen];
  int count = 0;
  for (int sq = 0; sq < 64; ++sq)
    if (board[sq] != kEmpty) codes[count++] = board[sq];
  const char* name = FirstFittingTable(codes, count, turn);
  if (!name) __builtin_trap();
  char fileName[8];
  TableFileName(name, fileName);
  return fileName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  tablebaseDir = FuzzDir() + "/";
  Board start;
  if (!FenToBoard(kPositions[data[0] % kPositionCount], &start)) __builtin_trap();
  setposition(&start);
  WriteFuzzFile(FirstTableFile().c_str(), data + 1, size - 1);
  Refusable([] {
    evalendgame();
    endgame();
  });
  for (Etab& table : etab) etclose(&table);
  return 0;
}
