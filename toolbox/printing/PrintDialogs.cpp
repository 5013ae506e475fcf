// The two dialogs of a session: the choice they start from, the window or
// responder that changes it, and what an accepted choice sets.
#include "toolbox/printing/PrintDialogs.h"

#include <algorithm>

#include "toolbox/printing/Destination.h"
#include "toolbox/printing/PrintObjects.h"

std::function<bool(PageSetupChoice*)> gPageSetupResponder;
std::function<bool(PrintChoice*)> gPrintResponder;

OSStatus PMSessionPageSetupDialog(PMPrintSession session, PMPageFormat format, Boolean* accepted) {
  if (!IsLive(session) || !IsLive(format) || !accepted) return kPMInvalidParameter;
  PageSetupChoice choice{format->paper, format->landscape};
  bool ok = false;
  OSErr err = noErr;
  if (gPageSetupResponder)
    ok = gPageSetupResponder(&choice);
  else
    err = RunPageSetupWindow(&choice, &ok);
  *accepted = ok;
  if (ok) *format = OpaquePMPageFormat{choice.paper, choice.landscape};
  return session->Note(err);
}

OSStatus PMSessionPrintDialog(PMPrintSession session, PMPrintSettings settings, PMPageFormat constPageFormat,
                              Boolean* accepted) {
  if (!IsLive(session) || !IsLive(settings) || !IsLive(constPageFormat) || !accepted) return kPMInvalidParameter;
  PrintChoice choice;
  // The program's range fills the From and To fields; the dialog still starts
  // on all pages unless a range was chosen before, so a plain Print prints
  // the whole document.
  choice.allPages = settings->firstPage == 1 && settings->lastPage == kPMPrintAllPages;
  choice.firstPage = choice.allPages ? settings->rangeMin : settings->firstPage;
  choice.lastPage = choice.allPages ? settings->rangeMax : settings->lastPage;
  choice.copies = settings->copies;
  // Without a destination of its own the document takes the default one,
  // named while the document's window is still in front. When even that
  // cannot be had, beginning the document reports why.
  std::string fallback;
  choice.destination = settings->destination;
  if (choice.destination.empty() && DefaultDestination(&fallback) == noErr) choice.destination = fallback;
  bool ok = false;
  OSErr err = noErr;
  if (gPrintResponder)
    ok = gPrintResponder(&choice);
  else
    err = RunPrintWindow(&choice, &ok);
  *accepted = ok;
  if (!ok) return session->Note(err);
  session->defaultDestination = fallback;
  settings->firstPage = choice.allPages ? 1 : std::max<uint32_t>(choice.firstPage, 1);
  settings->lastPage = choice.allPages || choice.lastPage == 0 ? kPMPrintAllPages : choice.lastPage;
  settings->copies = std::max<uint32_t>(choice.copies, 1);
  return noErr;
}
