// State of one run of the game formatter, shared by its parts
// (CChessObjFormat.cpp, CChessObjBook.cpp). The formatter runs one game at a
// time, like the rules core it drives.
#pragma once

#include <cstdint>
#include <string>

#include "chess/GameState.h"
#include "toolbox/MacTypes.h"

struct OutBuf;

// The game's path when formatting began; every test for the current
// position compares against it.
extern Handle gGameState;
// Rows written by the book layout in the current listing.
extern int16_t gRowCount;

struct FormatRun {
  GameState path;         // gGameState, decoded
  int16_t diagramKind;    // 0 none .. 4, with kFmtDiagrams
  Boolean bold;           // boldOpen written and not yet closed
};
extern FormatRun gFormatRun;

// The ply where the saved path first leaves the main line, 1000 when never.
int16_t PathBranchPly();

void OpenBold(OutBuf* out, int32_t flags);
void CloseBold(OutBuf* out);

// A comment made safe for the output in force: RTF special characters
// escaped; braces turned into parentheses where braces delimit comments.
std::string CommentForOutput(const std::string& comment, Boolean braces);
