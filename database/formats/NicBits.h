// Bit fields packed least significant bit first: bit 0 of a stream is the
// lowest bit of its first byte, bit 8 the lowest bit of its second byte. A
// field of n bits is an unsigned number, least significant bit first, so a
// 16-bit field on a byte boundary is a little-endian 16-bit integer.
// Padding bits are 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes fields at the end of a byte buffer that it keeps between records:
// Reset empties it without giving its memory back.
class NicBitWriter {
 public:
  void Reset() {
    bytes_.clear();
    bit_ = 0;
  }
  // The low n bits of value (0 <= n <= 24).
  void Put(int n, uint32_t value) {
    if (n == 0) return;
    bytes_.resize((bit_ + size_t(n) + 7) / 8, 0);
    value &= (uint32_t(1) << n) - 1;
    for (int k = 0; k < n; ++k, ++bit_) {
      if (value >> k & 1) bytes_[bit_ / 8] = uint8_t(bytes_[bit_ / 8] | 1u << (bit_ & 7));
    }
  }
  void PadToByte() {
    bit_ = (bit_ + 7) & ~size_t(7);
    bytes_.resize(bit_ / 8, 0);
  }
  // Moves the cursor back to an earlier bit, dropping what followed it.
  void Rewind(size_t bit) {
    bit_ = bit;
    bytes_.resize((bit_ + 7) / 8);
    if (bit_ & 7) bytes_.back() = uint8_t(bytes_.back() & ((1u << (bit_ & 7)) - 1));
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
class NicBitReader {
 public:
  NicBitReader(const uint8_t* data, size_t size) : data_(data), endBit_(size * 8) {}

  // n bits (0 <= n <= 24); 0 bits give 0.
  uint32_t Get(int n) {
    if (bit_ + size_t(n) > endBit_) {
      overrun_ = true;
      bit_ = endBit_;
      return 0;
    }
    uint32_t value = 0;
    for (int k = 0; k < n; ++k, ++bit_) value |= uint32_t(data_[bit_ / 8] >> (bit_ & 7) & 1) << k;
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
  // The next whole byte, when there is one; the cursor stays.
  int PeekByte() const { return bit_ % 8 == 0 && bit_ < endBit_ ? data_[bit_ / 8] : -1; }
  size_t Bit() const { return bit_; }
  bool Overrun() const { return overrun_; }

 private:
  const uint8_t* data_;
  size_t endBit_;
  size_t bit_ = 0;
  bool overrun_ = false;
};
