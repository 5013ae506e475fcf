// Helpers for the engine tests: a user Engines folder in the scratch folder
// whose entries link to real programs, the engine menu and the reports of
// the engines captured, and a poll that waits for a report.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChessTestUtil.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "chess/CSearchObj.h"
#include "chess/EngineHooks.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"

struct EngineReport {
  uint32_t kind;
  std::string text;
};

class EngineTest : public testing::Test {
 protected:
  static inline std::set<std::string> menu;
  static inline std::vector<EngineReport> reports;
  static inline std::string playLog;
  static inline std::string scriptPath;
  std::string root;  // the test's scratch folder

  void SetUp() override {
    root = TestTempDir();
    folder_ = root + "/Engines";
    scriptPath = root + "/script.txt";
    std::filesystem::create_directories(folder_);
    FSSpec spec;
    const OSErr err = FSPathMakeFSSpec((folder_ + "/x").c_str(), &spec);
    ASSERT_TRUE(err == noErr || err == fnfErr) << err;
    savedFolder_ = gEnginesUserFolder;
    gEnginesUserFolder = {spec.vRefNum, spec.parID, {0}};
    menu.clear();
    reports.clear();
    playLog.clear();
    gEngineHooks.inEngineMenu = [](ConstStr255Param name) -> Boolean {
      return menu.count(std::string(reinterpret_cast<const char*>(name) + 1, name[0])) > 0;
    };
    gEngineHooks.uciEvent = [](uint32_t kind, char* text, CObject*) { reports.push_back({kind, text}); };
    gTextWindowHooks = {[](CDisplayText*, const char* t, int32_t length) { playLog.append(t, size_t(length)); },
                        nullptr};
    gPlayLog = reinterpret_cast<CDisplayText*>(&playLog);
    savedPolls_ = gEngineReplyPolls;
    gEngineReplyPolls = 10;  // one second for an engine that stays silent
  }

  void TearDown() override {
    gEngineReplyPolls = savedPolls_;
    gEngineHooks = {};
    gPlayLog = nullptr;
    gTextWindowHooks = {};
    gEnginesUserFolder = savedFolder_;
    unsetenv("FAKE_ENGINE_SCRIPT");
  }

  // An engine-menu entry `name` that runs `program`.
  void AddEngine(const std::string& name, const std::string& program) {
    std::filesystem::create_symlink(program, folder_ + "/" + name);
    menu.insert(name);
  }

  // The scripted engine as "fake", with these rules (see FakeEngine.cpp).
  void AddFakeEngine(const std::string& script) {
    SetScript(script);
    AddEngine("fake", VYX_FAKE_ENGINE);
  }
  // The rules the scripted engine reads when it is next started.
  static void SetScript(const std::string& script) {
    std::ofstream(scriptPath) << script;
    setenv("FAKE_ENGINE_SCRIPT", scriptPath.c_str(), 1);
  }

  static std::unique_ptr<CChessObj, void (*)(CChessObj*)> NewGame() {
    return {new CChessObj, [](CChessObj* game) { game->Dispose(); }};
  }

  static void ToPascal(const char* text, Str255 out) {
    out[0] = uint8_t(std::strlen(text));
    std::memcpy(out + 1, text, out[0]);
  }

  static void SetEngines(CChessObj* game, const char* white, const char* black) {
    Str255 w, b;
    ToPascal(white, w);
    ToPascal(black, b);
    game->SetEngines(w, b);
  }

  // Polls the game as the idle chore does until an answer comes, the game
  // stops waiting, or `ms` pass. The answer's text, or null.
  static const EngineReport* PollForAnswer(CChessObj* game, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline && game->pendingSearch == -1) {
      game->CheckEngines();
      for (const EngineReport& r : reports)
        if (r.kind == kMsgAnswer) return &r;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
  }

  // Starts a search, raising nothing: the failure code, or 0.
  static int16_t TrySearch(CChessObj* game, const char* timeControl, char* answer) {
    int16_t failure = 0;
    TRY { game->Search(false, 1, timeControl, answer); }
    CATCH(code) { failure = code; }
    ENDTRY
    return failure;
  }

 private:
  std::string folder_;
  FSSpec savedFolder_{};
  int32_t savedPolls_ = 0;
};
