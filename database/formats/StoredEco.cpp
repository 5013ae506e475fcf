/*
 * Picks the ECO by preference bits; a header ECO of 0 or less gives way to the classified one.
 */
#include "database/formats/StoredEco.h"

#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/GameInfo.h"

int16_t StoredEco(const GameInfo& h) {
  const int16_t options = PrefsShort(kPrefOpeningOptions);
  if ((options & kEcoFromHeader) && h.headerEco > 0) return h.headerEco;
  return (options & kEcoInExport) ? h.eco : 0;
}
