/*
 * Builds opening books from key text and named lines, then checks lookups, stored bytes, name
 * formatting and behaviour on stale or damaged data. BuildBook compiles and saves a book; NewBook
 * then puts a fresh object in gOpeningBook, so that later lookups depend on what the file holds.
 * Names come from the gBookNamesSource callback, which has to be set before BuildBook runs. Log
 * messages are read from ConsoleText::text, which a test clears when it needs an exact comparison.
 */
#include <cstring>

#include "BookTestSupport.h"
#include "toolbox/memory/Endian.h"
#include "foundation/ResourceUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// Maps A00 to 1 and E99 to 500; B20 gives 100 + 20 + 0 + 1 = 121. That leaves 0 and 501 as the
// nearest values outside the range, which the name tests use. The text must have a capital letter
// and two digits, as nothing is checked.
constexpr int16_t Eco(const char* text) { return int16_t((text[0] - 'A') * 100 + (text[1] - '0') * 10 + text[2] - '0' + 1); }

TEST_F(BookTest, KeyTextCompilesCodesAndPassesThemOn) {
  BuildBook(kKeyText);
  struct Case {
    const char* moves;
    bool found;
    int16_t eco;
  } cases[] = {
      {"e4", true, Eco("B00")},
      {"e4 c5", true, Eco("B20")},
      {"e4 c5 Nf3", true, Eco("B20")},  // passed on from 1...c5
      {"e4 e5", true, Eco("C20")},
      {"e4 e5 Nf3 Nc6", true, Eco("C40")},
      {"e4 e5 Nf3 Nc6 Bb5", true, Eco("C60")},
      // Back at the first move the flow stops: 1. d4 starts from a position
      // below the highest code met, so only the commented position enters.
      {"d4", false, -1},
      {"d4 d5", true, Eco("D00")},
      {"c4", false, -1},
  };
  for (const Case& c : cases) {
    BookEntry e = LookupAfter(c.moves);
    EXPECT_EQ(e.found, c.found) << c.moves;
    // The -1 in the cases that expect no entry is only a filler and is not compared.
    if (c.found) {
      EXPECT_EQ(e.eco, c.eco) << c.moves;
      EXPECT_EQ(e.variation, 0) << c.moves;
    }
  }
  EXPECT_NE(ConsoleText::text.find("Key: 8/"), std::string::npos) << ConsoleText::text;
}

TEST_F(BookTest, HigherCodeWinsAndClashesAreLogged) {
  BuildBook("");
  // Drops whatever the build logged, so the exact comparisons below see only what Insert writes.
  ConsoleText::text.clear();
  PosHash h = HashAfter("e4 c5 c3");
  gOpeningBook->Insert(h, Eco("B20"), 1);
  gOpeningBook->Insert(h, Eco("B23"), 2);
  EXPECT_EQ(LookupAfter("e4 c5 c3").eco, Eco("B23"));
  EXPECT_EQ(ConsoleText::text, "");
  // A lower code arriving second leaves both code and variation alone and logs the clash with the
  // kept code first. The earlier step up from B20 to B23 was silent.
  gOpeningBook->Insert(h, Eco("B20"), 0);
  BookEntry e = LookupAfter("e4 c5 c3");
  EXPECT_EQ(e.eco, Eco("B23"));
  EXPECT_EQ(e.variation, 2);
  EXPECT_EQ(ConsoleText::text, "Warning: book clash: B23 v B20\n");
  gOpeningBook->Insert(h, Eco("B23"), 5);  // an equal code replaces the variation
  EXPECT_EQ(LookupAfter("e4 c5 c3").variation, 5);
}

TEST_F(BookTest, VariationsUpTo127ReadBackPositive) {
  BuildBook("");
  // Values from 64 on set the top bit of a 7-bit field and would come back negative if it were
  // read as signed, 64 as -64. Each pass overwrites the same position, since an equal code
  // replaces the variation.
  for (int16_t v : {0, 63, 64, 100, 127}) {
    PosHash h = HashAfter("d4");
    gOpeningBook->Insert(h, Eco("E99"), v);
    BookEntry e = LookupAfter("d4");
    EXPECT_EQ(e.eco, Eco("E99"));
    EXPECT_EQ(e.variation, v);
  }
  gOpeningBook->Insert(HashAfter("d4"), Eco("E99"), 128);  // does not fit 7 bits
  // The loop left 127 here, so reading 0 shows that the insert did replace the entry.
  EXPECT_EQ(LookupAfter("d4").variation, 0);
  // Both output pointers may be null when the caller only wants to know whether the position is in
  // the book.
  EXPECT_TRUE(gOpeningBook->Lookup(HashAfter("d4"), nullptr, nullptr));
  EXPECT_FALSE(gOpeningBook->Lookup(HashAfter("a4"), nullptr, nullptr));
}

TEST_F(BookTest, SavedBookLoadsBackWithItsStoredLayout) {
  BuildBook(kKeyText);
  // Without a fresh object the lookups below would be answered from the table still in memory and
  // prove nothing about the file.
  NewBook();
  EXPECT_EQ(LookupAfter("e4 e5 Nf3 Nc6 Bb5").eco, Eco("C60"));
  EXPECT_EQ(LookupAfter("e4 c5 Nf3").eco, Eco("B20"));
  EXPECT_FALSE(LookupAfter("d4").found);

  // The header and a key element, byte for byte.
  FSSpec spec = tools_.Spec("Opening Book");
  int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0);
  Handle header = Get1Resource('BOOK', 0);
  ASSERT_TRUE(header);
  // Three big-endian 32-bit words, of which the second is the length of the key text the book was
  // built from.
  ASSERT_EQ(GetHandleSize(header), 12);
  EXPECT_EQ(GetBE32(*header), 2u);
  EXPECT_EQ(GetBE32(*header + 4), std::strlen(kKeyText));
  EXPECT_EQ(GetBE32(*header + 8), 8u);
  Handle keys = Get1Resource('BKiX', 0);
  ASSERT_TRUE(keys);
  PosHash h = HashAfter("e4 c5");
  bool found = false;
  // A slot is the low hash word, the top 16 bits of the high word, and a 16-bit word that equals
  // the plain code when the variation is 0. The bound keeps a partial slot at the end from being
  // read.
  for (int32_t at = 0; at + 8 <= GetHandleSize(keys); at += 8) {
    const char* slot = *keys + at;
    if (GetBE32(slot) == h.low && GetBE16(slot + 4) == h.high >> 16) {
      EXPECT_EQ(GetBE16(slot + 6), uint16_t(Eco("B20")));
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(Get1Resource('STR#', 0));
  // Closing the file releases the resource handles obtained from it, so every check on them has to
  // come first.
  CloseResFile(ref);
}

TEST_F(BookTest, EditedKeyTextMakesTheBookStaleWithoutRereading) {
  BuildBook(kKeyText);
  // Only the text changes; the compiled keys stay as they were saved. The mismatch makes the whole
  // book unusable, even for 1. e4, whose line is the same as before.
  WriteFileBytes(BookPath(), std::string(kKeyText) + "1. c4 (A10)\n");
  NewBook();
  EXPECT_FALSE(LookupAfter("e4").found);
  EXPECT_TRUE(gOpeningBook->staleBook);
  // Once found stale, the file is not read again on each lookup.
  WriteFileBytes(BookPath(), kKeyText);
  EXPECT_FALSE(LookupAfter("e4").found);
  // A fresh book object takes it, and so it takes an empty key text.
  NewBook();
  EXPECT_TRUE(LookupAfter("e4").found);
  WriteFileBytes(BookPath(), "");
  NewBook();
  EXPECT_TRUE(LookupAfter("e4").found);
}

// Names entered through the names source, as the rebuild does.
void TestNames(COpeningBook* book) {
  // Codes must not decrease, because a name below the last code is ignored. Lines that share a
  // code are numbered in order, so the wing gambit becomes variation 1 of B20.
  struct Line {
    const char* moves;
    const char* eco;
    const char* name;
  } lines[] = {
      {"e4 c5", "B20", "Sicilian defence"},
      {"e4 c5 b4", "B20", "Sicilian, wing gambit"},
      {"e4 c5 c3", "B22", "Sicilian, Alapin variation"},
      {"e4 c5 Nc3", "B23", "Sicilian, closed"},
  };
  for (const Line& l : lines) {
    CChessObj* game = new CChessObj;
    PlayMoves(game, l.moves);
    book->AddNamedLine(game, Eco(l.eco), l.name);
    game->Dispose();
  }
}

// Replaces a resource of the book file by the bytes given.
void ReplaceResource(const FSSpec& spec, ResType type, const std::string& bytes) {
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  Handle h = NewHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  ASSERT_EQ(AddOrReplaceResource(h, type, 0, nullptr), noErr);
  CloseResFile(ref);
}

TEST_F(BookTest, ShortHeaderOrIndexIsRefused) {
  gBookNamesSource = TestNames;
  BuildBook(kKeyText);
  FSSpec spec = tools_.Spec("Opening Book");
  // A names index of the wrong size costs only the names: the lookup below still finds its code,
  // while formatting gives an empty string.
  ReplaceResource(spec, 'BNiX', std::string(100, '\0'));
  NewBook();
  EXPECT_EQ(LookupAfter("e4 c5").eco, Eco("B20"));
  EXPECT_STREQ(gOpeningBook->FormatOpeningName(Eco("B20"), 0), "");
  // The explicit length is needed because the literal begins with zero bytes. The first header
  // word is the right one, but the other two are absent, so this time the whole book is refused.
  ReplaceResource(spec, 'BOOK', std::string("\0\0\0\2", 4));
  NewBook();
  EXPECT_FALSE(LookupAfter("e4 c5").found);
  EXPECT_TRUE(gOpeningBook->staleBook);
}

TEST_F(BookTest, MissingFileOrForkAnswersNothing) {
  EXPECT_FALSE(LookupAfter("e4").found);
  EXPECT_TRUE(gOpeningBook->noBook);
  // The key text now exists, but no book has been compiled for it, so lookups still find nothing.
  WriteFileBytes(BookPath(), kKeyText);
  NewBook();
  EXPECT_FALSE(LookupAfter("e4").found);
  EXPECT_FALSE(PathExists(SidecarPath()));  // Load leaves the file as it found it
}

TEST_F(BookTest, NamesFormatWithAbbreviationsAndParts) {
  gBookNamesSource = TestNames;
  BuildBook("");
  NewBook();
  BookEntry e = LookupAfter("e4 c5 b4");
  EXPECT_EQ(e.eco, Eco("B20"));
  EXPECT_EQ(e.variation, 1);
  EXPECT_EQ(LookupAfter("e4 c5 Nc3").variation, 0);
  // With options 0 only the first part of a name is shown, and long words are shortened. Bit 0x100
  // adds the remaining parts, and 0x200 on top of it spells the words out: "wing gam." becomes
  // "wing gambit".
  struct Case {
    int16_t options;
    const char* eco;
    int16_t variation;
    const char* name;
  } cases[] = {
      {0, "B20", 0, "Sicilian def."},
      {0, "B20", 1, "Sicilian"},
      {0x100, "B20", 1, "Sicilian, wing gam."},
      {0x300, "B20", 1, "Sicilian, wing gambit"},
      {0x100, "B22", 0, "Sicilian, Alapin var."},
      {0x100, "B23", 0, "Sicilian, closed"},
      {0x100, "B20", 2, ""},  // beyond the code's entries
      {0x100, "B21", 0, ""},  // a code without names
      {0x100, "A00", 0, ""},
      {0x100, "E99", 0, ""},
  };
  for (const Case& c : cases) {
    BookPrefs::values[kPrefOpeningOptions] = c.options;
    EXPECT_STREQ(gOpeningBook->FormatOpeningName(Eco(c.eco), c.variation), c.name) << c.eco << " " << c.variation;
  }
  EXPECT_STREQ(gOpeningBook->FormatOpeningName(0, 0), "");
  EXPECT_STREQ(gOpeningBook->FormatOpeningName(501, 0), "");
  EXPECT_STREQ(gOpeningBook->FormatOpeningName(Eco("B20"), -1), "");
}

TEST_F(BookTest, NamesIndexStoredLayout) {
  gBookNamesSource = TestNames;
  BuildBook("");
  FSSpec spec = tools_.Spec("Opening Book");
  int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0);
  Handle index = Get1Resource('BNiX', 0);
  Handle pool = Get1Resource('STR#', 0);
  ASSERT_TRUE(index && pool);
  // 504 leading words and 14000 words of entries, two bytes each: 2 * 14504 = 29008. A code's
  // entries run from word 2 + code up to word 3 + code, so each code's end is also the next one's
  // start, and equal values mean no names.
  ASSERT_EQ(GetHandleSize(index), 29008);
  auto word = [&](int32_t i) { return GetBE16(*index + 2 * i); };
  EXPECT_EQ(word(0) | word(1) | word(2), 0);
  EXPECT_EQ(word(2 + Eco("B20")), 0);   // B20's entries start the area
  // An entry is a part count followed by one pool offset for each part.
  EXPECT_EQ(word(3 + Eco("B20")), 5);   // 1 + 1 words, then 1 + 2 words
  EXPECT_EQ(word(2 + Eco("B22")), 5);   // B21 has none
  EXPECT_EQ(word(3 + Eco("B22")), 8);
  EXPECT_EQ(word(3 + Eco("B23")), 11);
  EXPECT_EQ(word(504), 1);  // "Sicilian defence"
  // Offsets are in bytes from the start of the pool, whose first two bytes hold the string count.
  // Every string has a length byte in front, so 16 characters take up 17 bytes.
  EXPECT_EQ(word(505), 2);  // the pool's first string
  EXPECT_EQ(word(506), 2);  // "Sicilian, wing gambit": two parts
  EXPECT_EQ(word(507), 2 + 17);      // "Sicilian", after the 16 characters above
  EXPECT_EQ(word(508), 2 + 17 + 9);  // "wing gambit"
  EXPECT_EQ(std::string(*pool + 2 + 1, 16), "Sicilian defence");
  // "Sicilian" occurs in three names but is stored once.
  EXPECT_EQ(GetBE16(*pool), 5);  // distinct parts
  CloseResFile(ref);
}

TEST_F(BookTest, NameMatchTakesWordsInOrder) {
  gBookNamesSource = TestNames;
  BuildBook("");
  // An empty word ends each list, so a list with nothing else asks for nothing and matches. Case
  // is ignored, and a star may stand at either end of a word.
  char sicilian[] = "sicilian", alapin[] = "alap*", var[] = "*variation", none[] = "";
  char* inOrder[] = {sicilian, alapin, none};
  char* skipping[] = {sicilian, var, none};
  char* reversed[] = {alapin, sicilian, none};
  EXPECT_TRUE(gOpeningBook->OpeningNameMatch(Eco("B22"), 0, inOrder));
  EXPECT_TRUE(gOpeningBook->OpeningNameMatch(Eco("B22"), 0, skipping));
  EXPECT_FALSE(gOpeningBook->OpeningNameMatch(Eco("B22"), 0, reversed));
  EXPECT_FALSE(gOpeningBook->OpeningNameMatch(Eco("B20"), 0, inOrder));
  EXPECT_FALSE(gOpeningBook->OpeningNameMatch(Eco("B22"), 1, inOrder));
  char* nothing[] = {none};
  EXPECT_TRUE(gOpeningBook->OpeningNameMatch(Eco("B22"), 0, nothing));
}

// Ten-part names fill the 14000 words of entries after 1272 of them.
void ManyNames(COpeningBook* book) {
  book->SaveOpeningName("Sicilian", Eco("B20"), 0);
  book->SaveOpeningName("English", Eco("A10"), 0);  // below the last code: ignored
  std::string name = "a";
  for (char c = 'b'; c <= 'j'; ++c) name += std::string(", ") + c;
  // Ten parts take 11 words an entry, and "Sicilian" has already used 2. After 1272 entries 2 +
  // 13992 = 13994 words are taken, and another 11 would pass 14000, so variation 1272 is the first
  // one refused.
  for (int16_t v = 0; v < 1300; ++v) book->SaveOpeningName(name.c_str(), Eco("C00"), v);
}

TEST_F(BookTest, NamesOutOfOrderAreLoggedAndTheIndexStaysBounded) {
  gBookNamesSource = ManyNames;
  BuildBook("");
  EXPECT_NE(ConsoleText::text.find("Book inconsistency at A10, var 0"), std::string::npos);
  EXPECT_NE(ConsoleText::text.find("Book names full at C00, var 1272"), std::string::npos);
  COpeningBook* book = gOpeningBook;
  EXPECT_STREQ(book->FormatOpeningName(Eco("A10"), 0), "");
  BookPrefs::values[kPrefOpeningOptions] = 0x100;
  EXPECT_STREQ(book->FormatOpeningName(Eco("C00"), 1271), "a, b, c, d, e, f, g, h, i, j");
  EXPECT_STREQ(book->FormatOpeningName(Eco("C00"), 1272), "");
  EXPECT_STREQ(book->FormatOpeningName(Eco("B20"), 0), "Sicilian");
}

TEST_F(BookTest, DamagedNamesIndexGivesNoName) {
  gBookNamesSource = TestNames;
  BuildBook("");
  // The words are changed in the index the live book is using, so no reload comes between the
  // damage and the calls.
  Handle index = gOpeningBook->nameIndex;
  ASSERT_TRUE(index);
  PutBE16(*index + 2 * (2 + Eco("B23") + 1), 0xFFFF);  // end far past the area
  // Ten parts is a length the book accepts elsewhere; a count of 11 gives no name at all. B23
  // keeps its name, since only the end of its range was spoiled.
  PutBE16(*index + 2 * 504, 11);                         // B20's first entry: 11 parts
  EXPECT_STREQ(gOpeningBook->FormatOpeningName(Eco("B20"), 0), "");
  EXPECT_STREQ(gOpeningBook->FormatOpeningName(Eco("B23"), 0), "Sicilian");
  // Any words at all: names stay inside the index, the pool and 254 characters.
  BookPrefs::values[kPrefOpeningOptions] = 0x100;
  // A fixed seed makes every run use the same words. Odd rounds fill the index with full 16-bit
  // values, mostly far out of range; even rounds stay below 40, so that many words pass as
  // believable counts and offsets and the formatter gets further.
  uint32_t seed = 12345;
  for (int round = 0; round < 20; ++round) {
    for (int32_t i = 0; i < COpeningBook::cIndexWords; ++i) {
      seed = seed * 1103515245 + 12345;
      PutBE16(*index + 2 * i, uint16_t(round % 2 ? seed >> 16 : (seed >> 16) % 40));
    }
    for (int16_t eco = 0; eco <= 501; ++eco)
      for (int16_t v = 0; v < 4; ++v) EXPECT_LE(std::strlen(gOpeningBook->FormatOpeningName(eco, v)), 254u);
  }
}

}  // namespace
