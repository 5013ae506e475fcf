// A dependent that records every change it is told of.
#pragma once

#include <string>
#include <vector>

#include "TestSupport.h"

#include "foundation/CArray.h"
#include "foundation/CCollaborator.h"

struct Change {
  CCollaborator* provider;
  int32_t reason;
  std::vector<int32_t> info;  // two longs for moves and set values, else one

  bool operator==(const Change&) const = default;
};

class Recorder : public CCollaborator {
  DECLARE_CLASS(Recorder)

 public:
  std::vector<Change> changes;

  static Recorder* Make() {
    auto* r = new Recorder;
    r->ICollaborator();
    return r;
  }

  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override {
    const int32_t* longs = static_cast<const int32_t*>(info);
    bool pair = reason == reasonItemMoved || reason == 6;
    changes.push_back({provider, reason, pair ? std::vector<int32_t>{longs[0], longs[1]}
                                              : std::vector<int32_t>{longs[0]}});
  }
};

// Conditions of the assertion alerts shown since the last reset.
inline std::vector<std::string> AssertionsShown() {
  std::vector<std::string> texts;
  for (const AlertRecord& alert : ScriptedAlerts::log)
    if (alert.alertID == 253) texts.push_back(alert.params[0]);
  return texts;
}
