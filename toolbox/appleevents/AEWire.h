// Messages between processes: one event or one reply per message.
//
//   offset  size  field
//   0       4     magic 'VXAE'
//   4       2     version, 1
//   6       2     kind: 1 event, 2 reply
//   8       4     flags: bit 0 the sender waits for a reply on this connection
//   12      4     length n of the event that follows, at most kMaxMessage
//   16      n     the event in its flat form (DescData.h)
//
// Big-endian. A message that breaks any of these rules, or whose event is
// damaged, is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolbox/appleevents/AppleEvents.h"

constexpr size_t kWireHeadSize = 16;
constexpr uint32_t kMaxMessage = 1u << 24;

enum : uint16_t { kWireEvent = 1, kWireReply = 2 };
enum : uint32_t { kWireWantsReply = 1 };

struct WireHead {
  uint16_t kind = 0;
  uint32_t flags = 0;
  uint32_t length = 0;
};

std::vector<uint8_t> WireMessage(uint16_t kind, uint32_t flags, const AppleEvent* event);
// The head of a message from its first kWireHeadSize bytes.
OSErr ReadWireHead(const uint8_t* data, WireHead* head);
// A whole message: its head and its event, checked through.
OSErr ReadWireMessage(const uint8_t* data, size_t size, WireHead* head, AppleEvent* event);
