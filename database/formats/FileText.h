// System text (Mac Roman, CR line ends) as the bytes of a text file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text in UTF-8 or else Windows-1252, with line ends of the kind given
// (kLineEndsCR, kLineEndsLF, kLineEndsCRLF); it ends with a line end.
std::string TextForFile(std::string_view text, int16_t lineEnd, bool utf8);
// The line end of a kind as text; LF for any kind but CR and CR LF.
std::string_view LineEndText(int16_t kind);
