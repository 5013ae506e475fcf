// The preferences in memory: the record behind gPrefsHdl (locked, in
// memory order), the side resources of the preferences file and the
// system keys. Whoever changes a setting marks the preferences dirty.
#pragma once

#include <cstdint>
#include <vector>

#include "app/PrefsRecord.h"
#include "database/DBInfo.h"

extern Handle gPrefsHdl;
extern uint8_t* gPrefsPtr;

// 'DLST' 0: the games-folder list, in memory as records.
extern std::vector<DBInfo> gDBList;
// 'OPWN' 0: the window memory, stored bytes; null when empty.
extern Handle gOpenWindows;
// 'STR ' 1000 to 1004.
extern Str255 gDefaultSearchEngName;  // a trailing '%': an engine of the program's own folder
extern Str255 gHostMatchGame;
extern Str255 gOtherSearchEngName;
extern Str255 gAnnotationEngName;
extern Str255 gLanguageFile;
extern int16_t gPrefsCloseFontsOnExit;

enum : int16_t {
  kEngineNameString = 1000,
  kMatchGameString = 1001,
  kOtherEngineString = 1002,
  kAnnotationEngineString = 1003,
  kLanguageString = 1004,
};

int16_t GetPref(int32_t offset);
// Sets the field and marks the preferences dirty when it changed.
void SetPref(int32_t offset, int16_t value);
void TogglePref(int32_t offset);
void MarkPrefsDirty();

// The preferences file opened and every setting read (the record, its side
// resources and the keys); the record is the default, repaired, when the
// file has none of version 2.
void LoadPrefs();
// What changed written back; the record stays in memory order.
void SavePrefs();
// The preferences released (the file object closed, the record freed).
void DisposePrefs();

// The application's default record (of the resource file refNum) as the
// settings in force, without a preferences file: what the tools use.
// False when the file has no record of version 2.
bool UseDefaultPrefs(int16_t refNum);

// The readers of the chess and database layers pointed at the record.
void InstallPrefsReaders();
// The copies the database layer reads taken anew, after the record was
// written directly.
void RefreshPrefsReaders();
