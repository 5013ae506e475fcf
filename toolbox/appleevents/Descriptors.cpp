// Descriptors, lists, records, parameters and attributes.
#include <cstring>
#include <map>
#include <set>

#include "toolbox/appleevents/AEInternal.h"
#include "toolbox/appleevents/Coercion.h"
#include "toolbox/appleevents/DescData.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// Parameters read so far of each event being handled, for 'miss'.
std::map<Handle, std::set<AEKeyword>>& ReadMarks() {
  // Keyed by the event's data handle. An entry with an empty set means the event is tracked but
  // nothing has been read; no entry means it is not tracked.
  static std::map<Handle, std::set<AEKeyword>> marks;
  return marks;
}

// A size of zero or less gives an empty vector without touching data, so data may then be null.
std::vector<uint8_t> Copy(const void* data, Size size) {
  const auto* p = static_cast<const uint8_t*>(data);
  return size > 0 ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>{};
}

// The converted item, copied into the caller's buffer.
OSErr GiveBytes(const DescItem& item, DescType desiredType, DescType* typeCode, void* data, Size maxSize,
                Size* actualSize) {
  std::vector<uint8_t> out;
  // Converting comes before any output is written, so a failed coercion leaves the caller's
  // variables and buffer untouched.
  if (OSErr err = CoerceBytes(item.type, item.data, desiredType, &out)) return err;
  // With '****' the item keeps its own type, and that is what the caller is told.
  if (typeCode) *typeCode = desiredType == typeWildCard ? item.type : desiredType;
  // The full converted size, even when less is copied: a 10-byte item with maxSize 4 copies 4
  // bytes and reports 10. A caller can pass null data to ask for the size first.
  if (actualSize) *actualSize = Size(out.size());
  if (data && maxSize > 0 && !out.empty()) std::memcpy(data, out.data(), std::min(out.size(), size_t(maxSize)));
  return noErr;
}

// Sets *result to the null descriptor before converting, so a failure leaves nothing to dispose
// of.
OSErr GiveDesc(const DescItem& item, DescType desiredType, AEDesc* result) {
  *result = AEDesc{typeNull, nullptr};
  std::vector<uint8_t> out;
  if (OSErr err = CoerceBytes(item.type, item.data, desiredType, &out)) return err;
  return MakeDesc(desiredType == typeWildCard ? item.type : desiredType, out, result);
}

bool IsListish(const AEDesc* desc) {
  return desc && (desc->descriptorType == typeAEList || desc->descriptorType == typeAERecord);
}

// Accepts lists and records; a null pointer or another type, events included, gives
// errAEWrongDataType. The descriptor's type decides whether keywords are read.
OSErr LoadList(const AEDescList* list, DescItems* items) {
  if (!IsListish(list)) return errAEWrongDataType;
  const std::vector<uint8_t> bytes = DescBytes(list);
  size_t used = 0;
  return ReadItems(bytes.data(), bytes.size(), list->descriptorType == typeAERecord, items, &used);
}

// The list must already have its type, which selects the layout. As in StoreEvent, the old handle
// is disposed of only once the new one exists.
OSErr StoreList(const DescItems& items, AEDescList* list) {
  std::vector<uint8_t> bytes;
  WriteItems(items, list->descriptorType == typeAERecord, &bytes);
  AEDesc made;
  if (OSErr err = MakeDesc(list->descriptorType, bytes, &made)) return err;
  DisposeHandle(list->dataHandle);
  *list = made;
  return noErr;
}

// The keyed items of a record or of an event's parameters or attributes,
// changed through `change` and stored back when it succeeds.
template <typename Change>
OSErr EditKeyed(AEDesc* desc, bool attributes, Change change) {
  // The change works on items unpacked from the handle, and the whole event is then written back.
  // If loading or changing fails, the descriptor is as it was.
  if (desc && desc->descriptorType == typeAppleEvent) {
    EventItems event;
    if (OSErr err = LoadEvent(desc, &event)) return err;
    if (OSErr err = change(attributes ? event.attributes : event.parameters)) return err;
    return StoreEvent(event, desc);
  }
  // Only events have attributes, and a plain list has no keywords to edit by.
  if (attributes || !desc || desc->descriptorType != typeAERecord) return errAEWrongDataType;
  DescItems items;
  if (OSErr err = LoadList(desc, &items)) return err;
  if (OSErr err = change(items)) return err;
  return StoreList(items, desc);
}

// The keyed items of a record, or of an event's parameters or attributes.
OSErr LoadKeyed(const AEDesc* desc, bool attributes, DescItems* items) {
  if (desc && desc->descriptorType == typeAppleEvent) {
    EventItems event;
    if (OSErr err = LoadEvent(desc, &event)) return err;
    *items = std::move(attributes ? event.attributes : event.parameters);
    return noErr;
  }
  if (attributes || !desc || desc->descriptorType != typeAERecord) return errAEWrongDataType;
  return LoadList(desc, items);
}

// Copies the item out, since the unpacked items die with this call. When a keyword occurs twice,
// the first is found.
OSErr FindKeyed(const AEDesc* desc, bool attributes, AEKeyword keyword, DescItem* found) {
  DescItems items;
  if (OSErr err = LoadKeyed(desc, attributes, &items)) return err;
  const DescItem* item = FindItem(items, keyword);
  if (!item) return errAEDescNotFound;
  *found = *item;
  return noErr;
}

OSErr PutKeyed(AEDesc* desc, bool attributes, AEKeyword keyword, DescType type, std::vector<uint8_t> data) {
  // Structured data is checked before it goes in, because ReadItems takes nested items as plain
  // bytes and would not notice damage inside them.
  if (IsStructured(type))
    if (OSErr err = CheckFlat(type, data.data(), data.size())) return err;
  return EditKeyed(desc, attributes, [&](DescItems& items) {
    PutItem(items, keyword, type, data);
    return OSErr(noErr);
  });
}

// The read behind AEGetParamPtr and AEGetParamDesc. The parameter is marked as soon as it is
// found, so it counts as read even if the coercion that follows fails.
OSErr FindParam(const AppleEvent* event, AEKeyword keyword, DescItem* found) {
  OSErr err = FindKeyed(event, false, keyword, found);
  if (!err && event->dataHandle) {
    auto marks = ReadMarks().find(event->dataHandle);
    // Uses find and not operator[], so reading a parameter does not start tracking an event that
    // TrackParameterReads has not switched on.
    if (marks != ReadMarks().end()) marks->second.insert(keyword);
  }
  return err;
}

// The first parameter neither read nor listed as optional.
OSErr MissedKeyword(const AppleEvent* event, DescItem* found) {
  EventItems items;
  if (OSErr err = LoadEvent(event, &items)) return err;
  std::set<AEKeyword> done;
  auto marks = ReadMarks().find(event->dataHandle);
  // For an event that is not tracked the set stays empty, so every parameter counts as unread.
  if (marks != ReadMarks().end()) done = marks->second;
  if (const DescItem* optional = FindItem(items.attributes, keyOptionalKeywordAttr)) {
    DescItems listed;
    size_t used = 0;
    std::vector<uint8_t> list;
    // Coercing to a list lets 'optk' hold a single keyword as well as a list of them. If it cannot
    // be read as a list, nothing counts as optional.
    if (CoerceBytes(optional->type, optional->data, typeAEList, &list) == noErr &&
        ReadItems(list.data(), list.size(), false, &listed, &used) == noErr)
      for (const DescItem& item : listed)
        if (item.data.size() == 4) {
          AEKeyword keyword;
          // List heads are big-endian, but item data is in memory order, so the keyword is copied
          // and not byte-swapped.
          std::memcpy(&keyword, item.data.data(), 4);
          done.insert(keyword);
        }
  }
  // Parameters are tried in stored order, which is the order in which they were first put.
  for (const DescItem& param : items.parameters) {
    if (done.count(param.keyword)) continue;
    *found = DescItem{keyMissedKeywordAttr, typeKeyword, Copy(&param.keyword, 4)};
    return noErr;
  }
  return errAEDescNotFound;
}

OSErr FindAttribute(const AppleEvent* event, AEKeyword keyword, DescItem* found) {
  // 'miss' is worked out at each request from the current marks, so a stored attribute with that
  // keyword would not be seen through here.
  if (keyword == keyMissedKeywordAttr) return MissedKeyword(event, found);
  return FindKeyed(event, true, keyword, found);
}

}  // namespace

// Switching on creates an empty set, or keeps the marks already there if the event is tracked.
// Switching off forgets them all.
void TrackParameterReads(const AppleEvent* event, bool on) {
  if (!event->dataHandle) return;
  if (on) ReadMarks()[event->dataHandle];
  else ReadMarks().erase(event->dataHandle);
}

// ---- Descriptors ----

OSErr AECreateDesc(DescType type, const void* data, Size size, AEDesc* result) {
  if (!result || size < 0 || (size > 0 && !data)) return paramErr;
  std::vector<uint8_t> bytes = Copy(data, size);
  // Only structured types are checked; for other types the data is taken as given, whatever its
  // size.
  if (IsStructured(type))
    if (OSErr err = CheckFlat(type, bytes.data(), bytes.size())) return err;
  return MakeDesc(type, bytes, result);
}

OSErr AEDisposeDesc(AEDesc* desc) {
  if (!desc) return paramErr;
  if (desc->dataHandle) {
    // The marks go before the handle does. A new event could be given the same handle value and
    // would otherwise inherit reads that were not its own.
    ReadMarks().erase(desc->dataHandle);
    DisposeHandle(desc->dataHandle);
  }
  *desc = AEDesc{typeNull, nullptr};
  return noErr;
}

// The copy gets its own handle, so the two are disposed of separately and the copy does not share
// the original's read marks.
OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result) {
  if (!desc || !result) return paramErr;
  return MakeDesc(desc->descriptorType, DescBytes(desc), result);
}

Size AEGetDescDataSize(const AEDesc* desc) {
  return desc && desc->dataHandle ? GetHandleSize(desc->dataHandle) : 0;
}

// Copies the smaller of maxSize and the data size and does not report truncation;
// AEGetDescDataSize gives the full size.
OSErr AEGetDescData(const AEDesc* desc, void* data, Size maxSize) {
  if (!desc || !data) return paramErr;
  const std::vector<uint8_t> bytes = DescBytes(desc);
  if (maxSize > 0 && !bytes.empty()) std::memcpy(data, bytes.data(), std::min(bytes.size(), size_t(maxSize)));
  return noErr;
}

OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result) {
  if (!desc || !result) return paramErr;
  // Wrapped as an item with keyword 0 so that descriptors and list items share one conversion
  // path.
  return GiveDesc(DescItem{0, desc->descriptorType, DescBytes(desc)}, toType, result);
}

OSErr AECoercePtr(DescType type, const void* data, Size size, DescType toType, AEDesc* result) {
  if (!result || size < 0) return paramErr;
  return GiveDesc(DescItem{0, type, Copy(data, size)}, toType, result);
}

// ---- Lists and records ----

OSErr AECreateList(const void*, Size, Boolean isRecord, AEDescList* result) {
  if (!result) return paramErr;
  std::vector<uint8_t> bytes;
  WriteItems({}, isRecord, &bytes);
  return MakeDesc(isRecord ? typeAERecord : typeAEList, bytes, result);
}

OSErr AECountItems(const AEDescList* list, int32_t* count) {
  if (!count) return paramErr;
  DescItems items;
  // For an event this counts the parameters and not the attributes. A null list goes to LoadList,
  // which refuses it.
  const bool keyed = list && list->descriptorType != typeAEList;
  if (OSErr err = keyed ? LoadKeyed(list, false, &items) : LoadList(list, &items)) return err;
  *count = int32_t(items.size());
  return noErr;
}

OSErr AEPutPtr(AEDescList* list, int32_t index, DescType type, const void* data, Size size) {
  if (size < 0 || (size > 0 && !data)) return paramErr;
  // Records are refused, since their items need a keyword; those go through AEPutParamPtr.
  if (!list || list->descriptorType != typeAEList) return errAEWrongDataType;
  DescItems items;
  if (OSErr err = LoadList(list, &items)) return err;
  std::vector<uint8_t> bytes = Copy(data, size);
  if (IsStructured(type))
    if (OSErr err = CheckFlat(type, bytes.data(), bytes.size())) return err;
  // With three items, 1 to 3 replace, 0 and 4 append, and 5 or a negative index fails.
  if (index < 0 || index > int32_t(items.size()) + 1) return errAEIllegalIndex;
  DescItem item{0, type, std::move(bytes)};
  if (index == 0 || index == int32_t(items.size()) + 1) items.push_back(std::move(item));
  else items[size_t(index - 1)] = std::move(item);
  return StoreList(items, list);
}

// Puts a copy of the bytes into the list; desc stays with the caller, who still has to dispose of
// it.
OSErr AEPutDesc(AEDescList* list, int32_t index, const AEDesc* desc) {
  if (!desc) return paramErr;
  const std::vector<uint8_t> bytes = DescBytes(desc);
  return AEPutPtr(list, index, desc->descriptorType, bytes.data(), Size(bytes.size()));
}

namespace {

// Works on lists and records, but not on events, which LoadList refuses. An empty list has no
// valid index.
OSErr NthItem(const AEDescList* list, int32_t index, DescItem* found) {
  DescItems items;
  if (OSErr err = LoadList(list, &items)) return err;
  if (index < 1 || index > int32_t(items.size())) return errAEIllegalIndex;
  *found = std::move(items[size_t(index - 1)]);
  return noErr;
}

}  // namespace

OSErr AEGetNthPtr(const AEDescList* list, int32_t index, DescType desiredType, AEKeyword* keyword,
                  DescType* typeCode, void* data, Size maxSize, Size* actualSize) {
  DescItem item;
  if (OSErr err = NthItem(list, index, &item)) return err;
  // 0 for a list item. It is set before the conversion, so the caller has it even when the
  // coercion fails.
  if (keyword) *keyword = item.keyword;
  return GiveBytes(item, desiredType, typeCode, data, maxSize, actualSize);
}

OSErr AEGetNthDesc(const AEDescList* list, int32_t index, DescType desiredType, AEKeyword* keyword,
                   AEDesc* result) {
  if (!result) return paramErr;
  DescItem item;
  // A bad index leaves *result untouched, unlike AEGetParamDesc, which nulls it before looking.
  if (OSErr err = NthItem(list, index, &item)) return err;
  if (keyword) *keyword = item.keyword;
  return GiveDesc(item, desiredType, result);
}

// Gives the item's own type and stored size. After a coercion the size may differ, which
// AEGetNthPtr reports in *actualSize.
OSErr AESizeOfNthItem(const AEDescList* list, int32_t index, DescType* typeCode, Size* size) {
  DescItem item;
  if (OSErr err = NthItem(list, index, &item)) return err;
  if (typeCode) *typeCode = item.type;
  if (size) *size = Size(item.data.size());
  return noErr;
}

// ---- Parameters and attributes ----

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType type, const void* data, Size size) {
  if (size < 0 || (size > 0 && !data)) return paramErr;
  return PutKeyed(event, false, keyword, type, Copy(data, size));
}

OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc) {
  if (!desc) return paramErr;
  return PutKeyed(event, false, keyword, desc->descriptorType, DescBytes(desc));
}

OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode,
                    void* data, Size maxSize, Size* actualSize) {
  DescItem item;
  // Asking for the parameter marks it as read, whatever size of buffer was passed.
  if (OSErr err = FindParam(event, keyword, &item)) return err;
  return GiveBytes(item, desiredType, typeCode, data, maxSize, actualSize);
}

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result) {
  if (!result) return paramErr;
  *result = AEDesc{typeNull, nullptr};
  DescItem item;
  if (OSErr err = FindParam(event, keyword, &item)) return err;
  return GiveDesc(item, desiredType, result);
}

OSErr AESizeOfParam(const AppleEvent* event, AEKeyword keyword, DescType* typeCode, Size* size) {
  DescItem item;
  // FindKeyed and not FindParam: asking for the size does not count as reading, so the parameter
  // can still be reported by 'miss'.
  if (OSErr err = FindKeyed(event, false, keyword, &item)) return err;
  if (typeCode) *typeCode = item.type;
  if (size) *size = Size(item.data.size());
  return noErr;
}

OSErr AEDeleteParam(AppleEvent* event, AEKeyword keyword) {
  return EditKeyed(event, false, [&](DescItems& items) {
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (it->keyword != keyword) continue;
      // Erasing makes the iterator invalid, so the loop must end here. Just the first match is
      // removed.
      items.erase(it);
      return OSErr(noErr);
    }
    // An error from here makes EditKeyed skip the store, so the event keeps its handle.
    return errAEDescNotFound;
  });
}

OSErr AEPutAttributePtr(AppleEvent* event, AEKeyword keyword, DescType type, const void* data, Size size) {
  if (size < 0 || (size > 0 && !data)) return paramErr;
  // Tested here so that a record or null event gives errAENotAppleEvent; EditKeyed would answer
  // errAEWrongDataType.
  if (!event || event->descriptorType != typeAppleEvent) return errAENotAppleEvent;
  return PutKeyed(event, true, keyword, type, Copy(data, size));
}

OSErr AEPutAttributeDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc) {
  if (!desc) return paramErr;
  if (!event || event->descriptorType != typeAppleEvent) return errAENotAppleEvent;
  return PutKeyed(event, true, keyword, desc->descriptorType, DescBytes(desc));
}

OSErr AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType,
                        DescType* typeCode, void* data, Size maxSize, Size* actualSize) {
  if (!event || event->descriptorType != typeAppleEvent) return errAENotAppleEvent;
  DescItem item;
  // Reading an attribute leaves no mark, as marks concern parameters. For 'miss' the result is a
  // 'keyw' whose four bytes are the keyword of the unread parameter.
  if (OSErr err = FindAttribute(event, keyword, &item)) return err;
  return GiveBytes(item, desiredType, typeCode, data, maxSize, actualSize);
}

OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result) {
  if (!result) return paramErr;
  *result = AEDesc{typeNull, nullptr};
  if (!event || event->descriptorType != typeAppleEvent) return errAENotAppleEvent;
  DescItem item;
  if (OSErr err = FindAttribute(event, keyword, &item)) return err;
  return GiveDesc(item, desiredType, result);
}

OSErr AESizeOfAttribute(const AppleEvent* event, AEKeyword keyword, DescType* typeCode, Size* size) {
  if (!event || event->descriptorType != typeAppleEvent) return errAENotAppleEvent;
  DescItem item;
  // Goes through FindAttribute, so 'miss' works here too: type 'keyw' and size 4, or
  // errAEDescNotFound when nothing was missed.
  if (OSErr err = FindAttribute(event, keyword, &item)) return err;
  if (typeCode) *typeCode = item.type;
  if (size) *size = Size(item.data.size());
  return noErr;
}
