// Game object: the opening-table layout of the book listing. A heading with
// the moves that lead to the current position and a row of move-number
// columns, then one row per line of play; each alternative starts a new row
// indented to its column. In two-row mode every line takes two rows, White's
// moves above Black's.
#include <cstdio>

#include "chess/CChessObj.h"
#include "chess/FormatRun.h"
#include "chess/OutBuf.h"
#include "chess/OutFormat.h"

namespace {
constexpr int kColumns = 10;
}  // namespace

void CChessObj::FormatBook(OutBuf* out, int16_t depth, int16_t cont, int32_t flags) {
  const OutFormat& f = *gFmt;
  Boolean twoRows = (flags & kFmtBookTwoRows) != 0;
  Boolean tabbed = (flags & (kFmtPairPerLine | kFmtTabbed)) != 0;
  int16_t base = int16_t(gFormatRun.path.ply & ~1);
  const int16_t rowFirst = curPly;

  if (depth == 0) {
    gRowCount = 0;
    if (flags) cursorTextPos = SetCurPos(out);
    OutputStr(out, f.annTag);
    OutputStr(out, f.boldOpen);
    Boolean numberNeeded = 1;
    for (int16_t p = firstPly; p < base && p < lineEnd; ++p) {
      GotoPly(p);
      FormatMove(out, 1, NextMove(), &numberNeeded, flags & ~kFmtBook);
      OutputStr(out, " ");
    }
    GotoPly(rowFirst);
    OutputStr(out, f.boldClose);
    OutputStr(out, f.paragraph);
    OutputStr(out, f.paragraph);
    for (int column = 0; column < kColumns; ++column) {
      char number[16];
      std::snprintf(number, sizeof number, "%d", base / 2 + 1 + column);
      OutputStr(out, number);
      OutputStr(out, f.tab1);
      if (!twoRows) OutputStr(out, f.tab1);
    }
    OutputStr(out, f.paragraph);
    OutputStr(out, f.paragraph);
    gRowCount = int16_t(gRowCount + 4);
    if (!tabbed) OutputStr(out, f.annTag);
  }

  int16_t rowEnd = rowFirst;
  for (int pass = 0; pass < (twoRows ? 2 : 1); ++pass) {
    for (int16_t p = base; p < rowFirst; ++p) {
      if (twoRows && (p & 1)) continue;
      OutputStr(out, twoRows || !(p & 1) ? "..." : ".");
      OutputStr(out, f.tab1);
    }
    Boolean numberNeeded = 0;
    NoteKind lastKind = kNoteComment;
    for (Move c = GetVar(cont); c; c = GetVar(0)) {
      if (!twoRows || (curPly & 1) == pass) {
        if (tabbed && depth == 0 && curPly != rowFirst && lastKind != kNoteDiagram) OutputStr(out, f.paragraph);
        if (LastChar(out) == ')') OutputStr(out, " ");
        if (depth == 0 && (curPly == rowFirst || lastKind)) {
          if (tabbed) OutputStr(out, f.mainTag);
          OpenBold(out, flags);
        }
        FormatMove(out, depth, c, &numberNeeded, flags);
        OutputStr(out, f.tab1);
        FormatNote(out, depth, c, &lastKind, flags);
      }
      MakeMove(c);
    }
    if (depth == 0) CloseBold(out);
    rowEnd = curPly;
    GotoPly(rowFirst);
    if (twoRows && pass == 0) OutputStr(out, f.paragraph);
  }
  gRowCount = int16_t(gRowCount + (twoRows ? 3 : 1));

  // Each move of the row with a later alternative starts the row of that
  // alternative, which in turn covers the ones after it.
  for (int16_t p = int16_t(rowEnd - 1); p >= rowFirst; --p) {
    GotoPly(p);
    int16_t index = p == rowFirst ? cont : 0;
    if (!GetVar(int16_t(index + 1))) continue;
    OutputStr(out, f.paragraph);
    if (twoRows) OutputStr(out, f.paragraph);
    FormatBook(out, int16_t(depth + 1), int16_t(index + 1), flags);
  }
  GotoPly(rowFirst);
}
