#include "framework/CPrefsFile.h"

#include <algorithm>
#include <cstring>

#include "foundation/Alerts.h"
#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "foundation/ResourceUtils.h"
#include "foundation/Strings.h"
#include "toolbox/files/Folders.h"
#include "toolbox/files/Resources.h"

REGISTER_CLASS(CPrefsFile, CResFile);

CPrefsFile* gPrefsFile = nullptr;

namespace {

constexpr ResType kPrefsType = FourCC("PREF");
constexpr ResType kStringType = FourCC("STR ");
constexpr int16_t kPrefsID = 128;
constexpr int16_t kErrorAlert = 180;

enum : int16_t { kNameItem = 1, kFolderItem = 2, kFirstSuffixItem = 3, kLastDefaultSuffixItem = 4 };
constexpr uint8_t kMaxNameLength = 30;
constexpr uint8_t kEllipsis = 0xC9;
// Files that hold only resources keep them in the data fork.
constexpr unsigned char kResFileSuffix[] = {5, '.', 'r', 's', 'r', 'c'};

// Errors of file servers.
constexpr OSErr afpFileBusy = -5010;
constexpr OSErr afpObjectLocked = -5032;

// The message number k of the table: strListID * 100 + 100 + k.
enum : int16_t {
  kMissingMessage = 2,
  kLockedMessage = 3,
  kProtectedMessage = 4,
  kBusyMessage = 5,
  kOtherMessage = 6,
};

// The message of a failed write; 0 for none.
int16_t WriteErrorMessage(int16_t code) {
  switch (code) {
    case resNotFound: return kMissingMessage;
    case fLckdErr:
    case afpAccessDenied:
    case afpObjectLocked: return kLockedMessage;
    case wPrErr:
    case vLckdErr: return kProtectedMessage;
    case fBsyErr:
    case opWrErr:
    case afpFileBusy: return kBusyMessage;
    case permErr: return 0;
    default: return kOtherMessage;
  }
}

void SetPString(Str255 text, const char* s) { CopyCToPString(s, text); }

// Runs body with the current resource file restored afterwards, also on a
// failure.
template <typename Body>
void WithResFile(int16_t refNum, Body body) {
  const int16_t saved = CurResFile();
  UseResFile(refNum);
  TRY { body(); }
  CATCH(code) {
    UseResFile(saved);
    RERAISE;
  }
  ENDTRY
  UseResFile(saved);
}

}  // namespace

void CPrefsFile::IPrefsFile(int16_t aStrListID, OSType aFileType, Boolean useAppFolder) {
  IResFile(nullptr);
  prefsHandle = nullptr;
  dirty = false;
  strListID = aStrListID;
  fileType = aFileType;
  prefsType = kPrefsType;
  prefsID = kPrefsID;
  openPermission = fsRdPerm;
  FindName();
  FindPrefFolder(useAppFolder);
  const int16_t saved = CurResFile();
  TRY {
    if (ExistsOnDisk() && HasResFork()) Open(openPermission);
  }
  CATCH(code) {}
  ENDTRY
  UseResFile(saved);
}

void CPrefsFile::Dispose() {
  __ForgetHandle(&prefsHandle);
  TRY { Close(); }
  CATCH(code) {}
  ENDTRY
  CResFile::Dispose();
}

void CPrefsFile::GetIndPrefsString(Str255 text, int16_t item) {
  text[0] = 0;
  if (strListID != 0) GetIndString(text, strListID, item);
  if (text[0] != 0) return;
  if (item == kNameItem)
    pstrcpy(text, gAppName);
  else if (item == kFolderItem)
    SetPString(text, "Preferences");
  else if (item >= kFirstSuffixItem && item <= kLastDefaultSuffixItem)
    SetPString(text, " Prefs");
}

// A first part too long for every suffix keeps at most 29 of its own
// characters before the ellipsis, so a shorter one is never read past.
void CPrefsFile::FindName() {
  Str255 base, suffix;
  GetIndPrefsString(base, kNameItem);
  for (int16_t k = kFirstSuffixItem;; ++k) {
    GetIndPrefsString(suffix, k);
    if (suffix[0] == 0) {
      base[0] = std::min<uint8_t>(base[0], kMaxNameLength - 1);
      base[++base[0]] = kEllipsis;
      break;
    }
    if (base[0] + suffix[0] <= kMaxNameLength) break;
  }
  pstrcat(base, suffix);
  pstrcat(base, kResFileSuffix);
  std::memcpy(fileName, base, size_t(base[0]) + 1);
}

void CPrefsFile::FindPrefFolder(Boolean useAppFolder) {
  FSSpec beside;
  if (useAppFolder && FSMakeFSSpec(gAppSpec.vRefNum, gAppSpec.parID, fileName, &beside) == noErr) {
    volRefNum = beside.vRefNum;
    dirID = beside.parID;
    return;
  }
  int16_t vRefNum;
  int32_t folderID;
  OSErr err = FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, &vRefNum, &folderID);
  if (err) err = FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, &vRefNum, &folderID);
  FailOSErr(err);
  volRefNum = vRefNum;
  dirID = folderID;
}

Handle CPrefsFile::ReadResource(ResType type, int16_t id) {
  if (!IsOpen()) return nullptr;
  Handle h = nullptr;
  WithResFile(refNum, [&] { h = Get1DetachedResource(type, id); });
  return h;
}

// The file's map gets a copy of h, so that the caller's handle is never
// the file's, whatever step fails.
void CPrefsFile::WriteResource(Handle h, ResType type, int16_t id) {
  const int16_t saved = CurResFile();
  Handle copy = nullptr;
  TRY {
    if (!ExistsOnDisk() || !HasResFork()) CreateNew(gSignature, fileType);
    Close();
    Open(fsRdWrPerm);
    if (h) copy = CopyHandleOrFail(h);
    FailOSErr(AddOrReplaceResource(copy, type, id, nullptr));
    Update();
    if (copy) {
      DetachResource(copy);
      FailResError();
      DisposeHandle(copy);
    }
  }
  CATCH(code) {
    if (copy && HomeResFile(copy) == -1) DisposeHandle(copy);
    ReportWriteError(code);
    // Closing drops what could not be written, so the open file is what
    // the disk holds.
    TRY { Close(); }
    CATCH(code) {}
    ENDTRY
    TRY { Open(fsRdPerm); }
    CATCH(code) {}
    ENDTRY
  }
  ENDTRY
  UseResFile(saved);
}

void CPrefsFile::ReportWriteError(int16_t code) {
  if (const int16_t k = WriteErrorMessage(code)) DoMyAlert(kErrorAlert, int32_t(strListID) * 100 + 100 + k);
}

int32_t CPrefsFile::DefaultPrefsSize() {
  int32_t size = 0;
  WithResFile(gAppRefNum, [&] {
    if (Handle h = Get1UnloadedResource(prefsType, prefsID)) size = GetResourceSizeOnDisk(h);
  });
  return size;
}

Handle CPrefsFile::DefaultPrefs() {
  __ForgetHandle(&prefsHandle);
  Handle h = nullptr;
  WithResFile(gAppRefNum, [&] { h = Get1DetachedResource(prefsType, prefsID); });
  if (!h) {
    DoMyAlert(kErrorAlert, int32_t(strListID) * 100 + 100 + kMissingMessage);
    Failure(kFailCancelled);
  }
  prefsHandle = h;
  return h;
}

// A stored record shorter than the application's own is damaged: reading
// its fields would run past its end.
Handle CPrefsFile::ReadPrefs() {
  __ForgetHandle(&prefsHandle);
  Handle stored = ReadResource(prefsType, prefsID);
  if (stored && GetHandleSize(stored) < DefaultPrefsSize()) __ForgetHandle(&stored);
  if (!stored) return DefaultPrefs();
  prefsHandle = stored;
  return stored;
}

void CPrefsFile::WritePrefs() {
  if (!dirty) return;
  if (!prefsHandle) ReadPrefs();
  WriteResource(prefsHandle, prefsType, prefsID);
}

// A stored string whose length byte claims more than the resource holds
// is damaged.
void ReadPrefsString(Str255 text, int16_t id) {
  text[0] = 0;
  Handle h = gPrefsFile ? gPrefsFile->ReadResource(kStringType, id) : nullptr;
  if (!h) return;
  const Size size = GetHandleSize(h);
  if (size >= 1 && Size(uint8_t((*h)[0])) < size) std::memcpy(text, *h, size_t(uint8_t((*h)[0])) + 1);
  DisposeHandle(h);
}

void WritePrefsString(ConstStr255Param text, int16_t id) {
  Str255 stored;
  ReadPrefsString(stored, id);
  if (pstrcmp(stored, text) == 0) return;
  Handle h = NewHandleOrFail(Size(text[0]) + 1);
  std::memcpy(*h, text, size_t(text[0]) + 1);
  gPrefsFile->WriteResource(h, kStringType, id);
  DisposeHandle(h);
}
