// The supervisor of the widgets under test: records the commands, keys and
// changes that reach it, as text.
#pragma once

#include <string>
#include <vector>

#include "framework/CBureaucrat.h"

class WidgetLog : public CBureaucrat {
  DECLARE_CLASS(WidgetLog)

 public:
  std::vector<std::string> entries;

  // "command N"
  void DoCommand(int32_t command) override;
  // "key N" with the character code
  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  // "changed 3: I" for the value changes (reason 3), with the information
  // decoded by the provider's class: a field's ID or a control's value.
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override;
};
