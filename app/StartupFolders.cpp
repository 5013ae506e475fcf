#include "app/StartupFolders.h"

#include <cstring>

#include "app/AppGlobals.h"
#include "chess/EndgameTables.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Strings.h"
#include "toolbox/files/Folders.h"
#include "toolbox/navigation/Navigation.h"

namespace {

const unsigned char kTools[] = "\x05Tools";
const unsigned char kEngines[] = "\x07" "Engines";
const unsigned char kLanguages[] = "\x09Languages";
const unsigned char kPieceSets[] = "\x0APiece Sets";
const unsigned char kWeb[] = "\x03Web";
const unsigned char kDocumentation[] = "\x0D" "Documentation";
const unsigned char kWebSupport[] = "\x01s";
const unsigned char kSampleGames[] = "\x0CSample Games";
const unsigned char kGamesFolder[] = "\x0EVyxboard Games";
const unsigned char kTablebases[] = "\x0ATablebases";

FSSpec FolderRef(int16_t volume, int32_t dirID) {
  FSSpec ref{};
  ref.vRefNum = volume;
  ref.parID = dirID;
  return ref;
}

// A folder of the application: found, never made.
void FindExisting(const unsigned char* name, const FSSpec& parent, FSSpec* out) {
  FailOSErr(GetFolderRef(name, &parent, true, false, out));
}

// fnfErr when the special folder is missing; other errors fail.
OSErr SpecialFolder(int16_t domain, OSType type, Boolean create, FSSpec* out) {
  int16_t volume;
  int32_t dirID;
  OSErr err = FindFolder(domain, type, create, &volume, &dirID);
  if (err == noErr) *out = FolderRef(volume, dirID);
  return err;
}

// The folder `name` in `parent`, aliases resolved: noErr or fnfErr, other
// errors fail.
OSErr LookFor(const unsigned char* name, const FSSpec& parent, FSSpec* out) {
  OSErr err = GetFolderRef(name, &parent, true, false, out);
  if (err != noErr && err != fnfErr) Failure(err, 0);
  return err;
}

void FindUserFolder() {
  FSSpec local;
  if (SpecialFolder(kLocalDomain, kApplicationSupportFolderType, false, &local) == noErr &&
      LookFor(gAppName, local, &gUserFolder) == noErr) {
    gUserFolderIsLocal = true;
    return;
  }
  FSSpec user;
  FailOSErr(SpecialFolder(kUserDomain, kApplicationSupportFolderType, true, &user));
  FailOSErr(GetFolderRef(gAppName, &user, true, true, &gUserFolder));
  gUserFolderIsLocal = false;
}

// The games folder where it is (user folder, Desktop, Documents), else
// made on the Desktop. True when made.
Boolean FindGamesFolder() {
  if (LookFor(kGamesFolder, gUserFolder, &gGamesFolder) == noErr) return false;
  const int16_t domain = gUserFolderIsLocal ? kLocalDomain : kUserDomain;
  FSSpec desktop;
  if (SpecialFolder(domain, kDesktopFolderType, false, &desktop) == noErr &&
      LookFor(kGamesFolder, desktop, &gGamesFolder) == noErr)
    return false;
  FSSpec documents;
  if (!gUserFolderIsLocal && SpecialFolder(domain, kDocumentsFolderType, false, &documents) == noErr &&
      LookFor(kGamesFolder, documents, &gGamesFolder) == noErr)
    return false;
  FailOSErr(SpecialFolder(domain, kDesktopFolderType, true, &desktop));
  FailOSErr(GetFolderRef(kGamesFolder, &desktop, true, true, &gGamesFolder));
  return true;
}

void SetTablebaseDir() {
  char path[4096];
  FailOSErr(GetPosixPath(&gTablebasesFolder, path, sizeof path));
  // The folder reference names no item: its path ends in the folder's "/".
  tablebaseDir = path;
  if (tablebaseDir.empty() || tablebaseDir.back() != '/') tablebaseDir += '/';
}

}  // namespace

void FindApplicationFolders() {
  FailOSErr(GetFolderSpec(&gAppSpec, &gAppFolder));
  // The folders sit beside the resource file, in the folder that holds it.
  const FSSpec beside = FolderRef(gAppSpec.vRefNum, gAppSpec.parID);
  FindExisting(kTools, beside, &gToolsFolder);
  FindExisting(kEngines, gToolsFolder, &gEnginesFolder);
  FindExisting(kLanguages, gToolsFolder, &gLanguagesFolder);
  FindExisting(kPieceSets, gToolsFolder, &gPiecesFolder);
  FindExisting(kWeb, gToolsFolder, &gWebFolder);
  FindExisting(kDocumentation, beside, &gDocumentationFolder);
  FindExisting(kWebSupport, beside, &gWebSupportFolder);
  FindExisting(kSampleGames, beside, &gSampleGamesFolder);
}

Boolean FindUserFolders() {
  FindUserFolder();
  FailOSErr(GetFolderRef(kEngines, &gUserFolder, true, true, &gEnginesUserFolder));
  FailOSErr(GetFolderRef(kPieceSets, &gUserFolder, true, true, &gPiecesUserFolder));
  FailOSErr(GetFolderRef(kWeb, &gUserFolder, true, true, &gWebUserFolder));
  const Boolean made = FindGamesFolder();
  // File dialogs open in the games folder until the user goes elsewhere.
  NavSetStartFolder(gGamesFolder.vRefNum, gGamesFolder.parID);
  if (LookFor(kTablebases, gUserFolder, &gTablebasesFolder) != noErr)
    FailOSErr(GetFolderRef(kTablebases, &gGamesFolder, true, true, &gTablebasesFolder));
  SetTablebaseDir();
  return made;
}
