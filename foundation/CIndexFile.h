// An element file: an array of fixed-size elements kept as one resource of
// a resource file, as the whole data fork of a file, or in memory only. It
// is either fully cached (all elements in `data`) or read through a window
// of `cacheSize` elements that always starts at the element asked for.
//
// Stored form: no header; element n (from 0) at byte n * sizeUnit. The
// element count is the stored size / sizeUnit; a remainder is ignored. The
// bytes of an element are the caller's: byte order and layout included.
//
// Every step that switches to the element file's resource file puts the
// previous current resource file back, also when the step fails.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/CObject.h"
#include "foundation/Failure.h"

// A condition that callers of the element files keep: reported as an
// assertion, then refused with paramErr instead of going on.
#define ASSERT_OR_FAIL(cond)                            \
  do {                                                  \
    if (!ASSERT_HOLDS(cond)) Failure(OSErr(paramErr));  \
  } while (0)

struct FSSpec;
class CFile;
class CDataFile;
class CResFile;

class CIndexFile : public CObject {
  DECLARE_CLASS(CIndexFile)

 public:
  int32_t maxBlocks;      // number of elements
  Handle data;            // fully cached: all elements; windowed: the window
  Handle dataResource;    // resource storage: the resource, unloaded; else null
  Boolean dirty;          // changed since the last save
  Boolean noFile;         // memory only
  Boolean usesResFile;    // stored as resource (resType, resId)
  Boolean fullyCached;
  ResType resType;
  int32_t resId;          // -1: the whole data fork
  int32_t cacheSize;      // elements in the window; 0 when fully cached
  int32_t sizeUnit;       // bytes per element
  int32_t base;           // first element in the window; -1: window empty
  int32_t end;            // after the last element in the window
  CDataFile* dataFile;    // data-fork storage, owned
  CResFile* resFile;      // resource storage, not owned
  // Taken anew whenever the elements may have changed: no other contents of
  // any element file in this process had the same number.
  uint64_t version;

  // With resId -1 `file` is the CDataFile holding the elements, taken over;
  // otherwise the CResFile holding the resource, used and not owned.
  void IIndexFile(CFile* file, ResType type, int32_t id, int32_t windowSize, int32_t unit);
  // Data-fork storage on a CDataFile of its own made on the FSSpec.
  void IIndexFile(const FSSpec* spec, ResType type, int32_t id, int32_t windowSize, int32_t unit);
  // Memory only, fully cached.
  void IIndexFile(std::nullptr_t, ResType type, int32_t id, int32_t windowSize, int32_t unit);

  // Frees the elements and the owned data file; unsaved changes are lost.
  void Dispose() override;

  void SetSizeUnit(int32_t n);
  // Reads the elements unless loaded; a missing resource fails with -192.
  void Load();
  // No elements, dirty; a resource file gets an empty resource at once.
  void Empty();
  // Writes back what changed; a data fork is cut to the elements. A failed
  // save leaves `dirty` set.
  void Save();
  Boolean Exists();
  void Remove();
  void ChangeName(ConstStr63Param name);

  Handle GetData();
  int32_t GetSize() const { return maxBlocks; }
  // Sets the element count; new elements are zero. A fully cached file
  // changes in memory only: its stored size follows at Save.
  void SetSize(int32_t n);
  // Element i (0-based), valid until the next element operation. An index
  // outside 0..maxBlocks-1 fails with paramErr.
  void* GetElement(int32_t i);
  // Stores element i, growing the file when i is past the end; marks dirty
  // only when the bytes change.
  void SetElement(int32_t i, const void* source);
  // This file becomes a saved copy of `other` (same element size).
  void CopyFrom(CIndexFile* other);
  void SetCacheSize(int32_t n);

 private:
  void Init(ResType type, int32_t id, int32_t windowSize, int32_t unit);
  void Changed();
  void NewWindow();
  void OpenDataFork();
  void LoadResource();
  void SaveResource();
  void SaveWindowToDataFork();
  void LookUpResource();
  void ResizeResource(Size oldBytes, Size bytes);
  void SetDataForkLength(Size oldBytes, Size bytes);
  void ReadWindow(int32_t first);
};
