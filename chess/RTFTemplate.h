// The RTF output descriptor, built from the user's style template: any RTF
// document whose style sheet defines "Title", "MainLine", "Annotation" and
// "Diagram" and whose body holds the word "Player" where the games go.
#pragma once

#include <cstdint>
#include <string>

#include "chess/OutFormat.h"
#include "toolbox/files/Files.h"

// The user's template; an empty name means none.
extern FSSpec gRTFTemplateSpec;

// The RTF descriptor: the built-in one, with the template's document prefix
// and paragraph styles where it has them. Also makes the chess-font map of
// the template's diagram font (else of the preferences) the map in force.
// The descriptor and its strings live until the next call.
OutFormat* SetRTFFormat();

// "\pard\plain <definition>\r" for a style of the template's style sheet,
// with the style's font number in *font; empty when the style is missing or
// has no font.
std::string GetRTFStyle(const std::string& rtf, const char* styleName, int16_t* font);

// The template text cut where the games go: everything before "Player" (not
// the one of the document's title), with the groups still open there closed
// down to the document group. Empty without a "Player".
std::string TemplatePrefix(const std::string& rtf);

// The name of font `number` in the template's font table, empty when none.
std::string TemplateFontName(const std::string& rtf, int16_t number);
