#include "toolbox/memory/MacMemory.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "toolbox/memory/FailureHook.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POISON(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define POISON(addr, size) ((void)(addr), (void)(size))
#define UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

namespace {

constexpr uint32_t kMasterMagic = 0x48444c45;  // 'HDLE'
constexpr Size kMaxBlock = 0x40000000;         // 1 GB: larger requests fail

// A block keeps spare capacity past its size, so that growing a handle a
// little at a time costs amortised constant time. The spare bytes are
// poisoned in sanitizer builds: reading past the size is still caught.
struct MasterBlock {
  Ptr ptr;  // must stay first: a Handle is the address of this field
  Size size;
  Size capacity;
  int8_t state;
  bool temp;
  void* owner;
  uint32_t magic;
};

// Sits before a pointer block; its alignment keeps the block aligned for any
// object (objects are allocated as pointer blocks).
struct alignas(std::max_align_t) PtrHeader {
  Size size;
  uint32_t magic;
};
constexpr uint32_t kPtrMagic = 0x50545242;  // 'PTRB'

// MemError is kept per thread.
thread_local constinit OSErr gMemErr = noErr;
FailureHook gAllocationHook;

// Live blocks are counted per thread, in a slot that only its thread
// writes, so that threads allocating together do not contend. A slot goes
// back to the free list when its thread ends and keeps its count for the
// next thread that takes it; slots are never freed. The live count is the
// sum over all slots: a block freed on another thread than the one that
// made it counts -1 there.
struct CountSlot {
  std::atomic<int32_t> count{0};
  CountSlot* nextAll = nullptr;
  CountSlot* nextFree = nullptr;
};
constinit std::mutex gSlotsMutex;
constinit CountSlot* gAllSlots = nullptr;
constinit CountSlot* gFreeSlots = nullptr;
thread_local constinit CountSlot* tSlot = nullptr;

void ReleaseSlot(void* slot) {
  std::lock_guard<std::mutex> lock(gSlotsMutex);
  static_cast<CountSlot*>(slot)->nextFree = gFreeSlots;
  gFreeSlots = static_cast<CountSlot*>(slot);
  tSlot = nullptr;
}

// The key whose destructor gives a thread's slot back when the thread ends.
pthread_key_t SlotKey() {
  static const pthread_key_t key = [] {
    pthread_key_t made;
    pthread_key_create(&made, ReleaseSlot);
    return made;
  }();
  return key;
}

CountSlot* ClaimSlot() {
  const pthread_key_t key = SlotKey();
  std::lock_guard<std::mutex> lock(gSlotsMutex);
  CountSlot* slot = gFreeSlots;
  if (slot) {
    gFreeSlots = slot->nextFree;
  } else {
    slot = new CountSlot;
    slot->nextAll = gAllSlots;
    gAllSlots = slot;
  }
  pthread_setspecific(key, slot);
  tSlot = slot;
  return slot;
}

void CountBlocks(int32_t change) {
  CountSlot* slot = tSlot ? tSlot : ClaimSlot();
  slot->count.store(slot->count.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

MasterBlock* Master(Handle h) { return reinterpret_cast<MasterBlock*>(h); }

bool ValidHandle(Handle h) { return h && Master(h)->magic == kMasterMagic; }

bool InjectedFailure() { return gAllocationHook.Fires(); }

// Allocates raw storage for a block of `size` bytes (at least one byte, so
// that a zero-size handle still has a unique address).
char* RawAlloc(Size size, bool clear) {
  if (size < 0 || size > kMaxBlock || InjectedFailure()) return nullptr;
  size_t n = size ? size_t(size) : 1;
  return static_cast<char*>(clear ? std::calloc(1, n) : std::malloc(n));
}

Handle MakeHandle(Size size, bool clear, bool temp) {
  char* data = RawAlloc(size, clear);
  if (!data) {
    gMemErr = memFullErr;
    return nullptr;
  }
  auto* m = new (std::nothrow) MasterBlock{data, size, size, 0, temp, nullptr, kMasterMagic};
  if (!m) {
    std::free(data);
    gMemErr = memFullErr;
    return nullptr;
  }
  CountBlocks(1);
  gMemErr = noErr;
  return &m->ptr;
}

// Moves the block to one of at least `needed` bytes, half as large again as
// before when that can be had.
bool Reserve(MasterBlock* m, Size needed) {
  Size wanted = std::max(needed, std::min(kMaxBlock, m->capacity + m->capacity / 2));
  UNPOISON(m->ptr, m->capacity);
  char* grown = static_cast<char*>(std::realloc(m->ptr, size_t(wanted)));
  if (!grown && wanted > needed) {
    wanted = needed;
    grown = static_cast<char*>(std::realloc(m->ptr, size_t(wanted)));
  }
  if (!grown) {
    POISON(m->ptr + m->size, m->capacity - m->size);
    return false;
  }
  m->ptr = grown;
  m->capacity = wanted;
  POISON(m->ptr + m->size, m->capacity - m->size);
  return true;
}

}  // namespace

Handle NewHandle(Size size) { return MakeHandle(size, false, false); }
Handle NewHandleClear(Size size) { return MakeHandle(size, true, false); }

Handle TempNewHandle(Size size, OSErr* resultCode) {
  Handle h = MakeHandle(size, false, true);
  if (resultCode) *resultCode = gMemErr;
  return h;
}

void DisposeHandle(Handle h) {
  if (!ValidHandle(h)) {
    gMemErr = h ? nilHandleErr : noErr;
    return;
  }
  MasterBlock* m = Master(h);
  UNPOISON(m->ptr, m->capacity);
  std::free(m->ptr);
  m->magic = 0;
  delete m;
  CountBlocks(-1);
  gMemErr = noErr;
}

Size GetHandleSize(Handle h) {
  if (!ValidHandle(h)) {
    gMemErr = nilHandleErr;
    return 0;
  }
  gMemErr = noErr;
  return Master(h)->size;
}

void SetHandleSize(Handle h, Size newSize) {
  if (!ValidHandle(h)) {
    gMemErr = nilHandleErr;
    return;
  }
  MasterBlock* m = Master(h);
  if (newSize < 0 || newSize > kMaxBlock) {
    gMemErr = memFullErr;
    return;
  }
  if (newSize <= m->size) {  // shrinking never moves the block
    POISON(m->ptr + newSize, m->size - newSize);
    m->size = newSize;
    gMemErr = noErr;
    return;
  }
  if (m->state & kHandleLockedBit) {
    gMemErr = memLockedErr;
    return;
  }
  if (InjectedFailure()) {
    gMemErr = memFullErr;
    return;
  }
  if (newSize > m->capacity && !Reserve(m, newSize)) {
    gMemErr = memFullErr;
    return;
  }
  UNPOISON(m->ptr + m->size, newSize - m->size);
  m->size = newSize;
  gMemErr = noErr;
}

OSErr HandToHand(Handle* theHndl) {
  if (!theHndl || !ValidHandle(*theHndl)) return gMemErr = nilHandleErr;
  Handle src = *theHndl;
  Handle copy = NewHandle(GetHandleSize(src));
  if (!copy) return gMemErr;
  std::memcpy(*copy, *src, size_t(GetHandleSize(src)));
  *theHndl = copy;
  return gMemErr = noErr;
}

OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, Size size) {
  Handle h = NewHandle(size);
  if (!h) return gMemErr;
  if (size) std::memcpy(*h, srcPtr, size_t(size));
  *dstHndl = h;
  return gMemErr = noErr;
}

OSErr PtrAndHand(const void* ptr, Handle h, Size size) {
  Size old = GetHandleSize(h);
  if (gMemErr) return gMemErr;
  SetHandleSize(h, old + size);
  if (gMemErr) return gMemErr;
  if (size) std::memmove(*h + old, ptr, size_t(size));
  return noErr;
}

OSErr HandAndHand(Handle src, Handle dst) {
  if (!ValidHandle(src)) return gMemErr = nilHandleErr;
  // Appending a handle to itself: grow first, then copy the original bytes.
  Size n = GetHandleSize(src);
  Size old = GetHandleSize(dst);
  if (gMemErr) return gMemErr;
  SetHandleSize(dst, old + n);
  if (gMemErr) return gMemErr;
  std::memmove(*dst + old, *src, size_t(n));
  return noErr;
}

void HLock(Handle h) {
  if (ValidHandle(h)) Master(h)->state |= kHandleLockedBit;
  gMemErr = ValidHandle(h) ? noErr : nilHandleErr;
}

void HUnlock(Handle h) {
  if (ValidHandle(h)) Master(h)->state &= ~kHandleLockedBit;
  gMemErr = ValidHandle(h) ? noErr : nilHandleErr;
}

void HPurge(Handle h) {
  if (ValidHandle(h)) Master(h)->state |= kHandlePurgeableBit;
}

void HNoPurge(Handle h) {
  if (ValidHandle(h)) Master(h)->state &= ~kHandlePurgeableBit;
}

int8_t HGetState(Handle h) {
  if (!ValidHandle(h)) {
    gMemErr = nilHandleErr;
    return 0;
  }
  gMemErr = noErr;
  MasterBlock* m = Master(h);
  return int8_t(m->state | (m->owner ? kHandleResourceBit : 0));
}

void HSetState(Handle h, int8_t flags) {
  if (!ValidHandle(h)) {
    gMemErr = nilHandleErr;
    return;
  }
  // The resource bit follows the owner and cannot be set by hand.
  Master(h)->state = int8_t(flags & ~kHandleResourceBit);
  gMemErr = noErr;
}

void EmptyHandle(Handle h) { SetHandleSize(h, 0); }

Boolean IsTempHandle(Handle h) { return ValidHandle(h) && Master(h)->temp; }

void* GetHandleOwner(Handle h) { return ValidHandle(h) ? Master(h)->owner : nullptr; }

void SetHandleOwner(Handle h, void* owner) {
  if (ValidHandle(h)) Master(h)->owner = owner;
}

static Ptr MakePtr(Size size, bool clear) {
  char* raw = size < 0 || size > kMaxBlock ? nullptr : RawAlloc(size + Size(sizeof(PtrHeader)), clear);
  if (!raw) {
    gMemErr = memFullErr;
    return nullptr;
  }
  auto* header = reinterpret_cast<PtrHeader*>(raw);
  header->size = size;
  header->magic = kPtrMagic;
  CountBlocks(1);
  gMemErr = noErr;
  return raw + sizeof(PtrHeader);
}

Ptr NewPtr(Size size) { return MakePtr(size, false); }
Ptr NewPtrClear(Size size) { return MakePtr(size, true); }

void DisposePtr(Ptr p) {
  if (!p) return;
  auto* header = reinterpret_cast<PtrHeader*>(p - sizeof(PtrHeader));
  if (header->magic != kPtrMagic) {
    gMemErr = memWZErr;
    return;
  }
  header->magic = 0;
  std::free(header);
  CountBlocks(-1);
  gMemErr = noErr;
}

Size GetPtrSize(Ptr p) {
  if (!p) return 0;
  return reinterpret_cast<PtrHeader*>(p - sizeof(PtrHeader))->size;
}

void BlockMove(const void* src, void* dst, Size count) {
  if (count > 0) std::memmove(dst, src, size_t(count));
}

void BlockMoveData(const void* src, void* dst, Size count) { BlockMove(src, dst, count); }

OSErr MemError() { return gMemErr; }

void TBFailAllocations(int32_t after, int32_t count) {
  gAllocationHook.Set(after, count);
}

int32_t TBLiveBlocks() {
  std::lock_guard<std::mutex> lock(gSlotsMutex);
  int32_t live = 0;
  for (const CountSlot* slot = gAllSlots; slot; slot = slot->nextAll) live += slot->count.load(std::memory_order_relaxed);
  return live;
}
