/*
 * Defines both piece folders zeroed, which means not found until set.
 */
#include "app/AppGlobals.h"

FSSpec gPiecesFolder{};
FSSpec gPiecesUserFolder{};
