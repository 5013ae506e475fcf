// The notation pane's clicks, keys and commands: browsing and editing.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/AppQuickDraw.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/Figurines.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/MoveInput.h"
#include "foundation/MemoryUtils.h"
#include "framework/CAbstractText.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CClipboard.h"
#include "framework/CTextEditTask.h"
#include "framework/Commands.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/text/StyleScrap.h"

namespace {
constexpr OSType kGamesFlavour = FourCC("OFSD");
constexpr EventModifiers kOptionOrControl = optionKey | controlKey;
constexpr int kMaxTypedMove = 11;

CGameDoc* DocumentOf(CGameWindow* window) { return window ? window->Document() : nullptr; }
}  // namespace

// The base class sets the selection first and the rest is decided from it. A click while editing
// only moves the caret, a click that calls for editing turns it on, and a remaining plain click
// goes to a move.
void CChessText::DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) {
  RemoveMark();
  CWASTEText::DoClick(hitPt, modifiers, when);
  int32_t start, end;
  GetSelection(&start, &end);
  if (editing) return;
  const bool inHeader = AtFirstPly() && end <= itsGame->headerEnd;
  // Editing begins when the click touches a comment on either side of the caret, selects a range,
  // is made with Option or Control, or falls in the header at the first ply.
  if (InNoteColor(end) || InNoteColor(end - 1) || start != end || (modifiers & kOptionOrControl) || inHeader) {
    SetEditing(true);
    return;
  }
  hiliteStart = hiliteEnd = end;
  CGameDoc* doc = DocumentOf(itsGameWindow);
  CTask* task = doc ? doc->lastTask : nullptr;
  // After a typing or text edit task the click only places the caret; nothing is parsed and no
  // move is gone to.
  if (task && (member(task, CWASTETask) || member(task, CTextEditTask))) return;
  ProcessText();
  if (itsGameWindow) itsGameWindow->ShowPosition();
  // Showing the position sets its own selection, so a caret clicked into the header is put back.
  if (end <= itsGame->headerEnd) SetSelection(start, end, false);
}

// True when Space or Tab ends a word that the game accepts as a move, or rejects with an error
// other than kNotAMove. DoKeyDown then treats the key like Return.
Boolean CChessText::TypedMove(char character) {
  if ((character != kSpaceCharCode && character != kTabCharCode) || !GetPref(kPrefTypedMoves) || !typedMovesOK)
    return false;
  int32_t start, end;
  GetSelection(&start, &end);
  // A closing brace can have the comment's colour too, yet what follows it is outside the comment,
  // so a move may stand directly behind it.
  if (InNoteColor(end - 1) && !(end > 0 && (*GetTextHandle())[end - 1] == '}')) return false;
  const char* text = *GetTextHandle();
  // Walks back from the caret over letters and digits: in "12.Nf3" it stops at the dot and leaves
  // "Nf3". The word is copied because the handle's block may move during later calls.
  int32_t from = end;
  while (from > 0 && end - from < kMaxTypedMove && std::isalnum(static_cast<unsigned char>(text[from - 1]))) --from;
  char word[kMaxTypedMove + 1];
  std::memcpy(word, text + from, size_t(end - from));
  word[end - from] = 0;
  if (!word[0]) return false;
  MoveErr err{};
  itsGame->GetChMove(word, &err);
  if (err.code != kNotAMove) return true;
  // A word with letters that is no move switches completion off, so prose is not tested at each
  // space; a bare number such as 12 leaves it on.
  for (const char* c = word; *c; ++c)
    if (std::isalpha(static_cast<unsigned char>(*c))) typedMovesOK = false;
  return false;
}

void CChessText::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  RemoveMark();
  const bool optCtl = (event->modifiers & kOptionOrControl) != 0;
  const bool typedMove = TypedMove(character);
  const bool enter = (character == kReturnCharCode || character == kEnterCharCode || typedMove) && !optCtl;
  const bool arrow =
      keyCode == kVK_LeftArrow || keyCode == kVK_RightArrow || keyCode == kVK_UpArrow || keyCode == kVK_DownArrow;
  const bool nav = arrow && !editing && (!optCtl || (event->modifiers & cmdKey));
  if (keyCode == kVK_RightArrow && itsGame->lineEnd <= itsGame->firstPly && !editing) {
    SetSelection(itsGame->cursorTextPos, itsGame->cursorTextPos, true);
    return;
  }
  if (keyCode == kVK_Home || keyCode == kVK_End || keyCode == kVK_PageUp || keyCode == kVK_PageDown) {
    CPanorama::DoKeyDown(character, keyCode, event);
    return;
  }
  if ((character == 'U' || character == 'u') && (event->modifiers & cmdKey)) {
    int32_t start, end;
    GetSelection(&start, &end);
    UnderlineFigurine(start, end);
    return;
  }
  if (enter || nav || character == kEscapeCharCode) {
    if (typedMove) CWASTEText::DoKeyDown(character, keyCode, event);
    // The -1 serves as a sign: if the window's handling of the key leaves it in place, the pane
    // shows the position itself.
    itsGame->curMoveEnd = -1;
    if (itsGameWindow) itsGameWindow->DoKeyDown(character, keyCode, event);
    if (itsGame->curMoveEnd == -1) ShowPosition();
    return;
  }
  CGameDoc* doc = DocumentOf(itsGameWindow);
  // A key with Command is not to make the game changed, so the document's dirty flag is put back
  // afterwards.
  const Boolean wasDirty = doc ? doc->dirty : false;
  SetTypingStyle();
  CWASTEText::DoKeyDown(character, keyCode, event);
  if (event->modifiers & cmdKey) {
    if (doc) doc->SetDirty(wasDirty);
    return;
  }
  // Called after the character is in the text, so that the closer is added behind it.
  if (!editing) TypingStarts(character);
}

// The first character typed into the browsed notation: an opening bracket
// gets its closer, and typing after a White move keeps the next Black move
// numbered.
void CChessText::TypingStarts(char character) {
  char after[32] = "";
  const char* closer = character == '(' ? ")" : character == '[' ? "]" : character == '{' ? "}" : "";
  if (!AtFirstPly()) std::strcat(after, closer);
  const int16_t ply = itsGame->curPly;
  // An odd ply means White has just moved. Ply 3 with an offset of 0 gives 3 / 2 + 1, so " 2 ..."
  // goes in front of Black's reply.
  if ((ply & 1) && ply < itsGame->lineEnd && !itsGame->AnnotatedMove()) {
    char number[24];
    std::snprintf(number, sizeof number, " %d ...", (ply + itsGame->moveNumOffset) / 2 + 1);
    std::strcat(after, number);
  }
  if (after[0]) {
    int32_t start, end;
    GetSelection(&start, &end);
    InsertTextPtr(after, int32_t(std::strlen(after)), true);
    // Back to where the user was typing, in front of the added text.
    SetSelection(end, end, true);
  }
  SetEditing(true);
}

// Without a selection the character before the caret is underlined, then the caret returns and the
// style is made plain for what is typed next. A selection longer than one character is left alone.
void CChessText::UnderlineFigurine(int32_t start, int32_t end) {
  const bool wasEmpty = start == end;
  if (wasEmpty && start > 0) SetSelection(--start, end, false);
  if (end - start != 1) return;
  TextStyle underline;
  underline.tsFace = kUnderlineFace;
  SetStyle(doFace, &underline, true);
  if (!wasEmpty) return;
  SetSelection(end, end, true);
  TextStyle plain;
  SetStyle(doFace, &plain, false);
}

void CChessText::SetTypingStyle() {
  TextStyle style;
  style.tsFont = applFont;
  style.tsFace = normal;
  style.tsSize = GetPref(kPrefNotationSize);
  style.tsColor = RGBColor{0, 0, 0};
  SetStyle(doAll, &style, false);
}

// The base class fills the clipboard; its text is then replaced by one whose figurines are
// letters. Only TEXT is put back, so the styles do not travel along.
void CChessText::DoCopyOrCut(int32_t command) {
  CWASTEText::DoCommand(command);
  SetEditing(true);
  Handle text = nullptr, styles = nullptr;
  if (!gClipboard->GetData('TEXT', &text)) return;
  gClipboard->GetData(kStyleScrapType, &styles);
  ConvertFigurines(text, styles);
  __ForgetHandle(&styles);
  gClipboard->EmptyScrap();
  gClipboard->PutData('TEXT', text);
  DisposeHandle(text);
}

void CChessText::DoPaste() {
  Handle text = nullptr;
  if (!gClipboard->GetData('TEXT', &text)) return;
  int32_t start, end;
  GetSelection(&start, &end);
  const bool whole = start == 0 && end == GetLength();
  if (gClipboard->DataSize(kGamesFlavour) > 0) {
    DisposeHandle(text);
    CBureaucrat::DoCommand(cmdPaste);  // the window merges the games
    return;
  }
  if (whole) itsGame->SetMoveStyle(itsGame->stylePreset, -1);
  // The clipboard is reduced to plain text so that the paste takes the typing style set below.
  gClipboard->EmptyScrap();
  gClipboard->PutData('TEXT', text);
  DisposeHandle(text);
  SetTypingStyle();
  CWASTEText::DoCommand(cmdPaste);
  SetEditing(true);
  if (whole) SetSelection(0, 0, true);
}

void CChessText::DoFontOrSize(int32_t command) {
  const int16_t menu = MenuOfCommand(command);
  int32_t start, end;
  GetSelection(&start, &end);
  // A partial selection is styled by itself; with no selection, or with all of the text selected,
  // the preference changes and the whole text is shown anew.
  if (start != end && !(start == 0 && end == GetLength())) {
    CWASTEText::DoCommand(command);
    return;
  }
  if (menu == kFontMenu) {
    Str255 name;
    GetMenuItemText(gBartender->FindMacMenu(kFontMenu), int16_t(-command & 0xFFFF), name);
    int16_t font = 0;
    GetFNum(name, &font);
    if (!font) return;
    SetPref(kPrefNotationFont, font);
  } else {
    // Command 11012 gives size 12.
    SetPref(kPrefNotationSize, int16_t(command % 1000));
  }
  ShowPosition();
}

void CChessText::DoCommand(int32_t command) {
  const int16_t menu = MenuOfCommand(command);
  if (menu == kFontMenu || (command > 11000 && command < 12000)) return DoFontOrSize(command);
  switch (command) {
    case cmdCut:
    case cmdCopy: DoCopyOrCut(command); return;
    case cmdPaste: DoPaste(); return;
    case cmdEditNotation:
      if (!editing) return SetEditing(true);
      ProcessText();
      if (itsGameWindow) itsGameWindow->ShowPosition();
      return;
    default: CWASTEText::DoCommand(command);
  }
}

void CChessText::UpdateMenus() {
  CWASTEText::UpdateMenus();
  gBartender->EnableCmd(cmdSelectAll);
  gBartender->EnableCmd(cmdEditNotation);
  gBartender->CheckMarkCmd(cmdEditNotation, editing);
}

void CChessText::AdjustCursor(Point where, RgnHandle mouseRgn) {
  LongPt framePt;
  WindToFrame(where, &framePt);
  const int32_t offset = GetCharOffset(&framePt);
  // Much the same tests as in DoClick: the text cursor shows where a click would edit, the arrow
  // where it would go to a move.
  const bool textCursor = editing || InNoteColor(offset) || InNoteColor(offset - 1) ||
                          (GetCurrentKeyModifiers() & optionKey) || (AtFirstPly() && offset <= itsGame->headerEnd);
  if (textCursor)
    CWASTEText::AdjustCursor(where, mouseRgn);
  else
    InitCursor();
}
