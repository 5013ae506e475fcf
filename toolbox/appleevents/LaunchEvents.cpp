// The event a process starts with, and the quit event of SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "toolbox/appleevents/AEInternal.h"
#include "toolbox/files/Files.h"

namespace {

// Written by the signal handler and read by normal code, hence the volatile sig_atomic_t.
volatile sig_atomic_t gTerminated = 0;
bool gWatched = false;

// Only sets the flag, since little else is allowed inside a signal handler; QueueTerminationQuit
// builds the event later.
void NoteTermination(int) { gTerminated = 1; }

// Accepts upper case alone, which is what HexOf writes; anything else gives -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

OSErr NewEvent(AEEventID eventID, AppleEvent* event) {
  return AECreateAppleEvent(kCoreEventClass, eventID, nullptr, kAutoGenerateReturnID, kAnyTransactionID, event);
}

// The file that a command-line argument names, relative to the working folder.
bool ArgumentFile(const char* arg, FSSpec* spec) {
  std::string path = arg;
  if (path.empty()) return false;
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    path = std::string(cwd) + "/" + path;
  }
  *spec = FSSpec{};
  return FSPathMakeFSSpec(path.c_str(), spec) == noErr;
}

OSErr OpenDocumentsEvent(int argc, const char* const* argv, AppleEvent* event) {
  AEDescList files;
  OSErr err = AECreateList(nullptr, 0, false, &files);
  for (int i = 0; i < argc && !err; ++i) {
    FSSpec spec;
    // Arguments that name no usable file are skipped without an error. Index 0 appends, so the
    // files keep the order of the command line.
    if (ArgumentFile(argv[i], &spec)) err = AEPutPtr(&files, 0, typeFSS, &spec, sizeof spec);
  }
  if (!err) err = NewEvent(kAEOpenDocuments, event);
  if (!err) err = AEPutParamDesc(event, keyDirectObject, &files);
  AEDisposeDesc(&files);
  return err;
}

}  // namespace

std::string HexOf(const uint8_t* data, size_t size) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += kDigits[data[i] >> 4];
    hex += kDigits[data[i] & 15];
  }
  return hex;
}

bool BytesOfHex(const char* hex, std::vector<uint8_t>* bytes) {
  const size_t length = std::strlen(hex);
  // Two digits make one byte, so an odd length is refused before the output is touched. After a
  // bad digit the output keeps the bytes decoded so far: "41G0" fails with 0x41 in it.
  if (length % 2) return false;
  bytes->clear();
  for (size_t i = 0; i < length; i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(uint8_t(high << 4 | low));
  }
  return true;
}

OSErr AEPostLaunchEvent(int argc, const char* const* argv) {
  AppleEvent event{typeNull, nullptr};
  OSErr err;
  // Exactly two arguments, the option and its hex data, carry a complete event from the launcher.
  // Other arguments are taken as files to open, and none at all gives a plain open event.
  if (argc == 2 && std::strcmp(argv[0], kLaunchEventOption) == 0) {
    std::vector<uint8_t> bytes;
    err = BytesOfHex(argv[1], &bytes) ? AECreateDesc(typeAppleEvent, bytes.data(), Size(bytes.size()), &event)
                                      : OSErr(errAECorruptData);
  } else if (argc > 0) {
    err = OpenDocumentsEvent(argc, argv, &event);
  } else {
    err = NewEvent(kAEOpenApplication, &event);
  }
  if (err) {
    AEDisposeDesc(&event);
    return err;
  }
  // The queue now owns the event, so it is disposed of only on the failing path above.
  QueueAppleEvent(event, -1, false);
  return noErr;
}

void AEQuitOnTermination(Boolean on) {
  struct sigaction action {};
  action.sa_handler = on ? NoteTermination : SIG_DFL;
  action.sa_flags = SA_RESTART;  // reads and writes under way go on
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  gWatched = on;
  // Switching the watch on or off forgets a signal noted earlier.
  gTerminated = 0;
  UpdateOutsideWatch();
}

bool QueueTerminationQuit() {
  if (!gTerminated) return false;
  // Cleared before the event is made, so a signal arriving meanwhile is kept for the next call.
  // Several signals before one call give a single quit event.
  gTerminated = 0;
  AppleEvent quit;
  if (NewEvent(kAEQuitApplication, &quit)) return false;
  QueueAppleEvent(quit, -1, false);
  return true;
}

bool TerminationWatched() { return gWatched; }
