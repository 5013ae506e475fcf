// What an instance of the styled-text engine holds, and its undo record.
#pragma once

#include <vector>

#include "toolbox/styledtext/StyledText.h"

// One replacement: the characters offset..offset+length replaced `text`
// (with its runs).
struct WEEdit {
  int32_t offset = 0;
  int32_t length = 0;
  std::vector<uint8_t> text;
  StyleRunList runs;
};

// The last undoable action: its edits in the order they were made and the
// selection before it.
struct WEAction {
  WEActionKind kind = weAKNone;
  std::vector<WEEdit> edits;
  int32_t selStart = 0;
  int32_t selEnd = 0;
  bool redo = false;  // undoing now would redo
};

struct WEInstance {
  TextBody body;
  uint32_t features = 0;
  uint32_t modCount = 0;
  WEClickLoopProcPtr clickLoop = nullptr;
  WEAction undo;
  bool typing = false;  // the next keystroke joins the last action
  uint32_t clickTime = 0;
  int32_t clickOffset = kNoClick;  // of the last click

  static constexpr int32_t kNoClick = -2;

  bool Has(int16_t feature) const { return (features >> feature) & 1; }
  bool ReadOnly() const { return Has(weFReadOnly); }
  // The characters and runs from..to now, as an edit of that span.
  WEEdit Capture(int32_t from, int32_t to) const;
  // Starts a new undoable action from the current selection.
  void Begin(WEActionKind kind);
  // Replaces from..to and notes the edit in the action begun; the caret
  // goes after the new text.
  OSErr Replace(int32_t from, int32_t to, const void* text, int32_t length, const StyleRunList* runs);
  // Replaces the selection as an action of its own.
  OSErr ReplaceSelection(WEActionKind kind, const void* text, int32_t length, const StyleRunList* runs);
  // One keystroke of typing, joined to the typing before when it follows it.
  OSErr TypeChar(uint8_t ch);
  OSErr TypeDelete(bool forward);
  OSErr Undo();
  // Moves the selection to `to` (an offset outside it) as a drag action.
  OSErr MoveSelection(int32_t to);
};
