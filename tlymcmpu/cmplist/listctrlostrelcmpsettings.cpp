// The column-settings list: building its columns from the settings table,
// remembered widths, the click, Space and editor handlers, the show-column
// commands and the settings refresh.
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/values/parsetype.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"

namespace {


// The show-column commands: the window option each reads and sets.
struct tagShowCmd {
  // Serves both as the menu id that BindSettingsCommands binds and as the key that FindShowCmd
  // looks up.
  int m_nCommand;
  // Getter and setter are member pointers, so one piece of code can toggle whichever option a row
  // names. Both must belong to the same option: a toggle reads through the first and writes the
  // opposite through the second.
  bool (CWndOstrelCmpSettings::*m_fnIs)() const;
  void (CWndOstrelCmpSettings::*m_fnShow)(bool);
};
// A row added here gets its menu handler and its enable/check handler from the loop in
// BindSettingsCommands. The OnShow... methods further down pass the same numbers as literals, so
// changing a number here means changing it there too.
const tagShowCmd kShowCmds[] = {
    {656, &CWndOstrelCmpSettings::IsShowColumnMatch, &CWndOstrelCmpSettings::ShowColMatch},
    {657, &CWndOstrelCmpSettings::IsShowColID, &CWndOstrelCmpSettings::ShowColID},
    {1093, &CWndOstrelCmpSettings::IsShowColComparison, &CWndOstrelCmpSettings::ShowColComparison},
    {1122, &CWndOstrelCmpSettings::IsShowColUpdate, &CWndOstrelCmpSettings::ShowColUpdate},
    {1199, &CWndOstrelCmpSettings::IsShowDataType, &CWndOstrelCmpSettings::ShowDataType},
    {1200, &CWndOstrelCmpSettings::IsShowSQLDataType, &CWndOstrelCmpSettings::ShowSQLDataType},
    {1265, &CWndOstrelCmpSettings::IsShowColumnSize, &CWndOstrelCmpSettings::ShowColumnSize},
    {1266, &CWndOstrelCmpSettings::IsShowDecimalDigits, &CWndOstrelCmpSettings::ShowDecimalDigits},
    {1377, &CWndOstrelCmpSettings::IsShowDescUnsigned, &CWndOstrelCmpSettings::ShowDescUnsigned},
    {2016, &CWndOstrelCmpSettings::IsShowCountUniqueDif, &CWndOstrelCmpSettings::ShowCountUniqueDif},
};
// Returns a pointer into the static table, which stays valid for the life of the program, or null
// for a command that is not in it.
const tagShowCmd* FindShowCmd(int command) {
  for (const tagShowCmd& c : kShowCmds)
    if (c.m_nCommand == command) return &c;
  return nullptr;
}

// The data comparison behind the settings, as the engine it is.
COstrelCmpBase* SubjectCmp(COstrelCmpSettings* s) {
  // Any missing link, be it the settings, their subject or its comparison, gives null, so callers
  // have a single pointer to test.
  return s && s->GetSubject() ? s->GetSubject()->GetDataCmp() : nullptr;
}

// Maps the option that controls a column's visibility to the group used for selecting columns
// together. SetUpDo records just the Comparison and Update results; for the other groups
// GetSubItems returns an empty set.
settingslist::GROUP GroupOf(const settingslist::tagColumnDef& c) {
  using D = settingslist::tagColumnDef;
  switch (c.m_nShow) {
    case D::Comparison: return settingslist::GROUP::Comparison;
    case D::Update: return settingslist::GROUP::Update;
    case D::Match: return settingslist::GROUP::Match;
    case D::ID: return settingslist::GROUP::ID;
    case D::DataType: return settingslist::GROUP::DataType;
    case D::SQLDataType: return settingslist::GROUP::SQLDataType;
    case D::Size: return settingslist::GROUP::Size;
    case D::Decimal: return settingslist::GROUP::Decimal;
    case D::Unsigned: return settingslist::GROUP::Unsigned;
    case D::Unique: return settingslist::GROUP::Unique;
    default: return settingslist::GROUP::None;
  }
}

}  // namespace

CListCtrlOstrelCmpSettings::CListCtrlOstrelCmpSettings(CWndOstrelCmpSettings* wnd,
                                                       CDOstrelCmpStat<TDOstrelCmpSettings>* rowStore, uint32_t side)
    : CListCtrlOstrelCmpStat<TDOstrelCmpSettings>(wnd, rowStore, side), m_pWndSettings(wnd) {
  m_bItemImage = true;
  // -1 marks a column as not shown, so a GetSI lookup made before the first SetUpDo finds nothing
  // rather than column 0.
  m_nSI.fill(-1);
  BindSettingsCommands();
}

CListCtrlOstrelCmpSettings::~CListCtrlOstrelCmpSettings() {
  // The handler has to leave the window's chain before the window base class is destroyed. Passing
  // false keeps wxWidgets from deleting it, because m_pKeys owns it.
  if (m_pKeys) PopEventHandler(false);
  // The editors are child windows of this list. Deleting one takes it off the list's children, so
  // the window base class does not destroy it a second time. One that was never created is null,
  // and deleting null does nothing.
  for (CQVComboBoxEdit** e : {&m_pEditInitialValue, &m_pEditExt, &m_pEditParseType}) {
    delete *e;
    *e = nullptr;
  }
  m_mapClick.clear();
  m_mapGroups.clear();
}

// Picks the data object for this list's own side; null while no settings are attached, which
// callers test before asking for a column.
CDOstrelCmpSettings* CListCtrlOstrelCmpSettings::GetDoSettings() {
  COstrelCmpSettings* s = GetCmpSettings();
  return s ? s->GetSettingsDo(int(m_nSide)) : nullptr;
}

void CListCtrlOstrelCmpSettings::BindSettingsCommands() {
  for (const tagShowCmd& c : kShowCmds) {
    // The lambdas keep a reference to the table row, not a copy. That is sound because kShowCmds
    // is static and outlives every window.
    Bind(
        wxEVT_MENU,
        [this, &c](wxCommandEvent&) {
          if (m_pWndSettings) (m_pWndSettings->*c.m_fnShow)(!(m_pWndSettings->*c.m_fnIs)());
        },
        c.m_nCommand);
    Bind(
        wxEVT_UPDATE_UI,
        [this, &c](wxUpdateUIEvent& e) {
          bool en = false, check = false;
          // Asked again at each UI update, so the menu's check mark follows the window's option
          // even when something other than this command changed it.
          GetShowColState(c.m_nCommand, en, check);
          e.Enable(en);
          e.Check(check);
        },
        c.m_nCommand);
  }
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFileRefresh(); }, ID_FILE_REFRESH);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFindInDisplay(); }, ID_FIND_IN_DISPLAY);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
    // The handler sets the menu text as well as the enabled state, since the caption carries the
    // name of the focused column.
    std::string text;
    e.Enable(OnUpdateFindInDisplay(text));
    e.SetText(wxString::FromUTF8(text));
  }, ID_FIND_IN_DISPLAY);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateFileRefresh()); }, ID_FILE_REFRESH);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSelectTextComparison(); }, CHeaderCtrlCmpSettings::ID_SELECT_TEXT_COMPARISON);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSelectTextUpdate(); }, CHeaderCtrlCmpSettings::ID_SELECT_TEXT_UPDATE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateSelectTextComparison()); },
       CHeaderCtrlCmpSettings::ID_SELECT_TEXT_COMPARISON);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateSelectTextUpdate()); },
       CHeaderCtrlCmpSettings::ID_SELECT_TEXT_UPDATE);
  // These three fire when an entry is picked from a drop-down. Text that is typed instead is
  // stored by the end-of-edit handlers set up in InitSubItemMaps.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnExtChange(); }, ID_EXT_EDIT);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnParseTypeCDChange(); }, ID_PARSE_TYPE_EDIT);
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnInitialValueChange(); }, ID_INITIAL_VALUE_EDIT);
  // Space toggles the current column's setting before the list's own keys
  // (which take Space for the text-selection anchor).
  m_pKeys = std::make_unique<wxEvtHandler>();
  // While a cell editor is open Space must reach it as a character, so nothing toggles then. With
  // Alt held the key is left alone too.
  m_pKeys->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_SPACE && !e.AltDown() && !IsEditOpen())
      OnSubItemClick(GetFocusItem(), GetCurrentSubItem(), false);
    // Skipped in both cases, so the list's own key handling still runs after a toggle.
    e.Skip();
  });
  // A pushed handler sees events before the window's own handlers do, which is what puts the
  // toggle ahead of the list's use of Space.
  PushEventHandler(m_pKeys.get());
  // A click toggles after the list has handled it (the match tool first);
  // the tool's state is taken as the click comes.
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
    // The release has to land in the cell where the button went down. Pressing in row 2 and
    // releasing in row 5 is a drag selection and toggles nothing.
    const tagCell cell = HitTest(e.GetPosition());
    const COstrelSvcCmpMatchCol* tool = GetSvcMatchCol();
    const bool toolActive = tool && tool->IsActive();
    if (cell.IsValid() && cell == HitTest(m_ptPress) && !toolActive) {
      const bool alt = e.AltDown();
      // The call runs after the current event is finished, when the event object no longer exists,
      // so the cell and the Alt state are captured by value.
      CallAfter([this, cell, alt] { OnSubItemClick(cell.m_nRow, cell.m_nCol, alt); });
    }
    e.Skip();
  });
}

// ---- the columns ------------------------------------------------------------------------

void CListCtrlOstrelCmpSettings::DeleteColumns() {
  // The groups hold column positions, which mean nothing once the columns are gone, so they are
  // emptied together with them.
  CListCtrlOstrelCmpStat<TDOstrelCmpSettings>::DeleteColumns();
  m_mapGroups.clear();
}

void CListCtrlOstrelCmpSettings::InsertSettingsCol(GROUP group, int32_t subItem) {
  // AddColumn returns -1 when there is no header; such a position must not enter a group, where it
  // would later be selected as a column.
  if (subItem >= 0) m_mapGroups[group].insert(subItem);
}

const std::set<int32_t>& CListCtrlOstrelCmpSettings::GetSubItems(GROUP group) const {
  // One shared empty set lets the method return a reference even for an unknown group. Callers
  // therefore test for empty and need no null check.
  static const std::set<int32_t> none;
  auto it = m_mapGroups.find(group);
  return it == m_mapGroups.end() ? none : it->second;
}

// Translates a data column name to its present position in the list. Both an unknown name and a
// known column that is hidden at the moment give -1.
int32_t CListCtrlOstrelCmpSettings::GetSI(const char* doCol) const {
  const int32_t i = settingslist::ColumnIndex(doCol);
  return i < 0 ? -1 : m_nSI[size_t(i)];
}

// Rebuilds the whole column set from the window's options. Everything that stores a column
// position (m_nSI, the groups, the click map, the edit handlers) is refilled here, because hiding
// one column shifts those after it.
void CListCtrlOstrelCmpSettings::SetUpDo(bool resetCount, bool) {
  DeleteColumns();
  m_nSI.fill(-1);
  m_mapClick.clear();
  COstrelCmpSettings* s = GetCmpSettings();
  IOstrelCmpSettingsSubject* subject = s ? s->GetSubject() : nullptr;
  COstrelCmpDyn* dyn = subject ? subject->GetDataCmp() : nullptr;
  settingslist::tagShowOptions o;
  // With no subject yet, exclusion counts as applicable, and without a data comparison so does
  // hiding. Those columns are held back just when an existing object says it does not support
  // them.
  o.m_bExclusionApplicable = !subject || subject->AllowExcludeFromSelect();
  o.m_bHidingApplicable = !dyn || dyn->AllowCpSetHide();
  // The old columns and maps are already cleared by now, so leaving here gives an empty list
  // rather than one with stale positions.
  if (!m_pWndSettings || !GetHeaderCtrl()) return;
  // Seeding must come before the AddColumn calls, which look up remembered widths. It needs a
  // window handle to measure text; without one the flag stays unset and a later SetUpDo tries
  // again.
  if (!m_bWidthsSeeded && GetHandle()) SeedColWidths();
  const CWndOstrelCmpSettings& w = *m_pWndSettings;
  o.m_bMatch = w.IsShowColumnMatch();
  o.m_bDataType = w.IsShowDataType();
  o.m_bSQLDataType = w.IsShowSQLDataType();
  o.m_bSize = w.IsShowColumnSize();
  o.m_bDecimal = w.IsShowDecimalDigits();
  o.m_bUnsigned = w.IsShowDescUnsigned();
  o.m_bComparison = w.IsShowColComparison();
  o.m_bUnique = w.IsShowCountUniqueDif();
  o.m_bUpdate = w.IsShowColUpdate();
  o.m_bUpdatesApplicable = w.IsUpdatesApplicable();
  o.m_bID = w.IsShowColID();
  const std::vector<settingslist::tagColumnDef>& all = settingslist::AllColumns();
  for (const settingslist::tagColumnDef* c : settingslist::ShownColumns(o)) {
    const int32_t sub = AddColumn(c->m_szDoCol, c->m_szHeader, c->m_nFormat, c->m_nImage);
    // The pointer difference gives the column's index in the full table, the same index GetSI
    // uses. It requires ShownColumns to return pointers into AllColumns and not to copies. If the
    // column at table index 7 is shown third, m_nSI[7] becomes 2 when header positions count from
    // 0.
    m_nSI[size_t(c - all.data())] = sub;
    if (c->m_szToolTip && sub >= 0) {
      tagSubItem* si = GetSubItem(sub);
      if (si) si->m_vToolTip = {c->m_szToolTip};
      AddToolTip(uint64_t(sub), c->m_szToolTip);
    }
    const GROUP g = GroupOf(*c);
    if (g == GROUP::Comparison || g == GROUP::Update) InsertSettingsCol(g, sub);
  }
  SetSelectTextColCount();
  // Must follow the loop above: the click and edit maps are keyed by the positions it has just
  // assigned, and columns that are not shown are left out of them.
  InitSubItemMaps();
  if (resetCount) SetItemCountEx(0);
  // Creates the drop-downs on the first pass; later passes keep them and attach them to the new
  // positions.
  CreateEditors();
  if (GetHeaderCtrl()) GetHeaderCtrl()->InvalidateVisibleColumns();
  UpdateScrollbars();
  Refresh();
}

// Appends one column to the sub-item list and to the header, which must grow in step because the
// position returned here is used as an index into both. Without a header it returns before
// touching either.
int32_t CListCtrlOstrelCmpSettings::AddColumn(const char* doCol, const char* header, int32_t format, int32_t image) {
  CHeaderCtrlBase* h = GetHeaderCtrl();
  if (!h) return -1;
  int32_t width = GetSavedColWidth(header);
  // A remembered width wins. Failing that, an image column gets the image width and a text column
  // the default from GetColWidth.
  if (width < 0) width = image ? CalcImageSubItemWidth() : GetColWidth(header);
  tagSubItem s;
  s.m_strLabel = header ? header : "";
  s.m_nAlignment = format;
  CDOstrelCmpSettings* d = GetDoSettings();
  // Stays -1 when the side has no data object or no column name was given; such a column is
  // displayed but is not added to the data or search columns.
  s.m_nResultSetCol = d && doCol ? int32_t(d->GetDataObjectCol(doCol, false)) : -1;
  m_vSubItems.push_back(s);
  if (s.m_nResultSetCol >= 0) {
    m_vDataObjectColumns.push_back(uint32_t(s.m_nResultSetCol));
    // The new sub-item is already in the vector, so its position is size minus one. Columns whose
    // values are drawn as images hold no text worth searching and are left out of the search.
    if (!isImageValueMap(int32_t(m_vSubItems.size() - 1))) m_vSearchColumns.push_back(uint32_t(s.m_nResultSetCol));
  }
  const ImageInfo img = image ? ImageInfo(uint32_t(image), 0) : ImageInfo();
  return h->InsertItem(h->GetItemCount(), s.m_strLabel.c_str(), format, width, img);
}

// ---- widths -------------------------------------------------------------------------------

double CListCtrlOstrelCmpSettings::GetPixelsPerChar() { return cmplist::ListPixelsPerChar(*this); }

void CListCtrlOstrelCmpSettings::SeedColWidths() {
  // Set before measuring, so later rebuilds do not seed again and overwrite widths that have been
  // changed since.
  m_bWidthsSeeded = true;
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  // A table entry without sample text is measured by its header instead.
  for (const settingslist::tagWidthSample& w : settingslist::WidthSamples())
    AddColWidthSample(w.m_szHeader, w.m_szSample ? w.m_szSample : w.m_szHeader);
}

// Measures the sample in the list's font, adds the column padding and remembers the result under
// the header text.
void CListCtrlOstrelCmpSettings::AddColWidthSample(const char* header, const char* sample) {
  if (!GetHandle()) return;
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  AddColWidth(header, dc.GetTextExtent(wxString::FromUTF8(sample ? sample : "")).GetWidth() + GetColumnPadCx(0));
}

// Widths are remembered in character units rather than pixels, so they can be turned back into
// pixels for whatever font is in use later. If the character size is not known, nothing is stored,
// which also avoids a division by zero.
void CListCtrlOstrelCmpSettings::AddColWidth(const char* header, int32_t pixels) {
  const double ppc = GetPixelsPerChar();
  if (ppc <= 0) return;
  UpdateDisplayWidth(header, cmplist::PixelsToWidth(pixels, GetColumnPadCx(0), ppc));
}

// Widths are keyed by header text and not by position, so a column keeps its width while hidden
// and when its neighbours change. -1 means none is remembered; a stored width that comes to zero
// pixels or less counts as none too.
int32_t CListCtrlOstrelCmpSettings::GetSavedColWidth(const char* header) {
  auto it = m_mapDisplayWidth.find(header ? header : "");
  if (it == m_mapDisplayWidth.end()) return -1;
  const int32_t px = cmplist::WidthToPixels(it->second, GetPixelsPerChar(), GetColumnPadCx(0));
  return px > 0 ? px : -1;
}

int32_t CListCtrlOstrelCmpSettings::GetColWidth(const char* header) {
  const int32_t saved = GetSavedColWidth(header);
  if (saved >= 0) return saved;
  if (!GetHandle()) return GetColumnPadCx(0);
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  // With nothing remembered, a text column starts at the width of three wide letters plus padding.
  return dc.GetTextExtent("MMM").GetWidth() + GetColumnPadCx(0);
}

void CListCtrlOstrelCmpSettings::AdjustColumnWidth() {
  // The samples stand for typical cell contents. A hidden column has no sub-item, so FitOnce
  // leaves without measuring.
  InitColWidthFitText(GetSICpKey(), "99");
  InitColWidthFitText(GetSINullable(), "not null");
}

void CListCtrlOstrelCmpSettings::InitColWidthFitText(int32_t subItem, const char* sample) {
  // The width is passed as a function so that it is not calculated when FitOnce finds one already
  // remembered.
  FitOnce(subItem, [&] { return CalcSubItemWidthEx(subItem, 0, sample); });
}

void CListCtrlOstrelCmpSettings::InitColWidthFitHeader(int32_t subItem) {
  FitOnce(subItem, [&] { return CalcSubItemWidth(subItem, 0, true); });
}

void CListCtrlOstrelCmpSettings::FitOnce(int32_t subItem, const std::function<int32_t()>& width) {
  // A width the user or an earlier fit gave the header text stays.
  const tagSubItem* s = GetSubItem(subItem);
  if (!s || m_mapDisplayWidth.count(s->m_strLabel)) return;
  // A result of zero or less means nothing could be measured. Leaving without storing it lets a
  // later call try again.
  const int32_t px = width();
  if (px <= 0) return;
  // The width is applied first and then remembered under the header text. The remembered entry is
  // what makes the next call for this column return early.
  CListCtrlOstrelBase::SetColumnWidth(subItem, px, 0);
  AddColWidth(s->m_strLabel.c_str(), px);
}

// Gives the width in the stored character units, not pixels; 0 means the column does not exist or
// has no remembered width.
double CListCtrlOstrelCmpSettings::GetDisplayWidth(int32_t subItem) {
  const tagSubItem* s = GetSubItem(subItem);
  if (!s) return 0;
  auto it = m_mapDisplayWidth.find(s->m_strLabel);
  return it == m_mapDisplayWidth.end() ? 0 : it->second;
}

// Remembering the dragged width here is what lets it survive the next SetUpDo, which deletes and
// re-adds the columns.
void CListCtrlOstrelCmpSettings::OnColumnResize(int32_t subItem, int32_t pixels) {
  const tagSubItem* s = GetSubItem(subItem);
  if (s) AddColWidth(s->m_strLabel.c_str(), pixels);
}

// ---- clicks and editors -----------------------------------------------------------------

void CListCtrlOstrelCmpSettings::AddClickInfo(int32_t subItem, ClickOp op, MenuState state) {
  // A hidden column reports -1, so InitSubItemMaps can list every column without checking which
  // ones are shown.
  if (subItem < 0) return;
  m_mapClick.emplace(subItem, std::make_pair(op, state));  // the first pair stays
}

// Ties each visible column to the operation a click runs and to the settings method that decides
// whether the cell may change. IsEditable and OnSubItemClick work from these pairs.
void CListCtrlOstrelCmpSettings::InitSubItemMaps() {
  m_mapClick.clear();
  m_mapEditHandlers.clear();
  using S = COstrelCmpSettings;
  AddClickInfo(GetSICpKey(), &CListCtrlOstrelCmpSettings::OnCpKey, &S::OnUpdateCpKeyEx);
  AddClickInfo(GetSICpIgnore(), &CListCtrlOstrelCmpSettings::OnCpIgnore, &S::OnUpdateCpIgnoreEx);
  AddClickInfo(GetSICpLeftTrim(), &CListCtrlOstrelCmpSettings::OnCpLeftTrim, &S::OnUpdateCpLeftTrimEx);
  AddClickInfo(GetSICpRightTrim(), &CListCtrlOstrelCmpSettings::OnCpRightTrim, &S::OnUpdateCpRightTrimEx);
  AddClickInfo(GetSICpCaseInsensitive(), &CListCtrlOstrelCmpSettings::OnCpCaseInsensitive, &S::OnUpdateCpCaseInsensitiveEx);
  AddClickInfo(GetSICpNillIsNull(), &CListCtrlOstrelCmpSettings::OnCpNillIsNull, &S::OnUpdateCpNillIsNullEx);
  AddClickInfo(GetSICpZeroIsNull(), &CListCtrlOstrelCmpSettings::OnCpZeroIsNull, &S::OnUpdateCpZeroIsNullEx);
  AddClickInfo(GetSICpExcludeSelect(), &CListCtrlOstrelCmpSettings::OnCpExcludeSelect, &S::OnUpdateCpExcludeSelectEx);
  // A null operation marks a column edited through a drop-down: a click toggles nothing, yet the
  // state method still tells IsEditable whether the cell can be edited.
  AddClickInfo(GetSICpParseTypeSQL(), nullptr, &S::OnUpdateCpParseTypeEx);
  AddClickInfo(GetSIUpExcludeUpdate(), &CListCtrlOstrelCmpSettings::OnUpExcludeUpdate, &S::OnUpdateUpExcludeUpdateEx);
  AddClickInfo(GetSIUpRightTrim(), &CListCtrlOstrelCmpSettings::OnUpRightTrim, &S::OnUpdateUpRightTrimEx);
  AddClickInfo(GetSIUpNillIsNull(), &CListCtrlOstrelCmpSettings::OnUpNillIsNull, &S::OnUpdateUpNillIsNullEx);
  AddClickInfo(GetSIUpZeroIsNull(), &CListCtrlOstrelCmpSettings::OnUpZeroIsNull, &S::OnUpdateUpZeroIsNullEx);
  AddClickInfo(GetSIInitialValue(), nullptr, &S::OnUpdateUpInitialValueEx);
  AddClickInfo(GetSIUpStamp(), &CListCtrlOstrelCmpSettings::OnUpStamp, &S::OnUpdateUpStampEx);
  AddClickInfo(GetSICountUniqueDif(), &CListCtrlOstrelCmpSettings::OnCountUniqueDif, &S::OnUpdateCountUniqueDifEx);
  AddClickInfo(GetSISetHide(), &CListCtrlOstrelCmpSettings::OnSetHide, &S::OnUpdateSetHideEx);
  AddClickInfo(GetSIExt(), nullptr, &S::OnUpdateSetExtEx);
  // A drop-down editor's commit stores its text and hides it.
  using Load = void (CListCtrlOstrelCmpSettings::*)(int32_t, int32_t);
  using Commit = int32_t (CListCtrlOstrelCmpSettings::*)(const std::string&);
  auto edit = [this](int32_t sub, Load load, CQVComboBoxEdit* CListCtrlOstrelCmpSettings::*editor, Commit commit) {
    if (sub < 0) return;
    std::function<void(int32_t, int32_t, int32_t)> end;
    // Without a commit the end handler stays empty. That is the parse type's case: its list is
    // read-only, and OnParseTypeCDChange applies a choice as soon as it is made.
    if (commit)
      end = [this, editor, commit](int32_t, int32_t, int32_t) {
        // The editor is looked up through its member when editing ends, not when the handler is
        // made, because on the first SetUpDo this code runs before CreateEditors and the pointer
        // is still null.
        if (CQVComboBoxEdit* e = this->*editor) {
          (this->*commit)(e->GetValue().utf8_string());
          e->Hide();
        }
      };
    SetEditHandlers(uint32_t(sub), [this, load](int32_t r, int32_t c) { (this->*load)(r, c); }, std::move(end));
  };
  edit(GetSIInitialValue(), &CListCtrlOstrelCmpSettings::SetEditInitialValue,
       &CListCtrlOstrelCmpSettings::m_pEditInitialValue, &CListCtrlOstrelCmpSettings::OnEndEditInitialValue);
  edit(GetSIExt(), &CListCtrlOstrelCmpSettings::SetEditExt, &CListCtrlOstrelCmpSettings::m_pEditExt,
       &CListCtrlOstrelCmpSettings::OnEndEditExt);
  edit(GetSICpParseTypeSQL(), &CListCtrlOstrelCmpSettings::SetEditParseTypeCD,
       &CListCtrlOstrelCmpSettings::m_pEditParseType, nullptr);
}

void CListCtrlOstrelCmpSettings::CreateEditors() {
  auto make = [this](CQVComboBoxEdit*& e, int id, long style) {
    // An editor that already exists is kept, so rebuilding the columns neither creates a second
    // window nor loses the contents and limits set below.
    if (e) return;
    e = new CQVComboBoxEdit(this);
    e->SetHasStrings(true);
    e->Create(this, id, wxPoint(0, 0), wxSize(20, 200), style);
    e->Hide();
  };
  make(m_pEditInitialValue, ID_INITIAL_VALUE_EDIT, wxCB_DROPDOWN);
  make(m_pEditExt, ID_EXT_EDIT, wxCB_DROPDOWN);
  // Has to be read before the next line creates the editor; afterwards the pointer is never null
  // and the one-time setup would be skipped.
  const bool fill = !m_pEditParseType;
  make(m_pEditParseType, ID_PARSE_TYPE_EDIT, wxCB_DROPDOWN | wxCB_READONLY);
  if (fill) {
    m_pEditInitialValue->SetMaxLength(256);
    m_pEditExt->SetMaxLength(20);
    PopulateParseTypeCD();
  }
  // Done on every rebuild, since a column's position may have changed. Columns that are hidden get
  // no editor.
  if (GetSIInitialValue() >= 0) AddSubItemEdit(uint32_t(GetSIInitialValue()), m_pEditInitialValue);
  if (GetSIExt() >= 0) AddSubItemEdit(uint32_t(GetSIExt()), m_pEditExt);
  if (GetSICpParseTypeSQL() >= 0) AddSubItemEdit(uint32_t(GetSICpParseTypeSQL()), m_pEditParseType);
}

namespace {
// This side's settings row at the list position, null when it has none.
const tagTDOstrelCmpSettingsBuf* OwnRow(COstrelCmpSettings* s, uint32_t side, int32_t row,
                                        const tagTDOstrelCmpSettingsBuf** other = nullptr) {
  // The position is checked before it is turned into an item id. A negative row, such as no focus,
  // is ruled out first because it would become a huge unsigned number.
  if (!s || row < 0 || uint64_t(row) >= s->GetItemCountBase()) return nullptr;
  tagTDOstrelCmpSettingsBuf *own = nullptr, *oth = nullptr;
  bool missing = false;
  const PlaceHolderType* ph = nullptr;
  // Fetches both sides in one call. The other side's row is handed back just when the caller
  // passes a place for it; IsEditable needs it for the state methods.
  s->GetItemInfo(int(side), s->GetItemID(uint64_t(row)), own, oth, missing, ph);
  if (other) *other = oth;
  return own;
}
}  // namespace

bool CListCtrlOstrelCmpSettings::IsEditable(uint32_t row, int32_t subItem) {
  COstrelCmpSettings* s = GetCmpSettings();
  const tagTDOstrelCmpSettingsBuf* other = nullptr;
  const tagTDOstrelCmpSettingsBuf* own = OwnRow(s, m_nSide, int32_t(row), &other);
  auto it = m_mapClick.find(subItem);
  // A cell can change only if this side has a settings row there and the column is in the click
  // map.
  if (!own || it == m_mapClick.end()) return false;
  // A column registered without a state method has no further condition.
  if (!it->second.second) return true;
  bool en = false, check = false, third = false;
  (s->*it->second.second)(int(m_nSide), own, other, en, check, third);
  // The state method also reports check and third states, which do not matter here; the enabled
  // flag alone decides.
  return en;
}

// Shared by the Space key and the mouse. It returns true just when an operation was run; an
// excluded click, a column without an operation or a cell that is not editable gives false.
bool CListCtrlOstrelCmpSettings::OnSubItemClick(int32_t row, int32_t subItem, bool alt) {
  const COstrelSvcCmpMatchCol* tool = GetSvcMatchCol();
  // Tested again although the mouse handler has looked already: that call is deferred, and Space
  // arrives here without any such test.
  const bool toolActive = tool && tool->IsActive();
  if (!settingslist::ClickToggles(row, alt, toolActive)) return false;
  auto it = m_mapClick.find(subItem);
  if (it == m_mapClick.end() || !it->second.first) return false;
  if (!IsEditable(uint32_t(row), subItem)) return false;
  (this->*it->second.first)();
  return true;
}

// Passes a command to the service pane along with the data column it concerns, or -1 when this
// side has no data object. If the pane is of another type the command is dropped.
void CListCtrlOstrelCmpSettings::RunCp(int command, const char* doCol) {
  COstrelSvcPaneCmp* svc = dynamic_cast<COstrelSvcPaneCmp*>(GetSvcPane());
  CDOstrelCmpSettings* d = GetDoSettings();
  if (svc) svc->OnCpCommand(command, d ? int32_t(d->GetDataObjectCol(doCol, false)) : -1);
}

void CListCtrlOstrelCmpSettings::SetEditInitialValue(int32_t row, int32_t) {
  if (!m_pEditInitialValue) return;
  const tagTDOstrelCmpSettingsBuf* own = OwnRow(GetCmpSettings(), m_nSide, row);
  m_pEditInitialValue->ResetContent();
  // An empty entry always comes first, so the value can be cleared from the list. A row whose
  // initial value is "0" yields the entries "" and "0" with the second selected; a null value
  // leaves the empty one selected.
  int last = m_pEditInitialValue->AddItem("", nullptr);
  if (own && own->initial_value_ind != SQL_NULL_DATA) last = m_pEditInitialValue->AddItem(own->initial_value, nullptr);
  m_pEditInitialValue->SetCurSel(last);
}

void CListCtrlOstrelCmpSettings::PopulateExt() {
  if (!m_pEditExt) return;
  m_pEditExt->ResetContent();
  // The choices are the extensions known to the repository pool. Without a pool the list is empty,
  // and text can still be typed.
  if (COstrelDsPoolRepository* pool = COstrelComFcd::Get()->GetRepositoryPool())
    for (const std::string* e : pool->GetExts())
      if (e) m_pEditExt->AddItem(e->c_str(), nullptr);
}

void CListCtrlOstrelCmpSettings::SetEditExt(int32_t row, int32_t) {
  if (!m_pEditExt) return;
  // Typing goes on undisturbed while the edit box has the focus.
  const wxWindow* focus = wxWindow::FindFocus();
  if (focus && focus != m_pEditExt && (focus->GetParent() == m_pEditExt || focus == m_pEditExt->GetTextCtrl())) return;
  // Refilled at each edit, so extensions added to the pool since the last one are offered.
  PopulateExt();
  m_pEditExt->SetCurSel(-1);
  const tagTDOstrelCmpSettingsBuf* own = OwnRow(GetCmpSettings(), m_nSide, row);
  // A null extension is shown as empty text, and so is a row this side does not have.
  m_pEditExt->SetValue(wxString::FromUTF8(own && own->ext_ind != SQL_NULL_DATA ? own->ext : ""));
  m_pEditExt->SelectAll();
}

void CListCtrlOstrelCmpSettings::PopulateParseTypeCD() {
  if (!m_pEditParseType) return;
  m_pEditParseType->ResetContent();
  // Each entry shows the label and carries a raw pointer to the type's code, which is read back
  // later. The combo box does not own that text, so the codes must outlive it. The cast is there
  // because item data is an untyped, non-const pointer.
  for (const PARSETYPE* p : PARSETYPE::GetValues())
    m_pEditParseType->AddItem(p->GetLabel(), const_cast<char*>(p->GetCD()));
}

void CListCtrlOstrelCmpSettings::SetEditParseTypeCD(int32_t row, int32_t) {
  if (!m_pEditParseType) return;
  m_pEditParseType->SetCurSel(-1);
  // Collects the codes in list order so that the overload called below can answer with a position
  // that is directly usable as a selection.
  std::vector<std::string> codes;
  for (int i = 0; i < int(m_pEditParseType->GetCount()); ++i) {
    const char* cd = static_cast<const char*>(m_pEditParseType->GetItemDataPtr(i));
    codes.emplace_back(cd ? cd : "");
  }
  const int32_t at = SetEditParseTypeCD(OwnRow(GetCmpSettings(), m_nSide, row), codes);
  // A negative answer leaves the drop-down without a selection, as cleared above.
  if (at >= 0) m_pEditParseType->SetCurSel(at);
}

void CListCtrlOstrelCmpSettings::OnExtChange() { ApplyChoice(m_pEditExt, "ext"); }
void CListCtrlOstrelCmpSettings::OnInitialValueChange() { ApplyChoice(m_pEditInitialValue, "initial_value"); }

void CListCtrlOstrelCmpSettings::ApplyChoice(CQVComboBoxEdit* e, const char* doCol) {
  const int sel = e ? e->GetSelection() : -1;
  COstrelSvcPaneCmp* svc = dynamic_cast<COstrelSvcPaneCmp*>(GetSvcPane());
  CDOstrelCmpSettings* d = GetDoSettings();
  // Without a picked entry there is nothing to apply; the same holds when the pane or the data
  // object is missing.
  if (sel < 0 || !svc || !d) return;
  const std::string text = e->GetItemText(sel);
  // The empty entry is sent as a null pointer, which keeps "no value" apart from a text value.
  const char* value = text.empty() ? nullptr : text.c_str();
  const int32_t col = int32_t(d->GetDataObjectCol(doCol, false));
  if (e == m_pEditExt) svc->OnSetExt(value, col);
  else svc->OnUpInitialValue(value, col);
}

void CListCtrlOstrelCmpSettings::OnParseTypeCDChange() {
  const int sel = m_pEditParseType ? m_pEditParseType->GetSelection() : -1;
  if (sel < 0) return;
  const char* cd = static_cast<const char*>(m_pEditParseType->GetItemDataPtr(sel));
  const PARSETYPE& t = PARSETYPE::GetFromCD(cd ? cd : "");
  // The choice is sent as the menu command belonging to that parse type, so it is handled by the
  // same code as picking that command from a menu.
  wxCommandEvent cmd(wxEVT_MENU, int(t.GetCommandID()));
  cmd.SetEventObject(this);
  ProcessWindowEvent(cmd);
}

void CListCtrlOstrelCmpSettings::GetEffectiveItemSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids,
                                                              std::set<int64_t>& set, SettingsRow*& mine,
                                                              SettingsRow*& other, bool& missing,
                                                              const PlaceHolderType*& placeHolder) {
  // Reads the Ctrl key at the moment of the call and leaves the work to the overload below, which
  // takes it as an argument and does not depend on the keyboard.
  GetEffectiveItemSettingsInfo(items, ids, set, mine, other, missing, placeHolder, wxGetKeyState(WXK_CONTROL));
}

void CListCtrlOstrelCmpSettings::GetEffectiveItemSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids,
                                                              std::set<int64_t>& set, SettingsRow*& mine,
                                                              SettingsRow*& other, bool& missing,
                                                              const PlaceHolderType*& placeHolder, bool ctrl) {
  // Clearing first means that an early return leaves the caller with empty lists instead of
  // results from an earlier call.
  ClearSettingsInfo(items, ids, set, mine, other, missing, placeHolder);
  COstrelCmpSettings* s = GetCmpSettings();
  const int32_t focus = GetSelectionMark(), col = GetCurrentSubItem();
  if (!s || focus < 0 || col < 0 || focus >= GetItemCount()) return;
  auto idOf = [s](int32_t r) { return int64_t(s->GetItemID(uint64_t(r))); };
  // The focused row goes in first, and the last line depends on that: mine, other and the missing
  // state describe ids.front().
  items.push_back(focus);
  ids.push_back(idOf(focus));
  // With Ctrl held the focused row alone is used, whatever else is selected.
  if (!ctrl) {
    std::vector<int32_t> rows;
    // If the focused row is selected as a whole, the rows with selected text are taken and the
    // column set stays empty. If just the focused cell is selected, the selected columns are
    // gathered too, as data columns rather than list positions. A focus outside the selection
    // ignores the selection.
    if (IsTextSelected(focus)) {
      GetSelectedTextItems(rows);
    } else if (IsTextSelected(focus, col)) {
      std::vector<int32_t> cols;
      GetSelectedText(rows, cols);
      for (int32_t c : cols) {
        const int32_t rsCol = GetSubItemResultSetCol(c);
        if (rsCol >= 0) set.insert(rsCol);
      }
    }
    // The focused row is already in the lists and is skipped, so no row appears twice. With focus
    // on 3 and rows 2, 3 and 5 selected, items becomes 3, 2, 5.
    for (int32_t r : rows)
      if (r != focus) {
        items.push_back(r);
        ids.push_back(idOf(r));
      }
  }
  s->GetItemInfo(int(m_nSide), uint64_t(ids.front()), mine, other, missing, placeHolder);
}

// ---- text selection of a group ------------------------------------------------------------

void CListCtrlOstrelCmpSettings::SelectTextColumns(GROUP group) {
  SelectTextColumns(group, wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CONTROL));
}

void CListCtrlOstrelCmpSettings::SelectTextColumns(GROUP group, bool shift, bool ctrl) {
  const std::set<int32_t>& cols = GetSubItems(group);
  if (cols.empty()) return;
  // The set is ordered, so this is the leftmost column of the group.
  const int32_t first = *cols.begin();
  // Extending needs something to extend from: an anchor, or with Ctrl an existing text selection.
  // Otherwise Shift is ignored and a new selection starts.
  if (shift && (GetSubItemSel().HasAnchor() || (HasTextSelection() && ctrl))) {
    SetSelectTextSubItemEnd(first, ctrl);
  } else {
    ClearRowSelection();
    SelectTextSubItem(first, ctrl);
  }
  // The remaining columns are selected one at a time and not as a span, so a column lying between
  // them that belongs to another group is not picked up by this loop.
  for (int32_t c : cols)
    if (c != first) GetSubItemSel().SelectRange(c, c, true);
  Refresh();
}

// ---- show-column commands and refresh -----------------------------------------------------

void CListCtrlOstrelCmpSettings::GetShowColState(int command, bool& enabled, bool& checked) const {
  enabled = checked = false;
  const tagShowCmd* c = FindShowCmd(command);
  if (!c || !m_pWndSettings) return;
  // The update column's command depends on updates being applicable; the others are enabled
  // whenever the window exists. An unknown command leaves both flags false.
  enabled = command != 1122 || m_pWndSettings->IsUpdatesApplicable();
  checked = (m_pWndSettings->*c->m_fnIs)();
}

namespace {
void FlipShow(CWndOstrelCmpSettings* w, int command) {
  const tagShowCmd* c = FindShowCmd(command);
  // Does the same toggle as the bound menu handlers, for callers that use the methods below
  // directly. A null window or unknown command does nothing.
  if (w && c) (w->*c->m_fnShow)(!(w->*c->m_fnIs)());
}
}  // namespace

void CListCtrlOstrelCmpSettings::OnShowColMatch() { FlipShow(m_pWndSettings, 656); }
void CListCtrlOstrelCmpSettings::OnShowColID() { FlipShow(m_pWndSettings, 657); }
void CListCtrlOstrelCmpSettings::OnShowColComparison() { FlipShow(m_pWndSettings, 1093); }
void CListCtrlOstrelCmpSettings::OnShowColUpdate() { FlipShow(m_pWndSettings, 1122); }
void CListCtrlOstrelCmpSettings::OnShowDataType() { FlipShow(m_pWndSettings, 1199); }
void CListCtrlOstrelCmpSettings::OnShowSQLDataType() { FlipShow(m_pWndSettings, 1200); }
void CListCtrlOstrelCmpSettings::OnShowColumnSize() { FlipShow(m_pWndSettings, 1265); }
void CListCtrlOstrelCmpSettings::OnShowDecimalDigits() { FlipShow(m_pWndSettings, 1266); }
void CListCtrlOstrelCmpSettings::OnShowDescUnsigned() { FlipShow(m_pWndSettings, 1377); }
void CListCtrlOstrelCmpSettings::OnShowCountUniqueDif() { FlipShow(m_pWndSettings, 2016); }

bool CListCtrlOstrelCmpSettings::IsRetrieveOnDemand() const {
  const IWndCmpSubject* w = GetWndCmpSubject();
  // Without a subject window the answer is false.
  return w && w->IsRetrieveOnDemand();
}

namespace {

// This side's settings row of a list row; null when the side has no such column.
const tagTDOstrelCmpSettingsBuf* SideRow(COstrelCmpSettings* s, uint32_t side, int32_t item) {
  // The bound here is GetItemCount, while OwnRow checks against GetItemCountBase, so the two
  // helpers are not interchangeable.
  if (!s || item < 0 || uint64_t(item) >= s->GetItemCount()) return nullptr;
  return s->GetRowFromItemID(int(side & 1), s->GetItemID(uint64_t(item)));
}

// A column the side selects and shows, by its name.
const char* ShownColumnName(const tagTDOstrelCmpSettingsBuf* row) {
  // The fields ending in _ind hold SQL_NULL_DATA when their value is null and are tested before
  // the value is used.
  if (!row || !COstrelCmpSettings::isSelect(row) || row->column_name_ind == SQL_NULL_DATA) return nullptr;
  // Just an explicit zero hides the column; a null visibility counts as shown.
  if (row->visible_ind_ind != SQL_NULL_DATA && row->visible_ind == 0) return nullptr;
  return row->column_name;
}

}  // namespace

bool CListCtrlOstrelCmpSettings::IsHotTrackItem(int32_t item, int32_t resultSetCol) {
  CDOstrelCmpSettings* d = GetDoSettings();
  // Only the name column acts as a link. The negative test has to come before the cast, because -1
  // would turn into the largest unsigned value and could match a column that was not found.
  if (!d || resultSetCol < 0 || uint32_t(resultSetCol) != d->GetDataObjectCol("column_name", false)) return false;
  return ShownColumnName(SideRow(GetCmpSettings(), m_nSide, item)) != nullptr;
}

void CListCtrlOstrelCmpSettings::GetHotTrackItemMicroHelp(std::string& text, int32_t) { text = "Find in display"; }

void CListCtrlOstrelCmpSettings::OnHotTrackItem(int32_t item, int32_t) {
  IWndCmpSubject* w = GetWndCmpSubject();
  // Looks the name up again instead of relying on the earlier IsHotTrackItem answer, as the row
  // may have changed in between.
  const char* name = ShownColumnName(SideRow(GetCmpSettings(), m_nSide, item));
  if (w && name) w->FindInDisplay(m_nSide & 1, name, true);
}

int32_t CListCtrlOstrelCmpSettings::OnFindInDisplay() {
  std::string text;
  // Uses the menu's own enabling test as the gate, so the command cannot run in a state where the
  // menu shows it disabled. Success also means the focused row exists, which the use of row below
  // relies on; the caption is discarded.
  if (!OnUpdateFindInDisplay(text)) return -1;
  IWndCmpSubject* w = GetWndCmpSubject();
  const tagTDOstrelCmpSettingsBuf* row = SideRow(GetCmpSettings(), m_nSide, GetFocusItem());
  return w ? w->FindInDisplay(m_nSide & 1, row->column_name, true) : -1;
}

// Fills in the caption even when the answer is false, so a disabled menu item still has proper
// text.
bool CListCtrlOstrelCmpSettings::OnUpdateFindInDisplay(std::string& text) {
  const tagTDOstrelCmpSettingsBuf* row = SideRow(GetCmpSettings(), m_nSide, GetFocusItem());
  const bool named = row && row->column_name_ind != SQL_NULL_DATA;
  // The name is cut to what a menu shows.
  text = named ? QVFormatMessage("Find %1!s! In Display", {std::string(row->column_name).substr(0, 64)})
               : "Find In Display";
  const COstrelCmpBase* cmp = SubjectCmp(GetCmpSettings());
  // The column must be one this side selects, and the comparison must not be active.
  return row && cmp && !cmp->IsSetActive() && COstrelCmpSettings::isSelect(row);
}

int32_t CListCtrlOstrelCmpSettings::OnFileRefresh() {
  COstrelCmpBase* cmp = SubjectCmp(GetCmpSettings());
  // Returns 1 both when there is no comparison and when the user declines; otherwise the result is
  // that of RefreshSettings.
  if (!cmp) return 1;
  // The question is put just when RefreshAsks finds a reason for it in the comparison's state; if
  // not, the refresh goes ahead without a prompt. Any answer but Yes, including closing the box,
  // leaves the data alone.
  if (settingslist::RefreshAsks(IsRetrieveOnDemand(), cmp->HasData(), cmp->AllowContinue(), cmp->IsRetrieved()) &&
      CQVMsg::DisplayMessage(MSGTYPE::QUESTION,
                             "Refresh settings will clear comparison data.\nDo you want to continue?",
                             qvmb::MB_YESNO | qvmb::MB_ICONQUESTION, "OnFileRefresh", this, 0) != qvmb::IDYES)
    return 1;
  return cmp->RefreshSettings(0);
}

bool CListCtrlOstrelCmpSettings::OnUpdateFileRefresh() {
  COstrelCmpBase* cmp = SubjectCmp(GetCmpSettings());
  // Both this list and the comparison must be idle. The tests are separate because either can be
  // active without the other.
  return cmp && !IsSetActive() && !cmp->IsSetActive();
}
