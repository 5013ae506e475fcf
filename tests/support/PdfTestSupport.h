// Reading printed PDF files back with poppler's tools: the page count, and
// which test page a printed page shows.
#pragma once

#include <string>

// The program is on the PATH.
bool HaveTool(const char* name);
// What a command prints on standard output.
std::string Output(const std::string& command);
std::string Quoted(const std::string& path);
// The number after "label:" in pdfinfo's report of the file; -1 without.
int PdfInfoNumber(const std::string& path, const std::string& label);
// Test page n shows a black bar 20 points high at v = 40n from the page's
// top-left, crossing h = 100. The n of printed page `page` (from 1), read
// from a 72-dpi rendering of a page whose top-left is 18 points into the
// paper; 0 when no bar is found.
uint32_t PrintedPageNumber(const std::string& pdf, int page);
