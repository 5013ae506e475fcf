// The Memory Manager: relocatable blocks (handles) and non-relocatable blocks
// (pointers). A handle points to a master pointer that points to the block;
// the block carries its size, its lock and purge state and, for resources,
// the resource entry that owns it.
//
// A locked block never moves: growing a locked handle fails with
// memLockedErr, shrinking it works in place. Every call sets MemError().
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/memory/MacTypes.h"

// HGetState / HSetState bits.
enum : int8_t {
  kHandleLockedBit = int8_t(0x80),
  kHandlePurgeableBit = 0x40,
  kHandleResourceBit = 0x20,
};

// A length in bytes as a block size; -1 when Size cannot hold it, which
// every allocation and resize here refuses with memFullErr.
inline Size SizeOfLength(size_t length) { return length <= size_t(INT32_MAX) ? Size(length) : -1; }

Handle NewHandle(Size size);
Handle NewHandleClear(Size size);
Handle TempNewHandle(Size size, OSErr* resultCode);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
void SetHandleSize(Handle h, Size newSize);
OSErr HandToHand(Handle* theHndl);  // replaces *theHndl by a new copy
OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, Size size);
OSErr PtrAndHand(const void* ptr, Handle h, Size size);
OSErr HandAndHand(Handle src, Handle dst);
void HLock(Handle h);
void HUnlock(Handle h);
void HPurge(Handle h);
void HNoPurge(Handle h);
int8_t HGetState(Handle h);
void HSetState(Handle h, int8_t flags);
void EmptyHandle(Handle h);
Boolean IsTempHandle(Handle h);

Ptr NewPtr(Size size);
Ptr NewPtrClear(Size size);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);

void BlockMove(const void* src, void* dst, Size count);
void BlockMoveData(const void* src, void* dst, Size count);

OSErr MemError();

// The resource entry that owns a handle (null for ordinary handles). Used by
// the Resource Manager only; it also sets kHandleResourceBit.
void* GetHandleOwner(Handle h);
void SetHandleOwner(Handle h, void* owner);

// Test hook: after `after` more successful allocations, the next `count`
// allocations fail with memFullErr. TBFailAllocations(-1, 0) turns it off.
void TBFailAllocations(int32_t after, int32_t count);
// Number of live handles and pointers, for leak checks in tests.
int32_t TBLiveBlocks();
