/*
 * Carries out an edit command or a run of typing on a text pane and reverses it by exchanging two
 * ranges of text. Setup copies the selection into oldRange before anything changes; then Do runs a
 * command, or DoTyping adjusts the ranges key by key. Undo saves and deletes the new range and
 * puts the old one back, and Redo does the opposite. Both ranges share one start, since new text
 * replaces old in place.
 */
#include "framework/CTextEditTask.h"

#include <algorithm>
#include <cstring>

#include "foundation/Failure.h"
#include "framework/CAbstractText.h"
#include "framework/CClipboard.h"
#include "framework/Commands.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CTextEditTask, CTask);

namespace {

constexpr int32_t cmdTyping = 0;

void DisposeText(Handle* text) {
  if (*text) DisposeHandle(*text);
  *text = nullptr;
}

}  // namespace

void CTextEditTask::ITextEditTask(CAbstractText* text, int32_t command, int16_t firstIndex) {
  itsText = text;
  editCmd = command;
  int16_t name = 0;
  // Names follow the command order from firstIndex: with 10, typing gives 10, cut (18) gives 11
  // and clear (21) gives 14. A firstIndex of 0 or less gives 0.
  if (firstIndex > 0) name = static_cast<int16_t>(command == cmdTyping ? firstIndex : firstIndex + command - 17);
  ITask(name);
  typing = command == cmdTyping;
  usesClip = command == cmdCut || command == cmdCopy;
  changesText = command != cmdCopy;
  int32_t start, end;
  text->GetSelection(&start, &end);
  newRange = oldRange = Range{nullptr, start, end, start, end};
  SaveRange(kOldRange);
  if (usesClip) gClipboard->GetData('TEXT', &oldClip);
}

void CTextEditTask::Dispose() {
  DisposeText(&oldClip);
  DisposeText(&newRange.text);
  DisposeText(&oldRange.text);
  // The pane's pointers to this task are cleared so that it does not go on using a disposed
  // object.
  if (itsText->typingTask == this) itsText->typingTask = nullptr;
  if (itsText->lastTask == this) itsText->lastTask = nullptr;
  CTask::Dispose();
}

void CTextEditTask::Do() {
  itsText->PerformEditCommand(editCmd);
  int32_t start, end;
  itsText->GetSelection(&start, &end);
  // The start stays put: pasting 5 characters over 5..8 leaves the caret at 10, so the new range
  // is 5..10.
  newRange.end = end;
  newRange.selStart = start;
  newRange.selEnd = end;
  ReportChange(true);
}

void CTextEditTask::Undo() {
  // Sets undone before the text is touched, because SelectionChanged leaves the saved selection
  // alone while it is set.
  CTask::Undo();
  if (changesText) {
    if (typing) CancelTyping();
    itsText->Prepare();
    // Copied before it is deleted, since Redo needs the text.
    SaveRange(kNewRange);
    DeleteRange(kNewRange);
    RestoreRange(kOldRange, false);
  }
  if (usesClip) StoreToClip(kOldClip);
  ReportChange(false);
}

void CTextEditTask::Redo() {
  undone = false;
  if (editCmd == cmdTyping) typing = true;
  if (changesText) {
    itsText->Prepare();
    DeleteRange(kOldRange);
    RestoreRange(kNewRange, true);
  }
  if (usesClip) StoreToClip(kOldText);
  ReportChange(true);
}

void CTextEditTask::DoTyping(char character, unsigned char keyCode, EventRecord* event) {
  if (!ASSERT_HOLDS(undone == FALSE)) return;
  int32_t lengthBefore = itsText->GetLength();
  lastEvent = *event;
  // A forward delete past the typed text takes an old character: the
  // typed range keeps its end.
  Boolean keepsEnd = false;
  if (character == kBackspaceCharCode) {
    DoBackspace();
  } else if (keyCode == kVK_ForwardDelete) {
    int32_t start, end;
    itsText->GetSelection(&start, &end);
    keepsEnd = start == end && start >= newRange.end;
    DoFwdDelete();
  } else {
    DoNormalChar(character);
  }
  // Applies the change in length: with 5..8 selected, typing one character alters the length by
  // -2, and the end moves from 8 to 6.
  if (typing && !keepsEnd) newRange.end = std::max(0, newRange.end + itsText->GetLength() - lengthBefore);
  ReportChange(true);
}

void CTextEditTask::DoNormalChar(char character) { itsText->TypeChar(character, lastEvent.modifiers); }

void CTextEditTask::AddToOldText(ConstStr255Param chars, Boolean inFront) {
  if (!oldRange.text) {
    oldRange.text = NewHandle(0);
    FailNIL(oldRange.text);
  }
  Size oldSize = GetHandleSize(oldRange.text);
  SetHandleSize(oldRange.text, oldSize + chars[0]);
  FailMemError();
  // Dereferenced after the resize, which may move the block.
  char* bytes = *oldRange.text;
  if (inFront) {
    std::memmove(bytes + chars[0], bytes, oldSize);
    std::memcpy(bytes, chars + 1, chars[0]);
  } else {
    std::memcpy(bytes + oldSize, chars + 1, chars[0]);
  }
}

void CTextEditTask::DoBackspace() {
  int32_t start, end;
  itsText->GetSelection(&start, &end);
  // At the start of the typed text a backspace takes an original character: with both starts at
  // 10, one byte goes in front of the old text and both starts become 9.
  if (start == end && start <= newRange.start) {
    Str255 chars;
    int32_t offset = start;
    itsText->GetCharBefore(&offset, chars);
    if (chars[0] == 0) return;
    AddToOldText(chars, true);
    newRange.start -= chars[0];
    oldRange.start -= chars[0];
  }
  itsText->TypeChar(kBackspaceCharCode, lastEvent.modifiers);
}

void CTextEditTask::DoFwdDelete() {
  int32_t start, end;
  itsText->GetSelection(&start, &end);
  if (start == end) {
    Str255 chars;
    int32_t offset = start;
    itsText->GetCharAfter(&offset, chars);
    if (chars[0] == 0) return;
    // A typed character only leaves the typed text.
    if (start >= newRange.end) {
      AddToOldText(chars, false);
      oldRange.end += chars[0];
    }
    // Steps over the character so that the backspace below removes it.
    itsText->TypeChar(kRightArrowCharCode, lastEvent.modifiers);
  }
  itsText->TypeChar(kBackspaceCharCode, lastEvent.modifiers);
}

void CTextEditTask::CancelTyping() {
  typing = false;
  itsText->GetSelection(&newRange.selStart, &newRange.selEnd);
}

void CTextEditTask::SelectionChanged() {
  if (!undone) CancelTyping();
}

void CTextEditTask::SaveRange(int16_t which) {
  Range& range = RangeOf(which);
  DisposeText(&range.text);
  range.text = itsText->CopyTextRange(range.start, range.end);
}

void CTextEditTask::DeleteRange(int16_t which) {
  Range& range = RangeOf(which);
  itsText->SetSelection(range.start, range.end, true);
  itsText->PerformEditCommand(cmdClear);
}

void CTextEditTask::RestoreRange(int16_t which, Boolean forget) {
  Range& range = RangeOf(which);
  // Collapses the selection to the start, so the insertion replaces nothing.
  itsText->SetSelection(range.start, range.start, true);
  if (range.text) itsText->InsertTextHandle(range.text, false);
  itsText->SetSelection(range.selStart, range.selEnd, true);
  if (forget) DisposeText(&range.text);
}

void CTextEditTask::StoreToClip(int16_t which) {
  gClipboard->EmptyScrap();
  Handle text = which == kOldClip ? oldClip : oldRange.text;
  if (text) gClipboard->PutData('TEXT', text);
}

void CTextEditTask::ReportChange(Boolean isDo) {
  // The ranges are copied but their handles still belong to the task, so a receiver must not
  // dispose them.
  Change change{newRange, oldRange, isDo};
  itsText->BroadcastChange(CAbstractText::kTextEdited, &change);
}
