// State of one run of the game formatter, shared by its parts
// (CChessObjFormat.cpp, CChessObjBook.cpp). The formatter runs one game at a
// time on each thread, like the rules core it drives; its state is per thread.
#pragma once

#include <cstdint>

#include "chess/GameState.h"
#include "toolbox/memory/MacTypes.h"

struct OutBuf;

// The game's path when formatting began; every test for the current
// position compares against it.
extern thread_local constinit Handle gGameState;
// Rows written by the book layout in the current listing.
extern thread_local constinit int16_t gRowCount;

struct FormatRun {
  GameState path;         // gGameState, decoded
  int16_t diagramKind;    // 0 none .. 4, with kFmtDiagrams
  Boolean bold;           // boldOpen written and not yet closed
};
extern thread_local constinit FormatRun gFormatRun;

void OpenBold(OutBuf* out, int32_t flags);
void CloseBold(OutBuf* out);
