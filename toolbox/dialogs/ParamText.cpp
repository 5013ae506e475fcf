/*
 * Keeps four shared texts and splices them into patterns in a single pass, so a "^1" inside an
 * inserted text is not expanded again.
 */
#include "toolbox/dialogs/Dialogs.h"

#include <algorithm>
#include <cstring>

Str255 gDialogParam[4];

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3) {
  ConstStr255Param params[4] = {p0, p1, p2, p3};
  for (int i = 0; i < 4; ++i) {
    if (params[i])
      std::memcpy(gDialogParam[i], params[i], size_t(params[i][0]) + 1);
    else
      gDialogParam[i][0] = 0;
  }
}

void ParamSubstitute(ConstStr255Param pattern, Str255 text, uint8_t maxLength) {
  text[0] = 0;
  for (int i = 1; i <= pattern[0]; ++i) {
    // With "Memo" in slot 0, "Save ^0?" becomes "Save Memo?"; a "^" at the very end has no digit
    // after it and is copied.
    int param = i < pattern[0] && pattern[i] == '^' ? pattern[i + 1] - '0' : -1;
    if (param >= 0 && param <= 3) {
      size_t n = std::min<size_t>(gDialogParam[param][0], maxLength - text[0]);
      std::memcpy(text + 1 + text[0], gDialogParam[param] + 1, n);
      text[0] = uint8_t(text[0] + n);
      ++i;
    } else if (text[0] < maxLength) {
      text[++text[0]] = pattern[i];
    }
  }
}
