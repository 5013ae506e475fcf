// The undoable typing, cut, copy, paste and clear of a text pane. It keeps
// the text it replaced (oldRange) and, between an undo and the redo, the
// text it put in (newRange), and for cut and copy the clipboard before.
#pragma once

#include "framework/CTask.h"
#include "toolbox/events/Events.h"

class CAbstractText;

class CTextEditTask : public CTask {
  DECLARE_CLASS(CTextEditTask)

 public:
  struct Range {
    Handle text;  // owned; null until saved
    int32_t start;
    int32_t end;
    int32_t selStart;  // the selection to restore with it
    int32_t selEnd;
  };
  // Broadcast by the pane with change 4.
  struct Change {
    Range newRange;
    Range oldRange;
    Boolean isDo;
  };
  enum : int16_t { kNewRange = 0, kOldRange = 1 };
  enum : int16_t { kOldClip = 0, kOldText = 1 };

  CAbstractText* itsText;  // not owned
  int32_t editCmd;         // 0 typing, 18 cut, 19 copy, 20 paste, 21 clear
  Range newRange;
  Range oldRange;
  Handle oldClip;  // owned; the clipboard's 'TEXT' before a cut or copy
  Boolean typing;
  Boolean changesText;
  Boolean usesClip;
  EventRecord lastEvent;

  void ITextEditTask(CAbstractText* text, int32_t command, int16_t firstIndex);
  void Dispose() override;
  void Do() override;
  void Undo() override;
  void Redo() override;

  virtual void DoTyping(char character, unsigned char keyCode, EventRecord* event);
  virtual void CancelTyping();
  virtual void SelectionChanged();
  virtual Boolean CanStillType() const { return typing && !undone; }
  virtual void DoNormalChar(char character);
  virtual void DoBackspace();
  virtual void DoFwdDelete();
  virtual void SaveRange(int16_t which);
  virtual void DeleteRange(int16_t which);
  virtual void RestoreRange(int16_t which, Boolean forget);
  virtual void StoreToClip(int16_t which);
  virtual void ReportChange(Boolean isDo);

 private:
  Range& RangeOf(int16_t which) { return which == kNewRange ? newRange : oldRange; }
  // Puts the bytes of chars before or after the old text.
  void AddToOldText(ConstStr255Param chars, Boolean inFront);
};
