/*
 * Tests CStringFile, a pool that stores each distinct text once and names it by the byte offset of
 * its entry. The pool's bytes begin with a two-byte big-endian count, followed by the texts, each
 * behind a length byte. The tests add texts and check ids, bytes and counts, first in memory and
 * then through save and load. The parameterized ones repeat this for several storage forms
 * supplied by ElementStorage.
 */
#include "foundation/CStringFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ElementStorage.h"
#include "TestSupport.h"
#include "toolbox/memory/Endian.h"

namespace {

CStringFile* NewPool() {
  auto* pool = new CStringFile;
  pool->IStringFile(nullptr, 'NMiX', 0);
  pool->Empty();
  return pool;
}

std::string Text(CStringFile* pool, int32_t id) {
  return PText(pool->GetPString(id));
}

std::string PoolBytes(CStringFile* pool) { return std::string(*pool->data, size_t(pool->usedLength)); }

// Player, event and site names of the corpus, in file order.
std::vector<std::string> CorpusNames() {
  std::vector<std::string> names;
  for (const char* file : {"engine-games.pgn", "puzzles.pgn"}) {
    std::ifstream in(CorpusPath(file));
    for (std::string line; std::getline(in, line);) {
      for (const char* tag : {"[White \"", "[Black \"", "[Event \"", "[Site \""}) {
        if (line.rfind(tag, 0) != 0) continue;
        size_t start = std::strlen(tag), end = line.rfind('"');
        // An empty value has its closing quote right at start, and a line without a closing quote
        // finds the opening one before start; both are skipped. Repeated names are kept.
        if (end > start) names.push_back(line.substr(start, end - start));
      }
    }
  }
  return names;
}

TEST(CStringFile, IdsAreByteOffsets) {
  CStringFile* pool = NewPool();
  EXPECT_EQ(pool->AddCString(""), 0);
  EXPECT_EQ(pool->AddCString(nullptr), 0);
  // The first text follows the two count bytes. "abc" takes 1 + 3 bytes, so "hello" lands at 6 and
  // ends at 12. Empty and null texts share id 0 and are not counted.
  EXPECT_EQ(pool->AddCString("abc"), 2);
  EXPECT_EQ(pool->AddCString("hello"), 6);
  EXPECT_EQ(pool->AddCString("abc"), 2);
  EXPECT_EQ(pool->AddPString(reinterpret_cast<const unsigned char*>("\x05hello")), 6);
  EXPECT_EQ(pool->CountStrings(), 2);
  // The literal is split after \x03 because a, b and c are hex digits and would join the escape.
  // The explicit length keeps the leading zero byte from ending the string.
  EXPECT_EQ(PoolBytes(pool), std::string("\0\x02\x03" "abc\x05hello", 12));
  EXPECT_EQ(pool->NextString(0), 2);
  EXPECT_EQ(pool->NextString(2), 6);
  EXPECT_EQ(pool->NextString(6), 12);
  EXPECT_EQ(Text(pool, 0), "");
  EXPECT_EQ(Text(pool, pool->usedLength), "");
  EXPECT_EQ(pool->GetSize(), 12);
  pool->Dispose();
}

TEST(CStringFile, ShorterBeginningIsNeverTheLongerText) {
  CStringFile* pool = NewPool();
  int32_t abc = pool->AddCString("abc");
  int32_t abcdef = pool->AddCString("abcdef");
  EXPECT_EQ(pool->AddCString("abc"), abc);
  EXPECT_EQ(pool->AddCString("abcdef"), abcdef);
  int32_t abcd = pool->AddCString("abcd");
  EXPECT_NE(abcd, abcdef);
  EXPECT_EQ(Text(pool, abcd), "abcd");
  pool->Dispose();
}

TEST(CStringFile, TextsAreCutTo64Characters) {
  CStringFile* pool = NewPool();
  std::string seventy(70, 'x');
  for (int i = 0; i < 70; ++i) seventy[size_t(i)] = char('A' + i % 26);
  int32_t id = pool->AddCString(seventy.c_str());
  EXPECT_EQ(Text(pool, id), seventy.substr(0, 64));
  // Another text in between makes the next call search the pool instead of repeating its last
  // answer.
  pool->AddCString("other");
  EXPECT_EQ(pool->AddCString(seventy.c_str()), id);
  EXPECT_EQ(pool->AddCString(seventy.substr(0, 64).c_str()), id);
  pool->Dispose();
}

// The "same as the last call" answer never outlives the pool it came from.
TEST(CStringFile, LastTextShortcutIsReset) {
  CStringFile* pool = NewPool();
  pool->AddCString("Bob");
  // "Bob" fills bytes 2 to 5. After Empty the same text must get 2; a remembered 6 would point
  // past the end.
  EXPECT_EQ(pool->AddCString("Anand"), 6);
  pool->Empty();
  EXPECT_EQ(pool->AddCString("Anand"), 2);

  CStringFile* other = NewPool();
  other->AddCString("Carlsen");
  pool->CopyFrom(other);
  // CopyFrom brought in "Carlsen" at 2 with 1 + 7 bytes, so the next free offset is 10. The answer
  // from before the copy was 2, which is now another text.
  EXPECT_EQ(pool->AddCString("Anand"), 10);
  EXPECT_EQ(Text(pool, 10), "Anand");
  EXPECT_EQ(pool->AddCString("Carlsen"), 2);

  // An add that fails leaves no answer behind.
  pool->AddCString("Bob");
  TBFailAllocations(0, 1);
  EXPECT_EQ(CaughtCode([&] { pool->AddCString("Xavier Vallejo Pons"); }), memFullErr);
  TBFailAllocations(-1, 0);
  // Had the failed call been remembered, this would return an id where no text was ever stored.
  int32_t id = pool->AddCString("Xavier Vallejo Pons");
  EXPECT_EQ(Text(pool, id), "Xavier Vallejo Pons");
  other->Dispose();
  pool->Dispose();
}

TEST(CStringFile, MoreThan65535Strings) {
  TempFolder dir;
  FSSpec spec = dir.Spec("names");
  FSpCreate(&spec, 'VyBd', 'NMiX', 0);
  auto* pool = new CStringFile;
  pool->IStringFile(&spec, 'NMiX', -1);
  pool->Empty();
  char name[16];
  for (int i = 0; i < 70000; ++i) {
    std::snprintf(name, sizeof name, "n%d", i);
    pool->AddCString(name);
  }
  // The stored count has 16 bits and stops at 65535. After loading, numStrings starts from that
  // value, while CountStrings still finds all 70000.
  EXPECT_EQ(GetBE16(*pool->data), 0xFFFF);
  EXPECT_EQ(pool->CountStrings(), 70000);
  pool->Save();
  int32_t end = pool->usedLength;
  pool->Dispose();

  pool = new CStringFile;
  pool->IStringFile(&spec, 'NMiX', -1);
  pool->Load();
  EXPECT_EQ(pool->numStrings, 65535);
  EXPECT_EQ(pool->CountStrings(), 70000);
  // The last text added: six characters and a length byte, so it starts 7 bytes before the end.
  EXPECT_EQ(pool->AddCString("n69999"), end - 7);
  EXPECT_EQ(pool->AddCString("new"), end);
  EXPECT_EQ(pool->numStrings, 70001);
  pool->Dispose();
}

// A length byte that runs past the end is no string.
TEST(CStringFile, DamagedTailIsNoString) {
  TempFolder dir;
  // The count says 2, but the entry at offset 6 claims nine characters with just two bytes left.
  // NextString steps from it to the end of the data, 9.
  WriteFileBytes(dir.Path("names"), std::string("\0\x02\x03" "abc\x09xy", 9));
  FSSpec spec = dir.Spec("names");
  auto* pool = new CStringFile;
  pool->IStringFile(&spec, 'NMiX', -1);
  pool->Load();
  EXPECT_EQ(Text(pool, 2), "abc");
  EXPECT_EQ(Text(pool, 6), "");
  EXPECT_EQ(pool->NextString(6), 9);
  EXPECT_EQ(pool->AddCString("abc"), 2);
  EXPECT_EQ(pool->AddCString("new"), 6);  // appended after the last whole string
  EXPECT_EQ(Text(pool, 6), "new");
  pool->Dispose();

  // A single byte is too short even for the count, so the pool loads as empty and the first text
  // gets offset 2 as usual.
  WriteFileBytes(dir.Path("names"), std::string("\x01", 1));
  pool = new CStringFile;
  pool->IStringFile(&spec, 'NMiX', -1);
  pool->Load();
  EXPECT_EQ(pool->CountStrings(), 0);
  EXPECT_EQ(Text(pool, 1), "");
  EXPECT_EQ(pool->AddCString("first"), 2);
  pool->Dispose();
}

class StringFileForms : public testing::TestWithParam<Form> {
 protected:
  ElementStorage store{GetParam()};

  // Can be called again once the earlier pool is disposed: store.File() hands out the shared
  // resource file, or a new data file that the pool takes over.
  CStringFile* Make() {
    auto* pool = new CStringFile;
    pool->IStringFile(store.File(), kElemType, store.Id());
    return pool;
  }
};

// The corpus names, interned, saved and loaded: the stored bytes are the
// distinct names in order of first use, and a load then save keeps them.
TEST_P(StringFileForms, CorpusNamesRoundTrip) {
  std::vector<std::string> names = CorpusNames();
  // Unreadable corpus files would yield no names at all, and the loops below would then pass
  // without testing anything.
  ASSERT_GT(names.size(), 4000u);
  std::string expected(2, '\0');
  std::set<std::string> seen;
  std::vector<int32_t> ids;
  CStringFile* pool = Make();
  pool->Empty();
  for (const std::string& name : names) {
    std::string kept = name.substr(0, 64);
    int32_t id = pool->AddCString(name.c_str());
    // insert reports true only for a text not seen before. Such a text must land at the current
    // end of the expected bytes; a repeated one adds nothing.
    if (seen.insert(kept).second) {
      ASSERT_EQ(id, int32_t(expected.size()));
      expected += char(kept.size());
      expected += kept;
    }
    ids.push_back(id);
  }
  PutBE16(expected.data(), uint16_t(seen.size()));
  EXPECT_EQ(PoolBytes(pool), expected);
  pool->Save();
  EXPECT_EQ(pool->GetSize(), int32_t(expected.size()));
  if (store.form == Form::Memory) {
    pool->Dispose();
    return;
  }
  // The pool goes first, because StoredBytes closes and reopens the resource file it works on.
  pool->Dispose();
  EXPECT_EQ(store.StoredBytes(), expected);

  pool = Make();
  pool->Load();
  EXPECT_EQ(pool->CountStrings(), int32_t(seen.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(Text(pool, ids[i]), names[i].substr(0, 64));
    ASSERT_EQ(pool->AddCString(names[i].c_str()), ids[i]);
  }
  EXPECT_FALSE(pool->dirty);
  // Finding known names added nothing, so dirty is set by hand before saving; the stored bytes
  // must come out the same.
  pool->dirty = true;
  pool->Save();
  pool->Dispose();
  EXPECT_EQ(store.StoredBytes(), expected);
}

TEST_P(StringFileForms, CopyFromKeepsIds) {
  CStringFile* source = NewPool();
  for (const char* name : {"Fischer, Robert J.", "Spassky, Boris V.", "Reykjavik"}) source->AddCString(name);
  CStringFile* pool = Make();
  pool->Empty();
  pool->AddCString("stale");
  pool->CopyFrom(source);
  EXPECT_EQ(pool->CountStrings(), 3);
  // "Fischer, Robert J." takes 1 + 18 bytes from offset 2, so the second name is at 21, as in
  // source. "stale" was dropped by the copy and is appended anew at the end.
  EXPECT_EQ(pool->AddCString("Spassky, Boris V."), 21);
  EXPECT_EQ(pool->AddCString("stale"), source->usedLength);
  EXPECT_EQ(CurResFile(), store.otherRef);
  source->Dispose();
  pool->Dispose();
}

INSTANTIATE_TEST_SUITE_P(Forms, StringFileForms, testing::Values(Form::Memory, Form::ResourceCached, Form::DataCached),
                         [](const testing::TestParamInfo<Form>& info) { return FormName(info.param); });

}  // namespace
