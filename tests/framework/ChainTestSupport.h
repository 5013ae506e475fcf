// Bureaucrats that record what reaches them, for the chain-of-command and
// chore tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CApplication.h"
#include "framework/CBureaucrat.h"

// Writes "<name>:<what>" into a shared log for everything that reaches it;
// handles the one command it is given and passes the rest up.
class LoggingBureaucrat : public CBureaucrat {
  DECLARE_CLASS(LoggingBureaucrat)

 public:
  std::vector<std::string>* log = nullptr;
  const char* name = "";
  int32_t handledCommand = 0;
  int32_t sleepWish = -1;  // -1: no wish
  Boolean refusesToLeave = false;

  void Init(CBureaucrat* supervisor, std::vector<std::string>* theLog, const char* theName) {
    IBureaucrat(supervisor);
    log = theLog;
    name = theName;
  }
  void Note(const std::string& what) { log->push_back(std::string(name) + ":" + what); }

  void DoCommand(int32_t command) override {
    Note("command " + std::to_string(command));
    if (command != handledCommand) CBureaucrat::DoCommand(command);
  }
  void DoKeyDown(char c, unsigned char keyCode, EventRecord* event) override {
    Note(std::string("key ") + c);
    CBureaucrat::DoKeyDown(c, keyCode, event);
  }
  void UpdateMenus() override {
    CBureaucrat::UpdateMenus();
    Note("menus");
  }
  void Dawdle(int32_t* maxSleep) override {
    if (sleepWish >= 0 && sleepWish < *maxSleep) *maxSleep = sleepWish;
  }
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override {
    Note("changed " + std::string(static_cast<LoggingBureaucrat*>(provider)->name) + " " + std::to_string(reason));
    CBureaucrat::ProviderChanged(provider, reason, info);
  }
  Boolean BecomeGopher(Boolean becoming) override {
    if (!becoming && refusesToLeave) return false;
    return CBureaucrat::BecomeGopher(becoming);
  }
};

// The application at the top of the chain, with its chore lists.
class TestApplication : public CApplication {
  DECLARE_CLASS(TestApplication)

 public:
  std::vector<std::string>* log = nullptr;

  void Init(std::vector<std::string>* theLog) {
    IBureaucrat(nullptr);
    MakeChoreLists();
    log = theLog;
    gApplication = this;
    gGopher = this;
  }
  void DoCommand(int32_t command) override { log->push_back("app:command " + std::to_string(command)); }
  void UpdateMenus() override { log->push_back("app:menus"); }
};

// Each test starts with no gopher, no application and a sleep time of 0,
// and leaves none behind.
class ChainTest : public testing::Test {
 protected:
  std::vector<std::string> log;
  TestApplication* app = nullptr;

  void SetUp() override {
    gGopher = nullptr;
    gSleepTime = 0;
    app = new TestApplication;
    app->Init(&log);
  }
  void TearDown() override {
    app->Dispose();
    EXPECT_EQ(gApplication, nullptr);
    EXPECT_EQ(gGopher, nullptr);
  }

  LoggingBureaucrat* Make(CBureaucrat* supervisor, const char* name) {
    auto* b = new LoggingBureaucrat;
    b->Init(supervisor, &log, name);
    return b;
  }
};
