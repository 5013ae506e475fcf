/*
 * Two names are copied into fixed buffers, brought to one written form and compared in step. A
 * second routine prints dos2mac_map turned round, searching the table once for each code.
 */
#include "chess/NameMatch.h"

#include <cstdio>

#include "chess/ConvertName.h"
#include "chess/LineEndings.h"
#include "foundation/Logging.h"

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
  // A comma passed earlier lets either name end early: "Smith,J" matches "Smith,John". Otherwise
  // the longer one must go on with a comma or blank, so "Smith" does not match "Smithson".
  if (separated || (!*p && !*q)) return 1;
  const char* rest = *p ? p : q;
  return *rest == ',' || *rest == ' ';
}

void print_map2dos_map() {
  char windows[129] = {}, mac[129] = {};
  for (int c = 128; c < 256; ++c) {
    char found = '?';
    for (int w = 0; w < 128; ++w)
      if (dos2mac_map[size_t(w)] == c) {
        found = char(w + 128);
        break;
      }
    windows[c - 128] = found;
    mac[c - 128] = char(c);
  }
  printd("%s\n", windows);
  printd("%s\n", mac);
}
