/*
 * Decodes big-endian fields from borrowed bytes, with each read passing through the bounds check
 * in Field, so the memory must outlive the record.
 */
#include "framework/StoredRecord.h"

#include "foundation/Failure.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

StoredRecord::StoredRecord(Handle h) : bytes_(reinterpret_cast<const uint8_t*>(*h)), size_(GetHandleSize(h)) {}

const uint8_t* StoredRecord::Field(int32_t offset, int32_t width) const {
  // Subtracting the width avoids overflow in offset + width. In a 10-byte record a Long may start
  // at 6 at the latest.
  if (offset < 0 || size_ < width || offset > size_ - width) Failure(VYX_CORRUPT(mapReadErr));
  return bytes_ + offset;
}

uint8_t StoredRecord::Byte(int32_t offset) const { return *Field(offset, 1); }

int16_t StoredRecord::Word(int32_t offset) const { return int16_t(GetBE16(Field(offset, 2))); }

int32_t StoredRecord::Long(int32_t offset) const { return int32_t(GetBE32(Field(offset, 4))); }

Rect StoredRecord::Rectangle(int32_t offset) const {
  return Rect{Word(offset), Word(offset + 2), Word(offset + 4), Word(offset + 6)};
}
