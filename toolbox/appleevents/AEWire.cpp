/*
 * Packs an Apple event into a message with a fixed big-endian head and unpacks it again.
 * WireMessage puts the body's length in the head, and ReadWireHead checks the head alone, so a
 * reader can learn how much to expect before the body arrives. ReadWireMessage builds the event
 * once both agree.
 */
#include "toolbox/appleevents/AEWire.h"

#include "toolbox/appleevents/DescData.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"

namespace {

constexpr uint32_t kMagic = 'VXAE';
constexpr uint16_t kVersion = 1;

}  // namespace

std::vector<uint8_t> WireMessage(uint16_t kind, uint32_t flags, const AppleEvent* event) {
  const std::vector<uint8_t> body = DescBytes(event);
  std::vector<uint8_t> out;
  AppendBE32(out, kMagic);
  AppendBE16(out, kVersion);
  AppendBE16(out, kind);
  AppendBE32(out, flags);
  AppendBE32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Takes no size, so the caller must already hold the 16 bytes of the head.
OSErr ReadWireHead(const uint8_t* data, WireHead* head) {
  if (GetBE32(data) != kMagic || GetBE16(data + 4) != kVersion) return VYX_CORRUPT(OSErr(errAECorruptData));
  head->kind = GetBE16(data + 6);
  head->flags = GetBE32(data + 8);
  head->length = GetBE32(data + 12);
  if (head->kind != kWireEvent && head->kind != kWireReply) return VYX_CORRUPT(OSErr(errAECorruptData));
  if (head->flags & ~kWireWantsReply) return VYX_CORRUPT(OSErr(errAECorruptData));
  if (head->length > kMaxMessage) return VYX_CORRUPT(OSErr(errAECorruptData));
  return noErr;
}

// The event is made null first, so a caller can dispose of it after any failure.
OSErr ReadWireMessage(const uint8_t* data, size_t size, WireHead* head, AppleEvent* event) {
  *event = AEDesc{typeNull, nullptr};
  if (size < kWireHeadSize) return VYX_CORRUPT(OSErr(errAECorruptData));
  if (OSErr err = ReadWireHead(data, head)) return err;
  if (size - kWireHeadSize != head->length) return VYX_CORRUPT(OSErr(errAECorruptData));
  return AECreateDesc(typeAppleEvent, data + kWireHeadSize, Size(head->length), event);
}
