// Resource sources compiled by the resource compiler into a file of the
// test's scratch folder, opened read-only (and current) while the object
// lives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "tools/rescomp/ResTypes.h"

// The stored bytes of a resource of the current file, or "<missing>".
inline std::string ResourceBytes(ResType type, int16_t id) {
  Handle h = Get1Resource(type, id);
  if (!h) return "<missing>";
  std::string bytes = HandleBytes(h);
  ReleaseResource(h);
  return bytes;
}

class CompiledResources {
 public:
  explicit CompiledResources(const std::string& source) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(CompileSources({{"test.r", source}}, &image, &error)) << error;
    WriteFileBytes(dir_.Path("test.rsrc"), std::string(image.begin(), image.end()));
    FSSpec spec = dir_.Spec("test.rsrc");
    ref_ = FSpOpenResFile(&spec, fsRdPerm);
    EXPECT_GT(ref_, 0) << ResError();
  }
  ~CompiledResources() {
    if (ref_ > 0) CloseResFile(ref_);
  }
  CompiledResources(const CompiledResources&) = delete;
  CompiledResources& operator=(const CompiledResources&) = delete;

 private:
  TempFolder dir_;
  int16_t ref_ = 0;
};

// The error of a source that does not compile, or "" when it compiles.
inline std::string CompileError(const std::string& source) {
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_FALSE(CompileSources({{"a.r", source}}, &image, &error)) << source;
  return error;
}
