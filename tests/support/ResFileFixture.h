// Resource files written in the test's scratch folder and opened again
// read-only, so that lookups read the stored forks; closed with the object.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "FileTestSupport.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

struct ResourceBytes {
  ResType type;
  int16_t id;
  std::vector<uint8_t> bytes;
};

class ResFiles {
 public:
  ResFiles() = default;
  ResFiles(const ResFiles&) = delete;
  ResFiles& operator=(const ResFiles&) = delete;
  ~ResFiles() {
    for (auto it = refs_.rbegin(); it != refs_.rend(); ++it) CloseResFile(*it);
  }

  // Writes a file holding the resources and opens it; it becomes current.
  int16_t Open(const char* name, std::initializer_list<ResourceBytes> resources) {
    FSSpec spec = dir_.Spec(name);
    int16_t ref = CreateAndOpenResFile(spec);
    for (const ResourceBytes& r : resources) {
      Handle h = NewHandle(Size(r.bytes.size()));
      std::memcpy(*h, r.bytes.data(), r.bytes.size());
      AddResource(h, r.type, r.id, nullptr);
      EXPECT_EQ(ResError(), noErr);
    }
    CloseResFile(ref);
    ref = FSpOpenResFile(&spec, fsRdPerm);
    EXPECT_GT(ref, 0) << ResError();
    refs_.push_back(ref);
    return ref;
  }

 private:
  TempFolder dir_;
  std::vector<int16_t> refs_;
};
