// The page loop of a print session: documents, pages and their ports.
#include <cstring>

#include "toolbox/printing/Destination.h"
#include "toolbox/printing/PrintJob.h"
#include "toolbox/printing/PrintObjects.h"

// Fixes the paper size and the number of copies for the whole document; later changes to the
// format or settings do not reach the job.
OSStatus PMSessionBeginDocument(PMPrintSession session, PMPrintSettings settings, PMPageFormat format) {
  if (!IsLive(session) || !IsLive(settings) || !IsLive(format)) return kPMInvalidParameter;
  if (session->job) return session->Note(kPMOutOfScope);
  // The settings' own path wins, then the one the Print dialog showed, and only then is a default
  // worked out now.
  std::string destination = settings->destination.empty() ? session->defaultDestination : settings->destination;
  OSErr err = noErr;
  if (destination.empty()) err = DefaultDestination(&destination);
  std::unique_ptr<PdfFile> pdf;
  if (!err) err = PdfFile::Create(destination, &pdf);
  if (err) return session->Note(err);
  // The job is installed only after the PDF file could be created, so a failed start leaves the
  // session without a document.
  session->job = std::make_unique<PrintJob>(PaperRect(*format), settings->copies, std::move(pdf));
  return noErr;
}

OSStatus PMSessionBeginPage(PMPrintSession session, PMPageFormat, const PMRect*) {
  if (!IsLive(session)) return kPMInvalidParameter;
  if (!session->job || session->job->InPage()) return session->Note(kPMOutOfScope);
  return session->Note(session->job->BeginPage());
}

OSStatus PMSessionGetGraphicsContext(PMPrintSession session, const char* graphicsContext, void** context) {
  if (!IsLive(session) || !context) return kPMInvalidParameter;
  if (graphicsContext && std::strcmp(graphicsContext, kPMGraphicsContextQuickDraw) != 0)
    return session->Note(kPMInvalidParameter);
  if (!session->job || !session->job->InPage()) return session->Note(kPMOutOfScope);
  *context = session->job->Port();
  return noErr;
}

OSStatus PMSessionEndPage(PMPrintSession session) {
  if (!IsLive(session)) return kPMInvalidParameter;
  if (!session->job || !session->job->InPage()) return session->Note(kPMOutOfScope);
  return session->Note(session->job->EndPage());
}

OSStatus PMSessionEndDocument(PMPrintSession session) {
  if (!IsLive(session)) return kPMInvalidParameter;
  // Without a job this reports the error that kept the document from starting, if there was one.
  if (!session->job) return session->error;
  // Noting the open page as an error makes the next line skip Finish, and the reset then abandons
  // the file.
  if (session->job->InPage()) session->Note(kPMOutOfScope);
  if (!session->error) session->Note(session->job->Finish());
  session->job.reset();
  return session->error;
}
