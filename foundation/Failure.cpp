/*
 * Raises failures as C++ exceptions and reports them to the user in alerts. Failure records the
 * code and message for the thread before jumping, while ReRaise jumps without touching them, so
 * FailureError in an outer handler still reports the original failure. Both go through Jump, which
 * ends the process when no handler is installed.
 */
#include "foundation/Failure.h"

#include <cstdio>
#include <cstring>

#include "foundation/Alerts.h"
#include "foundation/Strings.h"
#include "toolbox/memory/Debugging.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

thread_local constinit FailInfo* __cur_buf = nullptr;
thread_local constinit int16_t gLastError = 0;
thread_local constinit int32_t gLastMessage = 0;
Boolean gBreakFailure = false;
int32_t debugCount = 0;
CError* gError = nullptr;

// A code's position picks its message, so the order must match the message numbers: memFullErr, at
// index 17, gives 13518. The final 0 stops the search.
const int16_t sysErrors[] = {dirFulErr,  dskFulErr, nsvErr,       bdNamErr,    fnOpnErr,
                             eofErr,     posErr,    mFulErr,      tmfoErr,     fnfErr,
                             wPrErr,     fLckdErr,  fBsyErr,      dupFNErr,    opWrErr,
                             rfNumErr,   volOffLinErr, memFullErr, nilHandleErr, resNotFound,
                             resFNotFound, addResFailed, rmvResFailed, 0};

void MyDebugger() {
  ++debugCount;
  Debugger();
}

void __exception_underflow() {
  // A Pascal string with length byte 19. The literal is in two parts because the E after \x13
  // would be read as another hex digit.
  static const unsigned char text[] = "\x13" "Exception Underflow";
  DebugStr(text);
  ExitToShell();
}

static void Jump(int16_t code) {
  if (gBreakFailure) MyDebugger();
  if (!__cur_buf) __exception_underflow();
  throw FailureJump{code};
}

void Failure(int16_t code, int32_t message) {
  gLastError = code;
  gLastMessage = message;
  Jump(code);
  __builtin_unreachable();
}

void ReRaise(int16_t code) {
  Jump(code);
  __builtin_unreachable();
}

void FailOSErr(OSErr err) {
  if (err != noErr) Failure(err);
}

void FailMemError() { FailOSErr(MemError()); }

void FailResError() { FailOSErr(ResError()); }

void FailNIL(const void* p) {
  if (!p) Failure(memFullErr);
}

int32_t FailureMessageNumber(int16_t code) {
  if (code >= 0) return 38000 + code;
  for (int i = 0; sysErrors[i]; ++i)
    if (sysErrors[i] == code) return 13501 + i;
  return 13702;
}

static void SetParam(int index, const char* text) { CopyCToPString(text, gDialogParam[index]); }

int16_t FailureError() {
  int16_t code = gLastError;
  // As unsigned, negative codes become large (-108 is 65428), so only 0 and 1 return without an
  // alert.
  if (uint16_t(code) < 2) return code;
  char number[16];
  std::snprintf(number, sizeof number, "%d", code);
  SetParam(0, number);
  return DoMyAlert(180, FailureMessageNumber(code));
}

// Answer 1 runs the quit and exit hooks and ends the process. Answer 2 raises kFailCancelled,
// which FailureError passes over silently. Other answers return 0, and the asserting code goes on.
int16_t __assertion_failed(const char* condition, const char* path, int line) {
  const char* slash = std::strrchr(path, '/');
  char number[16];
  std::snprintf(number, sizeof number, "%d", line);
  SetParam(0, condition);
  SetParam(1, slash ? slash + 1 : path);
  SetParam(2, number);
  SetParam(3, "");
  switch (DoMyAlert(253, 0)) {
    case 1:
      if (gApplicationHooks.quit) gApplicationHooks.quit();
      if (gApplicationHooks.exit) gApplicationHooks.exit();
      ExitToShell();
    case 2:
      Failure(kFailCancelled);
    default:
      return 0;
  }
}

void __assertion_report(const char* condition, const char* path, int line) {
  if (gBreakFailure) MyDebugger();
  __assertion_failed(condition, path, line);
}

REGISTER_CLASS(CError, CObject);

void CError::SevereMacError(int16_t code) {
  gLastError = code;
  FailureError();
  ExitToShell();
}

Boolean CError::CheckOSError(int16_t code) {
  if (code == noErr) return true;
  gLastError = code;
  FailureError();
  return false;
}

// Packs list and index into one message number: 135 and 2 give 13502.
void CError::PostAlert(int16_t strID, int16_t index) { DoMyAlert(160, int32_t(strID) * 100 + index); }

void CheckResource(Handle h) {
  if (h) return;
  if (gError)
    gError->SevereMacError(resNotFound);
  // Without an error object, the same report and exit are done here directly.
  gLastError = resNotFound;
  FailureError();
  ExitToShell();
}
