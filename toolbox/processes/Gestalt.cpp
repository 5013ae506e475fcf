#include "toolbox/processes/Gestalt.h"

namespace {

// The answers of the newest system the program knows: version 10.3.9 with the
// Appearance Manager, the Aqua menu layout, the Folder Manager and one
// script system (Roman). Features this layer does not have (editions,
// balloon help, movies, threads, dragging, text services, sound) have no
// answer.
struct Answer {
  OSType selector;
  int32_t response;
};
constexpr Answer kAnswers[] = {
    {'sysv', 0x1039},
    {'appr', 0x01},  // bit 0: the Appearance Manager
    {'menu', 0x02},  // bit 1: the Aqua menu layout
    {'fold', 0x01},  // bit 0: the Folder Manager
    {'scr#', 1},
};

}  // namespace

OSErr Gestalt(OSType selector, int32_t* response) {
  if (!response) return paramErr;
  for (const Answer& answer : kAnswers)
    if (answer.selector == selector) {
      *response = answer.response;
      return noErr;
    }
  return gestaltUndefSelectorErr;
}
