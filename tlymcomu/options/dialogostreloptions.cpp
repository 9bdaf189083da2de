#include "tlymcomu/options/dialogostreloptions.h"

#include <wx/button.h>

#include "platform/profile.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/controls/treectrlostrelanc.h"
#include "tlymcomu/options/optionevents.h"
#include "tlymcomu/options/optionpagesdisplay.h"
#include "tlymcomu/options/optionpagesenv.h"

namespace {
// The tree item's link to its page record.
class NodeData : public wxTreeItemData {
 public:
  explicit NodeData(tagOptionNode* node) : m_pNode(node) {}
  tagOptionNode* m_pNode;
};
}  // namespace

CDialogOstrelOptions::CDialogOstrelOptions(wxWindow* parent) {
  Create(parent, IDD, "Options", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  SetClientSize(ConvertDialogToPixels(wxSize(369, 210)));
  m_pTree = new CTreeCtrlOstrelAnc(this, IDC_TREE_OPTION, ConvertDialogToPixels(wxPoint(7, 7)),
                                   ConvertDialogToPixels(wxSize(113, 156)),
                                   wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
  const wxSize button = ConvertDialogToPixels(wxSize(50, 14));
  auto* ok = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(206, 189)), button);
  new wxButton(this, wxID_CANCEL, "Cancel", ConvertDialogToPixels(wxPoint(259, 189)), button);
  new wxButton(this, wxID_APPLY, "&Apply", ConvertDialogToPixels(wxPoint(312, 189)), button);
  ok->SetDefault();
  m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, &CDialogOstrelOptions::OnTvnSelchangedTreeOption, this);
  Bind(wxEVT_BUTTON, &CDialogOstrelOptions::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDialogOstrelOptions::OnBnClickedApply, this, wxID_APPLY);
  Bind(wxEVT_BUTTON, &CDialogOstrelOptions::OnHelp, this, wxID_HELP);
  // F1 anywhere in the dialog asks the page on view.
  Bind(wxEVT_HELP, [this](wxHelpEvent& e) {
    if (m_bInHelp) return e.Skip();
    wxCommandEvent help(wxEVT_BUTTON, wxID_HELP);
    OnHelp(help);
  });
}

CDialogOstrelOptions::~CDialogOstrelOptions() {
  OnDestroy();
  // The pages are child windows and go with the dialog; the records go here.
}

const char* CDialogOstrelOptions::GetClassKey(std::string& out) const {
  out = CLASS_KEY;
  return out.c_str();
}

wxTreeItemId CDialogOstrelOptions::AddItem(const wxTreeItemId& parent, const char* text, const OPTIONID* id) {
  tagOptionNode* node = nullptr;
  if (id) {
    m_nodes.push_back(std::make_unique<tagOptionNode>(*id));
    node = m_nodes.back().get();
  } else {
    node = GetNode(parent);
  }
  return m_pTree->AppendItem(parent, wxString::FromUTF8(text), -1, -1, new NodeData(node));
}

tagOptionNode* CDialogOstrelOptions::GetNode(const wxTreeItemId& item) const {
  if (!item.IsOk()) return nullptr;
  auto* data = static_cast<NodeData*>(m_pTree->GetItemData(item));
  return data ? data->m_pNode : nullptr;
}

CDialogOstrelOptionPage* CDialogOstrelOptions::GetPage(const OPTIONID& id) const {
  for (const auto& node : m_nodes)
    if (node->m_id.Is(id)) return node->m_pPage;
  return nullptr;
}

bool CDialogOstrelOptions::OnInitDialog() {
  CQVDialogPos::OnInitDialog();
  if (!m_bTreeBuilt) {
    m_bTreeBuilt = true;
    const wxTreeItemId root = m_pTree->AddRoot(wxString());
    const wxTreeItemId env = AddItem(root, "Environment", &OPTIONID::EnvGeneral);
    AddItem(env, "General", nullptr);
    AddItem(env, "Prompt", &OPTIONID::EnvPrompt);
    const wxTreeItemId diffApps = AddItem(env, "Diff apps", &OPTIONID::ExternDiffApps);
    const wxTreeItemId display = AddItem(root, "Display", &OPTIONID::DisplayGeneral);
    AddItem(display, "General", nullptr);
    AddItem(display, "Counter & Property", &OPTIONID::DisplayCounter);
    const wxTreeItemId saveAs = AddItem(root, "Save As", &OPTIONID::SaveAsHTML);
    AddItem(saveAs, "HTML", nullptr);
    for (const wxTreeItemId& item : {env, display, saveAs}) m_pTree->Expand(item);

    const std::string last = COstrelOption::Get().RestoreOption(RE_LAST_OPTION_CD, std::string("EXTDIFFA"));
    std::vector<wxTreeItemId> items;
    m_pTree->GetChildren(root, items, true);
    wxTreeItemId select = diffApps;
    for (const wxTreeItemId& item : items) {
      const tagOptionNode* node = GetNode(item);
      if (!m_pTree->ItemHasChildren(item) && node && node->m_id.IsCD(last.c_str())) {
        select = item;
        break;
      }
    }
    m_pTree->SelectItem(select);
    // Not every toolkit reports a selection made in code.
    if (!m_pCurrentPage) {
      wxTreeEvent event(wxEVT_TREE_SEL_CHANGED, m_pTree, select);
      OnTvnSelchangedTreeOption(event);
    }
  }
  if (m_pCurrentPage) {
    const wxSize client = GetClientSize(), page = m_pCurrentPage->GetSize();
    const int margin = FromDIP(6);
    m_pTree->SetSize(margin, margin, client.x - page.x - FromDIP(10), page.y);
  }
  return true;
}

CDialogOstrelOptionPage* CDialogOstrelOptions::MakePage(const OPTIONID& id) {
  switch (id.GetID()) {
    case 1: return new CDialogOstrelOptionEnvGeneral();
    case 2: return new CDialogOstrelOptionEnvPrompt();
    case 3: return new CDialogOstrelOptionHelperApps();
    case 4: return new CDialogOstrelOptionDisplayGeneral();
    case 5: return new CDialogOstrelOptionDisplayCounter();
    case 6: return new CDialogOstrelOptionSaveAsHTML();
    default: return nullptr;
  }
}

void CDialogOstrelOptions::OnTvnSelchangedTreeOption(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem().IsOk() ? event.GetItem() : m_pTree->GetSelection();
  tagOptionNode* node = GetNode(item);
  if (!node) return;
  if (node->m_id.Is(OPTIONID::None)) {
    if (m_pCurrentPage) m_pCurrentPage->Hide();
    m_pCurrentPage = nullptr;
    return;
  }
  if (!node->m_pPage) {
    CDialogOstrelOptionPage* page = MakePage(node->m_id);
    if (!page) return;
    page->Create(this);
    InitWindowSize(page);
    // Next after the tree in the tab order.
    page->MoveAfterInTabOrder(m_pTree);
    node->m_pPage = page;
  }
  ShowOptionWindow(node->m_pPage);
}

void CDialogOstrelOptions::ShowOptionWindow(CDialogOstrelOptionPage* page) {
  page->Show();
  if (m_pCurrentPage && m_pCurrentPage != page) m_pCurrentPage->Hide();
  m_pCurrentPage = page;
}

void CDialogOstrelOptions::InitWindowSize(CDialogOstrelOptionPage* page) {
  const wxSize size = page->GetSize();
  page->Move(GetClientSize().x - size.x - FromDIP(2), FromDIP(6));
}

int CDialogOstrelOptions::Apply() {
  // Every page that was made, not only the one on view: edits left on a page
  // the user switched away from are kept too.
  for (const auto& node : m_nodes) {
    if (!node->m_pPage) continue;
    COptionApplyEvent apply;
    apply.SetEventObject(node->m_pPage);
    node->m_pPage->GetEventHandler()->SafelyProcessEvent(apply);
    if (apply.GetResult() < 0) {
      CQVMsg::Get().ProcessLastMessage(nullptr, nullptr);
      return -1;
    }
  }
  return 0;
}

void CDialogOstrelOptions::OnOK(wxCommandEvent&) {
  if (Apply() < 0) return;
  EndModal(wxID_OK);
}

void CDialogOstrelOptions::OnBnClickedApply(wxCommandEvent&) { Apply(); }

void CDialogOstrelOptions::OnHelp(wxCommandEvent&) {
  if (!m_pCurrentPage) return;
  wxHelpEvent help(wxEVT_HELP, m_pCurrentPage->GetId());
  help.SetEventObject(m_pCurrentPage);
  // What the page leaves unhandled comes back up here and goes on.
  m_bInHelp = true;
  m_pCurrentPage->GetEventHandler()->SafelyProcessEvent(help);
  m_bInHelp = false;
}

void CDialogOstrelOptions::OnDestroy() {
  const tagOptionNode* node = m_pTree ? GetNode(m_pTree->GetSelection()) : nullptr;
  if (node) COstrelOption::Get().SaveOption(RE_LAST_OPTION_CD, std::string(node->m_id.GetCD()));
}
