// Allocation helpers. OrFail functions raise the Memory Manager's error;
// CanFail functions switch the application into can-fail mode for the one
// call and return null. The forget functions clear the variable first, then
// release what it held.
#pragma once

#include "toolbox/MacTypes.h"

// The application's memory mode; both null until the application exists.
struct MemoryModeHooks {
  Boolean (*getMode)() = nullptr;
  void (*requestMemory)(Boolean canFail) = nullptr;
};
extern MemoryModeHooks gMemoryModeHooks;

Boolean SetAllocation(Boolean canFail);

Handle NewHandleCanFail(Size size);
void ResizeHandleCanFail(Handle h, Size newSize);
Handle NewOrTempHandleCanFail(Size size);
Handle NewHandleOrFail(Size size);
void ResizeHandleOrFail(Handle h, Size newSize);
Handle NewOrTempHandleOrFail(Size size);
Handle CopyHandleOrFail(Handle h);
Ptr NewPtrClearOrFail(Size size);

void __ForgetHandle(Handle* h);
void __ForgetPtr(Ptr* p);

Boolean EqualMem(const void* pc1, const void* pc2, Size length);

template <typename T>
inline void __ForgetHandle(T** h) {
  __ForgetHandle(reinterpret_cast<Handle*>(h));
}
