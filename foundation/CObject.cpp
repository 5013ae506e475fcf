#include "foundation/CObject.h"

#include <cstring>

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "toolbox/memory/MacMemory.h"

MetaInfo* MetaInfo::g_head_info = nullptr;
int16_t MetaInfo::sNumClasses = 0;

MetaInfo::MetaInfo(const char* className, int32_t size, const MetaInfo* baseClass,
                   CObject* (*make)())
    : next(g_head_info), base{baseClass, nullptr, nullptr, nullptr}, factory(make),
      name(className), instanceSize(size) {
  g_head_info = this;
  ++sNumClasses;
}

Boolean MetaInfo::Member(const MetaInfo* record, const MetaInfo* wanted) {
  if (!record) return false;
  if (record == wanted) return true;
  for (const MetaInfo* b : record->base)
    if (Member(b, wanted)) return true;
  return false;
}

MetaInfo CObject::_classInfo("CObject", int32_t(sizeof(CObject)), nullptr, &CObject::_new);

CObject* CObject::_new() { return new CObject; }

// Objects live in zero-filled pointer blocks of the Memory Manager, so that
// its failure hook and block count cover them too.
static void* AllocateObject(size_t size) {
  Boolean previous = SetAllocation(true);
  Ptr p = NewPtrClear(SizeOfLength(size));
  SetAllocation(previous);
  if (!p) Failure(memFullErr);
  return p;
}

void* CObject::operator new(size_t size) { return AllocateObject(size); }

void CObject::operator delete(void* objStorage) {
  ASSERT(objStorage != NULL);
  DisposePtr(static_cast<Ptr>(objStorage));
}

void CObject::Dispose() { delete this; }

CObject* CObject::Copy() {
  Size instanceSize = _getClassInfo()->instanceSize;
  // A class that did not declare itself would be copied short, and its
  // copy's destructor would run past the block.
  Size blockSize = GetPtrSize(reinterpret_cast<Ptr>(this));
  if (!ASSERT_HOLDS(instanceSize == blockSize)) instanceSize = blockSize;
  void* copy = AllocateObject(size_t(instanceSize));
  std::memcpy(copy, static_cast<void*>(this), size_t(instanceSize));
  return static_cast<CObject*>(copy);
}

Boolean CObject::Lock(Boolean) { return true; }

void CObject::GetClassName(Str255 out) const { CopyCToPString(_getClassInfo()->name, out); }
