/*
 * Runs a pane that offers a list of named items, a name edit that takes the list's place during
 * New and Rename, and a detail window for the chosen item. The list's first row is blank and
 * stands for no item. m_nRemembered holds the last accepted row, while the list's own selection
 * may already be the row the user has just picked; the gap between them is what lets a refused
 * change be undone. m_bNew and m_bNameEdit record whether an unsaved item or a name is being
 * edited, and nearly every command and enabling test reads them. Leaving an item goes through
 * AllowChange and Validate before the detail is loaded again.
 */
#include "tlymmn/tabs/wndostrelitem.h"

#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <cctype>

#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tabs/itemrules.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

// Indexed by pane number; the constructor does the reverse and turns ITEMF_SIDE1 back into m_nID
// 1.
const uint32_t CWndOstrelItem::ITEMF_DO[2] = {0, ITEMF_SIDE1};

namespace {

// The row ID itself is packed into the pointer-sized item data; the pointer is never followed.
// RowData(-1) marks the blank row.
void* RowData(int64_t rowID) { return reinterpret_cast<void*>(static_cast<intptr_t>(rowID)); }

}  // namespace

CWndOstrelItem::CWndOstrelItem(wxWindow* parent, uint32_t flags)
    : CWndOstrelTabpg(parent),
      m_bUseTitle((flags & ITEMF_TITLE) != 0),
      m_bUseStatusWnd((flags & ITEMF_STATUS) != 0),
      m_bUsePropertiesGrid((flags & ITEMF_PROPERTIES) != 0),
      m_nID((flags & ITEMF_SIDE1) ? 1 : 0) {
  Bind(wxEVT_SIZE, &CWndOstrelItem::OnSize, this);
  // Each command needs both bindings: OnMenu runs it and OnUpdate sets its text and enabled state.
  for (int id : {ID_ITEM_BAR, ID_FILE_NEW, ID_FILE_DELETE, ID_FILE_RENAME, ID_FILE_REFRESH, ID_REFRESH_ALL}) {
    Bind(wxEVT_MENU, &CWndOstrelItem::OnMenu, this, id);
    Bind(wxEVT_UPDATE_UI, &CWndOstrelItem::OnUpdate, this, id);
  }
}

CWndOstrelItem::~CWndOstrelItem() = default;

// ---- creation -------------------------------------------------------------------

bool CWndOstrelItem::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  if (!CWndOstrelTabpg::CreateOnDemand(parent, rect)) return false;
  // A pane without its bar or detail is no pane; its owner keeps the
  // object and learns of the failure.
  return OnCreate() == 0;
}

int CWndOstrelItem::OnCreate() {
  // The controls come first, because PopulateComboBox and RecalcView at the end work on them. A
  // control that fails is reset to null, which the other methods test for, and -1 is returned.
  const int comboCy = GetCharHeight() + FromDIP(10);
  m_pItems = new CQVComboBoxEx;
  m_pItems->SetHasStrings(true);
  if (!m_pItems->Create(this, ID_ITEM_LIST, wxPoint(0, 0), wxSize(GetClientSize().x, -1),
                        wxCB_READONLY | wxTAB_TRAVERSAL | wxCLIP_SIBLINGS)) {
    m_pItems = nullptr;
    return -1;
  }
  m_pItems->SetPopupMaxHeight(comboCy * 10);
  std::string tip;
  if (OnTTNeedText(ID_ITEM_LIST, tip)) m_pItems->SetToolTip(QVWx(tip));
  m_pItems->Bind(wxEVT_COMBOBOX, &CWndOstrelItem::OnComboSel, this);
  m_pName = new CQVEdit;
  if (!m_pName->Create(this, ID_NAME_EDIT, "name", wxPoint(0, 0), wxSize(GetClientSize().x, -1),
                       wxTAB_TRAVERSAL | wxCLIP_SIBLINGS)) {
    m_pName = nullptr;
    return -1;
  }
  // The edit starts hidden since the list holds the bar until New or Rename.
  m_pName->Hide();
  m_pName->SetMaxLength(GetNameLimit());
  if (m_pDetail && m_pDetail->CreateDetail()) {
    // Takes the detail's size as it was created, before RecalcView below fits it to the pane.
    if (wxWindow* d = m_pDetail->GetDetailWnd()) m_szDetail = d->GetSize();
  }
  m_pItems->SetMenuID(GetItemMenuResourceID());
  PopulateComboBox();
  RecalcView();
  return 0;
}

// ---- the item list ----------------------------------------------------------------

int CWndOstrelItem::AddEmptyItem() {
  if (!m_pItems) return -1;
  // Callers add this right after emptying the list, so the blank row has index 0. Tests such as
  // "selection <= 0" rely on that to mean no item.
  return m_pItems->InsertString(-1, "", RowData(-1), ImageInfo());
}

int CWndOstrelItem::AddItem(const char* name, int64_t rowID) {
  if (!m_pItems) return -1;
  ImageInfo image;
  GetImageInfo(image, rowID);
  return m_pItems->InsertString(-1, name ? name : "", RowData(rowID), image);
}

// Leaves only the blank row, selected and remembered.
void CWndOstrelItem::ResetComboBox() {
  if (!m_pItems) return;
  m_pItems->ResetContent();
  AddEmptyItem();
  SelectRemembered(0);
}

void CWndOstrelItem::Clear() {
  ResetComboBox();
  if (m_pDetail) m_pDetail->OnResetItem();
}

// Moves the visible selection and the accepted row together. Use it for a change that is accepted
// or being undone; setting the list alone leaves m_nRemembered at the old row.
void CWndOstrelItem::SelectRemembered(int index) {
  if (!m_pItems) return;
  m_nRemembered = m_pItems->SetCurSel(index);
}

int CWndOstrelItem::GetIndexFromRowID(int64_t rowID) const {
  return m_pItems ? m_pItems->FindItemDataPtr(RowData(rowID)) : -1;
}

// An index out of range gives -1, the same value as the blank row, so callers need only one test
// for no item.
int64_t CWndOstrelItem::GetRowID(int index) const {
  if (!m_pItems || index < 0 || index >= int(m_pItems->GetCount())) return -1;
  return static_cast<int64_t>(m_pItems->GetItemData(index));
}

// Reads the live selection, which during a change is already the new row.
int64_t CWndOstrelItem::GetRowID() const { return m_pItems ? GetRowID(m_pItems->GetSelection()) : -1; }

// Reads the accepted row, which during a change is still the old one.
int64_t CWndOstrelItem::GetRowIDFromIndex() const { return m_nRemembered < 0 ? -1 : GetRowID(m_nRemembered); }

// Gives null for a new item, the blank row or no selection. Otherwise the pointer refers to
// m_strItemName and lasts until the next call overwrites that member.
const char* CWndOstrelItem::GetItemName(const char*& name) const {
  name = nullptr;
  if (m_bNew || !m_pItems) return name;
  const int sel = m_pItems->GetSelection();
  if (sel <= 0) return name;
  m_strItemName = m_pItems->GetItemText(sel);
  return name = m_strItemName.c_str();
}

// Same lookup with null turned into an empty string, and the text copied so that it outlives later
// calls.
const std::string& CWndOstrelItem::GetItemName(std::string& name) const {
  const char* p = nullptr;
  GetItemName(p);
  name = p ? p : "";
  return name;
}

bool CWndOstrelItem::HasName() const {
  std::string name;
  return !GetItemName(name).empty();
}

bool CWndOstrelItem::IsNameModified() const { return m_bNameEdit && m_pName && m_pName->IsModified(); }

void CWndOstrelItem::SetItem(int index, const char* name) {
  if (m_pItems) m_pItems->UpdateString(index, name ? name : "");
}

// Drops a new item or a typed name without validating, so unsaved input must be dealt with before
// this is called.
void CWndOstrelItem::ResetItem() {
  if (m_bNameEdit) ShowNameEdit(false);
  m_bNew = m_bNameEdit = false;
  if (m_pDetail) m_pDetail->OnResetItem();
}

void CWndOstrelItem::PopulateComboBox() {
  if (!m_pItems) return;
  ResetItem();
  m_pItems->ResetContent();
  AddEmptyItem();
  // Items are sorted here and not by the list, after the blank row is in place, so that row stays
  // first. The compare ignores case, and being stable it keeps "abc" and "ABC" in the order
  // GetItemData gave them. The unsigned char casts are needed because tolower is undefined for
  // negative values. The blank row ends up selected, so a caller wanting the old item must choose
  // it again.
  std::vector<std::pair<std::string, int64_t>> items;
  GetItemData(items);
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  for (const auto& [name, rowID] : items) AddItem(name.c_str(), rowID);
  SelectRemembered(0);
}

// Collects every row, the blank one included, so that m_nRemembered is also the right index into
// the names.
bool CWndOstrelItem::IsUniqueItemName(const char* name) {
  std::vector<std::string> names;
  if (m_pItems)
    for (unsigned i = 0; i < m_pItems->GetCount(); ++i) names.push_back(m_pItems->GetItemText(int(i)));
  return ostrelitem::IsUniqueItemName(names, m_nRemembered, m_bNew, name ? name : "");
}

// ---- choosing an item ---------------------------------------------------------------

void CWndOstrelItem::OnComboSel(wxCommandEvent& event) {
  if (event.GetId() != ID_ITEM_LIST) {
    event.Skip();
    return;
  }
  OnCbnSelchangeComboBox();
}

void CWndOstrelItem::OnCbnSelchangeComboBox() {
  if (!IsValid() || !m_pItems) return;
  // The list has already moved to the new row, while GetItemOid and m_nRemembered are read for the
  // item being left. Going from row 2 to row 5, index is 5 and m_nRemembered is 2.
  const int index = m_pItems->GetSelection();
  const int64_t rowID = GetRowID(index);
  const long oldOid = GetItemOid();
  std::string name;
  const long newOid = rowID == -1 ? -1 : GetItemInfo(rowID, name);
  // With no accepted row there is nothing to validate. On refusal the list goes back to the old
  // row, 2 in the case above.
  if (m_nRemembered >= 0 && !AllowChange(newOid, VALIDATE_CHANGE)) {
    SelectRemembered(m_nRemembered);
    ShowLastMessage("OnCbnSelchangeComboBox");
    return;
  }
  // A second chance to refuse, for derived code: any nonzero result undoes the selection the same
  // way.
  if (OnItemChange(oldOid, newOid, rowID == -1 ? nullptr : name.c_str()) != 0) {
    SelectRemembered(m_nRemembered);
    ShowLastMessage("OnCbnSelchangeComboBox");
    return;
  }
  // From here the change is accepted. The row is remembered before the detail loads and the
  // notifications go out, so code they call sees the new item.
  SelectRemembered(index);
  if (m_pDetail) m_pDetail->OnSetCurItem(rowID);
  if (IsItemNameChangeOnSelChange()) OnItemNameChanged();
  OnItemChanged(newOid);
}

// Validates only when there is something to lose: a real or new item with changes. Validate may
// store a changed name, so asking is not free of effects.
bool CWndOstrelItem::AllowChange(uint32_t flags) {
  if (IsValid() && (IsValidItem() || m_bNew) && IsModified()) return Validate(flags) == 0;
  return true;
}

// Gives the row's index, or a negative value when the current item may not be left or the row
// isn't found.
int CWndOstrelItem::SetCurItem(int64_t rowID, uint32_t flags) {
  if (!AllowChange(0, flags)) return -1;
  const int index = GetIndexFromRowID(rowID);
  if (index < 0 || !m_pItems) return index;
  // Here m_nRemembered is left alone on purpose, so the handler can return to the old row. The
  // index returned at the end doesn't tell whether the handler accepted the change.
  if (flags & SCI_NOTIFY) {
    // The whole change procedure runs, as for the user's own choice.
    m_pItems->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, ID_ITEM_LIST);
    event.SetEventObject(m_pItems);
    event.SetInt(index);
    m_pItems->ProcessWindowEvent(event);
  } else {
    SelectRemembered(index);
    if (m_pDetail) m_pDetail->OnSetCurItem(rowID);
  }
  return index;
}

// ---- state -------------------------------------------------------------------------

bool CWndOstrelItem::IsModified() {
  // A new item counts as modified from the start, even with nothing typed, so leaving it is
  // validated.
  if (m_bNew) return true;
  if (!IsValidItem()) return false;
  if (IsNameModified()) return true;
  return m_pDetail && m_pDetail->IsModified();
}

// A new item can be deleted too, which means abandoning it.
bool CWndOstrelItem::AllowDelete() {
  if (!m_bNew && !IsValidItem()) return false;
  return !IsActive() && !IsSetActive();
}

bool CWndOstrelItem::AllowRefreshAll() {
  NODE* node = GetNode();
  return node && !node->IsMissingSide(int(m_nID)) && !IsActive() && !IsSetActive() && !m_bNameEdit;
}

// Stays on during a rename, because a second Rename commits the name. It is off for a new item,
// whose name is being edited anyway.
bool CWndOstrelItem::IsEnableFileRename() {
  return !m_bNew && (m_bNameEdit || IsValidItem()) && !IsActive() && !IsSetActive();
}

bool CWndOstrelItem::IsEnableItemBar() { return !IsActive() && !IsSetActive(); }

bool CWndOstrelItem::IsFocusInList() const {
  // Focus may sit on a child window of the combo box, so the parents are searched as well.
  const wxWindow* focus = wxWindow::FindFocus();
  for (; focus; focus = focus->GetParent())
    if (focus == m_pItems) return true;
  return false;
}

bool CWndOstrelItem::IsEnableFileRefresh() {
  // With focus in the list, Refresh means reloading all items. Elsewhere it reverts the current
  // item, so it needs a changed detail or an open name edit.
  if (!m_bNameEdit && IsFocusInList()) return AllowRefreshAll();
  return IsValidItem() && !m_bNew && !IsActive() && !IsSetActive() &&
         ((m_pDetail && m_pDetail->IsModified()) || m_bNameEdit);
}

// ---- validation ----------------------------------------------------------------------

long CWndOstrelItem::Validate(uint32_t flags) {
  // Returns 0 when the item may be left, -1 when not. The order is name check, detail, rename,
  // then closing the name edit, so a failure leaves the edit open with its text.
  if (!IsValid()) return 0;
  // Quiet only holds back messages, log clearing and focus moves; a changed name is still stored.
  const bool quiet = (flags & VALIDATE_QUIET) != 0;
  // What this check reports shows in the page's task log by itself.
  if (!quiet && IsClearLogDisplayOnValidate())
    if (CWndOstrelLogTask* task = GetWndLogTask())
      if (CQVLog* log = task->GetLog()) log->ClearLogDisplay();
  std::string name;
  // Without a name edit the name comes from the accepted row, because the list may already show
  // another one.
  if (!m_bNameEdit) {
    if (m_pItems && m_nRemembered >= 0) name = m_pItems->GetItemText(m_nRemembered);
  } else {
    name = ostrelitem::TrimBlanks(m_pName ? m_pName->GetValue().utf8_string() : std::string());
    // The existing item's state and whether its name was touched are passed along, as the verdict
    // depends on more than the text.
    const ostrelitem::tagVerdict v = ostrelitem::CheckName(GetItemLabel(), name, !m_bNew, IsNameModified(),
                                                           IsUniqueItemName(name.c_str()));
    if (!v.m_bOk) {
      if (!quiet) {
        CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::WARNING, v.m_strText.c_str(), v.m_strCaption.c_str(),
                                            qvmb::MB_ICONWARNING, "Validate", -1);
        if (m_pName) {
          const long len = long(m_pName->GetLastPosition());
          // Selects the part of the name the verdict points at. For a 12-character name, a value
          // of 8 selects the first 8, one of 20 is cut to 12, and npos selects the whole name.
          m_pName->SetSelection(0, v.m_nSelect == std::string::npos ? len : std::min(len, long(v.m_nSelect)));
          m_pName->SetFocus();
        }
      }
      return -1;
    }
  }
  // A new item has no row to rename, so the detail gets the name and decides the result. m_bNew is
  // not cleared here.
  if (m_bNew) return ValidateDetail(name.c_str(), flags) == 0 ? 0 : -1;
  // The detail is checked before the rename, so a bad detail leaves the stored name untouched.
  // VALIDATE_NAME_ONLY skips it, as the second Rename does.
  if (!(flags & VALIDATE_NAME_ONLY) && m_pDetail && m_pDetail->IsModified() &&
      ValidateDetail(name.c_str(), flags) != 0)
    return -1;
  if (IsNameModified()) {
    // The row ID comes from the accepted row; the live selection could be the item the user is
    // moving to.
    if (UpdateItemName(name.c_str(), GetRowIDFromIndex()) != 0) {
      if (!quiet) {
        const std::string text = WithLabel("Failed to update %s name", ostrelitem::LowerLabel(GetItemLabel()).c_str());
        CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, text.c_str(), "Update Error", qvmb::MB_ICONERROR,
                                            "Validate", -1);
      }
      return -1;
    }
    // The list text and the edit's modified mark are settled before the owner is told, so that it
    // reads the new name and IsNameModified is already false.
    SetItem(m_nRemembered, name.c_str());
    ResetNameModified();
    OnItemNameChanged();
  }
  // The edit closes even when the name was left as it was.
  if (m_bNameEdit) {
    ShowNameEdit(false);
    m_bNameEdit = false;
  }
  return 0;
}

// ---- commands -----------------------------------------------------------------------

void CWndOstrelItem::ShowLastMessage(const char* routine) { CQVMsg::Get().ProcessLastMessage(routine, this); }

// The list and the edit share one place in the bar and just one of them shows. This doesn't set
// m_bNameEdit; the callers do.
void CWndOstrelItem::ShowNameEdit(bool show) {
  if (!m_pItems || !m_pName) return;
  m_pName->Show(show);
  m_pItems->Show(!show);
  RecalcView();
}

// Clears the modified mark but leaves the text in the edit.
void CWndOstrelItem::ResetNameModified() {
  if (m_pName) m_pName->DiscardEdits();
}

void CWndOstrelItem::OnFileNew() {
  if (m_bNew || !m_pName) return;
  // The current item must be settled first, since the detail is about to be given over to the new
  // one.
  if (!AllowChange(VALIDATE_CHANGE)) {
    ShowLastMessage("OnFileNew");
    return;
  }
  std::string name;
  if (m_pDetail) m_pDetail->GetNewItemName(name);
  // ChangeValue sends no text event, and the reset after it keeps a proposed name from counting as
  // the user's edit.
  m_pName->ChangeValue(QVWx(name));
  ResetNameModified();
  if (m_pDetail) m_pDetail->OnFileNew();
  m_pName->SetSelection(-1, -1);
  m_pName->ShowPosition(0);
  m_bNew = m_bNameEdit = true;
  ShowNameEdit(true);
  m_pName->SetFocus();
}

void CWndOstrelItem::OnFileRename() {
  if (m_bNameEdit && !m_bNew) {
    // A second Rename commits the name being typed.
    if (Validate(VALIDATE_NAME_ONLY) != 0) ShowLastMessage("OnFileRename");
    return;
  }
  // The blank row can't be renamed. The edit starts from the listed name marked unmodified, so
  // leaving it as it is won't trigger an update.
  if (m_bNew || !m_pName || !m_pItems || m_pItems->GetSelection() <= 0) return;
  m_pName->ChangeValue(QVWx(m_pItems->GetItemText(m_pItems->GetSelection())));
  ResetNameModified();
  m_pName->SetSelection(-1, -1);
  m_bNameEdit = true;
  ShowNameEdit(true);
  m_pName->SetFocus();
}

void CWndOstrelItem::OnFileDelete() {
  // An abandoned new item was never in the list, so the detail just goes back to the row still
  // selected there.
  if (m_bNew) {
    ShowNameEdit(false);
    m_bNew = m_bNameEdit = false;
    if (m_pDetail) m_pDetail->OnDeleteNew(GetRowID());
    OnDeleteNew();
  } else {
    if (DeleteItem() != 0) {
      ShowLastMessage("OnFileDelete");
      return;
    }
    // The index is saved because SelectRemembered(0) overwrites it. The pane leaves the item
    // before its row is removed, so the notified code doesn't find a deleted item selected.
    const int index = m_nRemembered;
    SelectRemembered(0);
    if (m_pDetail) m_pDetail->OnSetCurItem(-1);
    OnItemChanged(-1);
    if (m_bNameEdit) {
      ResetNameModified();
      ShowNameEdit(false);
      m_bNameEdit = false;
    }
    // The test for a positive index protects the blank row from being removed.
    if (m_pItems && index > 0) m_pItems->DeleteString(index);
    SelectRemembered(0);
    OnItemNameChanged();
  }
  if (m_pItems) m_pItems->SetFocus();
}

void CWndOstrelItem::OnFileRefresh() {
  if (m_bNameEdit) {
    // The typed name is dropped; a new item is abandoned with it.
    ShowNameEdit(false);
    m_bNameEdit = false;
    ResetNameModified();
    // Clearing m_bNew before the notification lets the derived code see an ordinary item again.
    if (m_bNew) {
      m_bNew = false;
      OnDeleteNew();
    }
  } else if (IsFocusInList()) {
    OnRefreshAll();
    return;
  }
  // Loads the detail again from the selected row, which discards its unsaved changes.
  if (m_pDetail) m_pDetail->OnSetCurItem(GetRowID());
  if (m_pItems) m_pItems->SetFocus();
}

void CWndOstrelItem::OnRefreshAll() {
  // The object ID is taken first because the rebuilt list starts at the blank row and its row IDs
  // may differ. The item is then found again through it; if no row matches, the blank row stays
  // selected.
  const long oid = GetItemOid();
  m_bRefreshPending = false;
  PopulateComboBox();
  SetCurItem(GetRowIDFromItemOid(oid), SCI_NOTIFY);
  if (m_pItems) m_pItems->SetFocus();
}

void CWndOstrelItem::OnItemBar() {
  if (m_bNameEdit && m_pName) {
    m_pName->SetSelection(-1, -1);
    m_pName->SetFocus();
  } else if (m_pItems) {
    m_pItems->SetFocus();
  }
}

void CWndOstrelItem::OnItemNameChanged() {
  wxWindow* owner = GetParent();
  // The message carries m_nID, so an owner with two panes can tell which one changed. A parent
  // that isn't a plt::Window is not told.
  if (auto* target = dynamic_cast<plt::Window*>(owner))
    plt::SendMessage(target->GetSafeHwnd(), WM_ITEM_NAME_CHANGED, m_nID, 0);
}

// ---- command texts and enabling ---------------------------------------------------

std::string CWndOstrelItem::WithLabel(const char* format, const char* label) {
  // Replaces the first "%s" and the first "%1!s!", which is five characters long. "%1!s! bar" with
  // the label "script" becomes "script bar"; a null label leaves an empty space.
  std::string out(format);
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, label ? label : "");
  const size_t at1 = out.find("%1!s!");
  if (at1 != std::string::npos) out.replace(at1, 5, label ? label : "");
  return out;
}

std::string CWndOstrelItem::GetItemLabelCap() const {
  std::string l = GetItemLabel();
  if (!l.empty()) l[0] = char(std::toupper(static_cast<unsigned char>(l[0])));
  return l;
}

// Text after a tab is a menu item's accelerator in wxWidgets. It is added only for menus that
// aren't popups; an event from a toolbar or without a source object gets the bare text.
void CWndOstrelItem::SetCmdText(wxUpdateUIEvent& event, const std::string& text, const char* accel) {
  const auto* menu = dynamic_cast<const wxMenu*>(event.GetEventObject());
  std::string t = text;
  if (menu && !IsPopupMenu(menu) && accel && *accel) t += std::string("\t") + accel;
  event.SetText(QVWx(t));
}

void CWndOstrelItem::OnUpdateFileNew(wxUpdateUIEvent& event) {
  SetCmdText(event, WithLabel("&New %s", GetItemLabel()), "Ctrl+N");
  event.Enable(IsEnableFileNew());
}

void CWndOstrelItem::OnUpdateFileDelete(wxUpdateUIEvent& event) {
  SetCmdText(event, WithLabel("Delete %s", GetItemLabel()), "Ctrl+Shift+D");
  event.Enable(IsEnableFileDelete());
}

void CWndOstrelItem::OnUpdateFileRename(wxUpdateUIEvent& event) {
  SetCmdText(event, WithLabel("&Rename %s", GetItemLabel()), "F2");
  event.Enable(IsEnableFileRename());
}

void CWndOstrelItem::OnUpdateItemBar(wxUpdateUIEvent& event) {
  SetCmdText(event, WithLabel("%1!s! bar", GetItemLabel()), "Alt+D");
  event.Enable(IsEnableItemBar());
}

void CWndOstrelItem::OnUpdateFileRefresh(wxUpdateUIEvent& event) {
  // Makes the same choice as OnFileRefresh, so the enabled state matches what the command will do.
  if (!m_bNameEdit && IsFocusInList()) {
    OnUpdateRefreshAll(event);
    return;
  }
  event.Enable(IsEnableFileRefresh());
}

void CWndOstrelItem::OnUpdateRefreshAll(wxUpdateUIEvent& event) { event.Enable(AllowRefreshAll()); }

bool CWndOstrelItem::OnCmd(int id) {
  switch (id) {
    case ID_ITEM_BAR: OnItemBar(); return true;
    case ID_FILE_NEW: OnFileNew(); return true;
    case ID_FILE_DELETE: OnFileDelete(); return true;
    case ID_FILE_RENAME: OnFileRename(); return true;
    case ID_FILE_REFRESH: OnFileRefresh(); return true;
    case ID_REFRESH_ALL: OnRefreshAll(); return true;
    default: return CWndOstrelTabpg::OnCmd(id);
  }
}

// Asks the update handlers through an event made here, so enabling has one source. The const_cast
// is needed because those handlers aren't const; unknown ids go to the base.
bool CWndOstrelItem::OnUpdateCmd(int id) const {
  wxUpdateUIEvent event(id);
  if (!const_cast<CWndOstrelItem*>(this)->UpdateCmd(event)) return CWndOstrelTabpg::OnUpdateCmd(id);
  return event.GetEnabled();
}

bool CWndOstrelItem::UpdateCmd(wxUpdateUIEvent& event) {
  switch (event.GetId()) {
    case ID_ITEM_BAR: OnUpdateItemBar(event); return true;
    case ID_FILE_NEW: OnUpdateFileNew(event); return true;
    case ID_FILE_DELETE: OnUpdateFileDelete(event); return true;
    case ID_FILE_RENAME: OnUpdateFileRename(event); return true;
    case ID_FILE_REFRESH: OnUpdateFileRefresh(event); return true;
    case ID_REFRESH_ALL: OnUpdateRefreshAll(event); return true;
    default: return false;
  }
}

void CWndOstrelItem::OnMenu(wxCommandEvent& event) {
  // A command that neither this class nor its base handles is skipped, so other handlers can get
  // it.
  if (!OnCmd(event.GetId())) event.Skip();
}

void CWndOstrelItem::OnUpdate(wxUpdateUIEvent& event) {
  if (!UpdateCmd(event)) event.Skip();
}

void CWndOstrelItem::OnPrePopupMenu(wxMenu* menu, const wxPoint& point) {
  (void)point;
  if (!menu || IsTaskStartApplicable()) return;
  // Start and Stop, and the separator above Start, go.
  const int start = GetMenuItemPosition(menu, ID_START);
  if (start > 0) {
    wxMenuItem* above = menu->FindItemByPosition(size_t(start - 1));
    if (above && above->IsSeparator()) menu->Destroy(above);
  }
  for (int id : {ID_START, ID_STOP})
    if (wxMenuItem* item = menu->FindChildItem(id)) menu->Destroy(item);
}

int CWndOstrelItem::OnToolHitTest(const wxPoint& point, tagToolInfo& info) const {
  info = tagToolInfo();
  // While the name edit is shown the list is hidden, so there is no tool tip for it.
  if (!m_pItems || !m_pItems->IsShown() || !m_pItems->GetRect().Contains(point)) return -1;
  info.m_nID = ID_ITEM_LIST;
  info.m_rect = m_pItems->GetRect();
  info.m_nFlags = TTF_IDISHWND | TTF_TRANSPARENT;
  return info.m_nID;
}

bool CWndOstrelItem::OnTTNeedText(int id, std::string& text) const {
  if (id != ID_ITEM_LIST) return false;
  text = GetItemLabel();
  return true;
}

// ---- the tab page ------------------------------------------------------------------

const std::string& CWndOstrelItem::GetName(std::string& name) const {
  name.clear();
  NODE* node = GetNode();
  if (!node || !GetFcd()) return name;
  std::string item;
  GetItemName(item);
  // At the comparison root the item name stands alone; other nodes put their display name and a
  // space before it.
  if (node->IsCmpRoot()) return name = item;
  std::string display;
  node->GetDisplayName(display, 0);
  name = display + " " + item;
  return name;
}

int CWndOstrelItem::CloseQuery() {
  // Invalid input keeps the page open before any question about tasks is asked. No keeps this
  // page, Cancel has its own result, and Yes stops the tasks and lets it close.
  if (Validate(VALIDATE_NO_TEST) != 0) return CLOSE_KEEP;
  if (IsActive()) {
    const int32_t answer =
        CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Task is in progress. Do you want to stop active task?",
                               qvmb::MB_YESNOCANCEL | qvmb::MB_ICONQUESTION, "CloseQuery", 0, this, 0);
    if (answer == qvmb::IDCANCEL) return CLOSE_CANCEL;
    if (answer == qvmb::IDNO) return CLOSE_KEEP;
    StopTasks();
  }
  return CLOSE_OK;
}

// A running task is enough for a prompt, so validation is then not run at all.
bool CWndOstrelItem::IsCloseQueryPrompt() { return IsActive() || Validate(VALIDATE_NO_TEST | VALIDATE_QUIET) != 0; }

// ---- layout -----------------------------------------------------------------------

void CWndOstrelItem::CalcView(const wxRect& client, tagCalcView& out) {
  // Only computes rectangles and moves no window. At scale 1, a 400 by 300 client without title or
  // status gives T 2 and H 298; with a bar height B of 26, the bar covers y 2 to 27 and the detail
  // 30 to 299.
  out = tagCalcView();
  const CQVDpiInfo dpi(this);
  const double s = dpi.getScaleFactor();
  // Scaled sizes are cut down to whole pixels: at 1.5, S(3) is 4.
  auto S = [s](int v) { return int(v * s); };
  // Reads m_nTitleMode, so RecalcView has to set that before calling here.
  const int mode = AllowShowTitle() ? m_nTitleMode : 0;
  const bool top = mode == 1, bottom = mode == 2;
  const int titleCy = (top || bottom) ? GetTitleCy(dpi) : 0;
  wxWindow* status = GetWndStatus();
  bool useStatus = status && COstrelAppFcd::Get() && COstrelAppFcd::Get()->GetShowStatusBar(GetSyncID());
  const int T = top ? titleCy + S(3) : S(2);
  int H = client.height - S(2);
  if (top || bottom) H = client.height - titleCy - S(3);
  if (useStatus) {
    H -= S(4) + status->GetSize().y;
    if (bottom) H += S(1);
  }
  // The tallest of text, list and edit sets the bar height, so switching between list and edit
  // doesn't shift the detail.
  int B = GetCharHeight() + S(10);
  if (m_pItems) B = std::max(B, m_pItems->GetSize().y);
  if (m_pName) B = std::max(B, m_pName->GetBestSize().y);
  const int left = S(1), right = client.width - S(4);
  // A wxRect made from two points includes both corners, hence the -1 on the right and bottom
  // edges.
  out.m_rcItemBar = wxRect(wxPoint(left, T), wxPoint(right - 1, T + B - 1));
  if (GetWndDetail()) out.m_rcDetail = wxRect(wxPoint(left, T + B + S(2)), wxPoint(right - 1, T + H - 1));
  if (useStatus) {
    const int cy = status->GetSize().y;
    out.m_rcStatus = wxRect(wxPoint(S(1), client.GetBottom() - cy + 1), wxPoint(client.GetRight() - S(4), client.GetBottom()));
  }
  // The title is placed relative to the bar or the detail, so without both of them it gets no
  // rectangle.
  if ((top || bottom) && !out.m_rcItemBar.IsEmpty() && !out.m_rcDetail.IsEmpty()) {
    const int y = top ? out.m_rcItemBar.y - S(3) - titleCy : out.m_rcDetail.GetBottom() + 1 + S(3);
    out.m_rcTitle = wxRect(out.m_rcItemBar.x, y, out.m_rcItemBar.width, titleCy);
  }
}

void CWndOstrelItem::RecalcView() {
  if (!IsCreated()) return;
  m_nTitleMode = AllowShowTitle() ? GetTitleMode() : 0;
  tagCalcView v;
  CalcView(wxRect(GetClientSize()), v);
  if (!v.m_rcItemBar.IsEmpty()) {
    // The list keeps control of its own height through -1, whereas the edit is stretched to fill
    // the bar.
    if (m_pItems) m_pItems->SetSize(v.m_rcItemBar.x, v.m_rcItemBar.y, v.m_rcItemBar.width, -1);
    if (m_pName) m_pName->SetSize(v.m_rcItemBar);
  }
  // An empty rectangle means no place was worked out, so the window stays where it is.
  if (wxWindow* d = GetWndDetail(); d && !v.m_rcDetail.IsEmpty()) d->SetSize(v.m_rcDetail);
  if (wxWindow* st = GetWndStatus(); st && !v.m_rcStatus.IsEmpty()) st->SetSize(v.m_rcStatus);
}

void CWndOstrelItem::OnSize(wxSizeEvent& event) {
  RecalcView();
  // Skipped so that other handlers of the size event still run.
  event.Skip();
}

void CWndOstrelItem::OnThemeChanged(wxSysColourChangedEvent& event) {
  RecalcView();
  event.Skip();
}
