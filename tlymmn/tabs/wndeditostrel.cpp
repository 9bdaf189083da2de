/*
 * Lets a text editor serve as a pane with one cell, whose menu commands go to the service that
 * GetSvcPane returns. Without a service the commands are disabled, and calling them directly
 * returns -1. The item detail does not put an item's text in the editor itself: it fills a
 * tagItemInfo from its host and passes it to the host's SetText, whose mode says what is shown.
 */
#include "tlymmn/tabs/wndeditostrel.h"

#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcom/options/inheritformat.h"

// The handlers ask for the service when an event arrives, not here: GetSvcPane is pure virtual in
// this class, and a derived class's m_pSvc does not exist yet while this constructor runs.
CWndEditOstrel::CWndEditOstrel() {
  Bind(wxEVT_MENU, &CWndEditOstrel::OnMenu, this, ID_FILE_OPEN_ITEM);
  // The id range includes both ends, so 1350 and 1351 reach the same handler.
  Bind(wxEVT_MENU, &CWndEditOstrel::OnMenu, this, ID_FILE_OPEN_CHOOSE, ID_FILE_OPEN_CHOOSE2);
  Bind(wxEVT_UPDATE_UI, &CWndEditOstrel::OnUpdateMenu, this, ID_FILE_OPEN_ITEM);
  Bind(wxEVT_UPDATE_UI, &CWndEditOstrel::OnUpdateMenu, this, ID_FILE_OPEN_CHOOSE, ID_FILE_OPEN_CHOOSE2);
  Bind(wxEVT_UPDATE_UI, &CWndEditOstrel::OnUpdateMenu, this, ID_FILE_SAVE_AS);
  // Save As asks for the file and writes the text there.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (GetSvcPane()) GetSvcPane()->OnFileSaveAs();
  }, ID_FILE_SAVE_AS);
}

bool CWndEditOstrel::OnUpdateFileSaveAs() { return GetSvcPane() && GetSvcPane()->OnUpdateFileSaveAs(); }
bool CWndEditOstrel::OnUpdateFileOpenItem() { return GetSvcPane() && GetSvcPane()->OnUpdateFileOpenItem(); }
bool CWndEditOstrel::OnUpdateFileOpenChoose() { return GetSvcPane() && GetSvcPane()->OnUpdateFileOpenChoose(); }

int32_t CWndEditOstrel::OnFileSaveAs(const std::string& file) {
  return GetSvcPane() ? GetSvcPane()->OnFileSaveAs(file) : -1;
}

int32_t CWndEditOstrel::OnFileOpenItem(std::string& path) {
  return GetSvcPane() ? GetSvcPane()->OnFileOpenItem(path) : -1;
}

const char* CWndEditOstrel::GetDisplayText(int32_t, int32_t, GETTEXT& text, uint32_t) {
  std::string all;
  GetText(all);
  return text.SetBuf(all.c_str(), SQLLEN(all.size()));
}

void CWndEditOstrel::GetTitleInfo(tagTitleInfo& info) { info.clear(); }

// The returned pointer is into ext, so it holds only while ext lives unchanged. A lexer with no
// default extension gives "".
const char* CWndEditOstrel::GetSubItemDfltExt(int32_t, std::string& ext) {
  const char* e = GetLexer().GetSaveAsDfltExt();
  ext = e ? e : "";
  return ext.c_str();
}

// GetSubItemResultSetCol returns -1 here for any column, so the text goes to SaveText, and value
// and binary play no part. An override that maps a column sends the save to IPaneOstrel instead.
// Any nonzero result of SaveText becomes -1.
int32_t CWndEditOstrel::SaveItemData(int32_t row, int32_t col, const GETTEXT& value, const char* file, bool binary) {
  if (GetSubItemResultSetCol(col) != -1) return IPaneOstrel::SaveItemData(row, col, value, file, binary);
  return SaveText(file, GetSaveHidden() ? 0 : SAVE_VISIBLE_ONLY) == 0 ? 0 : -1;
}

void CWndEditOstrel::OnMenu(wxCommandEvent& event) {
  std::string path;
  switch (event.GetId()) {
    case ID_FILE_OPEN_ITEM:
      OnFileOpenItem(path);
      break;
    case ID_FILE_OPEN_CHOOSE:
    case ID_FILE_OPEN_CHOOSE2:
      OnFileOpenChoose(path);
      break;
    default:
      event.Skip();
  }
}

void CWndEditOstrel::OnUpdateMenu(wxUpdateUIEvent& event) {
  switch (event.GetId()) {
    case ID_FILE_OPEN_ITEM:
      event.Enable(OnUpdateFileOpenItem());
      break;
    case ID_FILE_SAVE_AS:
      event.Enable(OnUpdateFileSaveAs());
      break;
    // Both Open Choose ids, 1350 and 1351, end here.
    default:
      event.Enable(OnUpdateFileOpenChoose());
  }
}

// ---- the item detail -----------------------------------------------------------

CWndEditOstrelItem::CWndEditOstrelItem(unsigned id, IOstrelItemEditHost* item)
    : m_nID(id), m_pItem(item), m_pSvc(std::make_unique<COstrelSvcPane>(this)) {}

// m_pSvc goes before the editor base it was built on, as members of a derived class are destroyed
// first. m_pItem is not owned and is left alone.
CWndEditOstrelItem::~CWndEditOstrelItem() = default;

// Clearing first makes the result "" when there is no host.
const char* CWndEditOstrelItem::GetSaveAsFileName(std::string& name) {
  name.clear();
  if (m_pItem) m_pItem->GetSaveAsFileName(name);
  return name.c_str();
}

const std::string& CWndEditOstrelItem::GetNewItemName(std::string& name) {
  name.clear();
  return m_pItem ? m_pItem->GetNewItemName(name) : name;
}

bool CWndEditOstrelItem::CreateDetail() {
  wxWindow* parent = m_pItem ? m_pItem->GetItemWnd() : nullptr;
  // Create is not tried without a parent window, so a missing host, a host without a window and a
  // failed creation share one error path.
  if (!parent || !Create("Title", 0x50010000, wxRect(), parent, ID_DETAIL)) {
    CQVMsg::Get().LogMsg(MSGTYPE::ERR, "Failed to create query edit window", "Create Error", 0, "CreateDetail", -1);
    return false;
  }
  SetLexer(LEXER::SQL);
  SetReadOnly(true);
  return true;
}

// Row -1 means no item is chosen: row 5 gives SetText(info, 0, false), row -1 gives SetText(info,
// 0, true).
void CWndEditOstrelItem::OnSetCurItem(int64_t rowID) {
  if (!m_pItem) return;
  IOstrelItemEditHost::tagItemInfo info;
  m_pItem->GetItemInfo(rowID, info);
  m_pItem->SetText(info, 0, rowID == -1);
}

void CWndEditOstrelItem::OnDeleteNew(int64_t rowID) {
  // Read-only is lifted for the clearing and then put back as it was found, not simply set to
  // true.
  const bool ro = IsReadOnly();
  SetReadOnly(false);
  ClearAll(0);
  // Keeps Undo from bringing back the text of the discarded item.
  EmptyUndoBuffer();
  SetReadOnly(ro);
  OnSetCurItem(rowID);
}

void CWndEditOstrelItem::OnFileNew() {
  if (!m_pItem) return;
  IOstrelItemEditHost::tagItemInfo info;
  m_pItem->GetNewItemInfo(info);
  m_pItem->SetText(info, 2, false);
}

void CWndEditOstrelItem::OnResetItem() {
  if (!m_pItem) return;
  IOstrelItemEditHost::tagItemInfo info;
  // Only the text is filled in; the image stays -1 and the name empty.
  m_pItem->GetNoItemInfo(info.m_strText);
  m_pItem->SetText(info, 1, true);
}

// ---- the preview ---------------------------------------------------------------

CWndEditOstrelPreview::CWndEditOstrelPreview() : m_pSvc(std::make_unique<COstrelSvcPane>(this)) {}

CWndEditOstrelPreview::~CWndEditOstrelPreview() = default;
