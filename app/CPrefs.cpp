/*
 * Runs the preferences dialog as a live editor: changes go straight into the global record and
 * show in the open windows, while savedPrefs holds a copy to go back to. IPrefs takes that copy
 * and shows the page last used; ShowPane builds a page on its first visit, from the record.
 * ProcessValues stores every built page and updates the windows for what differs. OK ends in
 * KeepSettings, Cancel and Close in RevertPrefs; both drop savedPrefs, after which ProcessValues
 * and RevertPrefs do nothing.
 */
#include "app/CPrefs.h"

#include <cstring>
#include <vector>

#include "app/AppQuickDraw.h"
#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/BoardPrefs.h"
#include "app/CAppChess.h"
#include "app/FolderScan.h"
#include "app/FontMappings.h"
#include "app/MenuItems.h"
#include "app/PieceCache.h"
#include "app/PieceSets.h"
#include "app/Prefs.h"
#include "app/SettingUpdates.h"
#include "app/PrefsBindings.h"
#include "chess/ChessFontMap.h"
#include "chess/FormatPrefs.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDialogWindow.h"
#include "framework/CPane.h"
#include "framework/CRadioGroupPane.h"
#include "framework/Commands.h"
#include "framework/widgets/CColorBlock.h"
#include "framework/widgets/CPopMenu.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/windows/Windows.h"

REGISTER_CLASS(CPrefs, CDialogDir);

// Counts pages from 1, as the pop-up does, while pages[] counts from 0: page 3 is pages[2]. Being
// static it outlives the dialog, and 0 means that no page has been shown yet.
int16_t CPrefs::currentItem = 0;
CPrefs* gPrefsDoc = nullptr;

namespace {

constexpr int16_t kPrefsDialog = 700;
constexpr int16_t kPagePopupItem = 4;
constexpr int32_t kCmdPageChosen = 7000;
constexpr int32_t kCmdPieceSetChosen = 7721, kCmdBoardStyleChosen = 7722, kCmdNotationFontChosen = 7723,
                  kCmdTextFontChosen = 7766;
// Strips of the window kept free above and below a page. In a window 400 high a page starts at 35
// and is 400 - 35 - 45 = 320 high.
constexpr int16_t kPageTop = 35, kPageBottom = 45;
constexpr int16_t kBoardPage = 1, kDatabasesPage = 2, kExportPage = 5;

enum : int16_t {
  kPieceSetItem = 7203,
  kBoardStyleItem = 7206,
  kGlideGroupItem = 7213,
  kFirstGlideItem = 7214,
  kNotationFontItem = 7224,
  kDiagramFontItem = 7604,
  kDiagramBoardItem = 7616,
  kTextFontItem = 7621,
};

// The colour boxes and their settings, in the order of the board styles'
// enabling: piece colours first, the dark squares' last but one.
struct ColourBox {
  int16_t item;
  int32_t offset;
};
constexpr ColourBox kColourBoxes[] = {{7204, kPrefWhitePieceColor}, {7205, kPrefBlackPieceColor},
                                      {7208, kPrefLightSquareColor}, {7209, kPrefDarkSquareColor},
                                      {7207, kPrefBoardBorderColor}};
// The first is an index into kColourBoxes, the second the number of its leading entries that hold
// piece colours. EnableColourBoxes relies on both, so reordering the table means changing them.
constexpr int16_t kDarkSquareBox = 3, kPieceColourBoxes = 2;

// Must stay in descending order: FillBoardPage walks the midpoints between neighbours to find the
// nearest speed.
constexpr int16_t kGlideSpeeds[] = {180, 140, 100, 80, 60};
constexpr int16_t kGlideButtons = 5;

// Board-style pop-up items and their icons; item 3 is a separator.
constexpr int16_t kStyleIcons[][2] = {{1, 24}, {2, 25}, {4, 27}, {5, 28}, {6, 29}, {7, 30}};
// The diagram-board pop-up's four pictures.
constexpr int16_t kFirstBoardIcon = 27, kDiagramBoards = 4;

const unsigned char kStaunton[] = "\x08Staunton";
const unsigned char kSeparator[] = "\x01-";

// Settings whose change the windows show.
struct FieldSpan {
  int32_t offset;
  int32_t size;
};
constexpr FieldSpan kBoardFields[] = {{kPrefWhitePieceColor, 36}, {kPrefBoardStyle, 2}, {kPrefPieceSet, 128}};
constexpr FieldSpan kNotationFields[] = {
    {kPrefPaneOptions, 2}, {kPrefNotationFont, 4}, {kPrefSmallerVariations, 2}};
constexpr FieldSpan kListFields[] = {{880, 2}, {902, 2}, {882, 2}, {912, 2}};

// The scan callback gets no argument for the menu, so FillBoardPage passes it here and clears it
// after the two scans.
MenuRef gPieceSetMenuH = nullptr;

uint8_t* Record() { return gPrefsPtr; }

template <size_t N>
bool Differ(const uint8_t* a, const uint8_t* b, const FieldSpan (&spans)[N]) {
  for (const FieldSpan& s : spans)
    if (std::memcmp(a + s.offset, b + s.offset, size_t(s.size)) != 0) return true;
  return false;
}

// The windows show what changed between `before` and the record.
void UpdateWindows(const uint8_t* before) {
  // `before` has to be copied ahead of the change. A change outside the three tables updates no
  // windows, and a change to both board and notation still calls UpdateGames only once.
  const bool board = Differ(before, Record(), kBoardFields);
  if (board) gDepth = -1;
  if (board || Differ(before, Record(), kNotationFields)) UpdateGames();
  if (Differ(before, Record(), kListFields)) UpdateDatabases();
}

Boolean PieceSet_Scan(FSSpec* spec, CInfoPBRec* info) {
  if (!(info->ioFlAttrib & kioFlAttribDirMask) && IsPieceSetName(spec->name)) AppendLiteral(gPieceSetMenuH, spec->name);
  return true;
}

MenuRef FontMenu() { return gBartender ? gBartender->FindMacMenu(kFontMenu) : nullptr; }

// The fonts of the Font menu, or only those with a character map other
// than "Staunton".
void AppendFonts(MenuRef menu, bool chessFontsOnly) {
  MenuRef fonts = FontMenu();
  // FontMenu answers null without a bartender, and the loop then adds nothing.
  for (int16_t i = 1; fonts && i <= CountMenuItems(fonts); ++i) {
    Str255 name;
    GetMenuItemText(fonts, i, name);
    if (chessFontsOnly && (!HasFontMapping(name) || pstrcmp(name, kStaunton) == 0)) continue;
    AppendLiteral(menu, name);
  }
}

// The first item from..to whose text is `text`, else 0.
int16_t ItemNamed(MenuRef menu, ConstStr255Param text, int16_t from, int16_t to) {
  // Menu items count from 1, which leaves 0 free for "not found". An empty range, with from beyond
  // to, also gives 0.
  for (int16_t i = from; i <= to; ++i) {
    Str255 item;
    GetMenuItemText(menu, i, item);
    if (pstrcmp(item, text) == 0) return i;
  }
  return 0;
}

// Chooses the item of that text (else item 1) and answers the value shown.
int16_t ChooseNamed(CPopMenu* popup, ConstStr255Param text) {
  const int16_t item = ItemNamed(popup->popupMenu, text, 1, CountMenuItems(popup->popupMenu));
  popup->SetValue(item ? item : 1);
  return popup->GetValue();
}

void ChosenText(CPopMenu* popup, Str255 text) { GetMenuItemText(popup->popupMenu, popup->GetValue(), text); }

// A length-prefixed name of at most 31 characters into a 32-byte field.
void StoreName(int32_t offset, ConstStr255Param name) {
  // The whole field is cleared, not just overwritten. Otherwise going from a short name to a
  // longer one and back would leave the longer one's tail behind, and the memcmp in KeepSettings
  // would see a change where there is none. A name of 40 characters is cut to 31.
  std::memset(Record() + offset, 0, kPrefFontNameBytes);
  const uint8_t length = name[0] < kPrefFontNameBytes ? name[0] : uint8_t(kPrefFontNameBytes - 1);
  Record()[offset] = length;
  std::memcpy(Record() + offset + 1, name + 1, length);
}

void NameOf(int32_t offset, Str255 name) {
  // The stored length is limited to the field, so a length byte of 200 reads 31 characters and not
  // the settings behind it.
  const uint8_t length = Record()[offset] < kPrefFontNameBytes ? Record()[offset] : uint8_t(kPrefFontNameBytes - 1);
  name[0] = length;
  std::memcpy(name + 1, Record() + offset + 1, length);
}

CPopMenu* Popup(CDialogDir* dir, int16_t item) { return dynamic_cast<CPopMenu*>(dir->Item(item)); }

}  // namespace

void DoPrefsDialog() {
  if (gPrefsDoc) {
    gPrefsDoc->GetWindow()->Select();
    return;
  }
  auto* dialog = new CPrefs;
  // Set before IPrefs runs. If that fails, Dispose sets it back to null, so the next call starts a
  // new dialog.
  gPrefsDoc = dialog;
  TRY { dialog->IPrefs(); }
  CATCH(code) {
    dialog->Dispose();
    RERAISE;
  }
  ENDTRY
  dialog->BeginDialog();
}

void CPrefs::IPrefs() {
  IDialogDir(gApplication, kPrefsDialog);
  // Taken before any control exists that could write to the record, so that the copy holds the
  // settings as they were on opening.
  savedPrefs = NewHandleOrFail(kPrefsRecordSize);
  std::memcpy(*savedPrefs, Record(), kPrefsRecordSize);
  if (currentItem == 0) currentItem = 1;
  pagePopup = Popup(this, kPagePopupItem);
  pagePopup->SetClickCmd(kCmdPageChosen);
  pagePopup->SetValue(currentItem);
  pagePopup->SetCanBeGopher(true);
  // Called directly, because ChoosePage returns at once for the page that is already current.
  ShowPane(int16_t(currentItem - 1));
}

void CPrefs::ShowPane(int16_t i) {
  // A page is built once and then only hidden and shown, so its controls keep their state from
  // visit to visit.
  if (pages[i]) {
    pages[i]->Show();
    return;
  }
  // While the page is filled, value changes its controls report must not reach ProcessValues.
  // pages[i] is set before the filling is done, so a half-filled page would be stored over the
  // record.
  liveUpdate = false;
  const PrefsPage& page = kPrefsPages[i];
  Rect port;
  GetPortBounds(itsWindow->GetMacPort(), &port);
  auto* pane = new CPane;
  pane->IPane(itsWindow, itsWindow, int16_t(port.right - port.left),
              int16_t(port.bottom - port.top - kPageTop - kPageBottom), 0, kPageTop, sizFixedLeft, sizFixedTop);
  pane->Hide();
  pages[i] = pane;
  itsWindow->SetHelpResID(page.itemList);
  DialogWindow()->AddDITLItems(pane, page.itemList, page.base);
  pane->SetWantsClicks(true);
  for (const PrefBinding& b : page.bindings) ShowBinding(Item(b.item), b, Record());
  if (i == kBoardPage) FillBoardPage();
  if (i == kExportPage) FillExportPage();
  pane->Show();
  liveUpdate = true;
}

void CPrefs::FillBoardPage() {
  pieceSetPopup = Popup(this, kPieceSetItem);
  pieceSetPopup->SetClickCmd(kCmdPieceSetChosen);
  MenuRef pieces = pieceSetPopup->popupMenu;
  gPieceSetMenuH = pieces;
  ScanFolder(gPiecesFolder, PieceSet_Scan);
  ScanFolder(gPiecesUserFolder, PieceSet_Scan);
  gPieceSetMenuH = nullptr;
  // With one item in the menu at first and three piece-set files found, the separator is item 5.
  // The stored name is looked for in items 2 to 4 and then from 6 on, so a file wins over a font
  // of the same name; with no match item 1 is shown.
  const auto separator = int16_t(CountMenuItems(pieces) + 1);
  AppendMenu(pieces, kSeparator);
  AppendFonts(pieces, true);
  Str255 pieceSet;
  NameOf(kPrefPieceSet, pieceSet);
  int16_t chosen = ItemNamed(pieces, pieceSet, 2, int16_t(separator - 1));
  if (!chosen) chosen = ItemNamed(pieces, pieceSet, int16_t(separator + 1), CountMenuItems(pieces));
  pieceSetPopup->SetValue(chosen ? chosen : 1);
  // The value shown at first is kept for StoreBoardPage, which asks the choice whether the user
  // has touched the pop-up.
  pieceSetChoice = {pieceSetPopup->GetValue(), false};

  boardStylePopup = Popup(this, kBoardStyleItem);
  boardStylePopup->SetClickCmd(kCmdBoardStyleChosen);
  for (const auto& [item, icon] : kStyleIcons) SetItemIcon(boardStylePopup->popupMenu, item, icon);
  // The record counts styles from 0 and the pop-up from 1: a stored 3 shows item 4, and
  // StoreBoardPage takes the 1 off again.
  boardStylePopup->SetValue(int16_t(GetPref(kPrefBoardStyle) + 1));
  for (const ColourBox& box : kColourBoxes) {
    const RGBColor colour = RecordColor(Record(), box.offset);
    static_cast<CColorBlock*>(Item(box.item))->SetColor(&colour, false);
  }
  // Reads the style from the pop-up, so it has to follow the SetValue above.
  EnableColourBoxes();

  // Moves on while the stored percentage is at or below the midpoint to the next speed. For 150
  // the first midpoint is 160, so k becomes 1; the second is 120, so it stops there and the 140
  // button is chosen.
  int16_t k = 0;
  while (k < kGlideButtons - 1 && GetPref(kPrefGlidePercent) <= (kGlideSpeeds[k] + kGlideSpeeds[k + 1]) / 2) ++k;
  static_cast<CRadioGroupPane*>(Item(kGlideGroupItem))->SetStationID(kFirstGlideItem + k);
  glideChoice = {k, false};

  notationFontPopup = Popup(this, kNotationFontItem);
  notationFontPopup->SetClickCmd(kCmdNotationFontChosen);
  AppendFonts(notationFontPopup->popupMenu, false);
  Str255 font;
  GetFontName(GetPref(kPrefNotationFont), font);
  notationFontChoice = {ChooseNamed(notationFontPopup, font), false};
}

void CPrefs::FillExportPage() {
  if (auto* boards = Popup(this, kDiagramBoardItem))
    for (int16_t item = 1; item <= kDiagramBoards; ++item)
      SetItemIcon(boards->popupMenu, item, int16_t(kFirstBoardIcon + item - 1));

  diagramFontPopup = Popup(this, kDiagramFontItem);
  // The piece-set command serves this pop-up too, since DoCommand answers it by running
  // ProcessValues, which stores this page as well.
  diagramFontPopup->SetClickCmd(kCmdPieceSetChosen);
  AppendFonts(diagramFontPopup->popupMenu, true);
  Str255 name;
  NameOf(kPrefPrintFigFontName, name);
  diagramFontChoice = {ChooseNamed(diagramFontPopup, name), false};

  textFontPopup = Popup(this, kTextFontItem);
  textFontPopup->SetClickCmd(kCmdTextFontChosen);
  AppendFonts(textFontPopup->popupMenu, false);
  NameOf(kPrefPrintFontName, name);
  textFontChoice = {ChooseNamed(textFontPopup, name), false};
}

void CPrefs::EnableColourBoxes() {
  const int16_t style = boardStylePopup->GetValue();
  for (int16_t k = 0; k < int16_t(std::size(kColourBoxes)); ++k) {
    // Item 1 enables all five boxes, item 2 all but the dark squares', and items from 3 up only
    // the two piece colours.
    const bool enabled =
        style == 1 || (style == 2 && k != kDarkSquareBox) || (style >= 3 && k < kPieceColourBoxes);
    Item(kColourBoxes[k].item)->SetWantsClicks(enabled);
  }
}

void CPrefs::StoreBoardPage() {
  const auto* saved = reinterpret_cast<const uint8_t*>(*savedPrefs);
  if (!pieceSetChoice.Touched(pieceSetPopup->GetValue())) {
    // The name and its character map lie side by side in the record, so one copy puts both back.
    std::memcpy(Record() + kPrefPieceSet, saved + kPrefPieceSet, kPrefFontNameBytes + kPrefFontMappingBytes);
  } else {
    Str255 chosen, current;
    ChosenText(pieceSetPopup, chosen);
    NameOf(kPrefPieceSet, current);
    // The map is rebuilt only together with a new name; while the name stays the same, the map in
    // the record is left as it is.
    if (pstrcmp(chosen, current) != 0) {
      StoreName(kPrefPieceSet, chosen);
      SetFontMapping(reinterpret_cast<char*>(Record() + kPrefPieceCharMap), chosen);
    }
  }
  SetRecordShort(Record(), kPrefBoardStyle, int16_t(boardStylePopup->GetValue() - 1));
  EnableColourBoxes();
  for (const ColourBox& box : kColourBoxes) {
    RGBColor colour;
    static_cast<CColorBlock*>(Item(box.item))->GetColor(&colour);
    SetRecordColor(Record(), box.offset, colour);
  }
  const auto k = int16_t(static_cast<CRadioGroupPane*>(Item(kGlideGroupItem))->GetStationID() - kFirstGlideItem);
  // Unless the user picks a button, the saved percentage stays. A stored 150 is shown as 140 but
  // is not rounded to it. A station outside the five buttons also keeps the saved value, which
  // guards the index into kGlideSpeeds.
  if (!glideChoice.Touched(k) || k < 0 || k >= kGlideButtons)
    SetRecordShort(Record(), kPrefGlidePercent, RecordShort(saved, kPrefGlidePercent));
  else
    SetRecordShort(Record(), kPrefGlidePercent, kGlideSpeeds[k]);
  if (!notationFontChoice.Touched(notationFontPopup->GetValue())) {
    SetRecordShort(Record(), kPrefNotationFont, RecordShort(saved, kPrefNotationFont));
  } else {
    Str255 name;
    ChosenText(notationFontPopup, name);
    int16_t font = 0;
    // This setting is a font number while the pop-up holds names, so the name is looked up.
    // GetFNum gives 0 for a name it does not know.
    GetFNum(name, &font);
    SetRecordShort(Record(), kPrefNotationFont, font);
  }
}

void CPrefs::StoreExportPage() {
  const auto* saved = reinterpret_cast<const uint8_t*>(*savedPrefs);
  Str255 name;
  if (!textFontChoice.Touched(textFontPopup->GetValue())) {
    std::memcpy(Record() + kPrefPrintFontName, saved + kPrefPrintFontName, kPrefFontNameBytes);
  } else {
    ChosenText(textFontPopup, name);
    StoreName(kPrefPrintFontName, name);
  }
  // AppendFonts may have found no font with a character map. An empty menu has no chosen text to
  // read, so the saved name and map are kept.
  if (!diagramFontChoice.Touched(diagramFontPopup->GetValue()) || CountMenuItems(diagramFontPopup->popupMenu) == 0) {
    std::memcpy(Record() + kPrefPrintFigFontName, saved + kPrefPrintFigFontName,
                kPrefFontNameBytes + kPrefFontMappingBytes);
  } else {
    Str255 current;
    ChosenText(diagramFontPopup, name);
    NameOf(kPrefPrintFigFontName, current);
    if (pstrcmp(name, current) != 0) {
      StoreName(kPrefPrintFigFontName, name);
      SetFontMapping(reinterpret_cast<char*>(Record() + kPrefFontMapping), name);
    }
  }
}

void CPrefs::ProcessValues() {
  // Once OK or Cancel has dropped the copy, a late change report from a control must not write to
  // the record again.
  if (!savedPrefs) return;
  const std::vector<uint8_t> before(Record(), Record() + kPrefsRecordSize);
  for (int16_t i = 0; i < kPageCount; ++i) {
    // A page never visited has no controls, and its settings stay as they are in the record.
    if (!pages[i]) continue;
    for (const PrefBinding& b : kPrefsPages[i].bindings) StoreBinding(Item(b.item), b, Record());
  }
  // These two pages have settings that do not fit a simple binding, such as names with character
  // maps, and store them after their bindings.
  if (pages[kBoardPage]) StoreBoardPage();
  if (pages[kExportPage]) StoreExportPage();
  RefreshPrefsReaders();
  UpdateWindows(before.data());
}

void CPrefs::RevertPrefs() {
  // If Close runs after OK, the copy is already gone; returning here is what keeps the settings
  // just accepted.
  if (!savedPrefs) return;
  const std::vector<uint8_t> before(Record(), Record() + kPrefsRecordSize);
  std::memcpy(Record(), *savedPrefs, kPrefsRecordSize);
  __ForgetHandle(&savedPrefs);
  RefreshPrefsReaders();
  UpdateWindows(before.data());
}

void CPrefs::KeepSettings() {
  // Stores the controls once more, so that an edit which sent no change report is not lost. The
  // copy must still exist here, as the comparison below reads it.
  ProcessValues();
  if (std::memcmp(Record(), *savedPrefs, kPrefsRecordSize) != 0) MarkPrefsDirty();
  __ForgetHandle(&savedPrefs);
  static_cast<CAppChess*>(gApplication)->SavePrefs();
}

void CPrefs::ChoosePage(int16_t page) {
  if (page == currentItem) return;
  // currentItem still names the old page here and moves on only after the new one is shown.
  if (CPane* shown = pages[currentItem - 1]) shown->Hide();
  Rect port;
  GetPortBounds(itsWindow->GetMacPort(), &port);
  InvalWindowRect(itsWindow->GetMacWindow(), &port);
  ShowPane(int16_t(page - 1));
  currentItem = page;
  // DoKeyDown turns pages only while the pop-up is the gopher, so it is made so again after each
  // change of page.
  pagePopup->BecomeGopher(true);
}

void CPrefs::DoCommand(int32_t command) {
  switch (command) {
    case cmdOK:
      // When validation fails the dialog stays open, with savedPrefs kept so that Cancel can still
      // go back.
      if (!Validate()) return;
      KeepSettings();
      EndDialog(cmdOK, false);
      return;
    case cmdCancel:
      RevertPrefs();
      CDialogDir::DoCommand(command);
      return;
    case kCmdPageChosen: ChoosePage(pagePopup->GetValue()); return;
    case kCmdPieceSetChosen:
    case kCmdBoardStyleChosen:
    case kCmdNotationFontChosen:
    case kCmdTextFontChosen: ProcessValues(); return;
    default: CDialogDir::DoCommand(command);
  }
}

void CPrefs::ProviderChanged(CCollaborator* provider, int32_t reason, void* info) {
  CDialogDir::ProviderChanged(provider, reason, info);
  if (reason == CControl::reasonValueChanged && liveUpdate) ProcessValues();
}

void CPrefs::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  const bool next = keyCode == kVK_RightArrow || keyCode == kVK_DownArrow;
  const bool previous = keyCode == kVK_LeftArrow || keyCode == kVK_UpArrow;
  if (gGopher != pagePopup || !(next || previous)) {
    CDialogDir::DoKeyDown(character, keyCode, event);
    return;
  }
  int16_t page = pagePopup->GetValue();
  // The arrows wrap around: from the last page, kPageCount % kPageCount + 1 gives 1, and from page
  // 1 the previous page is the last.
  page = next ? int16_t(page % kPageCount + 1) : int16_t(page == 1 ? kPageCount : page - 1);
  pagePopup->SetValue(page);
  DoCommand(kCmdPageChosen);
}

Boolean CPrefs::Close(Boolean quitting) {
  // Validation can hold back an ordinary close but not a quit. Either way, changes not confirmed
  // with OK are undone.
  if (!quitting && !Validate()) return false;
  RevertPrefs();
  if (quitting) static_cast<CAppChess*>(gApplication)->NotifyClose(this);
  return CDialogDir::Close(quitting);
}

void CPrefs::Dispose() {
  if (gPrefsDoc == this) gPrefsDoc = nullptr;
  // Only frees the copy; putting the old settings back is left to RevertPrefs, which has to run
  // before this.
  __ForgetHandle(&savedPrefs);
  CDialogDir::Dispose();
}
