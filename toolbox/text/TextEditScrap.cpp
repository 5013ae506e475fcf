// TextEdit's own scrap and its exchange with the scrap.
#include <vector>

#include "toolbox/scrap/Scrap.h"
#include "toolbox/text/TextEditRecord.h"

namespace {

// Text and styles are replaced together, so the runs describe the text beside them.
struct PrivateScrap {
  std::vector<uint8_t> text;
  StyleRunList runs;  // empty: no styles
};

PrivateScrap& Scrap() {
  static PrivateScrap scrap;
  return scrap;
}

// Clears the scrap before asking for its reference, because clearing starts a new scrap and makes
// older references stale. If either call fails, the text stays in the private scrap alone.
void PutOnScrap(const PrivateScrap& s) {
  ScrapRef ref;
  if (ClearCurrentScrap() != noErr || GetCurrentScrap(&ref) != noErr) return;
  PutScrapFlavor(ref, kScrapFlavorTypeText, kScrapFlavorMaskNone, Size(s.text.size()), s.text.data());
  std::vector<uint8_t> styl = EncodeStyleScrap(s.runs);
  PutScrapFlavor(ref, kStyleScrapType, kScrapFlavorMaskNone, Size(styl.size()), styl.data());
}

// In() comes first so that the length check and the replacement see the caller's changes to the
// record. Text that does not fit leaves the body as it was, and Out() still runs.
void Paste(TEHandle te, bool withStyles) {
  TextEditRecord& r = RecordOf(te);
  r.In();
  const PrivateScrap& s = Scrap();
  if (r.Fits(int32_t(s.text.size())))
    r.ReplaceSelection(s.text.data(), int32_t(s.text.size()), withStyles && r.styled ? &s.runs : nullptr);
  r.Out();
}

}  // namespace

// An empty selection empties the private scrap too. A record without styles leaves the shared
// scrap alone; TEToScrap publishes its text.
void TECopy(TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  PrivateScrap& s = Scrap();
  s.text.assign(body.Chars() + body.selStart, body.Chars() + body.selEnd);
  s.runs = body.Runs().Slice(body.selStart, body.selEnd);
  if (r.styled) PutOnScrap(s);
}

// The copy comes first because TEDelete removes the selected text.
void TECut(TEHandle te) {
  TECopy(te);
  TEDelete(te);
}

void TEPaste(TEHandle te) { Paste(te, false); }
void TEStylePaste(TEHandle te) { Paste(te, true); }

OSErr TEFromScrap() {
  ScrapRef ref;
  Size size = 0;
  OSStatus err = GetCurrentScrap(&ref);
  if (err == noErr) err = GetScrapFlavorSize(ref, kScrapFlavorTypeText, &size);
  // Leaving here keeps the previous private text and runs.
  if (err != noErr) return OSErr(err);
  PrivateScrap& s = Scrap();
  s.text.resize(size_t(size));
  GetScrapFlavorData(ref, kScrapFlavorTypeText, &size, s.text.data());
  // Runs of the earlier text must not survive when the new text comes without styles.
  s.runs.clear();
  Size stylSize = 0;
  if (GetScrapFlavorSize(ref, kStyleScrapType, &stylSize) == noErr) {
    std::vector<uint8_t> styl(static_cast<size_t>(stylSize));
    GetScrapFlavorData(ref, kStyleScrapType, &stylSize, styl.data());
    DecodeStyleScrap(styl.data(), stylSize, int32_t(size), &s.runs);
  }
  return noErr;
}

// Adds the plain text without clearing the scrap first; the runs are not written.
OSErr TEToScrap() {
  ScrapRef ref;
  OSStatus err = GetCurrentScrap(&ref);
  if (err == noErr) {
    const PrivateScrap& s = Scrap();
    err = PutScrapFlavor(ref, kScrapFlavorTypeText, kScrapFlavorMaskNone, Size(s.text.size()), s.text.data());
  }
  return OSErr(err);
}
