// Game object: the game as text (PGN, plain, styled markup, RTF, HTML).
//
// The formatter walks the game's own tree from the first ply, making and
// taking back moves, and returns the game to the path it was at. Markup in
// what it writes becomes style runs in Output (OutBuf.cpp).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "chess/CChessObj.h"
#include "chess/ChessFontMap.h"
#include "chess/ChessPrefs.h"
#include "chess/CommentBrackets.h"
#include "chess/Diagram.h"
#include "chess/EvalText.h"
#include "chess/FormatPrefs.h"
#include "chess/FormatRun.h"
#include "chess/HeaderFormat.h"
#include "chess/MoveInput.h"
#include "chess/MoveOutput.h"
#include "chess/MoveMarkup.h"
#include "chess/OutBuf.h"
#include "chess/OutFormat.h"
#include "chess/PGNTags.h"
#include "chess/RTFTemplate.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/Fonts.h"
#include "toolbox/MacMemory.h"

Handle gGameState = nullptr;
int16_t gRowCount = 0;
FormatRun gFormatRun{};

namespace {

constexpr int32_t kStartCapacity = 2000;
constexpr int16_t kPgnPreset = 7;
constexpr int16_t kPrintPlyLimit = 40;
constexpr int16_t kNoBranch = 1000;
constexpr int32_t kWrapColumn = 80;
constexpr unsigned char kDiagramMark = 0xC6;
constexpr int16_t kDefaultDiagramSize = 10;

void Str(OutBuf* out, const char* s) { OutputStr(out, s); }

int16_t Continuations(CChessObj* game) { return game->GetVarNo(kNoMove); }

// Whether a line starting with continuation `index` of the current position
// goes on after its first move.
Boolean GoesOn(CChessObj* game, int16_t index) {
  game->MakeMove(game->GetVar(index));
  Boolean on = game->GetVar(0) != kNoMove;
  game->UndoMove();
  return on;
}

// The eval code of continuation `move` of the current position.
EvalCode EvalOf(CChessObj* game, Move move) {
  game->MakeMove(move);
  EvalCode e = game->GetEval();
  game->UndoMove();
  return e;
}

Boolean TabbedLayout(int32_t flags) { return (flags & (kFmtPairPerLine | kFmtTabbed)) != 0; }

// A font family named by a length-prefixed name of the preferences, 0 when
// there is none.
int16_t PrefsFont(int32_t offset) {
  unsigned char name[kPrefFontNameBytes];
  PrefsBytes(offset, name, sizeof name);
  if (name[0] == 0 || name[0] >= kPrefFontNameBytes) return 0;
  int16_t family = 0;
  GetFNum(name, &family);
  return family;
}

int16_t Smaller(int16_t size) { return int16_t(size - (size <= 10 ? 1 : 2)); }

// The styled descriptor of a run (step 1 of FormatGame).
OutFormat* StyledFormat(int32_t flags) {
  static OutFormat fmt;
  fmt = styleFmt;
  if (flags & kFmtPrintFonts) {
    UseMapping(PreferenceMapping());
    int16_t font = PrefsFont(kPrefPrintFontName);
    fmt.font = font ? font : PrefsShort(kPrefNotationFont);
    fmt.size = fmt.altSize = PrefsShort(kPrefPrintSize);
    fmt.varSize = PrefsShort(kPrefPrintSmallerVariations) ? Smaller(fmt.size) : fmt.size;
    int16_t figFont = PrefsFont(kPrefPrintFigFontName);
    fmt.figFont = figFont ? figFont : int16_t(kChessFontID);
    fmt.diagSize = PrefsShort(kPrefPrintDiagramSize);
  } else {
    gPrintFontMapping = nullptr;
    fmt.font = PrefsShort(kPrefNotationFont);
    fmt.size = PrefsShort(kPrefNotationSize);
    fmt.altSize = int16_t(fmt.size + 1 + (fmt.size > 9));
    fmt.varSize = PrefsShort(kPrefSmallerVariations) ? Smaller(fmt.size) : fmt.size;
    fmt.figFont = kFigurineFontID;
    fmt.diagSize = kDefaultDiagramSize;
  }
  return &fmt;
}

// Breaks the text from `start` on into lines of less than 80 columns at
// blanks. A word longer than a line stays whole on a line of its own, and
// the lines after it are broken as usual.
void WrapLines(OutBuf* out, int32_t start) {
  char* text = *out->text;
  int32_t lineStart = start, lastBreak = -1;
  for (int32_t i = start; i < out->length; ++i) {
    if (text[i] == '\r') {
      lineStart = i + 1, lastBreak = -1;
      continue;
    }
    if (i - lineStart >= kWrapColumn && lastBreak >= lineStart) {
      text[lastBreak] = '\r';
      lineStart = lastBreak + 1;
      lastBreak = -1;
    }
    if (text[i] == ' ') lastBreak = i;
  }
}

// The result the main line's moves carry, 0 when none does. Leaves the game
// at its first ply.
int16_t MainLineResult(CChessObj* game) {
  game->GotoPly(game->firstPly);
  int16_t result = 0;
  for (Move m = game->GetVar(0); m && !result; m = game->GetVar(0)) {
    game->MakeMove(m);
    result = EvalResult(game->GetEval());
  }
  game->GotoPly(game->firstPly);
  return result;
}

std::string NoteText(CChessObj* game) {
  std::string text;
  if (Handle h = game->GetNote()) {
    text.assign(*h, size_t(GetHandleSize(h)));
    DisposeHandle(h);
  }
  return text;
}

// The ply where the saved path first leaves the main line, 1000 when never.
int16_t PathBranchPly() {
  return gFormatRun.path.numPairs > 0 ? gFormatRun.path.pairs[0].ply : kNoBranch;
}

// A comment made safe for the output in force: RTF special characters
// escaped; braces turned into parentheses where braces delimit comments, so
// that nothing inside a comment can end it.
std::string CommentForOutput(const std::string& comment, Boolean braces) {
  if (gFmt->flags & kFmtRTF) return EscapeRTF(comment);
  std::string out = comment;
  if (braces)
    for (char& c : out) c = c == '{' ? '(' : c == '}' ? ')' : c;
  return out;
}

void WriteComment(OutBuf* out, const std::string& text) {
  OutputNote(out, text.data(), int32_t(text.size()));
}

}  // namespace

void OpenBold(OutBuf* out, int32_t flags) {
  if (!(flags & kFmtBoldMain) || gFormatRun.bold) return;
  Str(out, gFmt->boldOpen);
  gFormatRun.bold = 1;
}

void CloseBold(OutBuf* out) {
  if (!gFormatRun.bold) return;
  Str(out, gFmt->boldClose);
  gFormatRun.bold = 0;
}

Handle CChessObj::FormatGame(int32_t flags) {
  if (!(flags & kFmtStyled))
    gFmt = PlainFormat();
  else if (flags & kFmtRTF)
    gFmt = SetRTFFormat();
  else
    gFmt = StyledFormat(flags);
  gFmt->flags = flags;
  gFormatRun = FormatRun{};
  gFormatRun.diagramKind = flags & kFmtDiagrams ? int16_t((PrefsShort(kPrefPrintOptions) >> 2) & 7) : 0;

  int16_t savedPreset = stylePreset, savedLetters = letterSet;
  // Back to the default descriptor, the game's notation and its position
  // (the game has not moved when its path could not be taken).
  auto restore = [&] {
    gFmt = &aFmt;
    SetMoveStyle(savedPreset, savedLetters);
    if (gGameState) SetGameState(gGameState);
    gGameState = nullptr;
  };
  OutBuf out{};
  TRY {
    gGameState = GetGameState();
    ReadGameState(gGameState, &gFormatRun.path);
    StartOutBuf(&out, kStartCapacity);
    if (flags & kFmtStyled) UpdateStats(1);
    Boolean pgn = (flags & kFmtPGN) != 0;
    SetMoveStyle(pgn ? kPgnPreset : stylePreset, pgn ? 0 : PrefsShort(kPrefLetterSet));
    PrepNotation();
    if (flags) cursorTextPos = curMoveStart = curMoveEnd = nextMoveEnd = headerEnd = 0;
    GotoPly(firstPly);

    if (flags & kFmtDocPrefix) Str(&out, gFmt->docPrefix);
    Str(&out, gFmt->headerPrefix);
    if (!(flags & kFmtBook)) {
      static char title[kTitleTextMax];
      if (pgn && keptTags) {
        Str(&out, FormatKeptPGNTitle(&info, &keptTagsInfo, *keptTags, GetHandleSize(keptTags)).c_str());
      } else {
        if (pgn)
          FormatPGNTitle(&info, title, sizeof title);
        else
          FormatTitle(&info, title, sizeof title, twoByteTitles, flags);
        Str(&out, title);
      }
      if (flags) headerEnd = out.length;
    }
    if (!standardStart) {
      if ((flags & kFmtStyled) && gFormatRun.diagramKind) {
        std::string diagram;
        FormatDiagram(&diagram, &startBoard, flags);
        OutputDiagram(&out, diagram.c_str());
      } else {
        // The start position as the rules core plays it: castling rights
        // and en passant as they stand there (a Chess960 array has its
        // own rights).
        Board start;
        GetBoard(&start);
        char setup[kSetupTextMax];
        PrepNotation();
        if (pgn) {
          FormatSetup(setup, &start, 0);
          Str(&out, "[SetUp \"1\"]\r[FEN \"");
          Str(&out, setup);
          Str(&out, "\"]\r");
        } else {
          FormatSetup(setup, &start, 1);
          Str(&out, setup);
        }
      }
      Str(&out, gFmt->paragraph);
    }
    std::string gameNote = NoteText(this);
    if (!gameNote.empty()) {
      Boolean braces = !(flags & kFmtNoBraces);
      Str(&out, gFmt->annTag);
      Str(&out, gFmt->paragraph);
      Str(&out, gFmt->noteOpen);
      if (braces) Str(&out, gFmt->openBrace);
      WriteComment(&out, CommentForOutput(gameNote, braces));
      if (braces) Str(&out, gFmt->closeBrace);
      Str(&out, gFmt->noteClose);
      Str(&out, gFmt->paragraph);
    }
    if (!(flags & (kFmtOneLineHeader | kFmtRTF))) Str(&out, gFmt->paragraph);

    int32_t movesStart = out.length;
    if (flags & kFmtBook)
      FormatBook(&out, 0, 0, flags);
    else
      FormatLine(&out, 0, 0, flags);
    if (pgn) {
      // Every PGN game ends with its result: that of the main line (held
      // back from its move, see FormatMove), else the header's, else "*".
      int16_t result = MainLineResult(this);
      if (!result) result = int16_t(info.result & kEvalSymbolMask);
      Str(&out, out.length > movesStart ? " " : "");
      Str(&out, result >= kEvalWhiteWins && result <= kEvalDraw ? PGNResultText(result) : "*");
    }
    if (out.length > movesStart) Str(&out, gFmt->paragraph);
    if (pgn) Str(&out, gFmt->paragraph);
    if (flags & kFmtWrap) WrapLines(&out, movesStart);
    Str(&out, gFmt->endOfGame);
    if (flags & kFmtDocSuffix) Str(&out, gFmt->docSuffix);
  }
  CATCH(code) {
    DisposeOutBuf(&out);
    restore();
    RERAISE;
  }
  ENDTRY
  restore();
  SetHandleSize(out.text, out.length);
  out.capacity = out.length;
  if (!(flags & kFmtReturnOutBuf)) {
    __ForgetHandle(&out.styles);
    return out.text;
  }
  if (out.styles) {
    SetHandleSize(out.styles, 2 + RunCount(&out) * int32_t(sizeof(StyleRun)));
    out.runCapacity = RunCount(&out);
  }
  Handle copy = nullptr;
  TRY { copy = NewHandleOrFail(sizeof(OutBuf)); }
  CATCH(code) {
    DisposeOutBuf(&out);
    RERAISE;
  }
  ENDTRY
  std::memcpy(*copy, &out, sizeof out);
  return copy;
}

void CChessObj::FormatMove(OutBuf* out, int16_t depth, Move move, Boolean* numberNeeded, int32_t flags) {
  const OutFormat& f = *gFmt;
  Boolean column = depth == 0 && (flags & kFmtPairPerLine);
  Boolean black = (curPly & 1) != 0;
  if (!*numberNeeded || (flags & kFmtBook)) {
    if (column) Str(out, f.tab3);
  } else {
    if (column) Str(out, f.tab1);
    char number[64];
    int n = (curPly + moveNumOffset) / 2 + 1;
    Boolean dot = PrefsShort(kPrefMoveNumberDot) != 0;
    if (flags & (kFmtPGN | kFmtHTML)) {
      std::snprintf(number, sizeof number, "%d%s", n, black ? "... " : ". ");
    } else if (!(flags & kFmtStyled)) {
      const char* suffix = black ? (dot ? ". \xC9 " : "\xC9 ") : (dot ? ". " : " ");
      std::snprintf(number, sizeof number, "%d%s", n, suffix);
    } else {
      Boolean rtf = (flags & kFmtRTF) != 0;
      const char* separator = column ? f.tab2 : rtf ? "\\~" : " ";
      std::string text = std::to_string(n) + (dot ? "." : "") + separator;
      if (black) text += std::string(rtf ? "\\'c9" : "...") + (column ? f.tab3 : separator);
      std::snprintf(number, sizeof number, "%s", text.c_str());
    }
    Str(out, number);
  }
  if (!move) return;
  *numberNeeded = black;
  int32_t start = out->length;
  char text[kMoveTextMax];
  std::snprintf(text, sizeof text, "%s", PutChMove(move));
  if (flags & kFmtRTF)
    Str(out, FormatRTFMove(text, stylePreset));
  else if ((flags & kFmtStyled) && (flags & kFmtFigurines))
    Str(out, FormatStyleMove(text));
  else
    Str(out, text);
  EvalCode e = EvalOf(this, move);
  // In PGN a result that ends the main line ends the game text, after any
  // alternatives to its move. Where the line goes on, the result stays on
  // its move: that is how a reader knows the group after it continues the
  // line.
  if ((flags & kFmtPGN) && depth == 0 && EvalResult(e) && !GoesOn(this, GetVarNo(move)))
    e &= EvalCode(~kEvalSymbolMask);
  if (e) {
    if (flags & kFmtRTF)
      Str(out, FormatRTFEval(e));
    else if (flags & kFmtHTML)
      Str(out, FormatWebEval(e));
    else if (flags & kFmtPGN)
      Str(out, FormatPGNEval(e));
    else
      Str(out, FormatEval(e));
  }
  if (!flags) return;
  if (!curMoveEnd && NextAtState(move, gGameState)) curMoveStart = start, curMoveEnd = out->length;
  if (!nextMoveEnd && IsAtState(gGameState)) nextMoveEnd = out->length;
}

namespace {

// True when a comment written without braces would read as moves: it holds
// ';', or a move number of this ply or the one before followed by a move.
Boolean ReadsAsMoves(const std::string& text, int16_t ply, int16_t numberOffset) {
  if (text.find(';') != std::string::npos) return 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(i == 0 || text[i - 1] == ' ') || text[i] < '1' || text[i] > '9') continue;
    size_t j = i;
    int n = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && n < 10000) n = n * 10 + (text[j++] - '0');
    int named = 2 * n - 2;
    while (j < text.size() && (text[j] == ' ' || text[j] == '.' || text[j] == '\xC9')) {
      if (text[j] == '\xC9' || text.compare(j, 3, "...") == 0) named = 2 * n - 1;
      ++j;
    }
    named -= numberOffset;
    if ((named == ply || named == ply - 1) && j < text.size() && IsMove(text.c_str() + j, int32_t(text.size() - j)))
      return 1;
  }
  return 0;
}

// Whether the diagram of the position after a main-line move is due under
// diagram kinds 2 to 4. The game stands after that move.
Boolean DiagramDue(CChessObj* game, int16_t kind) {
  if (kind == 4) return (game->curPly & 7) == 7;
  Move next = game->GetVar(0);
  if (!next) return 0;
  game->MakeMove(next);
  int mark = (game->GetEval() & kEvalMarkMask) >> kEvalMarkShift;
  Boolean due = kind == 2 ? mark == 1 || mark == 2 : game->AnnotatedMove();
  game->UndoMove();
  return due;
}

}  // namespace

void CChessObj::FormatNote(OutBuf* out, int16_t depth, Move move, int16_t* kind, int32_t flags) {
  const OutFormat& f = *gFmt;
  *kind = 0;
  MakeMove(move);
  std::string comment = NoteText(this);
  if (flags & kFmtNoBraces) BalanceBrackets(&comment);

  // The diagram and where it goes: between `before` and `after`.
  int16_t diagramKind = gFormatRun.diagramKind;
  Boolean diagram = 0;
  std::string before = comment, after;
  if ((flags & kFmtStyled) && diagramKind == 1) {
    size_t mark = comment.find(char(kDiagramMark));
    if (mark != std::string::npos) {
      diagram = 1;
      before = comment.substr(0, mark);
      after = comment.substr(mark + 1);
    }
  } else if ((flags & kFmtStyled) && depth == 0 && diagramKind >= 2) {
    diagram = DiagramDue(this, diagramKind);
  }
  Boolean insertion = (flags & kFmtNoteInsert) && IsAtState(gGameState);
  if (comment.empty() && !diagram && !insertion) {
    UndoMove();
    return;
  }
  if (depth == 0) CloseBold(out);

  Boolean tabbedMain = depth == 0 && TabbedLayout(flags);
  std::string diagramText;
  if (diagram) {
    Board board;
    GetBoard(&board);
    FormatDiagram(&diagramText, &board, flags);
  }
  const char* open = "{";
  const char* close = "}";
  Boolean braces = !(flags & kFmtNoBraces);
  if (!braces) {
    Boolean parens = comment[0] != '(' && ReadsAsMoves(comment, curPly, moveNumOffset);
    open = parens ? "(" : "";
    close = parens ? ")" : "";
  }
  Boolean diagramFirst = diagram && before.empty();
  Boolean lastIsDiagram = diagram && after.empty() && !insertion;
  if (diagramFirst) {
    OutputDiagram(out, diagramText.c_str());
    before.swap(after);
    after.clear();
    diagram = 0;
    if (!before.empty() || insertion) Str(out, f.annTag);
  }
  if (!before.empty() || insertion) {
    if (tabbedMain && !diagramFirst) Str(out, f.paragraph), Str(out, f.annTag);
    Str(out, f.noteOpen);
    Str(out, open);
    WriteComment(out, CommentForOutput(before, braces));
    if (diagram && !after.empty()) {
      OutputDiagram(out, diagramText.c_str());
      Str(out, f.annTag);
      Str(out, f.noteOpen);
      WriteComment(out, CommentForOutput(after, braces));
      diagram = 0;
    }
    if (insertion) cursorTextPos = SetCurPos(out);
    Str(out, close);
    Str(out, f.noteClose);
  }
  if (diagram) {
    OutputDiagram(out, diagramText.c_str());
    if (!tabbedMain) Str(out, f.annTag);
  }
  *kind = lastIsDiagram ? 2 : 1;
  UndoMove();
}

namespace {

const char* GroupOpen(const OutFormat& f, int16_t depth) {
  switch (depth) {
    case 0: return f.varOpen;
    case 1: return f.svarOpen;
    case 2: return f.tvarOpen;
    case 3: return f.qvarOpen;
    default: return "";
  }
}

const char* GroupClose(const OutFormat& f, int16_t depth) {
  switch (depth) {
    case 0: return f.varClose;
    case 1: return f.svarClose;
    case 2: return f.tvarClose;
    case 3: return f.qvarClose;
    default: return "";
  }
}

}  // namespace

void CChessObj::FormatLine(OutBuf* out, int16_t depth, int16_t cont, int32_t flags) {
  const OutFormat& f = *gFmt;
  const int16_t startPly = curPly;
  Boolean numberNeeded = 1, paraStart = 1, first = 1;
  int16_t lastKind = 1;
  Boolean tabbed = TabbedLayout(flags);
  Boolean currentLine = (flags & kFmtCurrentLine) != 0;
  Boolean pane = (flags & kFmtPane) != 0;

  if (flags && depth == 0 && curPly == firstPly && curPly == gFormatRun.path.ply) cursorTextPos = SetCurPos(out);
  if (depth == 0 && !tabbed) Str(out, f.annTag);

  Move c = GetVar(cont);
  while (c && (!currentLine || curPly < lineEnd)) {
    // Spacing before the move.
    if (first || depth > 0 || !tabbed || lastKind == 2) {
      if (paraStart && LastChar(out) == ')') Str(out, " ");
    } else {
      if (paraStart || lastKind || ((flags & kFmtPairPerLine) && numberNeeded)) Str(out, f.paragraph);
      if (paraStart && LastChar(out) == ')') Str(out, " ");
    }
    int16_t branch = PathBranchPly();
    Boolean onPath = !currentLine || branch > curPly || (branch == curPly && c == GetVar(0));
    if (depth == 0 && (paraStart || lastKind || (currentLine && branch == curPly && !onPath))) {
      if (tabbed) Str(out, f.mainTag);
      if (onPath) OpenBold(out, flags);
    }
    FormatMove(out, depth, c, &numberNeeded, flags);
    Str(out, " ");
    paraStart = 0;

    int16_t count = Continuations(this);
    Boolean hasAlternatives = count > 1;
    int16_t kind = 0;
    if (!currentLine || depth > 0 || !hasAlternatives) FormatNote(out, depth, c, &kind, flags);
    if (kind) {
      numberNeeded = 1;
      if (kind == 1 && (!(tabbed && depth == 0) || (hasAlternatives && !(flags & kFmtAltParagraphs))))
        Str(out, " ");
    }
    lastKind = kind;
    if (flags && curMoveEnd && !cursorTextPos) cursorTextPos = SetCurPos(out);

    // The group of alternatives after the move.
    Boolean insertion = (flags & kFmtVarInsert) && NextAtState(c, gGameState);
    EvalCode eval = EvalOf(this, c);
    Boolean afterResult = depth == 0 && EvalResult(eval) && GoesOn(this, GetVarNo(c));
    Boolean group = insertion || afterResult || hasAlternatives;
    if (depth == 1 && EvalResult(eval)) group = 0;
    if (first && cont != 0) group = 0;  // the alternatives of a line's first move are its siblings
    if (currentLine && depth > 0) group = 0;  // only the current line opens its alternatives
    if (group) {
      if (depth == 0) {
        if (!kind) CloseBold(out);
        if (tabbed) {
          if (kind == 0 || (kind == 1 && (flags & kFmtAltParagraphs))) Str(out, f.paragraph);
          if (kind != 1) Str(out, f.annTag);
        }
      }
      Boolean parens = 1;
      if (depth == 0 && (flags & kFmtFewParens) && !afterResult) {
        int16_t last = int16_t(count - 1);
        if (GetVar(last) == c) --last;  // current-line mode lists every continuation but c
        Boolean lineEnds = !GoesOn(this, GetVarNo(c));
        Boolean lastGoesOn = hasAlternatives && GoesOn(this, last);
        Boolean nextHasAlternatives = 0;
        if (!lineEnds) {
          MakeMove(c);
          nextHasAlternatives = Continuations(this) > 1;
          UndoMove();
        }
        parens = (lineEnds && lastGoesOn) || (hasAlternatives && !lastGoesOn && nextHasAlternatives);
      }
      Str(out, GroupOpen(f, depth));
      if (parens) Str(out, "(");
      if ((flags & kFmtItalicVars) && depth == 1) Str(out, f.italicOpen);
      Boolean members = 0;
      auto separate = [&] {
        if (members) {
          if (!pane) DropTrailingBlank(out);
          if ((flags & kFmtPGN) && parens) {
            Str(out, ") (");  // PGN has one pair of parentheses per alternative
          } else {
            Str(out, ";");
            Boolean ownParagraph = tabbed && depth == 0 && (flags & kFmtAltParagraphs);
            Str(out, ownParagraph ? f.paragraph : " ");
            if (ownParagraph && parens) Str(out, " ");
          }
        }
        members = 1;
      };
      int32_t memberFlags = afterResult ? flags & ~kFmtCurrentLine : flags;
      for (int16_t i = currentLine ? 0 : 1; i < count; ++i) {
        if (GetVar(i) == c) continue;
        separate();
        FormatLine(out, int16_t(depth + 1), i, memberFlags);
      }
      if (afterResult) {
        separate();
        MakeMove(c);
        FormatLine(out, int16_t(depth + 1), 0, memberFlags);
        UndoMove();
      }
      if (insertion) {
        separate();
        Boolean needed = 1;
        FormatMove(out, depth, kNoMove, &needed, flags & ~(kFmtPairPerLine | kFmtTabbed));
        cursorTextPos = SetCurPos(out);
      }
      if (parens) {
        if (!pane && cursorTextPos != out->length) DropTrailingBlank(out);  // the caret keeps its blank
        if ((flags & kFmtItalicVars) && depth == 1) Str(out, f.italicClose);
        Str(out, ")");
      } else {
        if ((flags & kFmtItalicVars) && depth == 1) Str(out, f.italicClose);
        if (LastChar(out) != ' ') Str(out, " ");
      }
      Str(out, GroupClose(f, depth));
      numberNeeded = paraStart = 1;
    }

    MakeMove(c);
    first = 0;
    if (afterResult || ((flags & kFmtPrintFonts) && curPly >= kPrintPlyLimit)) break;
    c = currentLine ? NextMove() : GetVar(0);
  }

  if (depth == 0 && pane && !(flags & (kFmtVarInsert | kFmtNoteInsert)) && !GameOver() &&
      gFormatRun.path.numPairs == 0 && gFormatRun.path.ply == lineEnd && curPly == lineEnd) {
    MoveList moves;
    if (GenMoveList(nullptr, moves.move) > 0) {
      if (lastKind || paraStart || (curPly & 1) == 0) numberNeeded = 1;
      if (numberNeeded && curPly > firstPly &&
          ((flags & kFmtPairPerLine) || ((flags & kFmtTabbed) && (lastKind || paraStart))))
        Str(out, f.paragraph);
      if (paraStart || lastKind) {
        if (tabbed) Str(out, f.mainTag);
        OpenBold(out, flags);
      }
      FormatMove(out, 0, kNoMove, &numberNeeded, flags);
      cursorTextPos = SetCurPos(out);
      if ((info.flags & kInfoParseError) && parseError.ply == curPly) {
        CloseBold(out);
        Str(out, parseError.text);
      }
    }
  }
  if (depth == 0) CloseBold(out);
  GotoPly(startPly);
}
