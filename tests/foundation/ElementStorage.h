// The storage forms of an element file for tests: memory only, a resource
// or a whole data fork, each fully cached or through a window. A second
// resource file stays current throughout, so a test can check that every
// step puts it back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "foundation/CDataFile.h"
#include "foundation/CResFile.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

enum class Form { Memory, ResourceCached, ResourceWindow, DataCached, DataWindow };

inline const char* FormName(Form form) {
  switch (form) {
    case Form::Memory: return "Memory";
    case Form::ResourceCached: return "ResourceCached";
    case Form::ResourceWindow: return "ResourceWindow";
    case Form::DataCached: return "DataCached";
    case Form::DataWindow: return "DataWindow";
  }
  return "";
}

constexpr ResType kElemType = 'Elem';
constexpr int16_t kElemId = 128;

struct ElementStorage {
  Form form;
  TempFolder dir;
  FSSpec spec;
  CResFile* resFile = nullptr;
  int16_t otherRef = 0;  // the resource file that stays current

  explicit ElementStorage(Form f) : form(f), spec(dir.Spec("elements")) {
    if (IsResource()) {
      resFile = new CResFile;
      resFile->IResFile(&spec);
      resFile->CreateNew('VyBd', 'VyIx');
      resFile->Open(fsRdWrPerm);
    } else if (IsData()) {
      FSpCreate(&spec, 'VyBd', 'VyIx', 0);
    }
    otherRef = CreateAndOpenResFile(dir.Spec("other"));
  }
  ~ElementStorage() {
    if (resFile) resFile->Dispose();
    CloseResFile(otherRef);
  }

  bool IsResource() const { return form == Form::ResourceCached || form == Form::ResourceWindow; }
  bool IsData() const { return form == Form::DataCached || form == Form::DataWindow; }
  bool IsWindowed() const { return form == Form::ResourceWindow || form == Form::DataWindow; }

  // The file argument of the initializers: the resource file, a new data
  // file (taken over by the element file), or none.
  CFile* File() const {
    if (IsResource()) return resFile;
    if (!IsData()) return nullptr;
    CDataFile* file = new CDataFile;
    file->IDataFile(&spec);
    return file;
  }
  int32_t Id() const { return IsData() ? -1 : kElemId; }
  int32_t Window(int32_t size) const { return IsWindowed() ? size : 0; }

  // Closes and reopens the resource file, so that what follows reads the
  // disk; element files on it must be disposed first.
  void Reopen() {
    if (!resFile) return;
    resFile->Close();
    resFile->Open(fsRdWrPerm);
    UseResFile(otherRef);
  }

  // The stored bytes, read from the disk.
  std::string StoredBytes() {
    if (IsData()) return ReadFileBytes(dir.Path("elements"));
    Reopen();
    resFile->MakeCurrent();
    Handle h = Get1Resource(kElemType, kElemId);
    std::string bytes = h ? HandleBytes(h) : std::string("<missing>");
    if (h) ReleaseResource(h);
    UseResFile(otherRef);
    return bytes;
  }
};
