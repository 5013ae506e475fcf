// Colours and sizes of the layer's flat control look, colours as 0xRRGGBB.
#pragma once

#include <cstdint>

constexpr uint32_t kControlFaceColor = 0xFFFFFF;
constexpr uint32_t kControlPressedFaceColor = 0xD8D8D8;
constexpr uint32_t kControlBorderColor = 0x8C8C8C;
constexpr uint32_t kControlTextColor = 0x000000;
// The default button and checked boxes; white marks and titles on it.
constexpr uint32_t kControlAccentColor = 0x3478F6;
constexpr uint32_t kControlPressedAccentColor = 0x2A5FC4;
constexpr uint32_t kControlMarkColor = 0xFFFFFF;
// Inactive controls.
constexpr uint32_t kControlDisabledFaceColor = 0xF4F4F4;
constexpr uint32_t kControlDisabledBorderColor = 0xC8C8C8;
constexpr uint32_t kControlDisabledTextColor = 0xA8A8A8;
constexpr uint32_t kControlDisabledAccentColor = 0xB8B8B8;
// Theme backgrounds.
constexpr uint32_t kDialogBackgroundColor = 0xECECEC;

// Scroll bars.
constexpr uint32_t kScrollTrackColor = 0xF0F0F0;
constexpr uint32_t kScrollThumbColor = 0xA8A8A8;
constexpr uint32_t kScrollPressedThumbColor = 0x787878;
constexpr uint32_t kScrollArrowColor = 0x505050;

constexpr int16_t kButtonCornerSize = 8;
constexpr int16_t kProgressCornerSize = 6;
constexpr int16_t kCheckBoxSize = 12;  // check box and radio button marks
constexpr int16_t kCheckBoxCornerSize = 4;
constexpr int16_t kCheckBoxTitleGap = 6;
