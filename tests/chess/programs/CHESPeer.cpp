// A program that the chess-engine Apple-event tests talk to. It listens
// under 'VXCE' and answers
//   'CHES' any     through DoCHESEvent, with the generated endgame tables;
//                  started with --echo: reply '----' the request's own text,
//                  except that the text "exit" ends it without a reply
//   'test' 'frnt'  'numb' how often it was brought to the front
//   'aevt' 'quit'  ends it (so does SIGTERM)
// It ends by itself after half a minute without events.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "chess/CHESEvents.h"
#include "chess/EndgameTables.h"
#include "toolbox/appleevents/AEPorts.h"
#include "toolbox/hosts/HeadlessHost.h"

namespace {

bool gQuit = false;
HeadlessHost gHost;

OSErr Echo(const AppleEvent* event, AppleEvent* reply, int32_t) {
  char text[kCHESRequestMax];
  Size size = 0;
  if (AEGetParamPtr(event, keyDirectObject, typeChar, nullptr, text, sizeof text, &size)) size = 0;
  const std::string request(text, size_t(std::min<Size>(size, sizeof text)));
  if (request == "exit") _exit(0);
  return AEPutParamPtr(reply, keyDirectObject, typeChar, request.data(), Size(request.size()));
}

OSErr Quit(const AppleEvent*, AppleEvent*, int32_t) {
  gQuit = true;
  return noErr;
}

OSErr Raises(const AppleEvent*, AppleEvent* reply, int32_t) {
  const int32_t raises = gHost.Raises();
  return AEPutParamPtr(reply, 'numb', typeSInt32, &raises, sizeof raises);
}

}  // namespace

int main(int argc, char** argv) {
  const bool echo = argc > 1 && std::strcmp(argv[1], "--echo") == 0;
  SetHost(&gHost);
  tablebaseDir = VYX_ENDGAME_TABLES;
  if (AEListen('VXCE')) return 2;
  AEQuitOnTermination(true);
  AEInstallEventHandler('CHES', typeWildCard, echo ? Echo : DoCHESEvent, 0, false);
  AEInstallEventHandler('test', 'frnt', Raises, 0, false);
  AEInstallEventHandler(kCoreEventClass, kAEQuitApplication, Quit, 0, false);
  AEPostLaunchEvent(argc - 1 - echo, argv + 1 + echo);
  auto lastEvent = std::chrono::steady_clock::now();
  while (!gQuit && std::chrono::steady_clock::now() - lastEvent < std::chrono::seconds(30)) {
    EventRecord e;
    if (!WaitNextEvent(everyEvent, &e, 30, nullptr) || e.what != kHighLevelEvent) continue;
    AEProcessAppleEvent(&e);
    lastEvent = std::chrono::steady_clock::now();
  }
  char out[kCHESReplyMax + 1];
  ChessAction('disp', nullptr, out);
  AEStopListening();
  SetHost(nullptr);
  return gQuit ? 0 : 1;
}
