/*
 * Reads, checks and writes the flat form of lists, records and events, and moves it between
 * handles and DescItems. ReadItems and WriteItems handle one run of items, and an event is two
 * keyed runs back to back, joined by a running offset. CheckFlat and CheckNested call each other
 * to check nested items, which ReadItems leaves as plain bytes. Editing an event means LoadEvent,
 * a change to the items, then StoreEvent, which replaces the handle.
 */
#include "toolbox/appleevents/DescData.h"

#include <cstring>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

// *used must not exceed size on entry, as the remainder is computed unsigned. It moves on only on
// success, and bytes after the last item are left for the caller to judge.
OSErr ReadItems(const uint8_t* data, size_t size, bool isRecord, DescItems* items, size_t* used) {
  // Type and length are the last 8 bytes of either head, so they are found from its end: at 4 and
  // 8 in a record, at 0 and 4 in a list.
  const size_t head = isRecord ? 12 : 8;
  size_t at = *used;
  if (size - at < 4) return VYX_CORRUPT(OSErr(errAECorruptData));
  const uint32_t count = GetBE32(data + at);
  at += 4;
  // Every item takes at least its head, so a count beyond that is damage.
  if (count > (size - at) / head) return VYX_CORRUPT(OSErr(errAECorruptData));
  items->clear();
  // The check above bounds this allocation by the input: a 20-byte record has 16 bytes after its
  // count, room for one 12-byte head, so a count of 2 is refused.
  items->reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (size - at < head) return VYX_CORRUPT(OSErr(errAECorruptData));
    DescItem item;
    if (isRecord) item.keyword = GetBE32(data + at);
    item.type = GetBE32(data + at + head - 8);
    const uint32_t length = GetBE32(data + at + head - 4);
    at += head;
    // Compared with what remains, because at + length could wrap where size_t is 32 bits.
    if (length > size - at) return VYX_CORRUPT(OSErr(errAECorruptData));
    item.data.assign(data + at, data + at + length);
    at += length;
    items->push_back(std::move(item));
  }
  *used = at;
  return noErr;
}

// Appends without clearing, which lets WriteEvent put two records one after the other.
void WriteItems(const DescItems& items, bool isRecord, std::vector<uint8_t>* out) {
  AppendBE32(*out, uint32_t(items.size()));
  for (const DescItem& item : items) {
    if (isRecord) AppendBE32(*out, item.keyword);
    AppendBE32(*out, item.type);
    AppendBE32(*out, uint32_t(item.data.size()));
    out->insert(out->end(), item.data.begin(), item.data.end());
  }
}

namespace {

OSErr CheckNested(const DescItems& items, int depth) {
  for (const DescItem& item : items) {
    if (!IsStructured(item.type)) continue;
    if (OSErr err = CheckFlat(item.type, item.data.data(), item.data.size(), depth + 1)) return err;
  }
  return noErr;
}

}  // namespace

// For structured types only: anything but 'list' is read as keyed items. The outermost level has
// depth 0, so depth 16 still passes and 17 is refused.
OSErr CheckFlat(DescType type, const uint8_t* data, size_t size, int depth) {
  if (depth > kMaxDepth) return VYX_CORRUPT(OSErr(errAECorruptData));
  size_t used = 0;
  DescItems first, second;
  OSErr err = ReadItems(data, size, type != typeAEList, &first, &used);
  if (!err && type == typeAppleEvent) err = ReadItems(data, size, true, &second, &used);
  if (err) return err;
  // Leftover bytes count as damage too.
  if (used != size) return VYX_CORRUPT(OSErr(errAECorruptData));
  err = CheckNested(first, depth);
  return err ? err : CheckNested(second, depth);
}

// Checks the two outer records and that they fill the data exactly. Nested items are not opened;
// CheckFlat does that.
OSErr ReadEvent(const uint8_t* data, size_t size, EventItems* event) {
  size_t used = 0;
  OSErr err = ReadItems(data, size, true, &event->attributes, &used);
  if (!err) err = ReadItems(data, size, true, &event->parameters, &used);
  if (!err && used != size) err = VYX_CORRUPT(OSErr(errAECorruptData));
  return err;
}

void WriteEvent(const EventItems& event, std::vector<uint8_t>* out) {
  WriteItems(event.attributes, true, out);
  WriteItems(event.parameters, true, out);
}

std::vector<uint8_t> DescBytes(const AEDesc* desc) {
  if (!desc->dataHandle || !*desc->dataHandle) return {};
  const auto* p = reinterpret_cast<const uint8_t*>(*desc->dataHandle);
  return std::vector<uint8_t>(p, p + GetHandleSize(desc->dataHandle));
}

// Overwrites *result without disposing of what it held. On failure the null descriptor is left.
OSErr MakeDesc(DescType type, const std::vector<uint8_t>& data, AEDesc* result) {
  *result = AEDesc{typeNull, nullptr};
  if (type == typeNull && data.empty()) return noErr;
  Handle h = nullptr;
  if (OSErr err = PtrToHand(data.data(), &h, Size(data.size()))) return err;
  *result = AEDesc{type, h};
  return noErr;
}

OSErr LoadEvent(const AppleEvent* event, EventItems* items) {
  if (!event || event->descriptorType != typeAppleEvent) return errAENotAppleEvent;
  const std::vector<uint8_t> bytes = DescBytes(event);
  return ReadEvent(bytes.data(), bytes.size(), items);
}

OSErr StoreEvent(const EventItems& items, AppleEvent* event) {
  std::vector<uint8_t> bytes;
  WriteEvent(items, &bytes);
  AEDesc made;
  // The new handle is made before the old one goes, so a failure leaves the event intact.
  // Afterwards, earlier copies of the AEDesc hold a disposed handle.
  if (OSErr err = MakeDesc(typeAppleEvent, bytes, &made)) return err;
  DisposeHandle(event->dataHandle);
  *event = made;
  return noErr;
}

// The first match wins. The pointer goes into the vector and is valid until items are added or
// removed.
DescItem* FindItem(DescItems& items, AEKeyword keyword) {
  for (DescItem& item : items)
    if (item.keyword == keyword) return &item;
  return nullptr;
}

const DescItem* FindItem(const DescItems& items, AEKeyword keyword) {
  for (const DescItem& item : items)
    if (item.keyword == keyword) return &item;
  return nullptr;
}

// Replaces in place, keeping the item's position, or appends. A keyword put this way therefore
// does not appear twice.
void PutItem(DescItems& items, AEKeyword keyword, DescType type, const std::vector<uint8_t>& data) {
  DescItem* item = FindItem(items, keyword);
  if (!item) item = &items.emplace_back();
  *item = DescItem{keyword, type, data};
}
