// The alert service the foundation needs: alerts 160, 180 and 253. Until a
// higher layer installs its own, a running host shows the platform layer's
// alert; headless runs and tests install a responder that records the alert
// and answers a chosen button.
#pragma once

// ^0..^3 (gDialogParam, ParamText) are the platform layer's.
#include "toolbox/dialogs/Dialogs.h"

// Shows alert `alertID` with message `message` (0: the alert's own text)
// and returns the button chosen (1 is the default button).
using AlertResponder = int16_t (*)(int16_t alertID, int32_t message);
extern AlertResponder gAlertResponder;

// Answers through gAlertResponder. With none installed and a host
// running, shows the application's alert (gApplicationHooks.alert) or,
// when there is none, the alert resource of that ID as a stop alert, its
// texts given the message's text as ^0 (^0..^3 are put back afterwards),
// and answers 1 for item 1, 3 for item 2 and 2 for any other. Otherwise,
// or when that alert resource is missing or damaged, writes the alert's
// text to standard error and answers 1 (3, continue, for the assertion
// alert 253).
int16_t DoMyAlert(int16_t alertID, int32_t message);

// The text an alert shows for a message: the message from the open resource
// files with ^0..^3 replaced by gDialogParam, cut at 255 characters. The
// error alert 180 shows message 13702 when its own message is empty.
void GetAlertText(int16_t alertID, int32_t message, Str255 text);

// The application's quit and exit, used by the assertion alert's quit
// button, and its own alerts, which answer as DoMyAlert does and fail as
// they fail (-192 for a missing alert). Null until the application
// installs them.
struct ApplicationHooks {
  void (*quit)() = nullptr;
  void (*exit)() = nullptr;
  int16_t (*alert)(int16_t alertID, int32_t message) = nullptr;
};
extern ApplicationHooks gApplicationHooks;
