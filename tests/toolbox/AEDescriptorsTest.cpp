/*
 * Checks how descriptors convert, copy, nest and travel as flat bytes, and that damaged bytes are
 * refused. Several tests are tables: a row feeds raw bytes to a call and names the error expected,
 * and the coercion table also compares the type and data that come back. Descriptors live in Desc,
 * whose destructor disposes them, so a test can stop at a failed ASSERT without leaking. Flat and
 * Nested build big-endian data by hand for the damage test, while the wire test alters single
 * bytes of a good message. The allocation test leans on the same cleanup, since it compares the
 * number of live blocks before and after.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "toolbox/appleevents/AEWire.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/processes/Processes.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Copies the value's bytes in the machine's own order, so int16_t(7) becomes 07 00 on a
// little-endian machine. Flat data is big-endian and comes from Flat instead. T has to be a plain
// type, as the bytes are taken as they lie in memory.
template <typename T>
Bytes Of(const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  return Bytes(p, p + sizeof value);
}

// The terminating zero is left out, so "42" gives exactly two bytes, and "" gives an empty vector.
Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

// Asks for the size first and makes the buffer exactly that long, so a comparison of two results
// covers length as well as content.
Bytes DataOf(const AEDesc& desc) {
  Bytes out(size_t(AEGetDescDataSize(&desc)));
  AEGetDescData(&desc, out.data(), Size(out.size()));
  return out;
}

// Owns a descriptor for the length of a test.
struct Desc : AEDesc {
  // Starts as the null descriptor, so the destructor has something valid to dispose even when the
  // test never fills it. Copying a Desc would copy its handle and dispose it twice;
  // AEDuplicateDesc makes a real second one.
  Desc() : AEDesc{typeNull, nullptr} {}
  ~Desc() { AEDisposeDesc(this); }
};

// Numbers convert only when the value survives unchanged: 3.0 fits a short, but 2.5, 70000 for a
// short and -5 for an unsigned long are refused. Text must be a number as a whole, with blanks
// around it allowed.
TEST(AECoercion, ConvertsOrRefuses) {
  // In a row with an error, `want` stays empty and is not looked at. Char 0x8E in Mac Roman is e
  // with an acute accent, which UTF-8 writes as C3 A9, so two rows convert the same letter in both
  // directions.
  struct Case {
    const char* name;
    DescType from;
    Bytes data;
    DescType to;
    OSErr err;
    Bytes want;
  } cases[] = {
      {"short to long", typeSInt16, Of(int16_t(7)), typeSInt32, noErr, Of(int32_t(7))},
      {"long too big for short", typeSInt32, Of(int32_t(70000)), typeSInt16, errAECoercionFail, {}},
      {"negative to unsigned", typeSInt32, Of(int32_t(-5)), typeUInt32, errAECoercionFail, {}},
      {"text to long", typeChar, Text("42"), typeSInt32, noErr, Of(int32_t(42))},
      {"text with blanks to short", typeChar, Text(" 12 "), typeSInt16, noErr, Of(int16_t(12))},
      {"text with letters", typeChar, Text("12x"), typeSInt32, errAECoercionFail, {}},
      {"empty text", typeChar, Text(""), typeSInt32, errAECoercionFail, {}},
      {"long to text", typeSInt32, Of(int32_t(-42)), typeChar, noErr, Text("-42")},
      {"fraction to long", typeIEEE64BitFloatingPoint, Of(2.5), typeSInt32, errAECoercionFail, {}},
      {"whole double to short", typeIEEE64BitFloatingPoint, Of(3.0), typeSInt16, noErr, Of(int16_t(3))},
      {"boolean to long", typeBoolean, Of(uint8_t(1)), typeSInt32, noErr, Of(int32_t(1))},
      {"true to boolean", typeTrue, {}, typeBoolean, noErr, Of(uint8_t(1))},
      {"two to boolean", typeSInt32, Of(int32_t(2)), typeBoolean, errAECoercionFail, {}},
      {"short of wrong size", typeSInt16, Of(int32_t(1)), typeSInt32, errAECoercionFail, {}},
      {"enumerated to type", typeEnumerated, Of(uint32_t('abcd')), typeType, noErr, Of(uint32_t('abcd'))},
      {"Mac Roman to UTF-8", typeChar, Bytes{'c', 0x8E}, typeUTF8Text, noErr, Bytes{'c', 0xC3, 0xA9}},
      {"UTF-8 to Mac Roman", typeUTF8Text, Bytes{0xC3, 0xA9}, typeChar, noErr, Bytes{0x8E}},
      {"UTF-8 without Mac Roman", typeUTF8Text, Bytes{0xE4, 0xB8, 0xAD}, typeChar, errAECoercionFail, {}},
      {"any type wanted", typeSInt32, Of(int32_t(9)), typeWildCard, noErr, Of(int32_t(9))},
      {"text to file", typeChar, Text("/tmp"), typeFSS, errAECoercionFail, {}},
      {"relative path to file", typeUTF8Text, Text("tmp/x"), typeFSS, errAECoercionFail, {}},
  };
  for (const Case& c : cases) {
    Desc result;
    // Rows with no data pass a size of 0 and whatever pointer an empty vector gives, which may be
    // null.
    EXPECT_EQ(AECoercePtr(c.from, c.data.data(), Size(c.data.size()), c.to, &result), c.err) << c.name;
    if (c.err) {
      // A refused coercion must leave the null descriptor, not a half-made result.
      EXPECT_EQ(result.descriptorType, typeNull) << c.name;
      continue;
    }
    // With the wildcard as the wanted type nothing is converted, so the result keeps the type it
    // came with.
    EXPECT_EQ(result.descriptorType, c.to == typeWildCard ? c.from : c.to) << c.name;
    EXPECT_EQ(DataOf(result), c.want) << c.name;
  }
}

TEST(AECoercion, FilesTravelAsSpecsReferencesAndPaths) {
  TempFolder dir;
  WriteFileBytes(dir.Path("Game:One.pgn"), "x");  // ':' on disk is '/' in the Mac name
  const FSSpec spec = dir.Spec("Game/One.pgn");
  char real[PATH_MAX];
  // The temporary folder may be reached through a symbolic link. The coerced path is expected in
  // its resolved form, so the test resolves the name in the same way before comparing.
  ASSERT_TRUE(realpath(dir.Path("Game:One.pgn").c_str(), real));

  Desc path, ref, back;
  ASSERT_EQ(AECoercePtr(typeFSS, &spec, sizeof spec, typeUTF8Text, &path), noErr);
  EXPECT_EQ(DataOf(path), Text(real));
  // Takes the path back to a spec. Volume, folder and name are compared one by one with the spec
  // the test began with.
  ASSERT_EQ(AECoerceDesc(&path, typeFSS, &back), noErr);
  const Bytes specBytes = DataOf(back);
  ASSERT_EQ(specBytes.size(), sizeof(FSSpec));
  FSSpec got;
  // Copied out rather than cast, because the vector's bytes are not an FSSpec object.
  std::memcpy(&got, specBytes.data(), sizeof got);
  EXPECT_EQ(got.vRefNum, spec.vRefNum);
  EXPECT_EQ(got.parID, spec.parID);
  EXPECT_EQ(PText(got.name), "Game/One.pgn");
  ASSERT_EQ(AECoerceDesc(&back, typeFSRef, &ref), noErr);
  // A file reference carries the same bytes as the spec it was made from.
  EXPECT_EQ(DataOf(ref), specBytes);

  // A file that is not there has no path; a damaged spec is refused.
  FSSpec missing = dir.Spec("none.pgn");
  Desc none;
  EXPECT_EQ(AECoercePtr(typeFSS, &missing, sizeof missing, typeUTF8Text, &none), errAECoercionFail);
  // Ten bytes are fewer than a whole FSSpec, so the size alone is reason to refuse, although the
  // file itself exists.
  EXPECT_EQ(AECoercePtr(typeFSS, &spec, 10, typeUTF8Text, &none), errAECoercionFail);
}

TEST(AEDescriptors, NullDescriptorRules) {
  Desc desc;
  EXPECT_EQ(AECreateDesc(typeNull, nullptr, 0, &desc), noErr);
  EXPECT_EQ(desc.dataHandle, nullptr);
  EXPECT_EQ(AEDisposeDesc(&desc), noErr);  // disposing the null descriptor is fine
  EXPECT_EQ(desc.descriptorType, typeNull);

  ASSERT_EQ(AECreateDesc(typeChar, "abc", 3, &desc), noErr);
  Desc copy;
  ASSERT_EQ(AEDuplicateDesc(&desc, &copy), noErr);
  // The copy needs a handle of its own, or disposing one descriptor would take the data away from
  // the other. The next lines read the copy, then dispose the first.
  EXPECT_NE(copy.dataHandle, desc.dataHandle);
  EXPECT_EQ(DataOf(copy), Text("abc"));
  EXPECT_EQ(AEDisposeDesc(&desc), noErr);
  EXPECT_EQ(desc.descriptorType, typeNull);
  EXPECT_EQ(desc.dataHandle, nullptr);

  Desc nullCopy;
  // The descriptor was disposed above and is null again, so this duplicates the null descriptor:
  // it succeeds and allocates no data.
  ASSERT_EQ(AEDuplicateDesc(&desc, &nullCopy), noErr);
  EXPECT_EQ(nullCopy.descriptorType, typeNull);
  EXPECT_EQ(nullCopy.dataHandle, nullptr);
}

// Item numbers run from 1. Putting at 0 or at count + 1 appends, putting at an existing number
// replaces, and anything else is an illegal index.
TEST(AEDescriptors, ListsAppendReplaceAndNest) {
  Desc list;
  ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
  EXPECT_EQ(list.descriptorType, typeAEList);
  for (int32_t v : {10, 20, 30}) ASSERT_EQ(AEPutPtr(&list, 0, typeSInt32, &v, sizeof v), noErr);
  ASSERT_EQ(AEPutPtr(&list, 4, typeChar, "40", 2), noErr);  // count + 1 appends
  int32_t count = 0;
  ASSERT_EQ(AECountItems(&list, &count), noErr);
  EXPECT_EQ(count, 4);

  int16_t small = 0;
  DescType type = 0;
  Size size = 0;
  // Starts at 1 so that the 0 expected below shows that the call wrote it; items of a plain list
  // have no keyword.
  AEKeyword keyword = 1;
  // Item 4 is stored as the text "40" and asked for as a short. The type and size reported are
  // those after the conversion, typeSInt16 and 2 bytes, not those of the stored text.
  ASSERT_EQ(AEGetNthPtr(&list, 4, typeSInt16, &keyword, &type, &small, sizeof small, &size), noErr);
  EXPECT_EQ(small, 40);
  EXPECT_EQ(type, typeSInt16);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(keyword, 0u);

  const int32_t replaced = 25;
  ASSERT_EQ(AEPutPtr(&list, 2, typeSInt32, &replaced, sizeof replaced), noErr);
  int32_t value = 0;
  ASSERT_EQ(AEGetNthPtr(&list, 2, typeSInt32, nullptr, nullptr, &value, sizeof value, nullptr), noErr);
  EXPECT_EQ(value, 25);

  // The list has four items, so 0 and 5 lie just outside on either side. Index 0 means "append"
  // only when putting, not when getting.
  for (int32_t bad : {0, 5, -1})
    EXPECT_EQ(AEGetNthPtr(&list, bad, typeSInt32, nullptr, nullptr, &value, sizeof value, nullptr),
              errAEIllegalIndex)
        << bad;
  // With four items, 5 would append; 6 would leave a gap and is refused.
  EXPECT_EQ(AEPutPtr(&list, 6, typeSInt32, &value, sizeof value), errAEIllegalIndex);

  // A list inside a list comes back whole.
  Desc outer, inner;
  ASSERT_EQ(AECreateList(nullptr, 0, false, &outer), noErr);
  ASSERT_EQ(AEPutDesc(&outer, 0, &list), noErr);
  ASSERT_EQ(AEGetNthDesc(&outer, 1, typeAEList, nullptr, &inner), noErr);
  ASSERT_EQ(AECountItems(&inner, &count), noErr);
  EXPECT_EQ(count, 4);
  DescType itemType = 0;
  // Here nothing is converted, so the item still reports its stored form: text of 2 bytes.
  ASSERT_EQ(AESizeOfNthItem(&inner, 4, &itemType, &size), noErr);
  EXPECT_EQ(itemType, typeChar);
  EXPECT_EQ(size, 2);
}

TEST(AEDescriptors, RecordsAndEventsKeepKeyedItems) {
  Desc record;
  ASSERT_EQ(AECreateList(nullptr, 0, true, &record), noErr);
  const int32_t a = 1, b = 2;
  ASSERT_EQ(AEPutParamPtr(&record, 'aaaa', typeSInt32, &a, sizeof a), noErr);
  ASSERT_EQ(AEPutParamPtr(&record, 'bbbb', typeSInt32, &b, sizeof b), noErr);
  // The new value has another type and length, yet takes the place of the old one: the count stays
  // 2 and 'aaaa' is still the first item.
  ASSERT_EQ(AEPutParamPtr(&record, 'aaaa', typeChar, "7", 1), noErr);  // replaces
  int32_t count = 0;
  ASSERT_EQ(AECountItems(&record, &count), noErr);
  EXPECT_EQ(count, 2);
  AEKeyword keyword = 0;
  int32_t value = 0;
  ASSERT_EQ(AEGetNthPtr(&record, 1, typeSInt32, &keyword, nullptr, &value, sizeof value, nullptr), noErr);
  EXPECT_EQ(keyword, AEKeyword('aaaa'));
  EXPECT_EQ(value, 7);
  // A record's items need a keyword, which AEPutPtr has no way to give.
  EXPECT_EQ(AEPutPtr(&record, 0, typeSInt32, &a, sizeof a), errAEWrongDataType);

  Desc event, target, param;
  const ProcessSerialNumber self{0, 2};
  ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target), noErr);
  ASSERT_EQ(AECreateAppleEvent('test', 'recd', &target, kAutoGenerateReturnID, 5, &event), noErr);
  ASSERT_EQ(AEPutParamDesc(&event, keyDirectObject, &record), noErr);
  ASSERT_EQ(AEGetParamDesc(&event, keyDirectObject, typeAERecord, &param), noErr);
  // The record goes through the event as nested flat data, so it must come back byte for byte.
  EXPECT_EQ(DataOf(param), DataOf(record));
  DescType type = 0;
  Size size = 0;
  ASSERT_EQ(AESizeOfParam(&event, keyDirectObject, &type, &size), noErr);
  EXPECT_EQ(type, typeAERecord);
  EXPECT_EQ(AEDeleteParam(&event, keyDirectObject), noErr);
  EXPECT_EQ(AEDeleteParam(&event, keyDirectObject), errAEDescNotFound);
  Desc gone;
  // A missing parameter is not found even for the wildcard type, and the output is left as the
  // null descriptor.
  EXPECT_EQ(AEGetParamDesc(&event, keyDirectObject, typeWildCard, &gone), errAEDescNotFound);
  EXPECT_EQ(gone.descriptorType, typeNull);

  AEEventID eventID = 0;
  AETransactionID transaction = 0;
  AEReturnID returnID = 0;
  // Class, ID, transaction and address are attributes, held apart from the parameters and read
  // through calls of their own. The literal 4 is the size of each of these values.
  ASSERT_EQ(AEGetAttributePtr(&event, keyEventIDAttr, typeType, nullptr, &eventID, 4, nullptr), noErr);
  ASSERT_EQ(AEGetAttributePtr(&event, keyTransactionIDAttr, typeSInt32, nullptr, &transaction, 4, nullptr), noErr);
  ASSERT_EQ(AEGetAttributePtr(&event, keyReturnIDAttr, typeSInt32, nullptr, &returnID, 4, nullptr), noErr);
  EXPECT_EQ(eventID, AEEventID('recd'));
  EXPECT_EQ(transaction, 5);
  EXPECT_GT(returnID, 0);
  ProcessSerialNumber addressed{};
  ASSERT_EQ(AEGetAttributePtr(&event, keyAddressAttr, typeProcessSerialNumber, nullptr, &addressed,
                              sizeof addressed, nullptr),
            noErr);
  EXPECT_EQ(addressed.lowLongOfPSN, 2u);
  // A plain record has keyed items but no attributes, so asking it for one is a different error
  // from a missing attribute.
  EXPECT_EQ(AEGetAttributePtr(&record, keyEventIDAttr, typeType, nullptr, &eventID, 4, nullptr),
            errAENotAppleEvent);
  Desc second;
  ASSERT_EQ(AECreateAppleEvent('test', 'recd', &target, kAutoGenerateReturnID, 0, &second), noErr);
  AEReturnID secondID = 0;
  AEGetAttributePtr(&second, keyReturnIDAttr, typeSInt32, nullptr, &secondID, 4, nullptr);
  // Replies are matched to events by return ID, so two events that let the system choose must get
  // different ones.
  EXPECT_NE(secondID, returnID);
}

// Each allocation of building an event fails in turn: the failure is
// reported and nothing is left behind.
TEST(AEDescriptors, AllocationFailuresAreReportedAndLeakNothing) {
  const int32_t before = TBLiveBlocks();
  // Run n lets n allocations pass and makes the next one fail. The loop ends at the first run that
  // gets through without an error, when n has passed the last allocation of the chain. A call that
  // swallowed a failure would therefore end the loop early.
  for (int32_t n = 0;; ++n) {
    // Declared inside the loop so that all four are disposed before the next run, and on the
    // break, before the blocks are counted.
    Desc event, list, copy, param;
    const int32_t value = 5;
    TBFailAllocations(n, 1);
    OSErr err = AECreateAppleEvent('test', 'memo', nullptr, 1, 0, &event);
    if (!err) err = AECreateList(nullptr, 0, false, &list);
    if (!err) err = AEPutPtr(&list, 0, typeSInt32, &value, sizeof value);
    if (!err) err = AEPutParamDesc(&event, keyDirectObject, &list);
    if (!err) err = AEDuplicateDesc(&event, &copy);
    if (!err) err = AEGetParamDesc(&copy, keyDirectObject, typeAEList, &param);
    // Switched off before the check, so that the cleanup and the test framework run with normal
    // memory.
    TBFailAllocations(-1, 0);
    if (!err) break;
    EXPECT_EQ(err, memFullErr) << n;
  }
  EXPECT_EQ(TBLiveBlocks(), before);
}

// Flat forms built by hand, big-endian.
Bytes Flat(std::initializer_list<uint32_t> words, const Bytes& tail = {}) {
  // Flat({1, typeChar, 2}, Text("ab")) gives count, type, length and then the two letters: 14
  // bytes.
  Bytes out;
  for (uint32_t w : words) AppendBE32(out, w);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

// Wraps an empty list `depth` times. Each turn puts 12 bytes (count 1, type, length) before what
// is there, so Nested(1) is 16 bytes and Nested(16) is 196.
Bytes Nested(int depth) {
  Bytes list = Flat({0});
  for (int i = 0; i < depth; ++i) {
    Bytes outer = Flat({1, typeAEList, uint32_t(list.size())});
    outer.insert(outer.end(), list.begin(), list.end());
    list = outer;
  }
  return list;
}

// In flat form a list is a count, then type, length and data for each item. A record's items have
// a keyword too, which is why its 12-byte row is too short. An event needs two counts, so one zero
// word is refused and two are an empty event.
TEST(AEDescriptors, DamagedFlatDataIsRefused) {
  struct Case {
    const char* name;
    DescType type;
    Bytes data;
    OSErr err;
  } cases[] = {
      {"empty list", typeAEList, Flat({0}), noErr},
      {"one item", typeAEList, Flat({1, typeChar, 2}, Text("ab")), noErr},
      {"no count", typeAEList, Flat({}), errAECorruptData},
      {"count beyond the bytes", typeAEList, Flat({0x7FFFFFFF, typeChar, 0}), errAECorruptData},
      {"length past the end", typeAEList, Flat({1, typeChar, 3}, Text("ab")), errAECorruptData},
      {"huge length", typeAEList, Flat({1, typeChar, 0xFFFFFFFF}), errAECorruptData},
      {"bytes left over", typeAEList, Flat({0, 0}), errAECorruptData},
      {"record without keyword room", typeAERecord, Flat({1, typeChar, 0}), errAECorruptData},
      {"damaged list inside", typeAEList, Flat({1, typeAEList, 4}, Flat({5})), errAECorruptData},
      {"event without parameters", typeAppleEvent, Flat({0}), errAECorruptData},
      {"event", typeAppleEvent, Flat({0, 0}), noErr},
      {"nested within limit", typeAEList, Nested(16), noErr},
      {"nested too deep", typeAEList, Nested(17), errAECorruptData},
  };
  for (const Case& c : cases) {
    Desc desc;
    EXPECT_EQ(AECreateDesc(c.type, c.data.data(), Size(c.data.size()), &desc), c.err) << c.name;
    Desc list;
    ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
    // The same bytes must meet the same answer when they enter as an item of a list, so damage
    // cannot slip in by that way. The limit on nesting is applied to the item by itself.
    EXPECT_EQ(AEPutPtr(&list, 0, c.type, c.data.data(), Size(c.data.size())), c.err) << c.name;
  }
}

TEST(AEWire, MessagesAreCheckedWhole) {
  Desc event;
  ASSERT_EQ(AECreateAppleEvent('test', 'wire', nullptr, 1, 0, &event), noErr);
  // The head takes 16 bytes, with the length of the event at byte 12. The event's flat data
  // follows, so byte 19 is the low byte of its first count.
  const Bytes good = WireMessage(kWireEvent, kWireWantsReply, &event);
  auto changed = [&](size_t at, uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  Bytes longer = good;
  longer.push_back(0);
  Bytes tooLong = good;
  // Only the length field changes. The message is refused for what it claims, though no such
  // amount of data is there.
  PutBE32(tooLong.data() + 12, kMaxMessage + 1);
  struct Case {
    const char* name;
    Bytes data;
    OSErr err;
  } cases[] = {
      {"good", good, noErr},
      {"magic", changed(0, 'X'), errAECorruptData},
      {"version", changed(5, 2), errAECorruptData},
      {"kind", changed(7, 3), errAECorruptData},
      {"flags", changed(11, 2), errAECorruptData},
      {"short", Bytes(good.begin(), good.end() - 1), errAECorruptData},
      {"head only", Bytes(good.begin(), good.begin() + 8), errAECorruptData},
      {"bytes after", longer, errAECorruptData},
      {"length beyond limit", tooLong, errAECorruptData},
      {"damaged event", changed(19, 9), errAECorruptData},
  };
  for (const Case& c : cases) {
    WireHead head;
    Desc got;
    EXPECT_EQ(ReadWireMessage(c.data.data(), c.data.size(), &head, &got), c.err) << c.name;
    if (c.err) {
      // Even when the head was good and only the event was damaged, no descriptor may come out.
      EXPECT_EQ(got.descriptorType, typeNull) << c.name;
      continue;
    }
    EXPECT_EQ(head.kind, kWireEvent);
    EXPECT_EQ(head.flags, uint32_t(kWireWantsReply));
    EXPECT_EQ(DataOf(got), DataOf(event));
  }
}

}  // namespace
