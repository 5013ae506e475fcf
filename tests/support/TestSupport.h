// Shared test helpers: the scripted alert responder, a catchable process
// exit, and a scratch folder per test.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "foundation/Failure.h"

struct AlertRecord {
  int16_t alertID;
  int32_t message;
  std::string params[4];  // ^0..^3 at the time of the alert
  std::string text;       // what the alert shows, from the open resource files
};

// Records every alert and answers from a queue of buttons (default: 1, and
// 3 "continue" for the assertion alert 253).
struct ScriptedAlerts {
  static std::vector<AlertRecord> log;
  static std::deque<int16_t> answers;
  static void Reset();
};

// Thrown by ExitToShell (and __exception_underflow) inside tests.
struct ProcessExited {};

// Number of times the debugger was entered since the last Reset.
extern int gDebuggerEntries;

// An empty scratch folder for the running test, removed at the next call.
std::string TestTempDir();

// Sets an environment variable for its lifetime, then puts back its old
// value, or removes it when it had none.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // null: removed
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool hadOld_ = false;
};

// Path of a real-game file kept in tests/fixtures.
std::string CorpusPath(const char* name);

// Path of a file under tests/fixtures/, as "text/names-utf8.pgn".
std::string FixturePath(const char* name);

// Path of the application's resource file compiled by the build.
std::string AppResourcePath();

// Runs `body` inside a failure handler: the code it failed with, 0 if none.
template <typename Body>
int16_t CaughtCode(Body body) {
  int16_t caught = 0;
  TRY { body(); }
  CATCH(code) { caught = code; }
  ENDTRY
  return caught;
}
