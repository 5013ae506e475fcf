// One received Apple event as the chain of command sees it: the event, its
// reply and the result returned to the sender, which starts as "not
// handled" (-1708). Made by the application for each event and disposed
// right after the chain has run.
#pragma once

#include "foundation/CObject.h"
#include "toolbox/appleevents/AppleEvents.h"

class CArray;

class CAppleEvent : public CObject {
  DECLARE_CLASS(CAppleEvent)

 public:
  AEDesc itsEvent;  // not owned; valid while the handler runs
  AEDesc itsReply;  // not owned
  int32_t itsRefCon;
  AEEventClass itsEventClass;
  AEEventID itsEventID;
  Boolean interacted;
  int16_t errorResult;
  void* itsNotification;
  AEIdleProcPtr itsIdleProc;  // null: the switchboard's

  void IAppleEvent(const AEDesc* event, const AEDesc* reply, int32_t refCon, AEEventClass eventClass,
                   AEEventID eventID);

  virtual AEEventClass GetEventClass() const { return itsEventClass; }
  virtual AEEventID GetEventID() const { return itsEventID; }
  virtual AEDesc GetAEEvent() const { return itsEvent; }
  virtual AEDesc GetAEReply() const { return itsReply; }
  virtual int32_t GetAERefCon() const { return itsRefCon; }
  // The parameter as a list; the caller disposes it. A failure is raised.
  virtual void GetDescList(AEKeyword keyword, AEDescList* list);
  // A new array of the list's items converted to type; the caller disposes
  // it. A failure leaves nothing behind and is raised.
  virtual CArray* ExtractFromDescList(AEKeyword keyword, DescType type, int32_t itemSize);
  // Every parameter the sender required has been read.
  virtual Boolean GotRequiredParams();
  // 0 when the program may interact with the user; asked once.
  virtual OSErr RequestInteraction(int32_t timeout);
  virtual void SetErrorResult(int16_t result) { errorResult = result; }
  virtual int16_t GetErrorResult() const { return errorResult; }
};
