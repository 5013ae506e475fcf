/*
 * Carries one Apple event through its handling: the event and reply descriptors, the handler's
 * result and whether the user may be addressed. IAppleEvent copies the descriptors without taking
 * ownership and starts the result as not handled, so a handler has to set another one to claim the
 * event. Parameters must be read before GotRequiredParams is asked, since the Apple Event Manager
 * notes which ones have been fetched.
 */
#include "framework/CAppleEvent.h"

#include "foundation/CArray.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CSwitchboard.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CAppleEvent, CObject);

void CAppleEvent::IAppleEvent(const AEDesc* event, const AEDesc* reply, int32_t refCon, AEEventClass eventClass,
                              AEEventID eventID) {
  itsEvent = *event;
  itsReply = *reply;
  itsRefCon = refCon;
  itsEventClass = eventClass;
  itsEventID = eventID;
  interacted = false;
  itsNotification = nullptr;
  itsIdleProc = nullptr;
  errorResult = errAEEventNotHandled;
}

void CAppleEvent::GetDescList(AEKeyword keyword, AEDescList* list) {
  FailOSErr(AEGetParamDesc(&itsEvent, keyword, typeAEList, list));
}

CArray* CAppleEvent::ExtractFromDescList(AEKeyword keyword, DescType type, int32_t itemSize) {
  AEDescList list{typeNull, nullptr};
  CArray* array = nullptr;
  Handle buffer = nullptr;
  TRY {
    GetDescList(keyword, &list);
    array = new CArray;
    array->IArray(itemSize);
    buffer = NewHandleCanFail(itemSize);
    if (!buffer) Failure(memFullErr, 0);
    int32_t count = 0;
    FailOSErr(AECountItems(&list, &count));
    for (int32_t i = 1; i <= count; ++i) {
      AEKeyword ignoredKeyword;
      DescType ignoredType;
      Size actual;
      // List and array both count from 1, so item i keeps its place. One buffer of itemSize bytes
      // serves the whole loop.
      FailOSErr(AEGetNthPtr(&list, i, type, &ignoredKeyword, &ignoredType, *buffer, itemSize, &actual));
      array->InsertAtIndex(*buffer, i);
    }
  }
  CATCH(code) {
    if (buffer) DisposeHandle(buffer);
    if (array) array->Dispose();
    AEDisposeDesc(&list);
    RERAISE;
  }
  ENDTRY
  DisposeHandle(buffer);
  AEDisposeDesc(&list);
  return array;
}

Boolean CAppleEvent::GotRequiredParams() {
  DescType type;
  Size size;
  // The attribute names a required parameter not yet read, so failing to find it is the good
  // outcome.
  return AEGetAttributePtr(&itsEvent, keyMissedKeywordAttr, typeWildCard, &type, nullptr, 0, &size) ==
         errAEDescNotFound;
}

OSErr CAppleEvent::RequestInteraction(int32_t timeout) {
  if (interacted) return noErr;
  OSErr err = AEInteractWithUser(timeout, itsNotification, itsIdleProc ? itsIdleProc : AppleEventIdleProc);
  // Only a success is remembered; after a refusal the next call asks again.
  if (err == noErr) interacted = true;
  return err;
}
