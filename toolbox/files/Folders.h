// FindFolder: the special folders, mapped to the XDG folders of the user
// (Application Support is the data folder, Preferences the config folder,
// Desktop and Documents the user's folders of those names) and, for the
// local domain, the machine-wide data and config folders.
#pragma once

#include "toolbox/files/Files.h"

enum : int16_t {
  kOnSystemDisk = -32768,
  kOnAppropriateDisk = -32767,
  kSystemDomain = -32766,
  kLocalDomain = -32765,
  kNetworkDomain = -32764,
  kUserDomain = -32763,
};

constexpr OSType kApplicationSupportFolderType = FourCC("asup");
constexpr OSType kPreferencesFolderType = FourCC("pref");
constexpr OSType kDesktopFolderType = FourCC("desk");
constexpr OSType kDocumentsFolderType = FourCC("docs");
constexpr OSType kTemporaryFolderType = FourCC("temp");

constexpr Boolean kCreateFolder = true;
constexpr Boolean kDontCreateFolder = false;

// fnfErr when the folder is missing and not to be created; an unknown type
// or domain also gives fnfErr.
OSErr FindFolder(int16_t vRefNum, OSType folderType, Boolean createFolder, int16_t* foundVRefNum,
                 int32_t* foundDirID);
