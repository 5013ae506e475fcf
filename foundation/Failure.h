// Failure handling. A failure is a 16-bit code raised to the innermost
// handler. The jump is a C++ exception, so destructors run on the way out,
// but the handler protocol is the classic one: one innermost handler in
// __cur_buf, restored on both exits; gLastError set by the raise and left
// alone by a re-raise.
//
//   TRY {
//     ...body...
//   } CATCH(code) {
//     ...free what the body made...
//     RERAISE;            // or handle: FailureError(), translate, ignore
//   } ENDTRY
#pragma once

#include "toolbox/memory/MacTypes.h"

class FailInfo;
class CError;

// Each thread has its own handlers and last failure.
extern thread_local constinit FailInfo* __cur_buf;
extern thread_local constinit int16_t gLastError;
extern thread_local constinit int32_t gLastMessage;
extern Boolean gBreakFailure;
extern int32_t debugCount;
extern const int16_t sysErrors[];  // 23 codes with their own message, ended by 0
extern CError* gError;

// Program's own failure codes.
enum : int16_t {
  kFailCancelled = 1,
  kFailSystemTooOld = 2,
  kFailUnknownDocType = 5,
  kFailBadChessBaseRecord = 13,
  kFailBadClipboard = 14,  // the clipboard's game offsets do not fit its games
};

// What a handler catches.
struct FailureJump {
  int16_t code;
};

// A handler's record: installs itself as the innermost handler and puts the
// saved one back when it goes out of scope or when the catch part begins.
class FailInfo {
 public:
  FailInfo() : saved_(__cur_buf) { __cur_buf = this; }
  ~FailInfo() { __cur_buf = saved_; }
  FailInfo(const FailInfo&) = delete;
  FailInfo& operator=(const FailInfo&) = delete;
  void Leave() { __cur_buf = saved_; }

 private:
  FailInfo* saved_;
};

#define TRY                 \
  {                         \
    FailInfo _failInfo;     \
    try {
#define CATCH(code)                            \
  }                                            \
  catch (const FailureJump& _failJump) {       \
    _failInfo.Leave();                         \
    [[maybe_unused]] const int16_t code = _failJump.code;
#define ENDTRY \
  }            \
  }
#define RERAISE ReRaise(_failJump.code)

// Raise: stores the code in gLastError and the message in gLastMessage, stops
// in the debugger when gBreakFailure is set, jumps to the innermost handler.
[[noreturn]] void Failure(int16_t code, int32_t message = 0);
// Re-raise from a catch part: gLastError and gLastMessage are left alone.
[[noreturn]] void ReRaise(int16_t code);

void FailOSErr(OSErr err);      // fails when err != noErr
void FailMemError();            // fails with MemError() when it is not noErr
void FailNIL(const void* p);    // fails with -108 when p is null
void FailResError();            // fails with ResError() when it is not noErr

void MyDebugger();
[[noreturn]] void __exception_underflow();

// Reports gLastError with alert 180; returns the alert's answer, or the code
// itself when it is 0 or 1 (silent).
int16_t FailureError();
// Message number FailureError uses for a code.
int32_t FailureMessageNumber(int16_t code);

// Shows alert 253 for a failed assertion; returns 0 when the user continues.
int16_t __assertion_failed(const char* condition, const char* path, int line);

// An assertion site: stops in the debugger when gBreakFailure is set, then
// reports through __assertion_failed.
void __assertion_report(const char* condition, const char* path, int line);

#define ASSERT(cond)                                          \
  do {                                                        \
    if (!(cond)) __assertion_report(#cond, __FILE__, __LINE__); \
  } while (0)

// As ASSERT, but tests the condition again after the report and yields it,
// so that a site where going on would do harm can return without acting:
//   if (!ASSERT_HOLDS(index > 0)) return;
#define ASSERT_HOLDS(cond) \
  ((cond) || (__assertion_report(#cond, __FILE__, __LINE__), (cond)))

// The error object.
#include "foundation/CObject.h"

class CError : public CObject {
  DECLARE_CLASS(CError)
 public:
  virtual void SevereMacError(int16_t code);  // reports, then ends the process
  virtual Boolean CheckOSError(int16_t code);  // reports a non-zero code, raises nothing
  virtual void PostAlert(int16_t strID, int16_t index);
};

// A null handle is a severe error (-192): alert 180, then the process ends.
void CheckResource(Handle h);
