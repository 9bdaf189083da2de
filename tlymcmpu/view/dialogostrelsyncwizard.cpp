#include "tlymcmpu/view/dialogostrelsyncwizard.h"

#include <wx/radiobut.h>

#include "qvcom/base/qvformat.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymmn/workspace/node.h"

CDialogOstrelSynchronizeWizard::CDialogOstrelSynchronizeWizard(
    wxWindow* parent, tagSyncFolderOptionAnc* data, const CDialogOstrelSynchronizeBeginAnc::ItemLists* lists,
    const ITEMSTYPE* initial, CWndOstrelCmpTree* view)
    : CQVDialogWizard(parent), m_pData(data), m_pLists(lists), m_pInitial(initial), m_pView(view) {}

CDialogOstrelSynchronizeBeginAnc* CDialogOstrelSynchronizeWizard::MakeBeginPage() {
  return new CDialogOstrelSynchronizeBegin(m_pData, m_pLists, m_pInitial, m_pView);
}

CDialogOstrelSynchronizeBeginAnc* CDialogOstrelGenerateSyncScriptWizard::MakeBeginPage() {
  return new CDialogOstrelGenerateSyncScriptBegin(m_pData, m_pLists, m_pInitial, m_pView);
}

const char* CDialogOstrelSynchronizeWizard::GetTitle(std::string& out) const {
  const int32_t side = m_pBegin ? m_pBegin->GetCheckedTarget() : -1;
  if (side == 0 || side == 1) {
    out = QVFormatMessage("%1!s! %2!s!", {std::string(GetTitleVerb()), m_pData->m_strDsName[side]});
    return out.c_str();
  }
  std::string name;
  NODE* node = m_pView && m_pView->GetCmpTree() ? m_pView->GetCmpTree()->GetNode() : nullptr;
  if (node) node->GetDisplayName(name, 0);
  out = QVFormatMessage("%1!s! %2!s!", {std::string(GetTitleVerb()), name});
  return out.c_str();
}

bool CDialogOstrelSynchronizeWizard::OnInitDialog() {
  m_pBegin = MakeBeginPage();
  if (!m_pBegin->Create(this)) return false;
  m_pBegin->Bind(QVEVT_WIZARD_PAGE_LEAVE, [this](CQVWizardPageLeaveEvent& e) { e.SetResult(m_pBegin->OnWizardNext()); });
  m_pBegin->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_pBegin->AllowNext()); }, wxID_OK);
  // The title follows the chosen side.
  m_pBegin->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
    std::string title;
    SetTitle(wxString::FromUTF8(GetTitle(title)));
    e.Skip();
  });
  AddPage(m_pBegin);
  const bool ok = CQVDialogWizard::OnInitDialog();
  ShowPage(0);
  return ok;
}
