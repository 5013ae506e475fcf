// A four-character code as text, for the play log's "%.4s".
#pragma once

#include <cstdint>

#include "toolbox/memory/Endian.h"

struct CodeChars {
  explicit CodeChars(uint32_t code) { PutBE32(text, code); }
  char text[5] = {};
};
