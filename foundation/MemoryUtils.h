// Allocation helpers. OrFail functions raise the Memory Manager's error;
// CanFail functions switch the application into can-fail mode for the one
// call and return null. The forget functions clear the variable first, then
// release what it held.
#pragma once

#include "toolbox/memory/MacMemory.h"
#include "toolbox/memory/MacTypes.h"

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
// GetResource in can-fail mode: null when missing or short of memory.
Handle GetResourceCanFail(ResType type, int16_t id);

void __ForgetHandle(Handle* h);
void __ForgetPtr(Ptr* p);
// Releases the resource only when it belongs to an open resource file
// (home file 2 or more); any other handle is only forgotten.
void __ForgetResource(Handle* h);

Boolean EqualMem(const void* pc1, const void* pc2, Size length);

template <typename T>
inline void __ForgetHandle(T** h) {
  __ForgetHandle(reinterpret_cast<Handle*>(h));
}

template <typename T>
inline void __ForgetResource(T** h) {
  __ForgetResource(reinterpret_cast<Handle*>(h));
}

// Locks a handle for one step and restores its lock state afterwards.
class HandleLock {
 public:
  explicit HandleLock(Handle h) : h_(h), state_(HGetState(h)) { HLock(h); }
  ~HandleLock() { HSetState(h_, state_); }
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

 private:
  Handle h_;
  int8_t state_;
};
