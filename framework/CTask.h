// An undoable action. A pane that performs one makes a task and reports it
// up the chain (Notify); the document keeps the last one and decides
// whether the next Undo command undoes or redoes it.
#pragma once

#include "foundation/CObject.h"

class CTask : public CObject {
  DECLARE_CLASS(CTask)

 public:
  int16_t nameIndex;  // item of string list 130 that names the action
  Boolean undone;

  void ITask(int16_t aNameIndex);

  virtual int16_t GetNameIndex() const { return nameIndex; }
  // Performs the action; the base does nothing.
  virtual void Do() {}
  // Reverses it; the base only flips undone.
  virtual void Undo();
  virtual void Redo() { Undo(); }
  virtual Boolean IsUndone() const { return undone; }
};
