/*
 * Records whether a task stands undone; Redo shares the same flip.
 */
#include "framework/CTask.h"

REGISTER_CLASS(CTask, CObject);

void CTask::ITask(int16_t aNameIndex) {
  nameIndex = aNameIndex;
  undone = false;
}

void CTask::Undo() { undone = !undone; }
