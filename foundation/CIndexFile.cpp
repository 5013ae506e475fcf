#include "foundation/CIndexFile.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "foundation/CDataFile.h"
#include "foundation/CResFile.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "foundation/ResourceUtils.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

REGISTER_CLASS(CIndexFile, CObject);

namespace {

// The block size for fully cached resource data of `bytes`: an eighth more
// (at least 100,000 bytes), so that appending one element at a time seldom
// moves the block.
Size GrownBytes(Size bytes) {
  return bytes + std::max<Size>(100000, bytes / 8);
}

// Puts the current resource file back when the step ends, by return or by
// failure.
class KeepCurrentResFile {
 public:
  KeepCurrentResFile() : saved_(CurResFile()) {}
  ~KeepCurrentResFile() { UseResFile(saved_); }
  KeepCurrentResFile(const KeepCurrentResFile&) = delete;
  KeepCurrentResFile& operator=(const KeepCurrentResFile&) = delete;

 private:
  int16_t saved_;
};

// Fails with the Resource Manager's error, or resNotFound when it has none.
[[noreturn]] void FailResourceMissing() {
  OSErr err = ResError();
  Failure(err ? err : OSErr(resNotFound));
}

}  // namespace

void CIndexFile::IIndexFile(CFile* file, ResType type, int32_t id, int32_t windowSize, int32_t unit) {
  dataFile = nullptr;
  resFile = nullptr;
  if (file && id == -1) {
    ASSERT_OR_FAIL(member(file, CDataFile));
    dataFile = static_cast<CDataFile*>(file);
  } else if (file) {
    ASSERT_OR_FAIL(member(file, CResFile));
    resFile = static_cast<CResFile*>(file);
  }
  Init(type, id, windowSize, unit);
}

void CIndexFile::IIndexFile(const FSSpec* spec, ResType type, int32_t id, int32_t windowSize, int32_t unit) {
  if (!spec) {
    IIndexFile(nullptr, type, id, windowSize, unit);
    return;
  }
  ASSERT_OR_FAIL(id == -1);  // a resource is named by its resource-file object
  CDataFile* file = new CDataFile;
  file->IDataFile(spec);
  IIndexFile(file, type, id, windowSize, unit);
}

void CIndexFile::IIndexFile(std::nullptr_t, ResType type, int32_t id, int32_t windowSize, int32_t unit) {
  IIndexFile(static_cast<CFile*>(nullptr), type, id, windowSize, unit);
}

void CIndexFile::Changed() {
  static std::atomic<uint64_t> versions{0};
  version = ++versions;
}

void CIndexFile::Init(ResType type, int32_t id, int32_t windowSize, int32_t unit) {
  ASSERT_OR_FAIL(unit > 0 && windowSize >= 0);
  Changed();
  resType = type;
  resId = id;
  cacheSize = windowSize;
  sizeUnit = unit;
  maxBlocks = 0;
  data = nullptr;
  dataResource = nullptr;
  dirty = false;
  base = -1;
  end = 0;
  noFile = !dataFile && !resFile;
  usesResFile = resFile != nullptr;
  fullyCached = cacheSize == 0 || noFile;
}

void CIndexFile::Dispose() {
  __ForgetHandle(&data);
  __ForgetObject(dataFile);
  CObject::Dispose();
}

void CIndexFile::SetSizeUnit(int32_t n) {
  if (n == sizeUnit) return;
  ASSERT_OR_FAIL(n > 0);
  __ForgetHandle(&data);
  sizeUnit = n;
  Changed();
}

void CIndexFile::NewWindow() {
  Handle window = NewHandleOrFail(Size(cacheSize) * sizeUnit);
  __ForgetHandle(&data);
  data = window;
  base = -1;
}

void CIndexFile::OpenDataFork() {
  if (dataFile->refNum == 0) dataFile->Open(fsRdWrPerm);
}

void CIndexFile::Load() {
  if (data || noFile) return;
  Changed();
  if (usesResFile) {
    LoadResource();
  } else if (fullyCached) {
    OpenDataFork();
    data = dataFile->ReadAll();
    maxBlocks = GetHandleSize(data) / sizeUnit;
  } else {
    OpenDataFork();
    int32_t length = dataFile->GetLength();
    NewWindow();
    maxBlocks = length / sizeUnit;
  }
}

void CIndexFile::LoadResource() {
  ASSERT_OR_FAIL(resFile->IsOpen());
  KeepCurrentResFile keep;
  resFile->MakeCurrent();
  if (fullyCached) {
    Handle all = Get1DetachedResource(resType, int16_t(resId));
    if (all && ResError()) Failure(ResError());  // still the resource's: not detached
    if (all) {
      data = all;
      maxBlocks = GetHandleSize(all) / sizeUnit;
      dataResource = Get1UnloadedResource(resType, int16_t(resId));
    }
  } else {
    Handle resource = Get1UnloadedResource(resType, int16_t(resId));
    if (resource) {
      NewWindow();
      dataResource = resource;
      maxBlocks = GetResourceSizeOnDisk(resource) / sizeUnit;
    }
  }
  if (!data) FailResourceMissing();
}

void CIndexFile::Empty() {
  if (fullyCached) {
    Handle none = NewHandleOrFail(0);
    __ForgetHandle(&data);
    data = none;
    cacheSize = 0;
  } else {
    NewWindow();
  }
  maxBlocks = 0;
  dirty = true;
  Changed();
  if (usesResFile) {
    ASSERT_OR_FAIL(resFile->IsOpen());
    KeepCurrentResFile keep;
    resFile->MakeCurrent();
    Handle empty = NewHandleOrFail(0);
    static const unsigned char kNoName[] = {0};
    dataResource = nullptr;  // a replaced resource's handle is disposed
    if (OSErr err = AddOrReplaceResource(empty, resType, int16_t(resId), kNoName)) {
      DisposeHandle(empty);
      Failure(err);
    }
    resFile->Update();
    ReleaseResource(empty);
    LookUpResource();
  } else if (!noFile) {
    OpenDataFork();
  }
}

void CIndexFile::Save() {
  if (!dirty || noFile) return;
  if (usesResFile) {
    SaveResource();
  } else if (fullyCached) {
    dataFile->WriteAll(data);
  } else {
    SaveWindowToDataFork();
  }
  dirty = false;
}

void CIndexFile::SaveResource() {
  ASSERT_OR_FAIL(resFile->IsOpen());
  KeepCurrentResFile keep;
  resFile->MakeCurrent();
  HandleLock lock(data);
  if (fullyCached) {
    const Size bytes = Size(maxBlocks) * sizeUnit;
    LookUpResource();
    const Size storedBytes = GetResourceSizeOnDisk(dataResource);
    if (storedBytes != bytes) ResizeResource(storedBytes, bytes);
    WritePartialResource(dataResource, 0, *data, bytes);
  } else {
    if (base < 0) return;
    ASSERT_OR_FAIL(base < maxBlocks && dataResource);
    WritePartialResource(dataResource, base * sizeUnit, *data, (end - base) * sizeUnit);
  }
  FailResError();
}

// Writes the window back and cuts the fork to the elements, so that those
// dropped by Empty do not come back with the next Load.
void CIndexFile::SaveWindowToDataFork() {
  if (base >= 0) {
    ASSERT_OR_FAIL(base < maxBlocks && !usesResFile);
    dataFile->SetMark(base * sizeUnit, fsFromStart);
    dataFile->WriteSome(*data, (end - base) * sizeUnit);
  }
  const int32_t bytes = maxBlocks * sizeUnit;
  if (dataFile->GetLength() > bytes) dataFile->SetLength(bytes);
}

// Looks the resource up again in the current resource file. A fully cached
// element file outlives the resource file's closing (the handle it held is
// gone then), so the held handle is never used without this.
void CIndexFile::LookUpResource() {
  dataResource = Get1UnloadedResource(resType, int16_t(resId));
  if (!dataResource) FailResourceMissing();
}

Boolean CIndexFile::Exists() {
  if (noFile) return false;
  if (!usesResFile) return dataFile->ExistsOnDisk();
  if (dataResource) return true;
  KeepCurrentResFile keep;
  Boolean opened = false;
  if (!resFile->IsOpen()) {
    if (!resFile->HasResFork()) return false;
    resFile->Open(fsRdPerm);
    opened = true;
  }
  resFile->MakeCurrent();
  Handle resource = Get1UnloadedResource(resType, int16_t(resId));
  if (resource) ReleaseResource(resource);
  if (opened) resFile->Close();
  return resource != nullptr;
}

void CIndexFile::Remove() {
  if (noFile) return;
  if (!usesResFile) {
    if (dataFile->ExistsOnDisk()) dataFile->ThrowOut();
    return;
  }
  if (!resFile->HasResFork()) return;
  KeepCurrentResFile keep;
  Boolean opened = false;
  if (!resFile->IsOpen()) {
    resFile->Open(fsRdWrPerm);
    opened = true;
  }
  resFile->MakeCurrent();
  Handle resource = Get1UnloadedResource(resType, int16_t(resId));
  OSErr err = noErr;
  if (resource) {
    RemoveResource(resource);
    err = ResError();
    if (!err) {
      dataResource = nullptr;
      DisposeHandle(resource);
    }
  }
  if (opened) resFile->Close();
  FailOSErr(err);
}

void CIndexFile::ChangeName(ConstStr63Param name) {
  if (dataFile && dataFile->ExistsOnDisk()) dataFile->ChangeName(name);
}

Handle CIndexFile::GetData() {
  ASSERT(fullyCached);
  return data;
}

void CIndexFile::SetSize(int32_t n) {
  if (n == maxBlocks) return;
  if (n < 0 || int64_t(n) * sizeUnit > INT32_MAX) Failure(OSErr(paramErr));
  Changed();
  const int32_t old = maxBlocks;
  const Size oldBytes = Size(old) * sizeUnit;
  const Size bytes = Size(n) * sizeUnit;
  if (fullyCached) {
    // Only the cache changes; a stored resource takes its size at Save.
    ASSERT_OR_FAIL(data && sizeUnit);
    if (bytes > oldBytes) {
      if (GetHandleSize(data) < bytes) ResizeHandleOrFail(data, usesResFile ? GrownBytes(bytes) : bytes);
      std::memset(*data + oldBytes, 0, size_t(bytes - oldBytes));
    } else {
      ResizeHandleOrFail(data, bytes);
    }
    dirty = true;
    maxBlocks = n;
    return;
  }
  Save();
  if (usesResFile) {
    ASSERT_OR_FAIL(dataResource);
    ResizeResource(oldBytes, bytes);
  } else {
    SetDataForkLength(oldBytes, bytes);
  }
  // The window only shrinks: elements it never read are not in `data`.
  if (n <= base) base = -1;
  end = std::min(end, n);
  maxBlocks = n;
}

// The stored resource takes the new size at once; new bytes are zero. When
// the update fails, the resource keeps its old size.
void CIndexFile::ResizeResource(Size oldBytes, Size bytes) {
  KeepCurrentResFile keep;
  resFile->MakeCurrent();
  LookUpResource();
  resFile->Update();
  ::SetResourceSize(dataResource, bytes);
  FailResError();
  TRY {
    resFile->Update();
  }
  CATCH(code) {
    ::SetResourceSize(dataResource, oldBytes);
    RERAISE;
  }
  ENDTRY
}

void CIndexFile::SetDataForkLength(Size oldBytes, Size bytes) {
  Boolean wasClosed = dataFile->refNum == 0;
  OpenDataFork();
  if (bytes > oldBytes) dataFile->SetLength(oldBytes);  // bytes past the old elements read as zero
  dataFile->SetLength(bytes);
  if (wasClosed) dataFile->Close();
}

void* CIndexFile::GetElement(int32_t i) {
  ASSERT_OR_FAIL(data);
  ASSERT_OR_FAIL(i >= 0 && i < maxBlocks);
  if (!fullyCached && (base < 0 || i < base || i >= end)) ReadWindow(i);
  return *data + Size(i - (fullyCached ? 0 : base)) * sizeUnit;
}

// Reads the window starting at element `first`.
void CIndexFile::ReadWindow(int32_t first) {
  Save();
  ASSERT_OR_FAIL(cacheSize > 0 && (!usesResFile || (resFile->IsOpen() && dataResource)));
  const int32_t n = std::min(cacheSize, maxBlocks - first);
  base = -1;  // the window holds nothing until the read succeeds
  if (usesResFile) {
    KeepCurrentResFile keep;
    resFile->MakeCurrent();
    ReadPartialResource(dataResource, first * sizeUnit, *data, n * sizeUnit);
    FailResError();
  } else {
    dataFile->SetMark(first * sizeUnit, fsFromStart);
    dataFile->ReadSome(*data, n * sizeUnit);
  }
  base = first;
  end = first + n;
}

void CIndexFile::SetElement(int32_t i, const void* source) {
  if (i >= maxBlocks) SetSize(i + 1);
  void* element = GetElement(i);
  if (std::memcmp(element, source, size_t(sizeUnit)) == 0) return;
  std::memmove(element, source, size_t(sizeUnit));
  dirty = true;
  Changed();
}

void CIndexFile::CopyFrom(CIndexFile* other) {
  ASSERT_OR_FAIL(other && other != this && other->data && other->sizeUnit == sizeUnit);
  HandleLock lock(other->data);
  Empty();
  SetSize(other->maxBlocks);
  for (int32_t i = 0; i < other->maxBlocks; ++i) SetElement(i, other->GetElement(i));
  Save();
}

void CIndexFile::SetCacheSize(int32_t n) {
  if (fullyCached || n == cacheSize) return;
  ASSERT_OR_FAIL(n > 0);
  Save();
  ASSERT_OR_FAIL(data);
  ResizeHandleOrFail(data, Size(n) * sizeUnit);
  cacheSize = n;
  base = -1;
}
