// The records behind the Printing Manager's opaque objects, and the table of
// live objects that tells PMRelease what it frees and refuses the rest.
#pragma once

#include <memory>
#include <string>

#include "toolbox/printing/PrintDialogs.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

class PrintJob;

struct OpaquePMPageFormat {
  Paper paper = Paper::kLetter;
  bool landscape = false;
};

struct OpaquePMPrintSettings {
  uint32_t rangeMin = 1;
  uint32_t rangeMax = kPMPrintAllPages;
  uint32_t firstPage = 1;
  uint32_t lastPage = kPMPrintAllPages;
  uint32_t copies = 1;
  std::string destination;  // UTF-8 path; empty for the default
};

struct OpaquePMPrintSession {
  OpaquePMPrintSession();
  ~OpaquePMPrintSession();
  OSStatus error = noErr;
  std::string defaultDestination;  // chosen when the Print dialog opened
  std::unique_ptr<PrintJob> job;   // the document being printed

  // Keeps the first error and passes err on.
  OSStatus Note(OSStatus err) {
    if (err && !error) error = err;
    return err;
  }
};

// Whether the pointer is a live object of that kind.
bool IsLive(PMPrintSession session);
bool IsLive(PMPageFormat format);
bool IsLive(PMPrintSettings settings);

// The paper's rectangle in points relative to the page's top-left, turned
// for landscape, and the page (printable) rectangle inside it.
Rect PaperRect(const OpaquePMPageFormat& format);
Rect PageRect(const OpaquePMPageFormat& format);
