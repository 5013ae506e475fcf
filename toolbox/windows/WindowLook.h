// Colours of the layer's flat window look, as 0xRRGGBB.
#pragma once

#include <cstdint>

constexpr uint32_t kDesktopColor = 0x9A9A9A;
constexpr uint32_t kActiveBorderColor = 0x606060;
constexpr uint32_t kInactiveBorderColor = 0xB4B4B4;
constexpr uint32_t kActiveTitleBarColor = 0xDADADA;
constexpr uint32_t kInactiveTitleBarColor = 0xF2F2F2;
constexpr uint32_t kActiveTitleTextColor = 0x000000;
constexpr uint32_t kInactiveTitleTextColor = 0x9A9A9A;
constexpr uint32_t kBoxColor = 0x505050;  // close and zoom boxes, active windows only
