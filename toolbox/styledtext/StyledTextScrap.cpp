// The styled-text engine and the scrap: 'TEXT' with its 'styl'.
#include <algorithm>
#include <cstring>

#include "toolbox/memory/MacMemory.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/styledtext/StyledTextInstance.h"

namespace {

// Reads a flavour of the current scrap; false when it has none.
bool ReadFlavor(ScrapFlavorType type, std::vector<uint8_t>* bytes) {
  ScrapRef scrap;
  Size size = 0;
  if (GetCurrentScrap(&scrap) != noErr || GetScrapFlavorSize(scrap, type, &size) != noErr) return false;
  // The buffer must have the flavour's full size before the data is fetched into it.
  bytes->resize(size_t(size));
  return GetScrapFlavorData(scrap, type, &size, bytes->data()) == noErr;
}

}  // namespace

OSErr WECopy(WEReference we) {
  const TextBody& body = we->body;
  // With nothing selected the scrap keeps what it held.
  if (body.selStart == body.selEnd) return noErr;
  ScrapRef scrap;
  // Clearing comes before GetCurrentScrap because it starts a new scrap, and a reference taken
  // earlier would no longer be valid.
  OSStatus err = ClearCurrentScrap();
  if (err == noErr) err = GetCurrentScrap(&scrap);
  if (err == noErr)
    err = PutScrapFlavor(scrap, kScrapFlavorTypeText, kScrapFlavorMaskNone, body.selEnd - body.selStart,
                         body.Chars() + body.selStart);
  if (err == noErr) {
    std::vector<uint8_t> styl = EncodeStyleScrap(body.Runs().Slice(body.selStart, body.selEnd));
    err = PutScrapFlavor(scrap, kStyleScrapType, kScrapFlavorMaskNone, Size(styl.size()), styl.data());
  }
  return OSErr(err);
}

OSErr WECut(WEReference we) {
  // This is tested before the copy, so a refused cut leaves the scrap alone as well. The text is
  // removed only once the copy has succeeded.
  if (we->ReadOnly()) return weReadOnlyErr;
  if (we->body.selStart == we->body.selEnd) return noErr;
  OSErr err = WECopy(we);
  return err != noErr ? err : we->ReplaceSelection(weAKCut, nullptr, 0, nullptr);
}

OSErr WEPaste(WEReference we) {
  if (we->ReadOnly()) return weReadOnlyErr;
  std::vector<uint8_t> text, styl;
  // Without 'TEXT' the paste ends here, before the selection is touched. A missing 'styl' is no
  // error: runs then stays empty.
  if (!ReadFlavor(kScrapFlavorTypeText, &text)) return noTypeErr;
  StyleRunList runs;
  if (ReadFlavor(kStyleScrapType, &styl)) DecodeStyleScrap(styl.data(), Size(styl.size()), int32_t(text.size()), &runs);
  return we->ReplaceSelection(weAKPaste, text.data(), int32_t(text.size()), &runs);
}

Boolean WECanPaste(WEReference we) {
  ScrapRef scrap;
  Size size;
  return !we->ReadOnly() && GetCurrentScrap(&scrap) == noErr &&
         GetScrapFlavorSize(scrap, kScrapFlavorTypeText, &size) == noErr;
}

OSErr WECopyRange(int32_t start, int32_t end, Handle text, StScrpHandle styles, Handle, WEReference we) {
  const TextBody& body = we->body;
  start = std::clamp(start, 0, body.Length());
  // The end is pinned to the start already pinned, so a reversed range becomes empty. In a text of
  // 10 characters, 8..3 gives 8..8 and 12..20 gives 10..10.
  end = std::clamp(end, start, body.Length());
  if (text) {
    // The handle is resized to fit exactly, dropping its old contents. It is dereferenced only
    // afterwards, since resizing may move the block.
    SetHandleSize(text, end - start);
    if (MemError() != noErr) return memFullErr;
    std::memcpy(*text, body.Chars() + start, size_t(end - start));
  }
  if (styles) {
    std::vector<uint8_t> styl = EncodeStyleScrap(body.Runs().Slice(start, end));
    SetHandleSize(styles, Size(styl.size()));
    // When this fails, the text handle has already been filled.
    if (MemError() != noErr) return memFullErr;
    std::memcpy(*styles, styl.data(), styl.size());
  }
  return noErr;
}
