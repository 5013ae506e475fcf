// The Printing Manager: print sessions, page formats and print settings,
// the Page Setup and Print dialogs, and printed documents whose pages are
// drawn into a QuickDraw port and saved as a PDF file.
//
// Page geometry is in points (1/72 inch). A page's port has the paper's
// size; its origin is the top-left of the page rectangle (the printable
// area), so the paper rectangle starts above and left of (0, 0).
//
// The destination is a PDF file: the print settings' path, else a file in
// the user's documents folder named after the front window's title when
// the Print dialog opened (or when the document began, without a dialog).
// An existing file is never replaced: the next free name "title 2.pdf",
// "title 3.pdf", ... is taken instead. The file appears only when the
// document ends without an error.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

typedef struct OpaquePMPrintSession* PMPrintSession;
typedef struct OpaquePMPageFormat* PMPageFormat;
typedef struct OpaquePMPrintSettings* PMPrintSettings;
// Any of the three, for PMRelease.
typedef void* PMObject;

struct PMRect {
  double top;
  double left;
  double bottom;
  double right;
};

enum : OSStatus {
  kPMGeneralError = -30870,
  kPMOutOfScope = -30871,        // a call out of order, e.g. a page outside a document
  kPMValueOutOfRange = -30877,   // a page number of 0, a range that ends before it starts, 0 copies
  kPMInvalidParameter = paramErr,
};

// The last page of a range that runs to the document's end.
constexpr uint32_t kPMPrintAllPages = 0xFFFFFFFF;

// The only drawing context a page offers: a QuickDraw port (GrafPtr).
constexpr const char* kPMGraphicsContextQuickDraw = "QuickDraw";

// ---- Objects ----

OSStatus PMCreateSession(PMPrintSession* session);
// A page format with the defaults: US Letter, portrait.
OSStatus PMCreatePageFormat(PMPageFormat* format);
// Print settings with the defaults: all pages, one copy, no destination.
OSStatus PMCreatePrintSettings(PMPrintSettings* settings);
// Frees any of the three objects. A session with a document still open
// abandons it.
OSStatus PMRelease(PMObject object);

OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format);
OSStatus PMSessionDefaultPrintSettings(PMPrintSession session, PMPrintSettings settings);
// Checks a format against the printer; *changed (when given) tells whether
// it had to be changed, which never happens for the PDF printer.
OSStatus PMSessionValidatePageFormat(PMPrintSession session, PMPageFormat format, Boolean* changed);
// The first error of the session's calls, 0 while there is none.
OSStatus PMSessionError(PMPrintSession session);

// ---- Page format ----

// The paper and the page (printable) rectangles, both relative to the
// page's top-left.
OSStatus PMGetAdjustedPaperRect(PMPageFormat format, PMRect* paperRect);
OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* pageRect);

// ---- Print settings ----

// A range the program proposes: the Print dialog's From and To fields start
// with it, while the dialog starts on all pages. It limits nothing the user
// may choose.
OSStatus PMSetPageRange(PMPrintSettings settings, uint32_t minPage, uint32_t maxPage);
OSStatus PMGetPageRange(PMPrintSettings settings, uint32_t* minPage, uint32_t* maxPage);
// The pages to print; the last is kPMPrintAllPages for "to the end".
OSStatus PMSetFirstPage(PMPrintSettings settings, uint32_t first);
OSStatus PMSetLastPage(PMPrintSettings settings, uint32_t last);
OSStatus PMGetFirstPage(PMPrintSettings settings, uint32_t* first);
OSStatus PMGetLastPage(PMPrintSettings settings, uint32_t* last);
OSStatus PMSetCopies(PMPrintSettings settings, uint32_t copies);
OSStatus PMGetCopies(PMPrintSettings settings, uint32_t* copies);
// The PDF file to write (a UTF-8 path); null or empty for the default.
OSStatus PMSetDestinationPath(PMPrintSettings settings, const char* path);

// ---- Dialogs ----

// Both answer noErr with *accepted false when the user cancels, and change
// nothing then.
OSStatus PMSessionPageSetupDialog(PMPrintSession session, PMPageFormat format, Boolean* accepted);
OSStatus PMSessionPrintDialog(PMPrintSession session, PMPrintSettings settings, PMPageFormat constPageFormat,
                              Boolean* accepted);

// ---- Printing ----

// Each page is drawn between BeginPage and EndPage into the port that
// PMSessionGetGraphicsContext gives. Every page begun is printed, each
// copy of the document after the other. An error is kept as the session's
// error; once there is one, the document ends without a file.
OSStatus PMSessionBeginDocument(PMPrintSession session, PMPrintSettings settings, PMPageFormat format);
// format and pageFrame are not used: every page has the document's format.
OSStatus PMSessionBeginPage(PMPrintSession session, PMPageFormat format, const PMRect* pageFrame);
// graphicsContext: kPMGraphicsContextQuickDraw or null.
OSStatus PMSessionGetGraphicsContext(PMPrintSession session, const char* graphicsContext, void** context);
OSStatus PMSessionEndPage(PMPrintSession session);
// Writes the file. Answers the session's error: 0 when the file was saved.
// A page still open abandons the document.
OSStatus PMSessionEndDocument(PMPrintSession session);
