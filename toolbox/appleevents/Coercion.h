// Conversions between descriptor types, on a descriptor's bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/appleevents/AppleEvents.h"

// Numbers ('shor', 'long', 'magn', 'doub', 'bool', 'true', 'fals') into one
// another and to and from decimal text ('TEXT' Mac Roman, 'utf8'); a value
// that does not fit fails. 'enum', 'type' and 'keyw' into one another.
// 'TEXT' and 'utf8' into one another. Files: 'fss ' and 'fsrf' into one
// another, a POSIX path ('utf8') into either, an existing item into its
// path. Any single item into a one-item 'list'. An event into launch
// parameters ('appa', see AppParameters). Data is in memory order.
OSErr CoerceBytes(DescType from, const std::vector<uint8_t>& data, DescType to, std::vector<uint8_t>* out);
