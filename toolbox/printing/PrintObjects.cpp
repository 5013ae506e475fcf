/*
 * Makes, checks, changes and frees the three kinds of printing object behind the opaque pointers.
 * Create enters each new object in one table by address and kind, the IsLive functions look it up
 * there before a call touches the object, and PMRelease takes it out again. The setters refuse
 * out-of-range values before storing anything, so a failed call leaves the settings as they were.
 * The rectangles are computed from the paper and orientation on demand, not stored.
 */
#include "toolbox/printing/PrintObjects.h"

#include <new>
#include <unordered_map>
#include <utility>

#include "toolbox/printing/PrintJob.h"

namespace {

enum class Kind : uint8_t { kSession, kFormat, kSettings };

// Every object made and not yet released.
std::unordered_map<const void*, Kind>& Live() {
  // Made on first use, so it exists whenever the first object is created.
  static std::unordered_map<const void*, Kind> live;
  return live;
}

// Compares only the address and never reads through it, so null or a released pointer can be asked
// about. An object of another kind is refused too.
bool IsLiveAs(const void* object, Kind kind) {
  auto it = Live().find(object);
  return it != Live().end() && it->second == kind;
}

template <typename T>
OSStatus Create(T** out, Kind kind) {
  if (!out) return kPMInvalidParameter;
  *out = new (std::nothrow) T;
  // A failed allocation leaves null in *out and no entry in the table.
  if (!*out) return memFullErr;
  Live()[*out] = kind;
  return noErr;
}

// Imageable margin on every side of the paper.
constexpr int16_t kMargin = 18;

PMRect ToPMRect(const Rect& r) { return PMRect{double(r.top), double(r.left), double(r.bottom), double(r.right)}; }

}  // namespace

// Defined here, where PrintJob is a complete type, because the unique_ptr member needs that to
// destroy the job.
OpaquePMPrintSession::OpaquePMPrintSession() = default;
OpaquePMPrintSession::~OpaquePMPrintSession() = default;

bool IsLive(PMPrintSession session) { return IsLiveAs(session, Kind::kSession); }
bool IsLive(PMPageFormat format) { return IsLiveAs(format, Kind::kFormat); }
bool IsLive(PMPrintSettings settings) { return IsLiveAs(settings, Kind::kSettings); }

Rect PaperRect(const OpaquePMPageFormat& format) {
  bool a4 = format.paper == Paper::kA4;
  int16_t width = a4 ? 595 : 612, height = a4 ? 842 : 792;
  if (format.landscape) std::swap(width, height);
  // The origin is the page's corner, so the margin shows up as negative top and left. Portrait
  // Letter gives top -18, left -18, bottom 774, right 594; landscape swaps the last two.
  return Rect{int16_t(-kMargin), int16_t(-kMargin), int16_t(height - kMargin), int16_t(width - kMargin)};
}

Rect PageRect(const OpaquePMPageFormat& format) {
  Rect paper = PaperRect(format);
  // PaperRect has taken off one margin already and this takes off the opposite one: portrait
  // Letter gives 756 high by 576 wide, which is 792 and 612 less 36 each.
  return Rect{0, 0, int16_t(paper.bottom - kMargin), int16_t(paper.right - kMargin)};
}

OSStatus PMCreateSession(PMPrintSession* session) { return Create(session, Kind::kSession); }
OSStatus PMCreatePageFormat(PMPageFormat* format) { return Create(format, Kind::kFormat); }
OSStatus PMCreatePrintSettings(PMPrintSettings* settings) { return Create(settings, Kind::kSettings); }

OSStatus PMRelease(PMObject object) {
  auto it = Live().find(object);
  if (it == Live().end()) return kPMInvalidParameter;
  // The kind is copied out before the erase invalidates the iterator. It picks the type for
  // delete, which a void pointer cannot tell and which the right destructor depends on; for a
  // session that destructor also destroys an open job.
  Kind kind = it->second;
  Live().erase(it);
  switch (kind) {
    case Kind::kSession: delete static_cast<PMPrintSession>(object); break;
    case Kind::kFormat: delete static_cast<PMPageFormat>(object); break;
    case Kind::kSettings: delete static_cast<PMPrintSettings>(object); break;
  }
  return noErr;
}

OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format) {
  if (!IsLive(session) || !IsLive(format)) return kPMInvalidParameter;
  *format = OpaquePMPageFormat();
  return noErr;
}

// Resets the whole record, so a proposed range, the copies and a destination set earlier are lost
// as well.
OSStatus PMSessionDefaultPrintSettings(PMPrintSession session, PMPrintSettings settings) {
  if (!IsLive(session) || !IsLive(settings)) return kPMInvalidParameter;
  *settings = OpaquePMPrintSettings();
  return noErr;
}

// Every format this layer makes is one the PDF printer prints as it is.
OSStatus PMSessionValidatePageFormat(PMPrintSession session, PMPageFormat format, Boolean* changed) {
  if (!IsLive(session) || !IsLive(format)) return kPMInvalidParameter;
  if (changed) *changed = false;
  return noErr;
}

OSStatus PMSessionError(PMPrintSession session) { return IsLive(session) ? session->error : kPMInvalidParameter; }

OSStatus PMGetAdjustedPaperRect(PMPageFormat format, PMRect* paperRect) {
  if (!IsLive(format) || !paperRect) return kPMInvalidParameter;
  *paperRect = ToPMRect(PaperRect(*format));
  return noErr;
}

OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* pageRect) {
  if (!IsLive(format) || !pageRect) return kPMInvalidParameter;
  *pageRect = ToPMRect(PageRect(*format));
  return noErr;
}

OSStatus PMSetPageRange(PMPrintSettings settings, uint32_t minPage, uint32_t maxPage) {
  if (!IsLive(settings)) return kPMInvalidParameter;
  // A range of a single page, with minPage equal to maxPage, is accepted. firstPage and lastPage,
  // the pages actually chosen, are not touched.
  if (minPage == 0 || maxPage < minPage) return kPMValueOutOfRange;
  settings->rangeMin = minPage;
  settings->rangeMax = maxPage;
  return noErr;
}

OSStatus PMGetPageRange(PMPrintSettings settings, uint32_t* minPage, uint32_t* maxPage) {
  if (!IsLive(settings) || !minPage || !maxPage) return kPMInvalidParameter;
  *minPage = settings->rangeMin;
  *maxPage = settings->rangeMax;
  return noErr;
}

OSStatus PMSetFirstPage(PMPrintSettings settings, uint32_t first) {
  if (!IsLive(settings)) return kPMInvalidParameter;
  // Checked on its own and not against lastPage, so the two can be set in either order.
  if (first == 0) return kPMValueOutOfRange;
  settings->firstPage = first;
  return noErr;
}

OSStatus PMSetLastPage(PMPrintSettings settings, uint32_t last) {
  if (!IsLive(settings)) return kPMInvalidParameter;
  // kPMPrintAllPages is the largest uint32_t and passes as an ordinary value.
  if (last == 0) return kPMValueOutOfRange;
  settings->lastPage = last;
  return noErr;
}

OSStatus PMGetFirstPage(PMPrintSettings settings, uint32_t* first) {
  if (!IsLive(settings) || !first) return kPMInvalidParameter;
  *first = settings->firstPage;
  return noErr;
}

OSStatus PMGetLastPage(PMPrintSettings settings, uint32_t* last) {
  if (!IsLive(settings) || !last) return kPMInvalidParameter;
  *last = settings->lastPage;
  return noErr;
}

OSStatus PMSetCopies(PMPrintSettings settings, uint32_t copies) {
  if (!IsLive(settings)) return kPMInvalidParameter;
  if (copies == 0) return kPMValueOutOfRange;
  settings->copies = copies;
  return noErr;
}

OSStatus PMGetCopies(PMPrintSettings settings, uint32_t* copies) {
  if (!IsLive(settings) || !copies) return kPMInvalidParameter;
  *copies = settings->copies;
  return noErr;
}

OSStatus PMSetDestinationPath(PMPrintSettings settings, const char* path) {
  if (!IsLive(settings)) return kPMInvalidParameter;
  // The string is copied, so the caller may free path afterwards.
  settings->destination = path ? path : "";
  return noErr;
}
