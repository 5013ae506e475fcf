/*
 * Interns short texts in one byte pool, so that equal texts get the same id. AddCString tries the
 * text of the last add, then looks the hash up through Find, and only then lets Append write a new
 * string at usedLength. The hash table is built from the pool on the first add and dropped by
 * Empty and CopyFrom, whose new contents would not fit it. Reading by id needs no table.
 */
#include "foundation/CStringFile.h"

#include <algorithm>
#include <cstring>

#include "foundation/CHashFile.h"
#include "toolbox/memory/Endian.h"

REGISTER_CLASS(CStringFile, CIndexFile);

namespace {

constexpr int32_t kFirstId = 2;        // after the 2-byte count
constexpr uint16_t kManyStrings = 0xFFFF;  // count header: 65535 or more

// The intern table's key for a hash; the one value whose stored key would
// read as a free slot is folded onto its neighbour.
uint32_t InternKey(uint32_t hash) { return hash == 0xA5A5A5A5u ? 0xA5A5A5A4u : hash; }

}  // namespace

uint32_t StringFileHash(const char* text, int32_t length) {
  uint32_t h = 5381;
  for (int32_t i = 0; i < length; ++i) h = h * 33 + uint32_t(int32_t(int8_t(text[i])));
  return h;
}

void CStringFile::InitPool() {
  usedLength = 0;
  numStrings = 0;
  internTable = nullptr;
  ForgetLast();
}

void CStringFile::ForgetLast() {
  lastString[0] = 0;
  lastId = 0;
}

void CStringFile::Dispose() {
  __ForgetObject(internTable);
  CIndexFile::Dispose();
}

void CStringFile::Load() {
  if (data) return;  // loaded already: the strings added since stay
  CIndexFile::Load();
  ForgetLast();
  // Elements are one byte long, so the block count is the length in bytes.
  usedLength = maxBlocks;
  ReadHeader();
}

void CStringFile::ReadHeader() { numStrings = usedLength >= kFirstId ? GetBE16(Bytes()) : 0; }

void CStringFile::Save() {
  // Append grows the pool beyond what it needs; unless cut here, that slack would count as used
  // bytes at the next Load.
  if (internTable) CIndexFile::SetSize(usedLength);
  CIndexFile::Save();
}

void CStringFile::Empty() {
  CIndexFile::Empty();
  usedLength = 0;
  numStrings = 0;
  __ForgetObject(internTable);
  ForgetLast();
}

void CStringFile::CopyFrom(CStringFile* other) {
  __ForgetObject(internTable);  // it would name the old strings
  ForgetLast();
  CIndexFile::CopyFrom(other);
  usedLength = other->usedLength;
  numStrings = other->numStrings;
}

const unsigned char* CStringFile::GetPString(int32_t id) {
  static const unsigned char kEmpty[1] = {0};
  if (!data || id <= 0 || id >= usedLength) return kEmpty;
  const uint8_t* string = Bytes() + id;
  // The whole string must fit: at id 10 with length byte 5, usedLength has to be at least 16. The
  // pointer returned below leads into the pool's block, so an add that grows the pool can make it
  // stale.
  if (id + 1 + string[0] > usedLength) return kEmpty;
  return string;
}

int32_t CStringFile::NextString(int32_t id) {
  if (id == 0) return kFirstId;
  if (!data || id < 0 || id >= usedLength) return usedLength;
  return std::min(id + 1 + Bytes()[id], usedLength);
}

// Calls visit(id) for each string from the first, up to the last one that
// lies wholly inside the used bytes; returns the offset after it.
template <typename Visit>
int32_t CStringFile::WalkStrings(Visit visit) {
  int32_t offset = kFirstId;
  while (data && offset < usedLength && offset + 1 + Bytes()[offset] <= usedLength) {
    visit(offset);
    offset += 1 + Bytes()[offset];
  }
  return offset;
}

int32_t CStringFile::CountStrings() {
  // The header stops at 0xFFFF, so only then is the number found by walking; a smaller header
  // leaves numStrings as it stands.
  if (data && usedLength >= kFirstId && GetBE16(Bytes()) == kManyStrings) {
    numStrings = 0;
    WalkStrings([&](int32_t) { ++numStrings; });
  }
  return numStrings;
}

// Hashes each whole string already in the pool. The walk's end becomes usedLength, which drops a
// cut-off last string and, for an empty pool, gives 2, keeping the count bytes free. internTable
// is set only after success; on failure the partial table is disposed.
void CStringFile::MakeInternTable() {
  CHashFile* table = new CHashFile;
  TRY {
    table->IHashFile(nullptr, 'Stri', 0, 0, 8, 4);
    table->Empty();
    table->SetSize(numStrings + numStrings / 16);
    int32_t count = 0;
    usedLength = WalkStrings([&](int32_t id) {
      const char* text = reinterpret_cast<const char*>(Bytes()) + id + 1;
      uint32_t key[2] = {InternKey(StringFileHash(text, Bytes()[id])), 0};
      table->Insert(key, &id, 32000);
      ++count;
    });
    numStrings = count;
  }
  CATCH(code) {
    table->Dispose();
    RERAISE;
  }
  ENDTRY
  internTable = table;
}

int32_t CStringFile::Find(const char* text, int32_t length, uint32_t hash) {
  uint32_t key[2] = {InternKey(hash), 0};
  int32_t id = 0;
  // Different texts can share a hash, so each id stored under the key is tried in turn and its
  // bytes compared.
  for (int32_t i = 0; internTable->Lookup(key, &id, i); ++i) {
    if (id < kFirstId || id + 1 + length > usedLength) continue;
    if (Bytes()[id] == length && std::memcmp(Bytes() + id + 1, text, size_t(length)) == 0) return id;
  }
  return 0;
}

int32_t CStringFile::Append(const char* text, int32_t length, uint32_t hash) {
  const int32_t id = usedLength;
  // Grows by at least half to keep resizing rare: with 100 blocks, 95 used and a text of 8, 104
  // are needed and 150 are made.
  if (usedLength + length + 1 >= maxBlocks) CIndexFile::SetSize(std::max(usedLength + length + 1, maxBlocks + maxBlocks / 2));
  // Fetched after SetSize, since growing can move the block.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*data);
  bytes[id] = uint8_t(length);
  std::memcpy(bytes + id + 1, text, size_t(length));
  usedLength += length + 1;
  ++numStrings;
  PutBE16(bytes, numStrings >= kManyStrings ? kManyStrings : uint16_t(numStrings));
  dirty = true;
  uint32_t key[2] = {InternKey(hash), 0};
  internTable->Insert(key, &id, 32000);
  return id;
}

int32_t CStringFile::AddCString(const char* text) {
  if (!text || !*text) return 0;
  if (!internTable) MakeInternTable();
  const int32_t length = int32_t(strnlen(text, kMaxText));
  if (lastId && std::strlen(lastString) == size_t(length) && std::memcmp(text, lastString, size_t(length)) == 0)
    return lastId;
  const uint32_t hash = StringFileHash(text, length);
  int32_t id = Find(text, length, hash);
  if (!id) id = Append(text, length, hash);
  std::memcpy(lastString, text, size_t(length));
  lastString[length] = 0;
  lastId = id;
  return id;
}

int32_t CStringFile::AddPString(const unsigned char* text) {
  char buffer[256];
  // The buffer holds the longest Pascal string, 255 characters, and its end mark. A zero byte
  // inside the text ends it early in AddCString.
  std::memcpy(buffer, text + 1, text[0]);
  buffer[text[0]] = 0;
  return AddCString(buffer);
}
