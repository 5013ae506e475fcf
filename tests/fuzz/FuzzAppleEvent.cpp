// A message from another process's socket: read whole, then its parameters
// and attributes taken out and converted as a handler would.
#include "FuzzSupport.h"
#include "toolbox/appleevents/AEWire.h"
#include "toolbox/appleevents/AppleEvents.h"

namespace {

const DescType kWanted[] = {typeWildCard, typeSInt32, typeChar, typeFSS, typeAEList};

// Every item of a list or record, in every wanted type, and what is inside.
void Walk(const AEDesc* list, int depth) {
  int32_t count = 0;
  if (depth > 20 || AECountItems(list, &count) != noErr) return;
  for (int32_t i = 1; i <= count; ++i)
    for (DescType type : kWanted) {
      AEDesc item{typeNull, nullptr};
      if (AEGetNthDesc(list, i, type, nullptr, &item) == noErr && type == typeWildCard) Walk(&item, depth + 1);
      AEDisposeDesc(&item);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInit();
  WireHead head;
  AppleEvent event;
  if (ReadWireMessage(data, size, &head, &event) != noErr) return 0;
  const AEKeyword params[] = {keyDirectObject, keyErrorNumber, AEKeyword('numb')};
  for (AEKeyword key : params)
    for (DescType type : kWanted) {
      AEDesc param{typeNull, nullptr};
      if (AEGetParamDesc(&event, key, type, &param) == noErr) Walk(&param, 0);
      AEDisposeDesc(&param);
    }
  const AEKeyword attributes[] = {keyEventClassAttr, keyEventIDAttr, keyReturnIDAttr, keyAddressAttr,
                                  keyMissedKeywordAttr};
  for (AEKeyword key : attributes) {
    AEDesc attribute{typeNull, nullptr};
    AEGetAttributeDesc(&event, key, typeWildCard, &attribute);
    AEDisposeDesc(&attribute);
  }
  AEDisposeDesc(&event);
  return 0;
}
