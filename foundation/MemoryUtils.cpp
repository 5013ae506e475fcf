/*
 * Wraps Memory and Resource Manager calls in two styles of failure. The CanFail functions switch
 * the memory mode through SetAllocation, make the call and put the previous mode back; the OrFail
 * functions call FailMemError afterwards. Releasing goes through the forget functions, which take
 * the address of the caller's variable.
 */
#include "foundation/MemoryUtils.h"

#include <cstring>

#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

MemoryModeHooks gMemoryModeHooks;

// Returns the mode in force before, which the caller passes back to restore it, so that nested
// uses end in the outer mode. Without hooks it changes nothing and returns false.
Boolean SetAllocation(Boolean canFail) {
  if (!gMemoryModeHooks.getMode || !gMemoryModeHooks.requestMemory) return false;
  Boolean previous = gMemoryModeHooks.getMode();
  gMemoryModeHooks.requestMemory(canFail);
  return previous;
}

Handle NewHandleCanFail(Size size) {
  ASSERT(size >= 0);
  Boolean previous = SetAllocation(true);
  Handle h = NewHandle(size);
  SetAllocation(previous);
  return h;
}

void ResizeHandleCanFail(Handle h, Size newSize) {
  ASSERT(newSize >= 0);
  Boolean previous = SetAllocation(true);
  SetHandleSize(h, newSize);
  SetAllocation(previous);
}

Handle NewOrTempHandleCanFail(Size size) {
  ASSERT(size >= 0);
  Boolean previous = SetAllocation(true);
  Handle h = NewHandle(size);
  if (!h) {
    OSErr err;
    h = TempNewHandle(size, &err);
  }
  SetAllocation(previous);
  return h;
}

Handle NewHandleOrFail(Size size) {
  Handle h = NewHandleCanFail(size);
  FailMemError();
  return h;
}

void ResizeHandleOrFail(Handle h, Size newSize) {
  ResizeHandleCanFail(h, newSize);
  FailMemError();
}

Handle NewOrTempHandleOrFail(Size size) {
  Handle h = NewOrTempHandleCanFail(size);
  FailMemError();
  return h;
}

Handle CopyHandleOrFail(Handle h) {
  // HandToHand replaces the handle in the variable it is given, so it gets a copy and h stays the
  // caller's.
  Handle copy = h;
  HandToHand(&copy);
  FailMemError();
  return copy;
}

Ptr NewPtrClearOrFail(Size size) {
  Ptr p = NewPtrClear(size);
  FailMemError();
  return p;
}

Handle GetResourceCanFail(ResType type, int16_t id) {
  Boolean previous = SetAllocation(true);
  Handle h = GetResource(type, id);
  SetAllocation(previous);
  return h;
}

void __ForgetResource(Handle* h) {
  if (*h) {
    // Clearing comes before the release so that code running during the release cannot reach a
    // handle that is going away.
    Handle old = *h;
    *h = nullptr;
    if (HomeResFile(old) >= 2) ReleaseResource(old);
  }
}

void __ForgetHandle(Handle* h) {
  if (*h) {
    Handle old = *h;
    *h = nullptr;
    DisposeHandle(old);
  }
}

void __ForgetPtr(Ptr* p) {
  if (*p) {
    Ptr old = *p;
    *p = nullptr;
    DisposePtr(old);
  }
}

Boolean EqualMem(const void* pc1, const void* pc2, Size length) {
  ASSERT(pc1 != NULL && pc2 != NULL);
  // Two null pointers are equal only for length 0, and one null pointer never equals a block.
  if (!pc1 || !pc2) return length == 0 && pc1 == pc2;
  // A length of zero or less counts as equal, which also keeps a negative value from turning into
  // a huge size_t.
  return length <= 0 || std::memcmp(pc1, pc2, size_t(length)) == 0;
}
