// The item builder of CDialogWindow: a window from a 'DLOG', and one pane
// per item of a 'DITL', placed in the innermost pane already built that
// holds it. A 'DIFM' of the list's ID gives items fonts and pane kinds
// (ItemFormats.cpp); string list ID gives the window's title (item 1) and
// replaces the items' texts (items 2 on, one per text-bearing item).
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CBorderPane.h"
#include "framework/CButton.h"
#include "framework/CDialogDir.h"
#include "framework/CDialogWindow.h"
#include "framework/CEditText.h"
#include "framework/CEnvironment.h"
#include "framework/CIconPane.h"
#include "framework/CPaneBorder.h"
#include "framework/CPicture.h"
#include "framework/CRadioGroupPane.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "framework/widgets/CColorBlock.h"
#include "framework/widgets/CIntegerText.h"
#include "framework/widgets/CPopMenu.h"
#include "toolbox/controls/Appearance.h"
#include "toolbox/controls/ControlTemplate.h"
#include "toolbox/dialogs/AlertTemplate.h"
#include "toolbox/dialogs/DialogTemplate.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QDGeometry.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/text/Fonts.h"

namespace {

// Button procIDs of items with and without a format (in the window's font).
constexpr int16_t kWindowFontVariant = 8;
constexpr int16_t kAquaButtonWidening = 4;
constexpr int16_t kSingleLineWidth = 1000;
constexpr int16_t kWrappingWidth = -1;
// Control definitions (procID / 16) of pop-up menus.
constexpr int16_t kPopupDefinition = 63;
constexpr int16_t kAppearancePopupDefinition = 200;

// Handles from the open resource files; -192 when missing, mapReadErr when
// the parser refuses them.
Handle LoadResource(ResType type, int16_t id) {
  Handle h = GetResource(type, id);
  if (!h) Failure(resNotFound, 0);
  return h;
}

const uint8_t* Bytes(Handle h) { return reinterpret_cast<const uint8_t*>(*h); }

DialogTemplate ReadDialogTemplate(int16_t id) {
  Handle h = LoadResource('DLOG', id);
  DialogTemplate tmpl;
  if (!ParseDialogTemplate(Bytes(h), size_t(GetHandleSize(h)), &tmpl)) Failure(mapReadErr, 0);
  return tmpl;
}

std::vector<DialogItem> ReadItemList(int16_t id) {
  Handle h = LoadResource('DITL', id);
  std::vector<DialogItem> items;
  if (!ParseItemList(Bytes(h), size_t(GetHandleSize(h)), &items)) Failure(mapReadErr, 0);
  return items;
}

// None when the list has no 'DIFM'.
std::vector<ItemFormatEntry> ReadItemFormats(int16_t id) {
  std::vector<ItemFormatEntry> entries;
  Handle h = GetResource('DIFM', id);
  if (h && !ParseItemFormats(Bytes(h), size_t(GetHandleSize(h)), &entries)) Failure(mapReadErr, 0);
  return entries;
}

// Reads the format entries in order: an entry is taken when its number is
// the item's; one of a lower number is never taken and blocks the rest.
class FormatCursor {
 public:
  explicit FormatCursor(std::vector<ItemFormatEntry> entries) : entries_(std::move(entries)) {}

  // Item 0's entry sets the default; others fall back on it.
  ItemFormat Next(int16_t item) {
    ItemFormat format{};
    // Items must be asked for in rising order, from 0. With entries for 0, 2 and 5, item 1 finds 2
    // waiting and gets the default, and item 2 takes its entry and moves on to 5.
    bool found = next_ < entries_.size() && entries_[next_].item == item;
    if (found) {
      const ItemFormatEntry& e = entries_[next_++];
      format = ItemFormat{FormatFontNumber(e.font), e.size, e.style, e.kind};
    }
    if (item == 0) {
      default_ = format;
    } else if (!found) {
      format = default_;
    } else if (format.font == 0 && format.size >= 1) {
      // An entry with a size but no font takes the default's font and nothing else from it:
      // default font 3 size 9 and an entry of font 0 size 12 give font 3 size 12.
      format.font = default_.font;
    }
    return format;
  }

 private:
  std::vector<ItemFormatEntry> entries_;
  size_t next_ = 0;
  ItemFormat default_{};
};

Boolean BearsText(uint8_t type) {
  return type == kButtonDialogItem || type == kCheckBoxDialogItem || type == kRadioButtonDialogItem ||
         type == kStaticTextDialogItem || type == kEditTextDialogItem;
}

void OffsetBy(Rect* r, int32_t h, int32_t v) { OffsetRect(r, int16_t(h), int16_t(v)); }

// The enclosure's frame coordinate at window (0, 0); none for the window.
void EnclosureOrigin(CView* enclosure, int32_t* h, int32_t* v) {
  *h = *v = 0;
  if (member(enclosure, CPane)) {
    *h = static_cast<CPane*>(enclosure)->hOrigin;
    *v = static_cast<CPane*>(enclosure)->vOrigin;
  }
}

// Nothing draws while items are built: the port's clip is empty until the
// object goes, also when a failure passes.
class ClipShut {
 public:
  // The port must already be current, since GetClip and ClipRect act on the current one. saved_
  // has its region by then, because members are set up before the body runs.
  explicit ClipShut(GrafPtr port) : port_(port) {
    GetClip(saved_);
    Rect nothing{0, 0, 0, 0};
    ClipRect(&nothing);
  }
  ~ClipShut() {
    SetPort(port_);
    SetClip(saved_);
    DisposeRgn(saved_);
  }
  // A copy would restore the clip and dispose the region a second time.
  ClipShut(const ClipShut&) = delete;
  ClipShut& operator=(const ClipShut&) = delete;

 private:
  GrafPtr port_;
  RgnHandle saved_ = NewRgn();
};

// The port's text settings for measuring an item (SetTextSpec), back to 0
// when the object goes.
struct ItemPortFont {
  explicit ItemPortFont(const ItemFormat& format) { SetTextSpec(nullptr, format.font, format.size, format.style); }
  ~ItemPortFont() {
    TextFont(0);
    TextSize(0);
    TextFace(0);
  }
  ItemPortFont(const ItemPortFont&) = delete;
  ItemPortFont& operator=(const ItemPortFont&) = delete;
};

void ApplyFormat(CEditText* text, const ItemFormat& format) {
  if (!HasFormat(format)) return;
  if (format.font > 0) text->SetFontNumber(format.font);
  if (format.size > 0) text->SetFontSize(format.size);
  if (format.style > 0) text->SetFontStyle(int16_t(format.style));
}

// What one item's pane is made from.
struct ItemRequest {
  CView* enclosure;
  Rect* rect;  // in the enclosure's frame coordinates
  int16_t resID;
  ConstStr255Param text;
  const ItemFormat& format;

  // Read from *rect at each call, so a maker that changes the rectangle first, as buttons and
  // captions do, gets the new width.
  int16_t Width() const { return int16_t(rect->right - rect->left); }
  int16_t Height() const { return int16_t(rect->bottom - rect->top); }
};

using ItemMaker = CView* (*)(const ItemRequest& request);

CView* MakeUserItem(const ItemRequest& r) {
  Pattern pattern;
  // A user item gets a pane only when its kind asks for a group. For others null goes back to
  // AddDITLItems, which moves on to the next item.
  switch (r.format.kind) {
    case kRadioGroupKind: {
      auto* group = new CRadioGroupPane;
      group->IRadioGroupPane(r.enclosure, r.enclosure, r.Width(), r.Height(), r.rect->left, r.rect->top,
                             sizFixedSticky, sizFixedSticky);
      SetPaneBorder(group, CPaneBorder::kBorderBox, 1, GetQDGlobalsGray(&pattern), 1, 1, -1, -1);
      return group;
    }
    case kEtchedGroupKind:
    case kFramedGroupKind: {
      Boolean etched = r.format.kind == kEtchedGroupKind;
      auto* box = new CBorderPane;
      box->IPane(r.enclosure, r.enclosure, r.Width(), r.Height(), r.rect->left, r.rect->top, sizFixedSticky,
                 sizFixedSticky);
      SetPaneBorder(box, etched ? CPaneBorder::kBorderBox | CPaneBorder::kBorderInset : CPaneBorder::kBorderBox, 1,
                    etched ? GetQDGlobalsGray(&pattern) : GetQDGlobalsBlack(&pattern), 1, 1, -1, -1);
      return box;
    }
    default:
      return nullptr;
  }
}

CButton* NewControlPane(CButton* control, const ItemRequest& r, ConstStr255Param title, int16_t procID) {
  control->INewButton(r.Width(), r.Height(), r.rect->left, r.rect->top, title, true, procID, r.enclosure,
                      r.enclosure);
  if (HasFormat(r.format)) SetEnv(control, r.format.font, r.format.size, r.format.style);
  return control;
}

CView* MakeButton(const ItemRequest& r) {
  Str255 title;
  // The text is read-only and ParseItemString takes a title it may change, so it gets a copy: the
  // length byte and the characters after it, 3 bytes for OK.
  std::memcpy(title, r.text, size_t(r.text[0]) + 1);
  int32_t command = gBartender ? gBartender->ParseItemString(title) : 0;
  // Must come before the pane is made, which reads its width from the rectangle: left 20 and right
  // 90 become 16 and 94, 78 wide instead of 70.
  if (gSystem.flags & kSystemAquaMenus) InsetRect(r.rect, -kAquaButtonWidening, 0);
  // The added 8 makes the control use its window's font and not the system font; without it the
  // format's font set by SetEnv would not show in the title.
  CButton* button =
      NewControlPane(new CButton, r, title, HasFormat(r.format) ? pushButProc + kWindowFontVariant : pushButProc);
  button->SetClickCmd(command);
  return button;
}

CView* MakeCheckBox(const ItemRequest& r) {
  return NewControlPane(new CCheckBox, r, r.text,
                        HasFormat(r.format) ? checkBoxProc + kWindowFontVariant : checkBoxProc);
}

CView* MakeRadioButton(const ItemRequest& r) {
  CView* enclosure = r.enclosure;
  // A radio button is made only inside a radio group. AddDITLItems prepares this by turning the
  // user item just before an enabled radio button into a group, whose rectangle must then enclose
  // the button.
  if (!ASSERT_HOLDS(member(enclosure, CRadioGroupPane))) return nullptr;
  return NewControlPane(new CRadioControl, r, r.text,
                        HasFormat(r.format) ? radioButProc + kWindowFontVariant : radioButProc);
}

// A pop-up menu is made from its template and moved onto the item's
// rectangle, in the item's font.
CControl* MakePopMenu(const ItemRequest& r, const ControlTemplate& tmpl) {
  CControl* popup;
  {
    ItemPortFont font(r.format);
    auto* menu = new CPopMenu;
    popup = menu;
    menu->IPopMenu(r.resID, r.enclosure, r.enclosure);
  }
  int32_t h, v;
  EnclosureOrigin(r.enclosure, &h, &v);
  // The pop-up stands at its template's window position, so the item's frame position is taken
  // back to the window by subtracting the enclosure's origin. With rectangle left 30, origin -100
  // and template left 10 the move is 120, from 10 to 130.
  popup->Offset(r.rect->left - tmpl.bounds.left - h, r.rect->top - tmpl.bounds.top - v, false);
  return popup;
}

// A control of any other definition becomes a button with the template's
// title, range and value.
CControl* MakeTemplateButton(const ItemRequest& r, const ControlTemplate& tmpl) {
  auto* control = new CButton;
  control->INewButton(r.Width(), r.Height(), r.rect->left, r.rect->top, tmpl.title, true, tmpl.procID,
                      r.enclosure, r.enclosure);
  control->SetMinValue(tmpl.min);
  control->SetMaxValue(tmpl.max);
  control->SetValue(tmpl.value);
  return control;
}

CView* MakeResourceControl(const ItemRequest& r) {
  Handle h = GetResource('CNTL', r.resID);
  CheckResource(h);
  ControlTemplate tmpl;
  if (!ParseControlTemplate(Bytes(h), size_t(GetHandleSize(h)), &tmpl)) Failure(mapReadErr, 0);
  // The low four bits of a procID are the variant, so 1008 and 1009 both give definition 63 and
  // become pop-up menus.
  int16_t definition = tmpl.procID / 16;
  CControl* control = definition == kPopupDefinition || definition == kAppearancePopupDefinition
                          ? MakePopMenu(r, tmpl)
                          : MakeTemplateButton(r, tmpl);
  SetEnv(control, r.format.font, r.format.size, r.format.style);
  return control;
}

CView* MakeStaticText(const ItemRequest& r) {
  if (r.format.kind == kColorSwatchKind) {
    auto* swatch = new CColorBlock;
    swatch->IColorBlock(r.enclosure, r.enclosure, r.Width(), r.Height(), r.rect->left, r.rect->top, sizFixedSticky,
                        sizFixedSticky, nullptr, r.text);
    return swatch;
  }
  if (r.format.kind != 0 && r.format.kind != kCaptionKind) return nullptr;
  if (r.format.kind == kCaptionKind) {
    ItemPortFont font(r.format);
    // The caption is cut to its text, measured in the item's own font: left 20 and a text 57 wide
    // put the right edge at 80.
    r.rect->right = int16_t(r.rect->left + StringWidth(r.text) + 3);
  }
  auto* text = new CEditText;
  text->IEditText(r.enclosure, r.enclosure, r.Width(), r.Height(), r.rect->left, r.rect->top, sizFixedSticky,
                  sizFixedSticky, kWrappingWidth);
  text->Specify(false, false, false);
  ApplyFormat(text, r.format);
  text->SetTextString(r.text);
  return text;
}

// One unwrapped line when fewer than two lines of the item's font fit.
CView* MakeEditText(const ItemRequest& r) {
  FontInfo info;
  {
    ItemPortFont font(r.format);
    GetFontInfo(&info);
  }
  // At least 1, so that the division below cannot be by zero. With ascent 12 and descent 3 a line
  // is 15: a field 22 high holds one line and does not wrap, one 30 high holds two and does.
  int lineHeight = std::max(1, info.ascent + info.descent);
  int16_t lineWidth = r.Height() / lineHeight < 2 ? kSingleLineWidth : kWrappingWidth;
  CDialogText* field;
  if (r.format.kind == kIntegerFieldKind) {
    auto* integer = new CIntegerText;
    field = integer;
    integer->IIntegerText(r.enclosure, r.enclosure, r.Width(), r.Height(), r.rect->left, r.rect->top,
                          sizFixedSticky, sizFixedSticky, lineWidth);
  } else {
    field = new CDialogText;
    field->IDialogText(r.enclosure, r.enclosure, r.Width(), r.Height(), r.rect->left, r.rect->top, sizFixedSticky,
                       sizFixedSticky, lineWidth);
  }
  ApplyFormat(field, r.format);
  if (r.text[0] > 0) field->SetTextString(r.text);
  return field;
}

CView* MakeIcon(const ItemRequest& r) {
  auto* icon = new CIconPane;
  icon->IIconPane(r.enclosure, r.enclosure, r.rect->left, r.rect->top, sizFixedSticky, sizFixedSticky, r.resID,
                  false);
  return icon;
}

CView* MakePicture(const ItemRequest& r) {
  auto* picture = new CPicture;
  picture->IPicture(r.enclosure, r.enclosure, r.Width(), r.Height(), r.rect->left, r.rect->top, sizFixedSticky,
                    sizFixedSticky);
  picture->UsePICT(r.resID);
  picture->SetScaled(true);
  return picture;
}

struct ItemKindMaker {
  uint8_t type;
  ItemMaker make;
};

// The pane of each item type; types not here make none.
constexpr ItemKindMaker kItemMakers[] = {
    {kUserDialogItem, MakeUserItem},         {kButtonDialogItem, MakeButton},
    {kCheckBoxDialogItem, MakeCheckBox},     {kRadioButtonDialogItem, MakeRadioButton},
    {kControlDialogItem, MakeResourceControl}, {kStaticTextDialogItem, MakeStaticText},
    {kEditTextDialogItem, MakeEditText},     {kIconDialogItem, MakeIcon},
    {kPictureDialogItem, MakePicture},
};

}  // namespace

void CDialogWindow::IDLOGWindow(int16_t dlogID, CDesktop* desktop, CDirector* director) {
  DialogTemplate tmpl = ReadDialogTemplate(dlogID);
  // Made invisible whatever the template says, so that nothing shows before the items are in
  // place; showing it is left to the caller.
  INewWindow(&tmpl.bounds, false, tmpl.procID, false, tmpl.goAway, desktop, director);
  defaultCmd = 0;
  Str255 title;
  // The number joins list and item: dialog 200 asks for 20001, which is string 1 of list 200. An
  // empty answer falls back on the template's title.
  PStrX(title, int32_t(dlogID) * 100 + 1);
  SetTitle(title[0] ? title : tmpl.title);
  Prepare();
  SetThemeBackground(kThemeBrushModelessDialogBackgroundActive, 32, true);
  // Saves the background just set. Prepare runs again before each item and restores the
  // environment, which would otherwise still be the one saved by InitWindow.
  itsEnvironment->Save();
  AddDITLItems(this, tmpl.itemsID, 0);
}

void CDialogWindow::AddDITLItems(CView* enclosure, int16_t ditlID, int32_t idBase) {
  Prepare();
  ClipShut shut(macPort);
  std::vector<DialogItem> items = ReadItemList(ditlID);
  FormatCursor formats(ReadItemFormats(ditlID));
  // Loads the default before any item. An entry for item 0 left unread would also block all later
  // entries.
  formats.Next(0);
  // Only text-bearing items use up a number: in list 200 a button, an icon and a static text take
  // 20002, none and 20003. Adding or moving such an item shifts the strings of those after it.
  int32_t message = int32_t(ditlID) * 100 + 2;
  Boolean afterGroupBox = false;
  for (size_t n = 0; n < items.size(); ++n) {
    const DialogItem& item = items[n];
    auto number = int16_t(n + 1);
    ItemFormat format = formats.Next(number);
    Rect rect = item.bounds;
    int32_t h, v;
    EnclosureOrigin(enclosure, &h, &v);
    // Turns the bounds from the enclosure's frame into window coordinates, in which
    // FindEnclosingView works; the second shift goes into the target's frame. A window left of 130
    // in a pane with origin -100 becomes 30.
    OffsetBy(&rect, -h, -v);
    CView* target = FindEnclosingView(enclosure, &rect);
    EnclosureOrigin(target, &h, &v);
    OffsetBy(&rect, h, v);
    if (item.kind == kUserDialogItem && n + 1 < items.size() && items[n + 1].kind == kRadioButtonDialogItem &&
        !items[n + 1].disabled)
      format.kind = kRadioGroupKind;
    // Only the static text directly after an etched or framed box becomes its caption, and only
    // when its format names no kind of its own. Any other item in between ends the chance.
    if (afterGroupBox && item.kind == kStaticTextDialogItem) {
      if (format.kind == 0) format.kind = kCaptionKind;
      afterGroupBox = false;
    } else {
      afterGroupBox =
          item.kind == kUserDialogItem && (format.kind == kEtchedGroupKind || format.kind == kFramedGroupKind);
    }
    Str255 translated, substituted;
    const unsigned char* text = item.text;
    if (BearsText(item.kind)) {
      if (PStrX(translated, message++)[0]) text = translated;
      // After this text may point into either buffer, so both must live until the pane is made.
      ParamSub(&text, substituted);
    }
    CView* pane = AddOneItem(item.kind, number, target, &rect, item.resourceID, text, format);
    if (!pane) continue;
    pane->SetID(number + idBase);
    // 128 is InitWindow's starting value and counts as no help list. The ID has to differ before
    // the items are added; one set later leaves these numbers unset.
    if (GetHelpResID() != 128) pane->helpIndex = number;
    pane->SetWantsClicks(!item.disabled);
    if (item.kind != kButtonDialogItem) continue;
    auto* button = static_cast<CButton*>(pane);
    // Tests the ID and not the item number: with an idBase of 100 the first two items are 101 and
    // 102 and keep the commands parsed from their titles.
    if (pane->GetID() == 1) {
      button->SetClickCmd(cmdOK);
      SetDefaultCmd(cmdOK);
    } else if (pane->GetID() == 2) {
      button->SetClickCmd(cmdCancel);
    }
  }
}

CView* CDialogWindow::AddOneItem(uint8_t type, int16_t, CView* enclosure, Rect* rect, int16_t resID,
                                 ConstStr255Param text, const ItemFormat& format) {
  for (const ItemKindMaker& maker : kItemMakers)
    if (maker.type == type) {
      Prepare();
      return maker.make(ItemRequest{enclosure, rect, resID, text, format});
    }
  return nullptr;
}

CView* CDialogWindow::FindEnclosingView(CView* view, const Rect* rect) {
  for (int32_t i = 1; i <= view->NumSubviews(); ++i) {
    CView* sub = view->NthSubview(i);
    if (!member(sub, CPane)) continue;
    auto* pane = static_cast<CPane*>(sub);
    LongRect inPane;
    pane->WindToFrameR(rect, &inPane);
    const LongRect& f = pane->frame;
    // All four edges must lie inside, and right and bottom count as points too: in a frame from 0
    // to 200 a rectangle ending at 200 is outside, one ending at 199 inside.
    Boolean inside = f.left <= inPane.left && inPane.left < f.right && f.top <= inPane.top && inPane.top < f.bottom &&
                     f.left <= inPane.right && inPane.right < f.right && f.top <= inPane.bottom &&
                     inPane.bottom < f.bottom;
    // The first pane that fits wins, and the search goes on inside it with the same window
    // rectangle. Since only panes already built are seen, a box must come before its contents in
    // the list.
    if (inside) return FindEnclosingView(pane, rect);
  }
  return view;
}
