// A stored record (a view template, a border resource) read big-endian,
// field by field. A field that reaches past the record's end is refused as
// damaged data: failure mapReadErr.
#pragma once

#include "toolbox/memory/MacTypes.h"

class StoredRecord {
 public:
  StoredRecord(const void* bytes, Size size) : bytes_(static_cast<const uint8_t*>(bytes)), size_(size) {}
  // The bytes of a handle, which must not move while the record is read.
  explicit StoredRecord(Handle h);

  uint8_t Byte(int32_t offset) const;
  int16_t Word(int32_t offset) const;
  int32_t Long(int32_t offset) const;
  Boolean Flag(int32_t offset) const { return Word(offset) != 0; }
  // A rectangle of four words: top, left, bottom, right.
  Rect Rectangle(int32_t offset) const;

 private:
  const uint8_t* Field(int32_t offset, int32_t width) const;

  const uint8_t* bytes_;
  Size size_;
};
