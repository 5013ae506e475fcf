// The question before an index rebuild (dialog 600), with the two settings
// of what the rebuild builds.
#pragma once

#include <cstdint>

// Runs the dialog modally: item 3 shows `message` (0: its own text), check
// boxes 4 and 5 show and take posIndex and openingFile, which also go into
// the preferences record unless the answer is Cancel. 100 rebuild, 101
// cancel.
int16_t RebuildDialog(int32_t message, bool& posIndex, bool& openingFile);
