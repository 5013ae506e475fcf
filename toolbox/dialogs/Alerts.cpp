/*
 * Loads an alert and its item list by resource ID, beeps as its stage asks, and shows the window
 * if the stage says so. The result is the chosen item's number, or -1 when no window was run. The
 * public calls differ only in the icon ID they pass, with -1 for none.
 */
#include "toolbox/dialogs/Dialogs.h"

#include <algorithm>

#include "toolbox/dialogs/AlertWindow.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// An alert shown again right after itself goes on to its next stage.
int16_t gLastAlertID = 0;
int gStage = 0;  // 0..3

enum : uint16_t { kStageSounds = 0x3, kStageShown = 0x4, kStageSecondIsDefault = 0x8 };

// The resource's data, parsed; false when it is missing or damaged.
template <typename Parsed>
bool Load(ResType type, int16_t id, bool (*parse)(const uint8_t*, size_t, Parsed*), Parsed* out) {
  Handle h = GetResource(type, id);
  if (!h) return false;
  // The parsers copy values out of the data, so the resource can be released right after.
  bool parsed = parse(reinterpret_cast<const uint8_t*>(*h), size_t(GetHandleSize(h)), out);
  ReleaseResource(h);
  return parsed;
}

int16_t RunAlert(int16_t alertID, int16_t iconID) {
  AlertTemplate alert;
  std::vector<DialogItem> items;
  if (!Load('ALRT', alertID, ParseAlertTemplate, &alert) || !Load('DITL', alert.itemsID, ParseItemList, &items))
    return -1;
  // The stage stops at the fourth and starts over for a different alert. Resources that fail to
  // load leave it unchanged.
  gStage = alertID == gLastAlertID ? std::min(gStage + 1, 3) : 0;
  gLastAlertID = alertID;
  // With stages 0x7654 and gStage 1 this gives 5: one beep, window shown, item 1 the default.
  uint16_t stage = uint16_t(alert.stages >> (4 * gStage)) & 0xF;
  for (int i = 0; i < (stage & kStageSounds); ++i) SysBeep(1);
  if (!(stage & kStageShown)) return -1;
  AlertWindow window(alert, std::move(items), stage & kStageSecondIsDefault ? 2 : 1, iconID);
  return window.Built() ? window.Run() : -1;
}

}  // namespace

int16_t Alert(int16_t alertID) { return RunAlert(alertID, -1); }
int16_t StopAlert(int16_t alertID) { return RunAlert(alertID, 0); }
int16_t NoteAlert(int16_t alertID) { return RunAlert(alertID, 1); }
int16_t CautionAlert(int16_t alertID) { return RunAlert(alertID, 2); }
