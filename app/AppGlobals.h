// The application's globals beside the foundation's (foundation/AppFolders.h):
// the folders found at start-up, the resource files, and the state of the
// start-up. Every folder global but gAppFolder is a folder reference
// {volume, the folder's own directory ID, empty name}; gAppFolder is the
// ordinary specification of the folder holding the application's resource
// file. Zeros mean not found.
#pragma once

#include <string>

#include "foundation/AppFolders.h"

class CDocument;

extern FSSpec gAppFolder;
extern FSSpec gLanguagesFolder;
extern FSSpec gPiecesFolder;
extern FSSpec gWebFolder;
extern FSSpec gDocumentationFolder;
extern FSSpec gWebSupportFolder;
extern FSSpec gPiecesUserFolder;
extern FSSpec gWebUserFolder;
extern FSSpec gTablebasesFolder;
extern Boolean gUserFolderIsLocal;  // the user folder came from the local domain

extern int16_t gAppTrueRefNum;  // the application's own resource file
extern int16_t gLangRefNum;     // the open language file, or 0
extern Boolean gJapScript;      // the language file is "Japanese"
extern Boolean gStartupComplete;  // set once the menus are built
extern const char* const gWebsite;
extern const char* const gDownloadsPage;

// The document found or opened by the last classification or opening, and
// whether that opening made it.
extern CDocument* gLastDoc;
// The database offered as item 2 of the Save In menu.
extern FSSpec gFrontDBSpec;
extern Boolean gHasFrontDBItem;  // item 2 of the Save In menu offers gFrontDBSpec
extern Boolean gDidOpenDoc;
