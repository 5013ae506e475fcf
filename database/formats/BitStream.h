// Bit fields packed most significant bit first: bit 0 of a stream is the top
// bit of its first byte, bit 8 the top bit of its second byte. A field of n
// bits is an unsigned number, most significant bit first, so a 16-bit field
// on a byte boundary is a big-endian 16-bit integer. Padding bits are 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes fields at the end of a byte buffer that it keeps between records:
// Reset empties it without giving its memory back.
class BitWriter {
 public:
  void Reset() {
    bytes_.clear();
    bit_ = 0;
  }
  // The low n bits of value (0 <= n <= 24).
  void Put(int n, uint32_t value) {
    if (n == 0) return;
    const size_t need = (bit_ + size_t(n) + 7) / 8;
    if (bytes_.size() < need) bytes_.resize(need, 0);
    value &= (uint32_t(1) << n) - 1;
    while (n > 0) {
      const int free = 8 - int(bit_ & 7);
      const int take = n < free ? n : free;
      const uint32_t part = (value >> (n - take)) & ((1u << take) - 1);
      bytes_[bit_ / 8] = uint8_t(bytes_[bit_ / 8] | (part << (free - take)));
      bit_ += size_t(take);
      n -= take;
    }
  }
  // Zero bits up to the next byte boundary; returns their number.
  int PadToByte() {
    const int pad = int((8 - (bit_ & 7)) & 7);
    bit_ += size_t(pad);
    if (bytes_.size() < bit_ / 8) bytes_.resize(bit_ / 8, 0);
    return pad;
  }
  // Fills bits reserved earlier (left zero) with a field: the record's
  // length, say, once the record is complete.
  void PutAt(size_t bit, int n, uint32_t value) {
    const size_t end = bit_;
    bit_ = bit;
    Put(n, value);
    bit_ = end;
  }
  size_t Bit() const { return bit_; }
  const uint8_t* Data() const { return bytes_.data(); }
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  size_t bit_ = 0;
};

// Reads fields from bytes it does not own and never past their end: a read
// beyond it gives zero bits and sets Overrun, which the caller checks.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), endBit_(size * 8) {}

  // n bits (0 <= n <= 24); 0 bits give 0.
  uint32_t Get(int n) {
    uint32_t value = 0;
    if (bit_ + size_t(n) > endBit_) {
      overrun_ = true;
      bit_ = endBit_;
      return 0;
    }
    while (n > 0) {
      const int left = 8 - int(bit_ & 7);
      const int take = n < left ? n : left;
      const uint32_t byte = data_[bit_ / 8];
      value = (value << take) | ((byte >> (left - take)) & ((1u << take) - 1));
      bit_ += size_t(take);
      n -= take;
    }
    return value;
  }
  void Skip(size_t bits) {
    if (bit_ + bits > endBit_) {
      overrun_ = true;
      bit_ = endBit_;
    } else {
      bit_ += bits;
    }
  }
  void SkipToByte() { Skip((8 - (bit_ & 7)) & 7); }
  size_t Bit() const { return bit_; }
  bool Overrun() const { return overrun_; }

 private:
  const uint8_t* data_;
  size_t endBit_;
  size_t bit_ = 0;
  bool overrun_ = false;
};
