// The resource file of the user's preferences: the preferences record as
// 'PREF' 128 and whatever resources the application keeps beside it. It
// lives in the user's Preferences folder (the XDG config folder), or beside
// the application when a file of its name is there, and is a data-fork
// resource file ("<name>.rsrc"). It is open read-only from start-up; every
// write reopens it read-write. Write errors are shown as messages and
// swallowed, so the program goes on with its preferences unsaved.
#pragma once

#include "foundation/CResFile.h"

class CPrefsFile : public CResFile {
  DECLARE_CLASS(CPrefsFile)

 public:
  Handle prefsHandle;  // the record last read; owned
  Boolean dirty;       // WritePrefs writes the record; set and cleared by the application
  int16_t strListID;   // the name's parts; messages are items of list strListID + 1
  OSType fileType;     // of a new file
  ResType prefsType;
  int16_t prefsID;
  int8_t openPermission;  // at start-up: read-only

  // Finds the name and the folder and opens an existing file read-only; a
  // file that cannot be opened is ignored. A Preferences folder that cannot
  // be had fails with its code.
  void IPrefsFile(int16_t aStrListID, OSType aFileType, Boolean useAppFolder);
  // Frees the record and closes the file; a failure to write what is
  // pending is ignored.
  void Dispose() override;

  // Item of list strListID, or its default when empty or missing: 1 the
  // application's name, 2 "Preferences", 3 and 4 " Prefs", others empty.
  void GetIndPrefsString(Str255 text, int16_t item);
  // Item 1 and the first suffix (items 3 on) that keeps it within 30
  // characters; with none, item 1 cut to 29 characters and an ellipsis.
  void FindName();
  void FindPrefFolder(Boolean useAppFolder);
  // A detached copy of the resource of this file only; null when the file
  // is not open or has none.
  Handle ReadResource(ResType type, int16_t id);
  // Writes the data of h as the resource (a null h removes it), creating
  // the file when needed; the caller keeps h.
  void WriteResource(Handle h, ResType type, int16_t id);
  // The application's own record (from gAppRefNum), which becomes the held
  // one. Without it: message strListID * 100 + 102 and the silent failure 1.
  Handle DefaultPrefs();
  // The file's record, or the default record when the file has none or
  // only one shorter than the default; it becomes the held one.
  Handle ReadPrefs();
  // Writes the record when dirty (reading it first when none is held).
  void WritePrefs();

 private:
  int32_t DefaultPrefsSize();
  void ReportWriteError(int16_t code);
};

extern CPrefsFile* gPrefsFile;

// The 'STR ' resource of gPrefsFile; empty when missing or damaged.
void ReadPrefsString(Str255 text, int16_t id);
// Writes the string as 'STR ' id of gPrefsFile unless it is stored already.
void WritePrefsString(ConstStr255Param text, int16_t id);
