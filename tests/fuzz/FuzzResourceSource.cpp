// Resource source text, parsed and compiled into a resource-fork image.
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "tools/rescomp/ResTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInit();
  const std::vector<std::pair<std::string, std::string>> files = {
      {"input.r", std::string(reinterpret_cast<const char*>(data), size)}};
  std::vector<uint8_t> image;
  std::string error;
  Refusable([&] { CompileSources(files, &image, &error); });
  return 0;
}
