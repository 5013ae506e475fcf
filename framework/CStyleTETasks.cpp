/*
 * Makes undo in a styled text pane bring back styles as well as characters. The edit task keeps a
 * style scrap beside each text range the base task saves, and hands it on when the range is
 * restored or put on the clipboard. The style task saves the scrap of the changed range and swaps
 * it with the current one at each undo.
 */
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CStyleText.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/StyleScrap.h"

REGISTER_CLASS(CStyleTEEditTask, CTextEditTask);
REGISTER_CLASS(CStyleTEStyleTask, CTextStyleTask);

// ---- The edit task ----

void CStyleTEEditTask::IStyleTEEditTask(CStyleText* text, int32_t command, int16_t firstIndex) {
  ITextEditTask(text, command, firstIndex);
  if (usesClip) gClipboard->GetData('styl', &oldClipStyles);
}

void CStyleTEEditTask::Dispose() {
  __ForgetHandle(&newStyles);
  __ForgetHandle(&oldStyles);
  __ForgetHandle(&oldClipStyles);
  CTextEditTask::Dispose();
}

void CStyleTEEditTask::SaveRange(int16_t which) {
  CTextEditTask::SaveRange(which);
  const Range& range = which == kNewRange ? newRange : oldRange;
  // Fetched before the old scrap is let go, so a failure here leaves the task as it was.
  Handle styles = Pane()->GetRangeStyles(range.start, range.end);
  __ForgetHandle(&StylesOf(which));
  StylesOf(which) = styles;
}

void CStyleTEEditTask::RestoreRange(int16_t which, Boolean forget) {
  Range& range = which == kNewRange ? newRange : oldRange;
  // An empty selection at the range's start, so that the insertion replaces nothing.
  itsText->SetSelection(range.start, range.start, true);
  if (range.text) {
    int8_t state = HGetState(range.text);
    // Locked because the insertion gets a bare pointer into the handle while it may move memory.
    HLock(range.text);
    Pane()->InsertWithStyle(*range.text, GetHandleSize(range.text), StylesOf(which), false);
    HSetState(range.text, state);
  }
  itsText->SetSelection(range.selStart, range.selEnd, true);
  if (!forget) return;
  __ForgetHandle(&range.text);
  __ForgetHandle(&StylesOf(which));
}

void CStyleTEEditTask::StoreToClip(int16_t which) {
  CTextEditTask::StoreToClip(which);
  Handle styles = which == kOldClip ? oldClipStyles : oldStyles;
  if (styles) gClipboard->PutData('styl', styles);
}

void CStyleTEEditTask::AddOldStyle(const TextStyle& style, int32_t n, Boolean inFront) {
  // The old text already includes the n new characters, so this is its length without them. If it
  // was 2 long and grew by 1, a style in front starts at 0 and moves the old runs on by 1; one
  // behind starts at 2.
  int32_t oldLength = int32_t(GetHandleSize(oldRange.text)) - n;
  StyleRunList runs;
  if (oldStyles) DecodeStyleScrap(oldStyles, oldLength, &runs);
  StyleRunList added;
  if (inFront) added.push_back(StyleRun{0, style});
  for (const StyleRun& run : runs) added.push_back(StyleRun{inFront ? run.start + n : run.start, run.style});
  if (!inFront) added.push_back(StyleRun{oldLength, style});
  Handle styles = NewStyleScrap(added);
  FailNIL(styles);
  __ForgetHandle(&oldStyles);
  oldStyles = styles;
}

void CStyleTEEditTask::DoBackspace() {
  int32_t start, end;
  itsText->GetSelection(&start, &end);
  TextStyle style;
  // Read now, as the character is gone after the base call. At 0 there is none before the
  // selection.
  if (start > 0) itsText->GetCharStyle(start - 1, &style);
  int32_t before = oldRange.start;
  CTextEditTask::DoBackspace();
  // A lower start shows that the base task added characters to the front of its old text: from 5
  // to 4 is one character.
  if (oldRange.start < before) AddOldStyle(style, before - oldRange.start, true);
}

void CStyleTEEditTask::DoFwdDelete() {
  int32_t start, end;
  itsText->GetSelection(&start, &end);
  TextStyle style;
  itsText->GetCharStyle(start, &style);
  int32_t before = oldRange.end;
  CTextEditTask::DoFwdDelete();
  if (oldRange.end > before) AddOldStyle(style, oldRange.end - before, false);
}

// ---- The style task ----

void CStyleTEStyleTask::Dispose() {
  __ForgetHandle(&savedStyles);
  CTextStyleTask::Dispose();
}

void CStyleTEStyleTask::Do() {
  // Noted before the base's work, because SaveStyle and RestoreStyle use this range and not the
  // selection of the moment.
  itsText->GetSelection(&rangeStart, &rangeEnd);
  CTextStyleTask::Do();
}

void CStyleTEStyleTask::SaveStyle() {
  CTextStyleTask::SaveStyle();
  Handle styles = static_cast<CStyleText*>(itsText)->GetRangeStyles(rangeStart, rangeEnd);
  __ForgetHandle(&savedStyles);
  savedStyles = styles;
}

// The styles now and the saved ones trade places.
void CStyleTEStyleTask::Undo() {
  if (!ChangesRuns()) {
    CTextStyleTask::Undo();
    return;
  }
  CTask::Undo();
  itsText->Prepare();
  Handle previous = savedStyles;
  // SaveStyle frees what the field holds, so the earlier scrap is set aside first; if saving fails
  // it goes back and can still be undone.
  savedStyles = nullptr;
  TRY { SaveStyle(); }
  CATCH(code) {
    savedStyles = previous;
    RERAISE;
  }
  ENDTRY
  Handle current = savedStyles;
  // RestoreStyle reads the field, so the earlier scrap returns for that call. The scrap just taken
  // then replaces it, which makes the next Undo a redo.
  savedStyles = previous;
  RestoreStyle();
  __ForgetHandle(&savedStyles);
  savedStyles = current;
}

void CStyleTEStyleTask::RestoreStyle() {
  if (ChangesRuns())
    static_cast<CStyleText*>(itsText)->SetTheStyleScrap(rangeStart, rangeEnd, savedStyles, true);
  else
    CTextStyleTask::RestoreStyle();
}
