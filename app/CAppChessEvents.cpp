// Apple events: the open-application event, replies of engine applications
// routed to the game that waits for them, and requests to this program
// acting as an engine. UCI engines' lines arrive through DoUCIEvent.
#include <cstring>

#include "app/AppCommands.h"
#include "app/CAppChess.h"
#include "app/CGameDoc.h"
#include "chess/CChessObj.h"
#include "chess/CHESEvents.h"
#include "chess/CSearchObj.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "framework/CAppleEvent.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr AEEventClass kChessClass = FourCC("CHES");
constexpr AEEventID kStatusID = FourCC("stat");
constexpr AEEventID kAnswerID = FourCC("ansr");
constexpr AEEventID kPreferencesID = FourCC("pref");
constexpr AEKeyword kReturnIDAttribute = FourCC("rtid");
constexpr AEKeyword kStatusIDAttribute = FourCC("-id-");
constexpr int kReplyTextMax = 255;
constexpr DescType kLongType = FourCC("long");

// The first game document (in the application's order) that `matches`.
template <typename Match>
CGameDoc* FindGameDoc(Match matches) {
  CList* directors = gApplication->itsDirectors;
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i) {
    auto* doc = dynamic_cast<CGameDoc*>(static_cast<CObject*>(directors->NthItem(i)));
    if (doc && doc->itsGame && matches(doc)) return doc;
  }
  return nullptr;
}

// The request id and the text of an engine's reply; an error when either
// is missing.
OSErr ReadReply(CAppleEvent* event, int32_t* id, char text[kReplyTextMax + 1]) {
  const AEDesc ae = event->GetAEEvent();
  DescType type;
  Size size = 0;
  OSErr err = event->GetEventID() == kStatusID
                  ? AEGetAttributePtr(&ae, kStatusIDAttribute, kLongType, &type, id, sizeof *id, &size)
                  : AEGetParamPtr(&ae, kReturnIDAttribute, kLongType, &type, id, sizeof *id, &size);
  if (err) return err;
  err = AEGetParamPtr(&ae, keyDirectObject, typeChar, &type, text, kReplyTextMax, &size);
  if (err) return err;
  text[size < kReplyTextMax ? size : kReplyTextMax] = 0;
  return noErr;
}

// The built-in engine's answer to a request. Adding to a descriptor gives
// it a new data handle, while the sender keeps the reply's old one: the
// answer is made in a copy and its bytes put into the sender's handle.
OSErr AnswerAsEngine(CAppleEvent* event) {
  const AEDesc request = event->GetAEEvent();
  const AEDesc shared = event->GetAEReply();
  AEDesc answer{typeNull, nullptr};
  OSErr err = shared.dataHandle ? AEDuplicateDesc(&shared, &answer) : OSErr(noErr);
  if (!err) err = DoCHESEvent(&request, &answer, event->GetAERefCon());
  if (!err && shared.dataHandle && answer.dataHandle) {
    const Size size = GetHandleSize(answer.dataHandle);
    SetHandleSize(shared.dataHandle, size);
    err = MemError();
    if (!err) std::memcpy(*shared.dataHandle, *answer.dataHandle, size_t(size));
  }
  AEDisposeDesc(&answer);
  return err;
}

}  // namespace

void CAppChess::DoAppleEvent(CAppleEvent* event) {
  const AEEventClass eventClass = event->GetEventClass();
  const AEEventID eventID = event->GetEventID();
  if (eventClass == kCoreEventClass && eventID == kAEOpenApplication) {
    if (!event->GotRequiredParams()) return;
    DoOpenApp();
    event->SetErrorResult(noErr);
  } else if (eventClass == kCoreEventClass && eventID == kPreferencesID) {
    DoCommand(kCmdPreferences);
    event->SetErrorResult(noErr);
  } else if ((eventClass == kCoreEventClass && eventID == kAnswerID) ||
             (eventClass == kChessClass && eventID == kStatusID)) {
    int32_t id = 0;
    char text[kReplyTextMax + 1];
    if (OSErr err = ReadReply(event, &id, text)) {
      printd("CApp err = %d\n", err);
      event->SetErrorResult(err);
      return;
    }
    if (CGameDoc* doc = FindGameDoc([id](CGameDoc* d) { return d->itsGame->pendingSearch == id; }))
      doc->DoSearchResponseEvent(eventID, text);
    event->SetErrorResult(noErr);
  } else if (eventClass == kChessClass) {
    const uint32_t idBE = eventID;
    char idText[5] = {char(idBE >> 24), char(idBE >> 16), char(idBE >> 8), char(idBE), 0};
    log_printf("Received '%.4s' / '%.4s'\n", "CHES", idText);
    event->SetErrorResult(AnswerAsEngine(event));
  } else if (eventClass == kCoreEventClass && (eventID == kAEOpenDocuments || eventID == kAEPrintDocuments)) {
    // A file that does not open is reported here: the event may come from
    // this program itself (the command line, the Open dialog).
    TRY { CApplication::DoAppleEvent(event); }
    CATCH(code) {
      FailureError();
      event->SetErrorResult(code);
    }
    ENDTRY
  } else {
    CApplication::DoAppleEvent(event);
  }
}

void CAppChess::DoUCIEvent(uint32_t eventID, char* text, CObject* engine) {
  if (CGameDoc* doc = FindGameDoc([engine](CGameDoc* d) { return static_cast<CObject*>(d->itsGame->activeEngine) == engine; }))
    doc->DoSearchResponseEvent(eventID, text);
}
