// The style tags of console and log output: "<bold>", "<italic>", "<red>",
// "<blue>", "<grey>" and their closing forms, read into plain text and
// style runs. Text before any tag has the default style (font 1, plain,
// size 9, black). An opening tag remembers the style in force and a closing
// tag brings back all of it; the three colours share one memory. A closing
// tag whose memory was never set changes nothing, and a '<' that starts no
// tag is a character like any other.
#pragma once

#include <string>

#include "toolbox/text/StyleRuns.h"

// Sets *plain to the text without its tags and *runs to its style runs.
void ReadStyleTags(const char* text, int32_t length, std::string* plain, StyleRunList* runs);
