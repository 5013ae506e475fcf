#include "foundation/Alerts.h"

#include <cstdio>
#include <cstring>

#include "foundation/Strings.h"
#include "toolbox/text/TextEncoding.h"

Str255 gDialogParam[4];
AlertResponder gAlertResponder = nullptr;
ApplicationHooks gApplicationHooks;

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2,
               ConstStr255Param p3) {
  ConstStr255Param params[4] = {p0, p1, p2, p3};
  for (int i = 0; i < 4; ++i) {
    if (params[i])
      std::memcpy(gDialogParam[i], params[i], size_t(params[i][0]) + 1);
    else
      gDialogParam[i][0] = 0;
  }
}

void GetAlertText(int16_t alertID, int32_t message, Str255 text) {
  Str255 pattern;
  PStrX(pattern, message);
  if (pattern[0] == 0 && alertID == 180) PStrX(pattern, 13702);
  text[0] = 0;
  for (int i = 1; i <= pattern[0]; ++i) {
    int param = i < pattern[0] && pattern[i] == '^' ? pattern[i + 1] - '0' : -1;
    if (param >= 0 && param <= 3) {
      ConcatPStrings(text, gDialogParam[param]);
      ++i;
    } else if (text[0] < 255) {
      text[++text[0]] = pattern[i];
    }
  }
}

int16_t DoMyAlert(int16_t alertID, int32_t message) {
  if (gAlertResponder) return gAlertResponder(alertID, message);
  Str255 text;
  GetAlertText(alertID, message, text);
  std::string shown = MacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
  std::fprintf(stderr, "Alert %d (message %d): %s\n", alertID, message, shown.c_str());
  return alertID == 253 ? 3 : 1;
}
