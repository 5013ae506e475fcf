// Piece sets: resource files in the Piece Sets folders (the program's own
// in Tools and the user's) whose 'PICT' 128 is a sheet of the twelve pieces:
// six square cells per row in the order pawn, knight, bishop, rook, queen,
// king, White's pieces in the first row and Black's in the second, drawn in
// black on white.
#pragma once

#include "toolbox/quickdraw/Pictures.h"

// True when `name` can name a piece set: a plain file name of 1 to 31
// characters without a path separator (':' or '/') or control characters
// that does not begin with '.'. Piece-set names come from the preferences
// file, so nothing else is ever looked up.
bool IsPieceSetName(ConstStr255Param name);

// The sheet of the piece set `name`, or with `fromApplication` the
// application's own 'PICT' 200, drawn into a world that is kept (and stays
// the kept sheet's) until another sheet is asked for or
// ReleasePieceSheet; null when the name is not a piece set's or no file of
// the Piece Sets folders of that name has a sheet.
GWorldPtr PieceSheet(ConstStr255Param name, bool fromApplication);
void ReleasePieceSheet();

// A picture drawn into a new world of its frame's size; raises the failure
// of making the world.
GWorldPtr PictureWorld(PicHandle picture);
