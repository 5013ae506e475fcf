/*
 * Answers an alert through the first channel available: responder, application hook, alert
 * resource, then standard error. The first two answers are returned unchanged, even 0. The last
 * two take a message's text from GetAlertText.
 */
#include "foundation/Alerts.h"

#include <cstdio>
#include <cstring>

#include "foundation/Strings.h"
#include "toolbox/hosts/Host.h"
#include "toolbox/text/TextEncoding.h"

AlertResponder gAlertResponder = nullptr;
ApplicationHooks gApplicationHooks;

void GetAlertText(int16_t alertID, int32_t message, Str255 text) {
  Str255 pattern;
  PStrX(pattern, message);
  if (pattern[0] == 0 && alertID == 180) PStrX(pattern, 13702);
  ParamSubstitute(pattern, text);
}

namespace {

// The alert on the screen; 0 when it could not be shown.
int16_t ShowAlert(int16_t alertID, int32_t message) {
  // The text is expanded with the caller's parameters before ParamText replaces them; this copy
  // restores them.
  Str255 saved[4];
  std::memcpy(saved, gDialogParam, sizeof saved);
  if (message != 0) {
    Str255 text;
    GetAlertText(alertID, message, text);
    ParamText(text, nullptr, nullptr, nullptr);
  }
  int16_t item = StopAlert(alertID);
  std::memcpy(gDialogParam, saved, sizeof saved);
  // 0 is no button's answer, so DoMyAlert takes it as not shown and goes on to standard error.
  if (item < 1) return 0;
  return item == 1 ? 1 : item == 2 ? 3 : 2;
}

}  // namespace

int16_t DoMyAlert(int16_t alertID, int32_t message) {
  if (gAlertResponder) return gAlertResponder(alertID, message);
  if (IsHostInstalled()) {
    if (gApplicationHooks.alert) return gApplicationHooks.alert(alertID, message);
    if (int16_t answer = ShowAlert(alertID, message)) return answer;
  }
  Str255 text;
  GetAlertText(alertID, message, text);
  // Byte 0 of a Str255 is its length; the characters start at byte 1.
  std::string shown = MacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
  std::fprintf(stderr, "Alert %d (message %d): %s\n", alertID, message, shown.c_str());
  return alertID == 253 ? 3 : 1;
}
