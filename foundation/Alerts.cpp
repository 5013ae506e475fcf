#include "foundation/Alerts.h"

#include <cstdio>
#include <cstring>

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

int16_t DoMyAlert(int16_t alertID, int32_t message) {
  if (gAlertResponder) return gAlertResponder(alertID, message);
  std::fprintf(stderr, "Alert %d, message %d:", alertID, message);
  for (const auto& p : gDialogParam)
    if (p[0]) std::fprintf(stderr, " [%.*s]", p[0], reinterpret_cast<const char*>(p + 1));
  std::fprintf(stderr, "\n");
  return alertID == 253 ? 3 : 1;
}
