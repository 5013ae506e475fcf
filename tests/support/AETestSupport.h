// Apple-event tests: a headless host, handlers that are removed and events
// that are drained after each test, and a socket folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "toolbox/appleevents/AEPorts.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/hosts/HeadlessHost.h"

// Owns a descriptor for the length of a test.
struct Desc : AEDesc {
  Desc() : AEDesc{typeNull, nullptr} {}
  ~Desc() { AEDisposeDesc(this); }
  Desc(const Desc&) = delete;
  Desc& operator=(const Desc&) = delete;
};

class AETest : public testing::Test {
 protected:
  HeadlessHost host{320, 240};
  std::vector<std::pair<AEEventClass, AEEventID>> installed;

  void SetUp() override {
    SetHost(&host);
    ResetEventState();
  }
  void TearDown() override {
    for (auto [eventClass, eventID] : installed) AERemoveEventHandler(eventClass, eventID, nullptr, false);
    Drain();
    SetHost(nullptr);
  }

  void Install(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler, int32_t refCon = 0) {
    ASSERT_EQ(AEInstallEventHandler(eventClass, eventID, handler, refCon, false), noErr);
    installed.emplace_back(eventClass, eventID);
  }

  // Handles every high-level event that waits; how many there were.
  static int Drain() {
    int count = 0;
    EventRecord e;
    while (GetNextEvent(highLevelEventMask, &e)) {
      AEProcessAppleEvent(&e);
      ++count;
    }
    return count;
  }
};

// A private socket folder for the test, used as the runtime folder by this
// process and the programs it starts.
class PortFolder {
 public:
  PortFolder() : path_(MakeFolder()), runtime_("XDG_RUNTIME_DIR", path_.c_str()) {}
  ~PortFolder() {
    AEStopListening();
    std::filesystem::remove_all(path_);
  }
  PortFolder(const PortFolder&) = delete;
  PortFolder& operator=(const PortFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  static std::string MakeFolder() {
    char pattern[] = "/tmp/vyxae-XXXXXX";
    return mkdtemp(pattern);
  }
  std::string path_;
  ScopedEnv runtime_;
};

inline std::string TextParam(const AppleEvent* event, AEKeyword keyword) {
  char text[256];
  Size size = 0;
  if (AEGetParamPtr(event, keyword, typeChar, nullptr, text, sizeof text, &size)) return "<none>";
  return std::string(text, size_t(size < Size(sizeof text) ? size : Size(sizeof text)));
}

inline int16_t ErrorParam(const AppleEvent* reply) {
  int16_t err = 0;
  AEGetParamPtr(reply, keyErrorNumber, typeSInt16, nullptr, &err, sizeof err, nullptr);
  return err;
}

template <typename T>
T AttributeOf(const AppleEvent* event, AEKeyword keyword, DescType type) {
  T value{};
  AEGetAttributePtr(event, keyword, type, nullptr, &value, sizeof value, nullptr);
  return value;
}
