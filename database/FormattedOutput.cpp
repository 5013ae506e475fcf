/*
 * Packs the style runs of a formatter buffer into a big-endian 'styl' scrap and appends the
 * buffer's text with it to a display window, freeing the scrap afterwards.
 */
#include "database/FormattedOutput.h"

#include <vector>

#include "chess/OutBuf.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CDisplayText.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

namespace {
constexpr int32_t kRunBytes = 20;
}  // namespace

Handle StyleScrapOf(const OutBuf& out) {
  int16_t count = RunCount(&out);
  if (count <= 0) return nullptr;
  // A 2-byte count comes first, then 20 bytes per run: 3 runs take 62 bytes, and the last starts
  // at 2 + 2 * 20 = 42.
  Handle scrap = NewHandleOrFail(2 + count * kRunBytes);
  auto* p = reinterpret_cast<uint8_t*>(*scrap);
  PutBE16(p, uint16_t(count));
  for (int16_t i = 0; i < count; ++i) {
    StyleRun run = GetRun(&out, i);
    uint8_t* entry = p + 2 + i * kRunBytes;
    PutBE32(entry, uint32_t(run.start));
    PutBE16(entry + 4, uint16_t(run.height));
    PutBE16(entry + 6, uint16_t(run.ascent));
    PutBE16(entry + 8, uint16_t(run.font));
    entry[10] = run.face;
    entry[11] = 0;
    PutBE16(entry + 12, uint16_t(run.size));
    PutBE16(entry + 14, run.color.red);
    PutBE16(entry + 16, run.color.green);
    PutBE16(entry + 18, run.color.blue);
  }
  return scrap;
}

void AppendOutBuf(CDisplayText* window, const OutBuf& out) {
  std::vector<char> text(*out.text, *out.text + out.length);
  Handle styles = StyleScrapOf(out);
  // The scrap still belongs to this function after the call, so it is freed on both paths.
  TRY { window->AppendText(text.data(), out.length, styles, true); }
  CATCH(code) {
    __ForgetHandle(&styles);
    RERAISE;
  }
  ENDTRY
  __ForgetHandle(&styles);
}
