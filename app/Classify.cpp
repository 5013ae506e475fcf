/*
 * Works out what kind of document a file is from its suffix, its resource fork, its text and its
 * file type. ClassifyDoc settles some suffixes, open documents and plain folders itself and hands
 * the rest to ClassifyDatabase, after IsBundle has replaced a package by its main file.
 * ClassifyDatabase looks inside a file just when the suffix is missing or .PGN. NavFilterProc
 * decides separately what a file dialog lists, by type and suffix alone. A type of 0 means the
 * kind is unknown.
 */
#include "app/Classify.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "app/AppGlobals.h"
#include "app/CAppChess.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/DatabaseFormats.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/MemoryUtils.h"
#include "foundation/ResForkVisit.h"
#include "foundation/ResourceUtils.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/Endian.h"

namespace {

constexpr int32_t kSniffBytes = 60000;
constexpr OSType kBookFileType = FourCC("BOOK");
constexpr OSType kTextFileType = FourCC("TEXT");
constexpr OSType kViewType = FourCC("VIEW");

bool NameIs(const FSSpec* spec, std::string_view name) {
  return spec->name[0] == name.size() && std::memcmp(spec->name + 1, name.data(), name.size()) == 0;
}

// What the resource fork tells: the format number of an index summary
// ('DBAS' 0, at byte 8), -1 for a single game ('GPOS' 0), else 0. Nothing
// is loaded: the fork may be an open database's index.
int16_t ForkKind(const FSSpec* spec) {
  ResForkVisit fork(spec, fsRdPerm);
  if (fork.RefNum() <= 0) return 0;
  if (Handle summary = Get1UnloadedResource('DBAS', 0)) {
    uint8_t format[2];
    // Two bytes from offset 8 need a resource of at least 10.
    if (GetResourceSizeOnDisk(summary) < 10) return 0;
    ReadPartialResource(summary, 8, format, 2);
    return ResError() ? 0 : int16_t(GetBE16(format));
  }
  return Get1UnloadedResource('GPOS', 0) ? -1 : 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// A ".pgn" file with exactly one game header holds a single game; none, or
// a second "[Event" followed by white space, makes it a database. A file
// that cannot be read counts as a database.
bool HoldsOneGame(const FSSpec* spec) {
  FILE* file = fopen_spec(spec, "rb");
  if (!file) return false;
  std::string text(kSniffBytes, '\0');
  // The search covers the first 60000 bytes; a second header past them does not count.
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  // The last byte read stands for the end of the text.
  if (!text.empty()) text.pop_back();
  constexpr std::string_view kEvent = "[Event";
  const size_t first = text.find(kEvent);
  if (first == std::string::npos) return false;
  // The white space test keeps a tag such as [EventDate of the same game from counting as a second
  // header.
  for (size_t at = text.find(kEvent, first + 1); at != std::string::npos; at = text.find(kEvent, at + 1))
    if (at + kEvent.size() < text.size() && IsBlank(text[at + kEvent.size()])) return false;
  return true;
}

OSType TypeOfFormat(int16_t formatNo) {
  // Format numbers start at 1, table rows at 0; a number outside the table gives 0.
  return formatNo >= 1 && formatNo <= kDatabaseFormats ? kDatabaseFormatTable[formatNo - 1].type : 0;
}

OSType FileTypeOf(const FSSpec* spec) {
  FInfo info;
  return FSpGetFInfo(spec, &info) == noErr ? info.fdType : 0;
}

}  // namespace

Boolean IsDatabaseType(OSType type) {
  switch (type) {
    case FourCC(" .DB"): case FourCC(".CBF"): case FourCC(".EPD"): case FourCC(".VYX"):
    case FourCC(".G30"): case FourCC(".PGN"): case FourCC("VIEW"): return true;
    default: return false;
  }
}

Boolean IsFolder(const FSSpec* spec) {
  CInfoPBRec pb;
  FSSpec item = *spec;
  return FSCatInfo(&item, 0, &pb) == noErr && (pb.ioFlAttrib & kioFlAttribDirMask);
}

Boolean IsBundle(const FSSpec* spec, FSSpec* mainSpec) {
  if (!spec) return false;
  FSSpec folder = *spec;
  Boolean isFolder = false, wasAliased = false;
  if (ResolveAliasFile(&folder, true, &isFolder, &wasAliased) != noErr || !isFolder) return false;
  if (FileSuffix(folder.name) != '.VDB') return false;
  CInfoPBRec pb;
  if (FSCatInfo(&folder, 0, &pb) != noErr) return false;
  // Kept aside because the loop reuses pb for the entries; this is the folder whose entries are
  // read.
  const int32_t folderID = pb.ioDirID;
  for (int16_t index = 1;; ++index) {
    FSSpec item{folder.vRefNum, folderID, {0}};
    if (FSCatInfo(&item, index, &pb) != noErr) return false;
    if (pb.ioFlAttrib & kioFlAttribDirMask) continue;
    const OSType suffix = FileSuffix(item.name);
    // The first file that qualifies by type or suffix wins, and mainSpec is written just then.
    if (pb.ioFlFndrInfo.fdType != kBookFileType && suffix != '.VYX' && suffix != '.CBF' && suffix != '.PGN' &&
        suffix != ' .DB' && suffix != 'VIEW')
      continue;
    if (mainSpec) *mainSpec = item;
    return true;
  }
}

OSType ClassifyDatabase(const FSSpec* spec, OSType fileType, Boolean* isDatabase) {
  *isDatabase = false;
  if (NameIs(spec, ".DS_Store") || NameIs(spec, "Icon\r")) return 0;
  // A known database type from the caller settles the matter without touching the file.
  if (IsDatabaseType(fileType)) {
    *isDatabase = true;
    return fileType;
  }
  if (fileType == kHelpType || fileType == kPrefsDocType) return fileType;
  FSSpec main = *spec;
  if (IsBundle(spec, &main)) spec = &main;
  const OSType suffix = FileSuffix(spec->name);
  if (suffix == 0 || suffix == '.PGN') {
    const int16_t kind = ForkKind(spec);
    if (suffix == '.PGN') {
      // For .PGN a positive kind means an index and so a database, and -1 a single game. Just 0,
      // where the fork says nothing, makes HoldsOneGame read the text.
      if (kind <= 0 && (kind == -1 || HoldsOneGame(spec))) return kGameType;
      *isDatabase = true;
      return suffix;
    }
    if (kind == -1) return kGameType;
    OSType type = TypeOfFormat(kind);
    // Without a usable format number the file type decides, the caller's if given, else the one on
    // disk. An unlisted type returns 0 with isDatabase still false.
    if (type == 0 || type == kNoFormatType) {
      switch (fileType ? fileType : FileTypeOf(spec)) {
        case kBookFileType: type = '.VYX'; break;
        case kTextFileType: type = ' .DB'; break;
        case kViewType: type = kViewType; break;
        default: return 0;
      }
    }
    *isDatabase = true;
    return type;
  }
  const OSType type = suffix == 'HTML' ? kHTMLType : suffix;
  *isDatabase = IsDatabaseType(type) && type != '.PGN';
  return type;
}

OSType ClassifyDoc(const FSSpec* spec, int16_t* flags, FSSpec* mainSpec) {
  *flags = 0;
  if (!spec) return kGameType;
  const OSType suffix = FileSuffix(spec->name);
  if (suffix == '.HTM' || suffix == 'HTML') return kHTMLType;
  if (suffix == '.PDF' || suffix == '.RTF') return suffix;
  OSType type = 0;
  if (spec->name[0] == 0) {
    *flags = kDocUnnamed | kDocDatabase;
    return kViewType;
  }
  // A file open in a document is not looked into: opening its resource
  // fork again and closing it would close the document's.
  if (CDocument* doc = gApplication ? static_cast<CAppChess*>(gApplication)->FindDocumentFromFile(spec) : nullptr) {
    // A side effect to reckon with: gLastDoc now points at the document found.
    gLastDoc = doc;
    auto* db = dynamic_cast<CDatabase*>(doc);
    *flags = kDocOpen | (db ? kDocDatabase : 0);
    return db ? TypeOfFormat(db->formatNo) : kGameType;
  }
  // A .VDB folder is let through here so that IsBundle can look for its main file; other folders
  // are treated as views.
  if (!IsFolder(spec) || suffix == '.VDB') {
    FSSpec main = *spec;
    const FSSpec* file = spec;
    if (IsBundle(spec, &main)) {
      *flags |= kDocPackage;
      if (mainSpec) *mainSpec = main;
      file = &main;
    }
    Boolean isDatabase = false;
    type = ClassifyDatabase(file, 0, &isDatabase);
    if (isDatabase) *flags |= type == kViewType ? kDocDatabase | kDocView : kDocDatabase;
    if (!FileExists(file)) {
      *flags |= kDocMissing | kDocDatabase;
      // A missing file may still have a database type from its suffix, as x.CBF does. Otherwise
      // the preference for new databases decides; it counts from 0 and format numbers from 1, so 0
      // picks the first format.
      if (!isDatabase) type = TypeOfFormat(int16_t(GetPref(kPrefNewDatabaseType) + 1));
    }
  } else {
    *flags = kDocFolder | kDocDatabase;
    type = kViewType;
  }
  return type;
}

Boolean NavFilterProc(const FSSpec* item, const NavFileOrFolderInfo* info, void*, NavFilterModes) {
  if (info->isFolder) return true;
  static constexpr OSType kShownTypes[] = {kBookFileType, kHelpType, kTextFileType, kViewType, kPrefsDocType, FourCC("fdrp")};
  static constexpr OSType kShownSuffixes[] = {FourCC(" .DB"), FourCC(".CBF"), FourCC(".VYX"), FourCC(".G30"),
                                              FourCC(".PGN"), kTextDocType,   kGameType,      kViewType};
  const OSType suffix = FileSuffix(item->name);
  // Refused before the lists are consulted, or an .EPD file of type TEXT would pass.
  if (suffix == FourCC(".EPD")) return false;
  const auto listed = [](const auto& codes, OSType code) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
  };
  // Either list is enough: a file with a listed suffix shows whatever its type.
  return listed(kShownTypes, info->finderInfo.fdType) || listed(kShownSuffixes, suffix);
}
