// The supervisor of the widgets under test: records the commands, keys and
// changes that reach it, as text.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "framework/CBureaucrat.h"
#include "toolbox/hosts/HeadlessHost.h"

class CWindow;

class WidgetLog : public CBureaucrat {
  DECLARE_CLASS(WidgetLog)

 public:
  std::vector<std::string> entries;

  // "command N"
  void DoCommand(int32_t command) override;
  // "key N" with the character code
  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  // "changed 3: I" for the value changes (reason 3), with the information
  // decoded by the provider's class: a field's ID, a control's value or a
  // swatch's colour as RRGGBB.
  void ProviderChanged(CCollaborator* provider, int32_t reason, void* info) override;
};

// Presses the mouse at `at` (global); each step waits its ticks, then moves
// the mouse to its point; the release comes where the mouse ended. The
// window takes the press as the event loop would, and the release is
// dropped from the queue afterwards.
void PressAndRelease(HeadlessHost& host, CWindow* window, Point at,
                     std::initializer_list<std::pair<uint32_t, Point>> steps);
