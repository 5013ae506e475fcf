/*
 * Turns what a widget reports into text entries, and plays a whole mouse press for the widget
 * tests. The press, waits, moves and release are scripted before the window gets the click,
 * because tracking runs inside DispatchClick and the test cannot act until it returns.
 */
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "DisplayTest.h"
#include "framework/CControl.h"
#include "framework/CWindow.h"
#include "framework/widgets/CColorBlock.h"
#include "framework/widgets/CDialogText.h"

REGISTER_CLASS(WidgetLog, CBureaucrat);

void WidgetLog::DoCommand(int32_t command) { entries.push_back("command " + std::to_string(command)); }

void WidgetLog::DoKeyDown(char character, unsigned char, EventRecord*) {
  entries.push_back("key " + std::to_string(int(character)));
}

void WidgetLog::ProviderChanged(CCollaborator* provider, int32_t reason, void* info) {
  if (reason != 3) return;  // the widgets' value changes
  std::string what = "changed " + std::to_string(reason) + ": ";
  if (!info) {
    what += "-";  // a text pane's selection
  } else if (member(provider, CDialogText) || member(provider, CControl)) {
    what += std::to_string(*static_cast<int16_t*>(info));
  } else if (member(provider, CColorBlock)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", unsigned(PackedRGB(*static_cast<RGBColor*>(info))));
    what += hex;
  }
  entries.push_back(what);
}

void PressAndRelease(HeadlessHost& host, CWindow* window, Point at,
                     std::initializer_list<std::pair<uint32_t, Point>> steps) {
  host.MouseDown(at);
  for (auto [ticks, to] : steps) {
    host.ScriptWait(ticks);
    host.MouseMove(to);
    at = to;
  }
  host.MouseUp(at);
  EventRecord e;
  // A failure here leaves only this function; the calling test goes on.
  ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 600, nullptr));
  window->DispatchClick(&e);
  FlushEvents(mUpMask, 0);
}
