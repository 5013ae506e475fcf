// The save dialog's format pop-up as the application drives it: entries
// named after suffixes, and an event callback that picks the second entry
// at the start and makes the name's suffix follow the entry picked.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/navigation/Navigation.h"

// What the event callback saw.
struct FormatEvents {
  std::vector<NavEventCallbackMessage> messages;
  std::vector<OSType> picked;
};

// As the application's database dialog does: the name's suffix follows the
// format picked in the pop-up.
inline void FollowFormat(NavEventCallbackMessage selector, NavCBRecPtr params, void* userData) {
  auto* seen = static_cast<FormatEvents*>(userData);
  seen->messages.push_back(selector);
  if (selector == kNavCBStart) {
    NavMenuItemSpec second{2, 2, {}};
    EXPECT_EQ(NavCustomControl(params->context, kNavCtlSelectCustomType, &second), noErr);
  }
  if (selector != kNavCBPopupMenuSelect) return;
  auto* item = static_cast<NavMenuItemSpec*>(params->eventData.eventDataParms.param);
  seen->picked.push_back(item->menuType);
  Str255 name;
  EXPECT_EQ(NavCustomControl(params->context, kNavCtlGetEditFileName, name), noErr);
  std::string text = PText(name);
  text = text.substr(0, text.rfind('.')) + "." + PText(item->menuItemName);
  EXPECT_EQ(NavCustomControl(params->context, kNavCtlSetEditFileName, const_cast<unsigned char*>(PStr(text.c_str()))),
            noErr);
}

inline Handle Formats(std::vector<const char*> names) {
  Handle h = NewHandle(Size(names.size() * sizeof(NavMenuItemSpec)));
  auto* specs = reinterpret_cast<NavMenuItemSpec*>(*h);
  for (size_t i = 0; i < names.size(); ++i) {
    specs[i] = NavMenuItemSpec{OSType(i + 1), OSType(i + 1), {}};
    std::memcpy(specs[i].menuItemName, PStr(names[i]), std::strlen(names[i]) + 1);
  }
  return h;
}
