#include "chess/NameMatch.h"

#include <cstdio>

#include "chess/ConvertName.h"

namespace {
constexpr int kNameCopy = 63;
}

Boolean NameMatch(const char* a, const char* b) {
  char x[kNameCopy + 1], y[kNameCopy + 1];
  std::snprintf(x, sizeof x, "%s", a);
  std::snprintf(y, sizeof y, "%s", b);
  ConvertName(x, kNameSurnameGiven, 0, kNameAsWritten);
  ConvertName(y, kNameSurnameGiven, 0, kNameAsWritten);
  bool separated = false;
  const char *p = x, *q = y;
  for (; *p && *q; ++p, ++q) {
    if (*p == ',') {
      if (*q != ',' && *q != ' ') return 0;
      separated = true;
    } else if (*p == ' ' && *q == ',') {
      separated = true;
    } else if (*p != *q) {
      return 0;
    }
  }
  if (separated || (!*p && !*q)) return 1;
  const char* rest = *p ? p : q;
  return *rest == ',' || *rest == ' ';
}
