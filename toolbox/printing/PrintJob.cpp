/*
 * Records each page as a picture, renders it into the PDF when the page ends, and replays the kept
 * pictures for further copies before committing.
 */
#include "toolbox/printing/PrintJob.h"

PrintJob::PrintJob(const Rect& paper, uint32_t copies, std::unique_ptr<PdfFile> pdf)
    : paper_(paper), copies_(copies), pdf_(std::move(pdf)) {}

PrintJob::~PrintJob() {
  for (PicHandle page : kept_) KillPicture(page);
}

OSErr PrintJob::BeginPage() { return PagePort::Open(paper_, &page_); }

OSErr PrintJob::EndPage() {
  PicHandle picture = page_->Close();
  page_.reset();
  if (!picture) return memFullErr;
  OSErr err = RenderPage(picture, paper_, pdf_.get());
  if (copies_ > 1 && !err) {
    kept_.push_back(picture);
  } else {
    KillPicture(picture);
  }
  return err;
}

OSErr PrintJob::Finish() {
  // The first copy is already in the file: pages A, B with three copies add A, B, A, B.
  for (uint32_t copy = 2; copy <= copies_; ++copy)
    for (PicHandle page : kept_)
      if (OSErr err = RenderPage(page, paper_, pdf_.get())) return err;
  return pdf_->Commit();
}
