// A small program that the Apple-event tests talk to: it listens under the
// signature 'VXPR' and answers
//   'test' 'echo'  '----' text -> reply '----' "echo: " + text, 'numb' its 'numb' + 1,
//                  'from' the sender's address as it arrived
//   'test' 'slow'  replies after a second
//   'test' 'fail'  fails with fnfErr
//   'test' 'last'  reply '----' "class/id" of the first event it handled
//   'aevt' 'quit'  ends it (so does SIGTERM)
// It ends by itself after half a minute without events.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "toolbox/appleevents/AEPorts.h"
#include "toolbox/appleevents/AppleEvents.h"

namespace {

bool gQuit = false;
std::string gFirst;

std::string Code(uint32_t code) {
  const char chars[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
  return std::string(chars, 4);
}

std::string TextParam(const AppleEvent* event, AEKeyword keyword) {
  char text[256];
  Size size = 0;
  if (AEGetParamPtr(event, keyword, typeChar, nullptr, text, sizeof text, &size)) return "";
  return std::string(text, size_t(std::min<Size>(size, sizeof text)));
}

OSErr PutText(AppleEvent* reply, const std::string& text) {
  return AEPutParamPtr(reply, keyDirectObject, typeChar, text.data(), Size(text.size()));
}

OSErr Answer(const AppleEvent* event, AppleEvent* reply, int32_t) {
  AEEventClass eventClass = 0;
  AEEventID eventID = 0;
  AEGetAttributePtr(event, keyEventClassAttr, typeType, nullptr, &eventClass, 4, nullptr);
  AEGetAttributePtr(event, keyEventIDAttr, typeType, nullptr, &eventID, 4, nullptr);
  if (gFirst.empty()) gFirst = Code(eventClass) + "/" + Code(eventID);
  if (eventClass == kCoreEventClass && eventID == kAEQuitApplication) {
    gQuit = true;
    return noErr;
  }
  if (eventClass == kCoreEventClass && eventID == kAEOpenApplication) return noErr;
  if (eventClass != 'test') return errAEEventNotHandled;
  switch (eventID) {
    case 'echo': {
      int32_t number = 0;
      AEGetParamPtr(event, 'numb', typeSInt32, nullptr, &number, sizeof number, nullptr);
      ++number;
      AEDesc sender{typeNull, nullptr};
      OSErr err = PutText(reply, "echo: " + TextParam(event, keyDirectObject));
      if (!err) err = AEPutParamPtr(reply, 'numb', typeSInt32, &number, sizeof number);
      if (!err) err = AEGetAttributeDesc(event, keyOriginalAddressAttr, typeWildCard, &sender);
      if (!err) err = AEPutParamDesc(reply, keyOriginalAddressAttr, &sender);
      AEDisposeDesc(&sender);
      return err;
    }
    case 'slow': std::this_thread::sleep_for(std::chrono::milliseconds(1000)); return noErr;
    case 'fail': return fnfErr;
    case 'last': return PutText(reply, gFirst);
    case 'init': return noErr;
    default: return errAEEventNotHandled;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (AEListen('VXPR')) return 2;
  AEQuitOnTermination(true);
  AEInstallEventHandler(typeWildCard, typeWildCard, Answer, 0, false);
  AEPostLaunchEvent(argc - 1, argv + 1);
  auto lastEvent = std::chrono::steady_clock::now();
  while (!gQuit && std::chrono::steady_clock::now() - lastEvent < std::chrono::seconds(30)) {
    EventRecord e;
    if (!WaitNextEvent(everyEvent, &e, 30, nullptr) || e.what != kHighLevelEvent) continue;
    AEProcessAppleEvent(&e);
    lastEvent = std::chrono::steady_clock::now();
  }
  AEStopListening();
  return gQuit ? 0 : 1;
}
