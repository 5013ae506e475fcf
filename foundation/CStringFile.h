// A pool of shared short strings, each stored once and named by the byte
// offset of its length byte (its id). Id 0 is the empty string and is never
// stored. The pool is an element file of one-byte elements, always fully
// cached; an in-memory hash table from string hash to id finds a string
// that is already there.
//
// Stored form (the layout of a string-list resource):
//   0   2 bytes  number of strings, big-endian; 0xFFFF: 65535 or more,
//                counted by walking the pool
//   2   ...      the strings one after another, each a length byte and
//                that many characters
// The first string has id 2, the next 2 + its length + 1, and so on.
#pragma once

#include "foundation/CIndexFile.h"

class CHashFile;

class CStringFile : public CIndexFile {
  DECLARE_CLASS(CStringFile)

 public:
  static constexpr int kMaxText = 64;  // characters of a text that are kept

  int32_t usedLength;      // bytes in use; the next string goes here
  int32_t numStrings;
  CHashFile* internTable;  // string hash -> id; made on the first add, owned
  char lastString[kMaxText + 1];  // the text of the last add
  int32_t lastId;                 // the id that add returned

  template <typename FileOrSpec>
  void IStringFile(FileOrSpec file, ResType type, int32_t id) {
    IIndexFile(file, type, id, 0, 1);
    InitPool();
  }

  void Dispose() override;
  void Load();
  // Cuts the slack of added strings, then writes back.
  void Save();
  void Empty();
  void CopyFrom(CStringFile* other);

  // Bytes in use.
  int32_t GetSize() const { return usedLength; }
  // The length-prefixed string at `id`; the empty string for 0, for an id
  // outside the pool, and for a string that would run past its end.
  const unsigned char* GetPString(int32_t id);
  // The id after the string at `id`; NextString(0) is the first string.
  // usedLength at the end of the pool.
  int32_t NextString(int32_t id);
  int32_t CountStrings();
  // The id of the text (its first 64 characters), added when new; 0 for an
  // empty text.
  int32_t AddCString(const char* text);
  int32_t AddPString(const unsigned char* text);

 private:
  void InitPool();
  void ForgetLast();
  void ReadHeader();
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(*data); }
  template <typename Visit>
  int32_t WalkStrings(Visit visit);
  void MakeInternTable();
  int32_t Find(const char* text, int32_t length, uint32_t hash);
  int32_t Append(const char* text, int32_t length, uint32_t hash);
};

// The pool's string hash: h = h * 33 + c from 5381, c a signed byte.
uint32_t StringFileHash(const char* text, int32_t length);
