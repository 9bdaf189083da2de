/*
 * Shows a stored item in an editor as one text made of a generated prefix, the item's own text and
 * a generated suffix, and cuts that text apart again when it is saved. SetText remembers the
 * prefix and suffix it put in, and ValidateDetail relies on them to find the part to store, so the
 * two must stay in step. Save and Check SQL both arrive in ValidateDetail through Validate,
 * differing only in whether the text is tested first. The storing, testing and template calls go
 * through methods the item kinds override. Idle time refreshes a list whose stored choice has
 * moved and greys the controls while something runs.
 */
#include "tlymmn/tabs/wndostrelitemedit.h"

#include <wx/menu.h>

#include <mutex>
#include <new>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgpane.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

// Called by every constructor, so the work sits behind a once flag: the menus are shared by all
// panes and registered by the first one made.
void CWndOstrelItemEdit::RegisterResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    using namespace qvedit;
    const std::vector<tagQVMenuItemDef> editing = {{ID_EDIT_UNDO, "&Undo", {}},
                                                   {ID_EDIT_REDO, "&Redo", {}},
                                                   {0, "", {}},
                                                   {ID_EDIT_CUT, "Cu&t", {}},
                                                   {ID_EDIT_COPY, "&Copy", {}},
                                                   {ID_EDIT_PASTE, "&Paste", {}},
                                                   {0, "", {}},
                                                   {ID_EDIT_SELECT_ALL, "Select &All", {}}};
    // Puts a separator and the shared editing entries behind a menu's own commands. The first menu
    // below gets 5 own entries, 1 separator and the 8 editing entries, 14 in all.
    auto menu = [&](std::vector<tagQVMenuItemDef> items) {
      items.push_back({0, "", {}});
      items.insert(items.end(), editing.begin(), editing.end());
      return QVMenuDef{{0, "Editor", std::move(items)}};
    };
    // A menu already found under this id is kept; the built-in one is registered only when loading
    // finds none.
    if (!QVLoadPopupMenu(IDR_EDITOR_MENU))
      QVRegisterMenu(IDR_EDITOR_MENU, menu({{ID_FILE_NEW, "&New", {}},
                                            {ID_FILE_RENAME, "&Rename", {}},
                                            {ID_EDIT_CHECK_SQL, "Save SQL", {}},
                                            {ID_REFRESH_ALL, "&Refresh", {}},
                                            {ID_FILE_DELETE, "&Delete", {}}}));
    if (!QVLoadPopupMenu(IDR_EDITOR_MENU_DYN))
      QVRegisterMenu(IDR_EDITOR_MENU_DYN, menu({{ID_FILE_NEW, "&New", {}},
                                                {ID_FILE_RENAME, "&Rename", {}},
                                                {ID_FILE_DELETE, "&Delete", {}},
                                                {0, "", {}},
                                                {ID_EDIT_CHECK_SQL, "Chec&k SQL", {}},
                                                {ID_FILE_SAVE, "&Save", {}},
                                                {ID_FILE_REFRESH, "&Refresh", {}},
                                                {0, "", {}},
                                                {ID_START, "&Start", {}},
                                                {ID_STOP, "&Stop", {}}}));
  });
}

// The editor exists as an object from here on, but its window may come later. That is why the
// methods below test GetHandle() as well as the pointer before touching the text.
CWndOstrelItemEdit::CWndOstrelItemEdit(wxWindow* parent, uint32_t flags)
    : CWndOstrelItem(parent, flags), m_pEdit(new CWndEditOstrelItem(GetID(), this)) {
  RegisterResources();
  m_pEdit->SetMenuID(IDR_EDITOR_MENU);
  SetWndDetail(m_pEdit);
  for (int id : {ID_FILE_SAVE, ID_EDIT_CHECK_SQL}) {
    // Skip() passes a command that neither this class nor its base handled on to the next handler.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { if (!OnCmd(e.GetId())) e.Skip(); }, id);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { if (!UpdateCmd(e)) e.Skip(); }, id);
  }
  Bind(QVEVT_POPUP_MENU, &CWndOstrelItemEdit::OnEditPrePopupMenu, this);
  Bind(wxEVT_IDLE, &CWndOstrelItemEdit::OnIdle, this);
}

CWndOstrelItemEdit::~CWndOstrelItemEdit() {
  // The editor is a child window: a window that was made goes with its
  // parent, one never made is deleted here.
  if (m_pEdit && !m_pEdit->GetHandle()) delete m_pEdit;
}

// ---- the item list, through the kind's item info -----------------------------------

long CWndOstrelItemEdit::GetItemOidFromRowID(int64_t rowID) {
  long oid = -1;
  const char* name = nullptr;
  const char* text = nullptr;
  // -1 stands for no item, so a row that cannot be found gives the same answer as no choice at
  // all.
  return GetItemInfo(rowID, oid, name, text) ? oid : -1;
}

long CWndOstrelItemEdit::GetItemInfo(int64_t rowID, std::string& name) {
  long oid = -1;
  const char* n = nullptr;
  const char* text = nullptr;
  if (!GetItemInfo(rowID, oid, n, text)) {
    name.clear();
    return -1;
  }
  name = n ? n : "";
  return oid;
}

// True only when the row is found and has a name. The pointer is handed on as GetItemInfo gave it,
// without a copy, so it lasts no longer than the kind's own storage.
bool CWndOstrelItemEdit::GetItemName(int64_t rowID, const char*& name) {
  long oid = -1;
  const char* text = nullptr;
  name = nullptr;
  return GetItemInfo(rowID, oid, name, text) && name;
}

// ---- what the editor asks ----------------------------------------------------------

void CWndOstrelItemEdit::GetItemInfo(int64_t rowID, tagItemInfo& info) {
  long oid = -1;
  const char* name = nullptr;
  const char* text = nullptr;
  info = tagItemInfo();
  // Row -1 means nothing is chosen. The info was emptied just before, so a missing row leaves
  // empty strings, not those of an earlier item.
  if (rowID != -1 && GetItemInfo(rowID, oid, name, text)) {
    info.m_strName = name ? name : "";
    info.m_strText = text ? text : "";
  }
}

// Gives only the name and text of a new item; the prefix and suffix are dropped because SetText
// with mode 2 asks for them itself.
void CWndOstrelItemEdit::GetNewItemInfo(tagItemInfo& info) {
  std::string prefix, suffix;
  info = tagItemInfo();
  GetNewItemInfo(info.m_strName, info.m_strText, prefix, suffix);
}

const std::string& CWndOstrelItemEdit::GetNoItemInfo(std::string& text) {
  text.clear();
  return text;
}

const std::string& CWndOstrelItemEdit::GetNewItemName(std::string& name) {
  std::string text, prefix, suffix;
  GetNewItemInfo(name, text, prefix, suffix);
  return name;
}

// Picks what to show: mode 2 a new item's proposal, mode 1 or no item the bare template, otherwise
// the stored item. The proposal is shown selected, so that typing replaces it.
void CWndOstrelItemEdit::SetText(const tagItemInfo& info, uint32_t mode, bool noItem) {
  std::string prefix, suffix;
  if (mode == 2) {
    std::string name, text;
    GetNewItemInfo(name, text, prefix, suffix);
    SetText(name.c_str(), text.c_str(), prefix.c_str(), suffix.c_str(), ST_SELECT);
    return;
  }
  if (!IsValid()) {
    SetNA();
    return;
  }
  if (mode == 1 || noItem) {
    // The template alone: only a custom order by may be typed into it.
    GetNoItemInfo(prefix, suffix);
    SetText("", "", prefix.c_str(), suffix.c_str(), IsCustomOrderByClause() ? 0 : ST_READONLY);
    return;
  }
  GetItemTemplateText(prefix, suffix, false);
  // The item's text stays locked when IsReadOnly() says so, although it is still shown with its
  // full prefix and suffix.
  SetText(info.m_strName.c_str(), info.m_strText.c_str(), prefix.c_str(), suffix.c_str(),
          IsReadOnly() ? ST_READONLY : 0);
}

// ---- showing a text -----------------------------------------------------------------

void CWndOstrelItemEdit::SetText(const char* name, const char* text, const char* prefix, const char* suffix,
                                 uint32_t flags) {
  if (!m_pEdit || !m_pEdit->GetHandle()) return;
  const std::string n = name ? name : "", t = text ? text : "";
  // The loading message is for stored items only: a new item's proposal or an empty text is shown
  // without it.
  const bool status = !(flags & ST_SELECT) && !n.empty() && !t.empty();
  if (status) CQVMsgPane::Get().SetMessageText(LOGTYPE::INFORMATION, QVFormatMessage("Loading %1!s!", {n.c_str()}).c_str());
  // Read-only is lifted for the replacement and set again from the flags only once all three parts
  // are in.
  m_pEdit->SetReadOnly(false);
  m_pEdit->ClearText();
  // Kept for ValidateDetail, which hands exactly these strings to CutItemText to separate the
  // item's text from what surrounds it.
  m_strPrefix = prefix ? prefix : "";
  m_strSuffix = suffix ? suffix : "";
  m_pEdit->Allocate(m_strPrefix.size() + t.size() + m_strSuffix.size() + 1);
  m_pEdit->SetTextA(m_strPrefix.c_str(), m_strPrefix.size());
  if (!t.empty()) m_pEdit->Append(t.c_str(), int(t.size()));
  if (!m_strSuffix.empty()) m_pEdit->Append(m_strSuffix.c_str(), int(m_strSuffix.size()));
  m_pEdit->SetReadOnly((flags & ST_READONLY) != 0);
  // Loading counts as no change: the save point makes the text unmodified, which keeps Save
  // disabled, and the emptied undo buffer stops Undo from bringing back the item shown before.
  m_pEdit->SetSavePoint();
  m_pEdit->EmptyUndoBuffer();
  // Selects the item's text alone. With a prefix of 20 bytes and a text of 30, the selection runs
  // from 20 to 50.
  if ((flags & ST_SELECT) && !t.empty()) m_pEdit->SetSel(int(m_strPrefix.size()), int(m_strPrefix.size() + t.size()));
  // Called last, when the editor, prefix and suffix already agree, so that an override sees the
  // finished state.
  OnSetText();
  if (status) CQVMsgPane::Get().ClearLogDisplay();
}

void CWndOstrelItemEdit::SetNA() {
  // The list is reset even when the editor has no window yet; only the steps after the next check
  // need one.
  ResetComboBox();
  if (!m_pEdit || !m_pEdit->GetHandle()) return;
  // The message is not an item, so no prefix or suffix may remain that a later cut would look for
  // in it.
  m_strPrefix.clear();
  m_strSuffix.clear();
  m_pEdit->SetReadOnly(false);
  m_pEdit->ClearText();
  if (m_bShowNAMessage) m_pEdit->SetTextA(GetNAMessage());
  m_pEdit->SetReadOnly(true);
  m_pEdit->SetSavePoint();
  m_pEdit->EmptyUndoBuffer();
}

void CWndOstrelItemEdit::OnNodeChanged(const NODE* node) {
  COstrelFcd* fcd = GetFcd();
  if (!fcd) return;
  // Keywords belong to the data source of this side. They are loaded again when there is no node
  // or its facade names another source for the side; a node without a facade leaves them as they
  // are.
  if (!node || (node->GetFcd() && node->GetFcd()->GetDsID(int(GetID())) != fcd->GetDsID(int(GetID()))))
    SetKeyWords();
}

void CWndOstrelItemEdit::SetKeyWords() {
  COstrelFcd* fcd = GetFcd();
  if (!fcd || !m_pEdit || !m_pEdit->GetHandle()) return;
  // Without a pool or a word list the editor keeps the keywords it has.
  if (COstrelDsPoolList* pool = fcd->GetDsPoolList(int(GetID())))
    if (const char* words = pool->GetKeyWords()) m_pEdit->SetKeyWords(words);
}

// ---- commands ------------------------------------------------------------------------

bool CWndOstrelItemEdit::IsEnableFileSave() {
  if (IsActive() || IsSetActive() || !m_pEdit) return false;
  // Three things can be saved: changed text that is not empty, a changed name, or a stored item
  // whose name is open for editing. A new item therefore needs changed text or a changed name.
  return (m_pEdit->IsModified() && m_pEdit->HasText()) || IsNameModified() || (IsNameEdit() && !IsNew());
}

// Stricter than saving: a changed name alone does not enable it, since there must be changed text
// to test.
bool CWndOstrelItemEdit::IsEnableEditCheckSQL() {
  return m_pEdit && m_pEdit->IsModified() && m_pEdit->HasText() && !IsActive() && !IsSetActive();
}

// Stores without running TestItem, so text the server would refuse can still be saved.
void CWndOstrelItemEdit::OnFileSave() {
  if (Validate(VALIDATE_NO_TEST) != 0) ShowLastMessage("OnFileSave");
}

// Passing no flags makes ValidateDetail run TestItem first; a failed test ends it before anything
// is stored.
void CWndOstrelItemEdit::OnEditCheckSQL() {
  if (Validate(0) != 0) ShowLastMessage("OnEditCheckSQL");
}

void CWndOstrelItemEdit::OnUpdateFileSave(wxUpdateUIEvent& event) {
  SetCmdText(event, WithLabel(IsNew() ? "&Save %s" : "&Update %s", GetItemLabel()), "Ctrl+S");
  event.Enable(IsEnableFileSave());
}

void CWndOstrelItemEdit::OnUpdateEditCheckSQL(wxUpdateUIEvent& event) {
  SetCmdText(event, WithLabel(IsNew() ? "C&heck and Save %1!s!" : "C&heck and Update %1!s!", GetItemLabel()),
             "Ctrl+F10");
  event.Enable(IsEnableEditCheckSQL());
}

// Returns true when the command was handled, which tells the binding in the constructor not to
// skip the event.
bool CWndOstrelItemEdit::OnCmd(int id) {
  switch (id) {
    case ID_FILE_SAVE: OnFileSave(); return true;
    case ID_EDIT_CHECK_SQL: OnEditCheckSQL(); return true;
    default: return CWndOstrelItem::OnCmd(id);
  }
}

bool CWndOstrelItemEdit::UpdateCmd(wxUpdateUIEvent& event) {
  switch (event.GetId()) {
    case ID_FILE_SAVE: OnUpdateFileSave(event); return true;
    case ID_EDIT_CHECK_SQL: OnUpdateEditCheckSQL(event); return true;
    default: return CWndOstrelItem::UpdateCmd(event);
  }
}

void CWndOstrelItemEdit::OnPrePopupMenu(wxMenu* menu, const wxPoint& point) {
  CWndOstrelItem::OnPrePopupMenu(menu, point);
  // The entry is looked up first, so that a menu which already has it does not get it twice.
  if (!menu || !IsFileOpenApplicable() || menu->FindChildItem(ID_FILE_OPEN)) return;
  const int at = GetMenuItemPosition(menu, ID_FILE_NEW);
  // The toolkit makes no item of an id from 0x7FFF up: a stand-in id first.
  auto* open = new wxMenuItem(menu, 1, "&Open File...");
  open->SetId(ID_FILE_OPEN);
  // Goes right behind New, or to the top when New is absent: position 0 gives 1, position -1 gives
  // 0.
  menu->Insert(size_t(at < 0 ? 0 : at + 1), open);
}

void CWndOstrelItemEdit::OnEditPrePopupMenu(CQVPopupMenuEvent& event) {
  // Only menus of the detail editor are extended here; those of other senders travel on.
  if (event.GetSenderId() != CWndEditOstrelItem::ID_DETAIL) {
    event.Skip();
    return;
  }
  OnPrePopupMenu(event.GetMenu(), event.GetPoint());
}

// ---- idle -------------------------------------------------------------------------

void CWndOstrelItemEdit::OnIdle(wxIdleEvent& event) {
  // Skipped first, so that other idle handlers still run whether or not the pane is visible.
  event.Skip();
  if (IsCreated() && IsShownOnScreen()) OnIdleUpdateCmdUI();
}

void CWndOstrelItemEdit::OnIdleUpdateCmdUI() {
  if (IsRefreshAllPending() && AllowRefreshAll()) {
    // Remembers which stored oid this refresh answers, so that idle does not repeat it endlessly.
    // If the store says 7 and the list still shows 5 afterwards, 7 is not tried again, but a later
    // 8 is. A refresh asked for outright records -2, which differs from the -1 of no item.
    m_nIdleRefreshOid = IsRefreshPending() ? -2 : GetItemOid();
    OnRefreshAll();
  }
  EnableControls(!(IsActive() || IsSetActive()));
}

void CWndOstrelItemEdit::EnableControls(bool enable) {
  if (CQVEdit* name = GetNameEditWnd(); name && name->IsEnabled() != enable) name->Enable(enable);
  if (CQVComboBoxEx* list = GetComboBox()) {
    // A list with at most one entry stays enabled even while something runs, as it offers no other
    // item to change to.
    const bool on = enable || list->GetCount() <= 1;
    if (list->IsEnabled() != on) list->Enable(on);
  }
  // The editor's read-only state is the shown item's while enabled.
  if (m_pEdit && m_pEdit->GetHandle() && !enable && !m_pEdit->IsReadOnly()) m_pEdit->SetReadOnly(true);
}

bool CWndOstrelItemEdit::IsRefreshAllPending() {
  // Nothing is due before an entry has been chosen, or while the pane is being set.
  if (GetRememberedIndex() < 0 || IsSetActive()) return false;
  if (IsRefreshPending()) return true;
  // The stored choice changed elsewhere.
  const long oid = GetItemOid();
  return !IsNew() && oid != GetItemOidFromRowID(GetRowIDFromIndex()) && oid != m_nIdleRefreshOid;
}

// ---- validation ----------------------------------------------------------------------

void CWndOstrelItemEdit::Note(bool quiet, const MSGTYPE& type, const std::string& text, const char* caption) {
  if (quiet) return;
  // The kind of message is told by the address of the type object, so callers must pass
  // MSGTYPE::WARNING itself; a copy would get the error icon.
  const uint32_t icon = &type == &MSGTYPE::WARNING ? qvmb::MB_ICONWARNING : qvmb::MB_ICONERROR;
  if (caption && *caption)
    CQVMsg::Get().SetLastDisplayMessage(type, text.c_str(), caption, icon, "ValidateDetail", -1);
  else
    CQVMsg::Get().SetLastDisplayMessage(type, text.c_str(), icon, "ValidateDetail", -1);
}

void CWndOstrelItemEdit::FocusEditor(bool quiet) {
  if (!quiet && m_pEdit && m_pEdit->GetHandle()) m_pEdit->SetFocus();
}

// Reads the editor, cuts out the item's text, tests it unless told not to, then inserts or
// updates. Returns 0 when done and -1 at the first refusal. The quiet flag suppresses messages and
// focus changes, not the storing.
int32_t CWndOstrelItemEdit::ValidateDetail(const char* name, uint32_t flags) {
  const bool quiet = (flags & VALIDATE_QUIET) != 0;
  if (!m_pEdit) return -1;
  std::string text;
  try {
    m_pEdit->GetText(text);
  } catch (const std::bad_alloc&) {
    if (!quiet) {
      const std::string label = GetItemLabelCap();
      Note(false, MSGTYPE::ERR,
           QVFormatMessage("Failed to allocate %1!d! bytes for validating %2!s! text",
                           {int(m_pEdit->GetLength() + 1), label.c_str()}),
           "Memory Allocation");
    }
    return -1;
  }
  const bool custom = IsCustomOrderByClause();
  // With a custom order by and no chosen item, the editor holds just the template, and only the
  // order by can be saved.
  const bool noItem = custom && !IsNew() && GetRowIDFromIndex() == -1;
  const ostrelitem::tagItemText cut =
      ostrelitem::CutItemText(text, m_strPrefix, m_strSuffix, custom, noItem, GetItemLabel(), GetItemTextKind());
  if (!cut.m_verdict.m_bOk) {
    Note(quiet, cut.m_verdict.m_bWarning ? MSGTYPE::WARNING : MSGTYPE::ERR, cut.m_verdict.m_strText,
         cut.m_verdict.m_strCaption.c_str());
    FocusEditor(quiet);
    return -1;
  }
  if (!(flags & VALIDATE_NO_TEST)) {
    // Tests with the order by as cut from the editor, not the remembered suffix, so that columns
    // typed by the user are tested too.
    if (TestItem(cut.m_strText.c_str(), m_strPrefix.c_str(), cut.m_strOrderBy.c_str()) != 0) {
      if (!quiet) ShowLastMessage("ValidateDetail");
      FocusEditor(quiet);
      return -1;
    }
  }
  const std::string lower = ostrelitem::LowerLabel(GetItemLabel());
  if (IsNew()) {
    int64_t rowID = -1;
    if (InsertNewItem(name, cut.m_strText.c_str(), rowID) != 0) {
      Note(quiet, MSGTYPE::ERR, WithLabel("Failed to insert a new %s", lower.c_str()), "Insert Error");
      return -1;
    }
    // The old oid, index and row are read before the selection moves to the new entry; the refusal
    // branch below needs them to go back.
    const long oldOid = GetItemOid();
    const int before = GetRememberedIndex();
    const int64_t beforeRow = GetRowIDFromIndex();
    SetNew(false);
    const int index = AddItem(name, rowID);
    SelectRemembered(index);
    SetNameEdit(false);
    ShowNameEdit(false);
    const long newOid = GetItemOidFromRowID(rowID);
    // The item is already stored and listed here; this call asks for it to become the chosen one,
    // and a refusal undoes only the choice.
    if (OnItemChange(oldOid, newOid, name) != 0) {
      // Stored, but not taken: back to the item chosen before.
      SelectRemembered(before);
      tagItemInfo info;
      GetItemInfo(beforeRow, info);
      std::string prefix, suffix;
      GetItemTemplateText(prefix, suffix, false);
      SetText(info.m_strName.c_str(), info.m_strText.c_str(), prefix.c_str(), suffix.c_str(),
              beforeRow == -1 ? ST_READONLY : 0);
      if (!quiet) ShowLastMessage("ValidateDetail");
      return -1;
    }
    // The typed text stays in the editor and now equals the stored one, so it is marked unmodified
    // and its undo steps are dropped.
    m_pEdit->SetSavePoint();
    m_pEdit->EmptyUndoBuffer();
    OnItemNameChanged();
    OnItemChanged(newOid);
    return 0;
  }
  if (custom) {
    // The order by is stored ahead of the item and separately from it, which lets the case without
    // an item end right after it.
    if (UpdateCustomOrderByClauseText(cut.m_strColumns.c_str()) != 0) {
      Note(quiet, MSGTYPE::ERR, "Failed to save custom order by clause", "Update Error");
      return -1;
    }
    // The editor now ends in the new order by, so the remembered suffix must follow or the next
    // cut would compare against the old one.
    m_strSuffix = cut.m_strOrderBy;
  }
  if (noItem) {
    m_pEdit->SetSavePoint();
    return 0;
  }
  const int64_t rowID = GetRowIDFromIndex();
  const bool renamed = IsNameModified();
  // A changed name is stored together with the text in one call; otherwise only the text is
  // written.
  const int32_t rc = renamed ? UpdateItem(name, cut.m_strText.c_str(), rowID) : UpdateItemText(cut.m_strText.c_str(), rowID);
  if (rc != 0) {
    Note(quiet, MSGTYPE::ERR, WithLabel("Failed to update %s", lower.c_str()), "Update Error");
    return -1;
  }
  // The name counts as unmodified, and the list shows it, only after the store took it; after a
  // failure the rename is still pending and can be saved again.
  if (renamed) {
    ResetNameModified();
    SetItem(GetRememberedIndex(), name);
    OnItemNameChanged();
  }
  OnItemTextChanged(flags);
  m_pEdit->SetSavePoint();
  return 0;
}
