// The undoable change of font, size, face, alignment or line spacing of a
// text pane. Undo and redo both swap the saved style with the pane's.
#pragma once

#include "framework/CTask.h"
#include "toolbox/text/TextStyle.h"

class CAbstractText;

class CTextStyleTask : public CTask {
  DECLARE_CLASS(CTextStyleTask)

 public:
  // What the command changed.
  enum : int16_t { kFont = 1, kFace = 2, kSize = 4, kAlign = 32, kSpacing = 64 };

  CAbstractText* itsText;  // not owned
  TextStyle savedStyle;
  int32_t savedAlign;
  int32_t savedSpacing;
  int32_t styleCmd;
  int16_t changed;

  void ITextStyleTask(CAbstractText* text, int32_t command, int16_t aNameIndex);
  void Dispose() override;
  void Do() override;
  void Undo() override;

  virtual void SaveStyle();
  virtual void RestoreStyle();
};
