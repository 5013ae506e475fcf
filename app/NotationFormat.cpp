/*
 * Splits the formatter's output buffer into a text handle and a style scrap, both handed to the
 * caller.
 */
#include "app/NotationFormat.h"

#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/OutBuf.h"
#include "chess/OutFormat.h"
#include "database/FormattedOutput.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"

namespace {
constexpr int32_t kPaneFlags = kFmtStyled | kFmtPane | kFmtReturnOutBuf;
}  // namespace

int32_t NotationFlags() { return FmtStyle(kPaneFlags, GetPref(kPrefNotationOptions)); }

void FormatNotation(CChessObj* game, int32_t flags, Handle* text, Handle* styles) {
  Handle record = game->FormatGame(flags | kFmtReturnOutBuf);
  // The struct is copied out before its handle goes; the handles inside it live on.
  OutBuf out = *reinterpret_cast<OutBuf*>(*record);
  DisposeHandle(record);
  Handle scrap = nullptr;
  TRY { scrap = StyleScrapOf(out); }
  CATCH(code) {
    // If the scrap cannot be made, the text is released too, since the caller receives nothing.
    DisposeOutBuf(&out);
    RERAISE;
  }
  ENDTRY
  __ForgetHandle(&out.styles);
  *text = out.text;
  *styles = scrap;
}
