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
#include "toolbox/text/Fonts.h"
#include "toolbox/memory/MacMemory.h"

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

// Font 0, the system font, is the application's text font in notation.
int16_t NotationFont() {
  return PrefsShort(kPrefNotationFont) > 0 ? PrefsShort(kPrefNotationFont) : int16_t(applFont);
}

int16_t Smaller(int16_t size) { return int16_t(size - (size <= 10 ? 1 : 2)); }

// The styled descriptor of a run (step 1 of FormatGame).
OutFormat* StyledFormat(int32_t flags) {
  static OutFormat fmt;
  fmt = styleFmt;
  if (flags & kFmtPrintFonts) {
    UseMapping(PreferenceMapping());
    int16_t font = PrefsFont(kPrefPrintFontName);
    fmt.font = font ? font : NotationFont();
    fmt.size = fmt.altSize = PrefsShort(kPrefPrintSize);
    fmt.varSize = PrefsShort(kPrefPrintSmallerVariations) ? Smaller(fmt.size) : fmt.size;
    int16_t figFont = PrefsFont(kPrefPrintFigFontName);
    fmt.figFont = figFont ? figFont : int16_t(kChessFontID);
    fmt.diagSize = PrefsShort(kPrefPrintDiagramSize);
  } else {
    gPrintFontMapping = nullptr;
    fmt.font = NotationFont();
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
  OutFormat* const used = gFmt;
  const int32_t savedFlags = used->flags;
  used->flags = flags;
  gFormatRun = FormatRun{};
  gFormatRun.diagramKind = flags & kFmtDiagrams ? int16_t((PrefsShort(kPrefPrintOptions) >> 2) & 7) : 0;

  int16_t savedPreset = stylePreset, savedLetters = letterSet;
  // Back to the default descriptor, the game's notation and its position
  // (the game has not moved when its path could not be taken).
  auto restore = [&] {
    used->flags = savedFlags;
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
          FormatSetup(setup, &start, 0, {startHalfMoves, int16_t((firstPly + moveNumOffset) / 2 + 1)});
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

void CChessObj::FormatNote(OutBuf* out, int16_t depth, Move move, NoteKind* kind, int32_t flags) {
  const OutFormat& f = *gFmt;
  *kind = kNoteNone;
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
  *kind = lastIsDiagram ? kNoteDiagram : kNoteComment;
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

// One run of FormatLine: the line from the current ply, move by move, each
// with its comment and the group of alternatives after it.
class LineWriter {
 public:
  LineWriter(CChessObj* game, OutBuf* out, int16_t depth, int32_t flags)
      : g_(game), out_(out), f_(*gFmt), depth_(depth), flags_(flags), tabbed_(TabbedLayout(flags)),
        currentLine_((flags & kFmtCurrentLine) != 0), pane_((flags & kFmtPane) != 0) {}

  // The line starting with continuation `cont`; the game is left at the
  // line's end.
  void Write(int16_t cont) {
    if (flags_ && depth_ == 0 && g_->curPly == g_->firstPly && g_->curPly == gFormatRun.path.ply)
      g_->cursorTextPos = SetCurPos(out_);
    if (depth_ == 0 && !tabbed_) Str(out_, f_.annTag);
    for (Move c = g_->GetVar(cont); c && (!currentLine_ || g_->curPly < g_->lineEnd);) {
      SpaceBeforeMove();
      MarkMainLine(c);
      g_->FormatMove(out_, depth_, c, &numberNeeded_, flags_);
      Str(out_, " ");
      paraStart_ = 0;
      const int16_t count = Continuations(g_);
      WriteNote(c, count > 1);
      if (flags_ && g_->curMoveEnd && !g_->cursorTextPos) g_->cursorTextPos = SetCurPos(out_);

      const Boolean insertion = (flags_ & kFmtVarInsert) && g_->NextAtState(c, gGameState);
      const EvalCode eval = EvalOf(g_, c);
      const Boolean afterResult = depth_ == 0 && EvalResult(eval) && GoesOn(g_, g_->GetVarNo(c));
      if (GroupDue(cont, count > 1, insertion, afterResult, eval)) WriteGroup(c, count, insertion, afterResult);

      g_->MakeMove(c);
      first_ = 0;
      if (afterResult || ((flags_ & kFmtPrintFonts) && g_->curPly >= kPrintPlyLimit)) break;
      c = currentLine_ ? g_->NextMove() : g_->GetVar(0);
    }
    if (depth_ == 0 && pane_) WriteNextMovePlaceholder();
    if (depth_ == 0) CloseBold(out_);
  }

 private:
  // A paragraph before each move of a tabbed main line where one is due; a
  // blank between a group and the move after it.
  void SpaceBeforeMove() {
    const Boolean tabbedMain = !first_ && depth_ == 0 && tabbed_ && lastKind_ != kNoteDiagram;
    if (tabbedMain && (paraStart_ || lastKind_ || ((flags_ & kFmtPairPerLine) && numberNeeded_)))
      Str(out_, f_.paragraph);
    if (paraStart_ && LastChar(out_) == ')') Str(out_, " ");
  }

  // The main-line tag and bold where the main line starts again: at a
  // paragraph, after a comment, or where the current path leaves it.
  void MarkMainLine(Move c) {
    const int16_t branch = PathBranchPly();
    const int16_t ply = g_->curPly;
    const Boolean onPath = !currentLine_ || branch > ply || (branch == ply && c == g_->GetVar(0));
    if (depth_ == 0 && (paraStart_ || lastKind_ || (currentLine_ && branch == ply && !onPath))) {
      if (tabbed_) Str(out_, f_.mainTag);
      if (onPath) OpenBold(out_, flags_);
    }
  }

  // The comment after move c (in current-line mode, a main-line move with
  // alternatives has its comment in its group) and the blank after it.
  void WriteNote(Move c, Boolean hasAlternatives) {
    NoteKind kind = kNoteNone;
    if (!currentLine_ || depth_ > 0 || !hasAlternatives) g_->FormatNote(out_, depth_, c, &kind, flags_);
    if (kind) {
      numberNeeded_ = 1;
      if (kind == kNoteComment && (!(tabbed_ && depth_ == 0) || (hasAlternatives && !(flags_ & kFmtAltParagraphs))))
        Str(out_, " ");
    }
    lastKind_ = kind;
  }

  // Whether a group follows the move: for an insertion point, a line going
  // on after a result, or alternatives.
  Boolean GroupDue(int16_t cont, Boolean hasAlternatives, Boolean insertion, Boolean afterResult,
                   EvalCode eval) const {
    if (depth_ == 1 && EvalResult(eval)) return 0;
    if (first_ && cont != 0) return 0;  // the alternatives of a line's first move are its siblings
    if (currentLine_ && depth_ > 0) return 0;  // only the current line opens its alternatives
    return insertion || afterResult || hasAlternatives;
  }

  // Whether a main-line group is written in parentheses when they are
  // written only where needed: the text would otherwise read differently.
  Boolean GroupNeedsParens(Move c, int16_t count, Boolean afterResult) {
    if (depth_ > 0 || !(flags_ & kFmtFewParens) || afterResult) return 1;
    const Boolean hasAlternatives = count > 1;
    int16_t last = int16_t(count - 1);
    if (g_->GetVar(last) == c) --last;  // current-line mode lists every continuation but c
    const Boolean lineEnds = !GoesOn(g_, g_->GetVarNo(c));
    const Boolean lastGoesOn = hasAlternatives && GoesOn(g_, last);
    Boolean nextHasAlternatives = 0;
    if (!lineEnds) {
      g_->MakeMove(c);
      nextHasAlternatives = Continuations(g_) > 1;
      g_->UndoMove();
    }
    return (lineEnds && lastGoesOn) || (hasAlternatives && !lastGoesOn && nextHasAlternatives);
  }

  // The group after move c: its alternatives, the line going on after a
  // result, and the insertion point of a new variation.
  void WriteGroup(Move c, int16_t count, Boolean insertion, Boolean afterResult) {
    if (depth_ == 0) {
      if (!lastKind_) CloseBold(out_);
      if (tabbed_) {
        if (lastKind_ == kNoteNone || (lastKind_ == kNoteComment && (flags_ & kFmtAltParagraphs)))
          Str(out_, f_.paragraph);
        if (lastKind_ != kNoteComment) Str(out_, f_.annTag);
      }
    }
    const Boolean parens = GroupNeedsParens(c, count, afterResult);
    Str(out_, GroupOpen(f_, depth_));
    if (parens) Str(out_, "(");
    if ((flags_ & kFmtItalicVars) && depth_ == 1) Str(out_, f_.italicOpen);
    Boolean members = 0;
    const int32_t memberFlags = afterResult ? flags_ & ~kFmtCurrentLine : flags_;
    for (int16_t i = currentLine_ ? 0 : 1; i < count; ++i) {
      if (g_->GetVar(i) == c) continue;
      Separate(&members, parens);
      g_->FormatLine(out_, int16_t(depth_ + 1), i, memberFlags);
    }
    if (afterResult) {
      Separate(&members, parens);
      g_->MakeMove(c);
      g_->FormatLine(out_, int16_t(depth_ + 1), 0, memberFlags);
      g_->UndoMove();
    }
    if (insertion) {
      Separate(&members, parens);
      Boolean needed = 1;
      g_->FormatMove(out_, depth_, kNoMove, &needed, flags_ & ~(kFmtPairPerLine | kFmtTabbed));
      g_->cursorTextPos = SetCurPos(out_);
    }
    if (parens) {
      if (!pane_ && g_->cursorTextPos != out_->length) DropTrailingBlank(out_);  // the caret keeps its blank
      if ((flags_ & kFmtItalicVars) && depth_ == 1) Str(out_, f_.italicClose);
      Str(out_, ")");
    } else {
      if ((flags_ & kFmtItalicVars) && depth_ == 1) Str(out_, f_.italicClose);
      if (LastChar(out_) != ' ') Str(out_, " ");
    }
    Str(out_, GroupClose(f_, depth_));
    numberNeeded_ = paraStart_ = 1;
  }

  // Between two members of a group.
  void Separate(Boolean* members, Boolean parens) {
    if (*members) {
      if (!pane_) DropTrailingBlank(out_);
      if ((flags_ & kFmtPGN) && parens) {
        Str(out_, ") (");  // PGN has one pair of parentheses per alternative
      } else {
        Str(out_, ";");
        const Boolean ownParagraph = tabbed_ && depth_ == 0 && (flags_ & kFmtAltParagraphs);
        Str(out_, ownParagraph ? f_.paragraph : " ");
        if (ownParagraph && parens) Str(out_, " ");
      }
    }
    *members = 1;
  }

  // The notation pane's number of the next move at the end of the main
  // line, where the caret goes, with the first parse error behind it.
  void WriteNextMovePlaceholder() {
    if ((flags_ & (kFmtVarInsert | kFmtNoteInsert)) || g_->GameOver() || gFormatRun.path.numPairs != 0 ||
        gFormatRun.path.ply != g_->lineEnd || g_->curPly != g_->lineEnd)
      return;
    MoveList moves;
    if (g_->GenMoveList(nullptr, moves.move) <= 0) return;
    if (lastKind_ || paraStart_ || (g_->curPly & 1) == 0) numberNeeded_ = 1;
    if (numberNeeded_ && g_->curPly > g_->firstPly &&
        ((flags_ & kFmtPairPerLine) || ((flags_ & kFmtTabbed) && (lastKind_ || paraStart_))))
      Str(out_, f_.paragraph);
    if (paraStart_ || lastKind_) {
      if (tabbed_) Str(out_, f_.mainTag);
      OpenBold(out_, flags_);
    }
    g_->FormatMove(out_, 0, kNoMove, &numberNeeded_, flags_);
    g_->cursorTextPos = SetCurPos(out_);
    if ((g_->info.flags & kInfoParseError) && g_->parseError.ply == g_->curPly) {
      CloseBold(out_);
      Str(out_, g_->parseError.text);
    }
  }

  CChessObj* g_;
  OutBuf* out_;
  const OutFormat& f_;
  const int16_t depth_;
  const int32_t flags_;
  const Boolean tabbed_, currentLine_, pane_;
  Boolean numberNeeded_ = 1, paraStart_ = 1, first_ = 1;
  NoteKind lastKind_ = kNoteComment;
};

}  // namespace

void CChessObj::FormatLine(OutBuf* out, int16_t depth, int16_t cont, int32_t flags) {
  const int16_t startPly = curPly;
  LineWriter(this, out, depth, flags).Write(cont);
  GotoPly(startPly);
}
