// Game object: the opening-table layout of the book listing.
#include "chess/CChessObj.h"
#include "chess/FormatRun.h"
#include "chess/OutBuf.h"

void CChessObj::FormatBook(OutBuf* out, int16_t depth, int16_t cont, int32_t flags) {
  (void)out, (void)depth, (void)cont, (void)flags;
}
