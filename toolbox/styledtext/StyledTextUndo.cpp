// Changes of the styled-text engine and their undo record.
#include "toolbox/styledtext/StyledTextInstance.h"

namespace {

// Appends runs of text that follows `length` characters.
void AppendRuns(StyleRunList& runs, int32_t length, const StyleRunList& more) {
  for (const StyleRun& r : more) runs.push_back(StyleRun{r.start + length, r.style});
}

}  // namespace

WEEdit WEInstance::Capture(int32_t from, int32_t to) const {
  WEEdit e;
  e.offset = from;
  e.length = to - from;
  e.text.assign(body.Chars() + from, body.Chars() + to);
  e.runs = body.Runs().Slice(from, to);
  return e;
}

void WEInstance::Begin(WEActionKind kind) {
  undo = WEAction{kind, {}, body.selStart, body.selEnd, false};
  typing = false;
}

OSErr WEInstance::Replace(int32_t from, int32_t to, const void* text, int32_t length, const StyleRunList* runs) {
  if (Has(weFUndo)) {
    undo.edits.push_back(Capture(from, to));
    undo.edits.back().length = length;
  }
  OSErr err = body.Replace(from, to, text, length, runs);
  if (err != noErr) {
    if (Has(weFUndo)) undo.edits.pop_back();
    return err;
  }
  ++modCount;
  return noErr;
}

OSErr WEInstance::ReplaceSelection(WEActionKind kind, const void* text, int32_t length, const StyleRunList* runs) {
  if (ReadOnly()) return weReadOnlyErr;
  WEAction before = undo;
  bool wasTyping = typing;
  Begin(kind);
  OSErr err = Replace(body.selStart, body.selEnd, text, length, runs);
  if (err != noErr) {  // the last action stays undoable
    undo = std::move(before);
    typing = wasTyping;
  }
  return err;
}

// Typing joins the last action while the caret stands at the end of what
// that action typed.
OSErr WEInstance::TypeChar(uint8_t ch) {
  if (ReadOnly()) return weReadOnlyErr;
  bool joins = typing && undo.kind == weAKTyping && !undo.redo && undo.edits.size() == 1 &&
               body.selStart == body.selEnd && body.selStart == undo.edits[0].offset + undo.edits[0].length;
  if (!joins || !Has(weFUndo)) {
    OSErr err = ReplaceSelection(weAKTyping, &ch, 1, nullptr);
    typing = err == noErr;
    return err;
  }
  OSErr err = body.Replace(body.selStart, body.selStart, &ch, 1, nullptr);
  if (err == noErr) {
    ++undo.edits[0].length;
    ++modCount;
  }
  return err;
}

// Backspace or forward delete. Deleting what the typing action typed
// shortens it; deleting text before or after it adds that text to what
// the action replaced.
OSErr WEInstance::TypeDelete(bool forward) {
  if (ReadOnly()) return weReadOnlyErr;
  int32_t from = body.selStart, to = body.selEnd;
  if (from == to) {
    if (forward ? to == body.Length() : from == 0) return noErr;
    forward ? ++to : --from;
  }
  WEEdit* typed = typing && undo.kind == weAKTyping && !undo.redo && undo.edits.size() == 1 && Has(weFUndo)
                      ? &undo.edits[0]
                      : nullptr;
  bool joins = typed && to - from == 1 && body.selStart == body.selEnd &&
               body.selStart == typed->offset + typed->length;
  if (!joins) {
    body.Select(from, to);
    OSErr err = ReplaceSelection(weAKTyping, nullptr, 0, nullptr);
    typing = err == noErr;
    return err;
  }
  WEEdit gone = Capture(from, to);
  OSErr err = body.Replace(from, to, nullptr, 0, nullptr);
  if (err != noErr) return err;
  ++modCount;
  if (forward) {
    AppendRuns(typed->runs, int32_t(typed->text.size()), gone.runs);
    typed->text.insert(typed->text.end(), gone.text.begin(), gone.text.end());
  } else if (typed->length > 0) {
    --typed->length;
  } else {
    AppendRuns(gone.runs, 1, typed->runs);
    typed->runs.swap(gone.runs);
    typed->text.insert(typed->text.begin(), gone.text.front());
    --typed->offset;
  }
  return noErr;
}

OSErr WEInstance::Undo() {
  if (!Has(weFUndo) || undo.kind == weAKNone) return weCantUndoErr;
  if (ReadOnly()) return weReadOnlyErr;
  // The inverse edits, last first, redo the action when undone in turn.
  WEAction inverse{undo.kind, {}, body.selStart, body.selEnd, !undo.redo};
  for (auto e = undo.edits.rbegin(); e != undo.edits.rend(); ++e) {
    WEEdit now = Capture(e->offset, e->offset + e->length);
    now.length = int32_t(e->text.size());
    OSErr err = body.Replace(e->offset, e->offset + e->length, e->text.data(), now.length, &e->runs);
    if (err != noErr) return err;
    inverse.edits.push_back(std::move(now));
  }
  body.Select(undo.selStart, undo.selEnd);
  undo = std::move(inverse);
  typing = false;
  ++modCount;
  return noErr;
}

// The copy goes in first, so that a refused growth leaves the text as it
// was; removing the original never fails.
OSErr WEInstance::MoveSelection(int32_t to) {
  if (ReadOnly()) return weReadOnlyErr;
  int32_t from = body.selStart, end = body.selEnd, length = end - from;
  WEEdit moved = Capture(from, end);
  WEAction before = undo;
  Begin(weAKDrag);
  OSErr err = Replace(to, to, moved.text.data(), length, &moved.runs);
  if (err != noErr) {
    undo = std::move(before);
    return err;
  }
  int32_t shift = to < from ? length : 0;
  Replace(from + shift, end + shift, nullptr, 0, nullptr);
  int32_t at = to > end ? to - length : to;
  body.Select(at, at + length);
  return noErr;
}
