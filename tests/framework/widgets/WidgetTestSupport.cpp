#include "WidgetTestSupport.h"

#include "framework/CControl.h"
#include "framework/widgets/CDialogText.h"

REGISTER_CLASS(WidgetLog, CBureaucrat);

void WidgetLog::DoCommand(int32_t command) { entries.push_back("command " + std::to_string(command)); }

void WidgetLog::DoKeyDown(char character, unsigned char, EventRecord*) {
  entries.push_back("key " + std::to_string(int(character)));
}

void WidgetLog::ProviderChanged(CCollaborator* provider, int32_t reason, void* info) {
  if (reason != 3) return;  // the widgets' value changes
  std::string what = "changed " + std::to_string(reason) + ": ";
  if (member(provider, CDialogText) || member(provider, CControl)) {
    what += std::to_string(*static_cast<int16_t*>(info));
  }
  entries.push_back(what);
}
