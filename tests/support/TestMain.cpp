#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "foundation/Alerts.h"
#include "foundation/Failure.h"
#include "toolbox/memory/Debugging.h"

std::vector<AlertRecord> ScriptedAlerts::log;
std::deque<int16_t> ScriptedAlerts::answers;
int gDebuggerEntries = 0;

void ScriptedAlerts::Reset() {
  log.clear();
  answers.clear();
  gDebuggerEntries = 0;
}

static int16_t RecordAlert(int16_t alertID, int32_t message) {
  AlertRecord r{alertID, message, {}, {}};
  for (int i = 0; i < 4; ++i)
    r.params[i].assign(reinterpret_cast<const char*>(gDialogParam[i] + 1), gDialogParam[i][0]);
  Str255 text;
  GetAlertText(alertID, message, text);
  r.text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
  ScriptedAlerts::log.push_back(r);
  if (!ScriptedAlerts::answers.empty()) {
    int16_t a = ScriptedAlerts::answers.front();
    ScriptedAlerts::answers.pop_front();
    return a;
  }
  return alertID == 253 ? 3 : 1;
}

namespace {

// Where the tests' scratch folders go: VYX_TEST_TMP, or else "test-tmp" in
// the build folder the program was built in, as the build's own runs set
// it, so that runs of other checkouts never share it.
std::filesystem::path ScratchRoot() {
  if (const char* root = std::getenv("VYX_TEST_TMP")) return root;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "test-tmp";
}

}  // namespace

std::string TestTempDir() {
  namespace fs = std::filesystem;
  const fs::path base = ScratchRoot();
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
  for (char& c : name)
    if (c == '/') c = '_';
  // File names hold at most 63 bytes: a long test name keeps its start and
  // gains a hash of the whole, so names stay apart.
  constexpr size_t kMaxName = 63, kKept = 52;
  if (name.size() > kMaxName) {
    char tail[12];
    std::snprintf(tail, sizeof tail, "-%08zx", std::hash<std::string>{}(name) & 0xFFFFFFFFu);
    name = name.substr(0, kKept) + tail;
  }
  fs::path dir = base / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Resolved, so that paths the program builds compare equal to the tests' own.
  return fs::canonical(dir).string();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
  if (value) setenv(name, value, 1);
  else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_) setenv(name_.c_str(), old_.c_str(), 1);
  else unsetenv(name_.c_str());
}

std::string CorpusPath(const char* name) { return std::string(VYX_FIXTURES_DIR) + "/" + name; }

std::string FixturePath(const char* name) { return std::string(VYX_SOURCE_DIR) + "/tests/fixtures/" + name; }

std::string AppResourcePath() { return VYX_APP_RESOURCES; }

namespace {
class ResetAlerts : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    ScriptedAlerts::Reset();
    gLastError = 0;
    gBreakFailure = false;
  }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Folders that files and folders of the user would go to stay inside the
  // build's scratch folder.
  const std::string home = (ScratchRoot() / "home").string();
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  gAlertResponder = RecordAlert;
  gDebugHooks.debugger = [](const char*) { ++gDebuggerEntries; };
  gDebugHooks.exitToShell = [] { throw ProcessExited{}; };
  testing::UnitTest::GetInstance()->listeners().Append(new ResetAlerts);
  return RUN_ALL_TESTS();
}
