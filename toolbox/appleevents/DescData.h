// The flat form of lists, records and Apple events, kept in a descriptor's
// handle and sent between processes. Big-endian throughout.
//
//   list ('list')    uint32 count, then per item:  type(4) length(4) bytes
//   record ('reco')  uint32 count, then per item:  keyword(4) type(4) length(4) bytes
//   event ('aevt')   a record of attributes followed by a record of parameters
//
// An item whose type is 'list', 'reco' or 'aevt' holds that type's flat
// form. Every count and length is checked against the bytes that remain
// before it is used; nesting is limited to kMaxDepth.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/appleevents/AppleEvents.h"

struct DescItem {
  AEKeyword keyword = 0;  // 0 in a list
  DescType type = typeNull;
  std::vector<uint8_t> data;
};
typedef std::vector<DescItem> DescItems;

struct EventItems {
  DescItems attributes;
  DescItems parameters;
};

constexpr int kMaxDepth = 16;

inline bool IsStructured(DescType type) {
  return type == typeAEList || type == typeAERecord || type == typeAppleEvent;
}

// Reads the flat form of a list or record (isRecord) at [data, data + size)
// and advances *used by what it took. errAECorruptData when it is damaged.
OSErr ReadItems(const uint8_t* data, size_t size, bool isRecord, DescItems* items, size_t* used);
void WriteItems(const DescItems& items, bool isRecord, std::vector<uint8_t>* out);

// The whole of a structured descriptor's bytes, nested items included,
// checked. errAECorruptData when any part is damaged or nested too deep.
OSErr CheckFlat(DescType type, const uint8_t* data, size_t size, int depth = 0);

OSErr ReadEvent(const uint8_t* data, size_t size, EventItems* event);
void WriteEvent(const EventItems& event, std::vector<uint8_t>* out);

// A descriptor's bytes, and a new descriptor made from bytes.
std::vector<uint8_t> DescBytes(const AEDesc* desc);
OSErr MakeDesc(DescType type, const std::vector<uint8_t>& data, AEDesc* result);
// The event's flat form read from its handle: errAENotAppleEvent for a
// descriptor of another type.
OSErr LoadEvent(const AppleEvent* event, EventItems* items);
OSErr StoreEvent(const EventItems& items, AppleEvent* event);

DescItem* FindItem(DescItems& items, AEKeyword keyword);
const DescItem* FindItem(const DescItems& items, AEKeyword keyword);
void PutItem(DescItems& items, AEKeyword keyword, DescType type, const std::vector<uint8_t>& data);
