/*
 * Carries the open windows over from one run to the next. NotifyClose turns a closing document
 * into a code and a file, and RememberWindow puts the pair in front of gOpenWindows, so the last
 * one closed comes first. At the next start DoOpenApp chooses between the usual start commands and
 * OpenOldWindows, which walks the entries and acts on each code. The two sides share no table: a
 * code written by NotifyClose needs its matching branch in OpenOldWindows.
 */
#include "app/WindowMemory.h"

#include <cstring>
#include <string>

#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/CAboutBox.h"
#include "app/CPrefs.h"
#include "app/CAppChess.h"
#include "app/CDBListDoc.h"
#include "app/CGameDoc.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "foundation/CFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/MemoryUtils.h"
#include "framework/CDesktop.h"
#include "framework/CWindow.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Endian.h"

namespace {

constexpr int32_t kHeader = 6;
// Slot 18, as -21 - 18; lower codes are passed over.
constexpr int32_t kLastSlotCode = -39;
constexpr int16_t kOpenShown = 0x80;

FSSpec GamesFolderItem() { return gGamesFolder; }

}  // namespace

void RememberWindow(int32_t code, const FSSpec& item) {
  char path[4096];
  if (GetPosixPath(&item, path, sizeof path) != noErr) return;
  const int32_t length = kHeader + int32_t(std::strlen(path));
  if (length > 0xFFFF) return;
  if (!gOpenWindows) gOpenWindows = NewHandleOrFail(0);
  const Size old = GetHandleSize(gOpenWindows);
  ResizeHandleOrFail(gOpenWindows, old + length);
  // Taken only after the resize, which may move the block.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*gOpenWindows);
  // The old entries shift back within the same block; the ranges can overlap, which memcpy does
  // not allow.
  std::memmove(bytes + length, bytes, size_t(old));
  PutBE32(bytes, uint32_t(code));
  PutBE16(bytes + 4, uint16_t(length));
  std::memcpy(bytes + kHeader, path, size_t(length - kHeader));
}

void ForEachRememberedWindow(const std::function<void(int32_t code, FSSpec& item)>& visit) {
  if (!gOpenWindows) return;
  // A copy: opening a window may change the memory.
  const std::string entries(*gOpenWindows, size_t(GetHandleSize(gOpenWindows)));
  for (size_t at = 0; at + kHeader <= entries.size();) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(entries.data() + at);
    const int32_t code = int32_t(GetBE32(bytes));
    const size_t length = GetBE16(bytes + 4);
    // A length under 6 would wrap the subtraction below to a huge count, and 0 would never advance
    // the loop.
    if (length < kHeader || at + length > entries.size()) return;
    const std::string path = entries.substr(at + kHeader, length - kHeader);
    // Advanced before the lookup, so that continue moves on to the next entry.
    at += length;
    FSSpec item;
    if (FSPathMakeFSSpec(path.c_str(), &item) != noErr) continue;
    visit(code, item);
  }
}

void CAppChess::NotifyClose(CObject* document) {
  if (!GetPref(kPrefReopenWindows)) return;
  if (auto* db = dynamic_cast<CDatabase*>(document)) {
    // An unnamed view has no file name, so its slot, held in parID, goes into the code: slot 3
    // gives -24.
    if (db->isView && db->dbSpec.name[0] == 0)
      RememberWindow(kMemoryUnnamedView - db->dbSpec.parID, GamesFolderItem());
    else
      RememberWindow(kMemoryDatabase, db->dbSpec);
  } else if (auto* game = dynamic_cast<CGameDoc*>(document)) {
    if (game->itsDatabase) {
      RememberWindow(game->gameNo, game->itsDatabase->dbSpec);
    } else if (auto* file = static_cast<CFile*>(game->itsFile)) {
      FSSpec spec;
      file->GetFSSpec(&spec);
      RememberWindow(kMemoryGameFile, spec);
    }
  } else if (dynamic_cast<CPrefs*>(document)) {
    RememberWindow(kMemoryPreferences, GamesFolderItem());
  } else if (dynamic_cast<CAboutBox*>(document)) {
    RememberWindow(kMemoryAboutBox, GamesFolderItem());
  } else if (dynamic_cast<CDBListDoc*>(document)) {
    RememberWindow(kMemoryDatabaseList, GamesFolderItem());
  }
}

void CAppChess::OpenOldWindows() {
  if (!GetPref(kPrefReopenWindows)) return;
  ForEachRememberedWindow([this](int32_t code, FSSpec& item) {
    if (code >= 0) {
      if (auto* db = dynamic_cast<CDatabase*>(OpenDoc(&item, 0, nullptr))) db->OpenGame(code);
    } else if (code == kMemoryDatabase) {
      OpenDoc(&item, kOpenShown, nullptr);
    } else if (code == kMemoryGameFile) {
      OpenDocument(&item);
    } else if (code == kMemoryDatabaseList) {
      DoCommand(kCmdDatabaseList);
    } else if (code <= kMemoryPreferences && code > kMemoryAboutBox) {
      DoCommand(kCmdPreferences);
    } else if (code == kMemoryAboutBox) {
      DoCommand(kCmdAbout);
    } else if (code <= kMemoryUnnamedView + 1 && code >= kLastSlotCode) {
      // Undoes the subtraction in NotifyClose: -24 gives slot 3, and -20 gives -1, which is why
      // the range starts one above kMemoryUnnamedView.
      FSSpec view{gGamesFolder.vRefNum, kMemoryUnnamedView - code, {0}};
      OpenDoc(&view, kOpenShown, nullptr);
    }
  });
}

void CAppChess::DoOpenApp() {
  if (GetPhase() == 0) return;
  // Less than a header's worth of memory holds no entry, and the option key skips the reopening
  // for this start.
  if (GetPref(kPrefReopenWindows) && gOpenWindows && GetHandleSize(gOpenWindows) >= kHeader &&
      !(GetCurrentKeyModifiers() & optionKey)) {
    OpenOldWindows();
  } else {
    CWindow* top = gDesktop->GetTopWindow();
    // A modal window in front holds back both start commands.
    if (!top || !top->IsModal()) {
      if (GetPref(kPrefNewGameAtStart)) DoCommand(kCmdNewGame);
      if (GetPref(kPrefDBListAtStart)) DoCommand(kCmdOpenAllDatabases);
    }
  }
  DoCommand(kCmdAutoUpdateCheck);
}
