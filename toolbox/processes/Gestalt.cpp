#include "toolbox/processes/Gestalt.h"

namespace {

// The answers of the newest system the program knows: Mac OS 10.3.9 with the
// Appearance Manager, the Aqua menu layout, the Folder Manager and one
// script system (Roman). Features this layer does not have (Edition and
// Help Managers, QuickTime, the Thread, Drag and Text Services Managers)
// have no answer.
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
