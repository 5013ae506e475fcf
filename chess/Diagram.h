// A position as lines of characters of a chess diagram font, through the
// chess-font map in force (see ChessFontMap.h).
#pragma once

#include <cstdint>
#include <string>

#include "chess/ChessTypes.h"

// Writes the diagram of `board` into `text` (replacing it): ten rows, from
// the top border down to the bottom border. With flag 0x1 the diagram starts
// with the paragraph and diagram tags of the descriptor in force and every
// row ends with its paragraph, else with CR; print fonts start each row with
// a tab. In RTF output '\', '{' and '}' are escaped. Outside RTF output the
// preference map becomes the map in force.
void FormatDiagram(std::string* text, const Board* board, int32_t flags);
