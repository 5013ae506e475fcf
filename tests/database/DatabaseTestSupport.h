// A test database of the line format in the test's scratch folder, and hooks
// that record what the index shows and asks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "TestGameFormat.h"
#include "database/DatabaseHooks.h"

// Messages of the rebuild dialog: asked before a rebuild the index needs,
// and the dialog's own text for a rebuild the user asked for.
constexpr int32_t kAsked = 60007;
constexpr int32_t kAskedByUser = 0;

struct ProgressReport {
  int16_t kind;
  int32_t done;
  int32_t total;
};

// The specification of a file by its path on disk.
inline FSSpec PathSpec(const std::string& path) {
  FSSpec spec;
  EXPECT_EQ(FSPathMakeFSSpec(path.c_str(), &spec), noErr) << path;
  return spec;
}

// Installs recording hooks and default preferences; removes them at the end.
class HookedTest : public testing::Test {
 protected:
  uint32_t ticks = 0;
  uint32_t tickStep = 0;  // added at every clock read
  int cancelAfterSteps = -1;
  int eventSteps = 0;
  std::vector<ProgressReport> reports;
  std::vector<int32_t> questions;  // messages of the rebuild dialogs shown (0: its own text)
  int16_t answer = 100;

  void SetUp() override {
    gDatabasePrefs = DatabasePrefs{};
    gDatabasePrefs.newSortType = 4;
    gDatabasePrefs.askBeforeRebuild = true;
    gDatabaseHooks.tickCount = [this] { return ticks += tickStep; };
    gDatabaseHooks.eventStep = [this] { ++eventSteps; };
    gDatabaseHooks.abortInQueue = [this] { return cancelAfterSteps >= 0 && eventSteps >= cancelAfterSteps; };
    gDatabaseHooks.showProgress = [this](CGameIndex*, int16_t kind, int32_t done, int32_t total) {
      reports.push_back({kind, done, total});
    };
    gDatabaseHooks.rebuildDialog = [this](int32_t message, bool&, bool&) {
      questions.push_back(message);
      return answer;
    };
  }
  void TearDown() override {
    gDatabaseHooks = DatabaseHooks{};
    gDatabasePrefs = DatabasePrefs{};
  }
  // Number of rebuilds seen: each shows a start report of kind 2.
  int Rebuilds() const {
    int n = 0;
    for (const ProgressReport& r : reports) n += r.kind == 2 && r.done == -1;
    return n;
  }
};
