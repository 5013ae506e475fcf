// Document classification: the four-character type code of a file, from
// its file type, its resource fork, its suffix and, for ".pgn", a look at
// its text; database packages (folders "NAME.vdb" holding a database with
// its index files).
#pragma once

#include "toolbox/files/Files.h"
#include "toolbox/navigation/Navigation.h"

// Flags of ClassifyDoc.
enum : int16_t {
  kDocMissing = 0x01,    // the file does not exist (with kDocDatabase)
  kDocOpen = 0x02,       // a document has it open: gLastDoc
  kDocDatabase = 0x04,   // a database, or one to be made
  kDocPackage = 0x08,    // a package; its main file is returned
  kDocView = 0x10,       // a view database
  kDocFolder = 0x20,     // a plain folder, shown as a view of its databases
  kDocUnnamed = 0x40,    // an empty name: an unnamed view
};

// Further type codes beside the database types.
constexpr OSType kGameType = FourCC("GAME");
constexpr OSType kHTMLType = FourCC(".HTM");
constexpr OSType kPDFType = FourCC(".PDF");
constexpr OSType kRTFType = FourCC(".RTF");
constexpr OSType kTextDocType = FourCC(".TXT");
constexpr OSType kPrefsDocType = FourCC("pref");
constexpr OSType kHelpType = FourCC("HELP");

// ' .DB', '.CBF', '.EPD', '.VYX', '.G30', '.PGN' and 'VIEW'.
Boolean IsDatabaseType(OSType type);
// False on any error.
Boolean IsFolder(const FSSpec* spec);
// True when spec names a database package (an alias resolved first);
// mainSpec, when given, becomes its main file. The files keep their names.
Boolean IsBundle(const FSSpec* spec, FSSpec* mainSpec);
// The type code of the file, given its file type when known (0 otherwise);
// *isDatabase tells whether it is a database.
OSType ClassifyDatabase(const FSSpec* spec, OSType fileType, Boolean* isDatabase);
// The type code and flags of spec (null: a new game); a package's main file
// into mainSpec when given.
OSType ClassifyDoc(const FSSpec* spec, int16_t* flags, FSSpec* mainSpec);
// The open and import dialogs list folders and the files the program opens
// itself; EPD files are left out.
Boolean NavFilterProc(const FSSpec* item, const NavFileOrFolderInfo* info, void* userData, NavFilterModes mode);
