// Readers of one token of game text: a move number and a move text.
#pragma once

#include <cstdint>

constexpr int kMoveTextChars = 20;  // GetMoveText copies at most this many

// Reads a move number at text[*pos]: "12.", "12 " and "12. " name ply 22
// (White's 12th move), "12...", "12. ..." and "12" with the ellipsis
// character ply 23. Returns the ply, or -1 (position unchanged) when no
// number stands there: results ("1-0", "1/2"), five or more digits, digits
// run into other text. White space after the number is skipped.
int16_t ParseMovNo(const char* text, int32_t length, int32_t* pos);

// Cuts one move text (at most 20 characters, zero-terminated into `out` of
// kMoveTextChars + 1 bytes) out of the text at *pos and moves *pos behind
// it and the white space after it. The text ends at white space (except
// before " ch", " ep", " (ep)" and " e.p."), at one of "([{;}])!?.,", before
// an assessment ("+/-", "-+") and before a novelty sign 'N' after a digit
// or '+' (a promotion like "e8N" stays whole).
void GetMoveText(const char* text, int32_t length, int32_t* pos, char* out);

// What a move token asks of the open groups (CChessObj::ParseMove).
enum : int16_t {
  kGroupNone = 0,
  kGroupOpenImplicit = 3,  // the move is an alternative to the last move
  kGroupEnd = 4,           // the move ends the current implicit group
};
