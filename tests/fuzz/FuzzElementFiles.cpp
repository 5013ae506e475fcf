// An element file whose data fork is the input, read as a plain element
// file, a hash table or a string pool, fully cached or through a window.
// The first byte picks the kind and the element size.
#include "FuzzSupport.h"
#include "foundation/CHashFile.h"
#include "foundation/CStringFile.h"

namespace {

constexpr int32_t kWindow = 16;
constexpr int32_t kMaxVisits = 4096;  // elements or strings visited per input

void ReadElements(uint8_t choice, const FSSpec* spec) {
  auto* file = new CIndexFile;
  file->IIndexFile(spec, 'Elem', -1, (choice & 4) ? kWindow : 0, 1 + (choice >> 3));
  Refusable([&] {
    file->Load();
    for (int32_t i = 0; i < file->GetSize() && i < kMaxVisits; ++i) file->GetElement(i);
  });
  file->Dispose();
}

void ReadHashTable(uint8_t choice, const FSSpec* spec) {
  const int16_t keyLen = int16_t(4 + (choice >> 3) % 5);
  const int32_t unit = keyLen + ((choice & 0x80) ? 2 : 4);
  auto* table = new CHashFile;
  table->IHashFile(spec, 'Hash', -1, (choice & 4) ? kWindow : 0, unit, keyLen);
  Refusable([&] {
    table->Load();
    const uint32_t keys[][2] = {{0, 0}, {1, 2}, {0xA5A5A5A5, 0xA5A5A5A5}, {0x12345678, 0x9ABCDEF0}};
    int32_t value = 0;
    for (const auto& key : keys)
      for (int32_t n = 0; n < 3; ++n) table->Lookup(key, &value, n);
    table->Insert(keys[1], &value, 0);
    table->Insert(keys[3], &value, -1);
  });
  table->Dispose();
}

void ReadStringPool(const FSSpec* spec) {
  auto* pool = new CStringFile;
  pool->IStringFile(spec, 'STR#', -1);
  Refusable([&] {
    pool->Load();
    pool->CountStrings();
    int32_t id = pool->NextString(0);
    for (int32_t n = 0; n < kMaxVisits && id < pool->GetSize(); ++n) {
      pool->GetPString(id);
      id = pool->NextString(id);
    }
    pool->AddCString("Sicilian");
  });
  pool->Dispose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  WriteFuzzFile("elements", data + 1, size - 1);
  const FSSpec spec = FuzzSpec("elements");
  switch (data[0] & 3) {
    case 0: ReadElements(data[0], &spec); break;
    case 1: ReadHashTable(data[0], &spec); break;
    default: ReadStringPool(&spec); break;
  }
  return 0;
}
