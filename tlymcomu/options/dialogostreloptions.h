// The modal Options dialog: a tree of option pages on the left and the page
// of the chosen item on the right. Pages are made the first time their item
// is chosen and kept until the dialog goes; OK and Apply have every page made
// so far store its changes. The last page shown is remembered in the profile
// ("LastOptionCD" in "Options") and the dialog's place per monitor and DPI.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qvcomu/dialogs/qvdialogpos.h"

class CDialogOstrelOptionPage;
class CTreeCtrlOstrelAnc;
class OPTIONID;
class wxTreeEvent;
class wxTreeItemId;

// One page of the tree: its identity and its window, made on demand. Items
// added without a page of their own share their parent's record.
struct tagOptionNode {
  explicit tagOptionNode(const OPTIONID& id) : m_id(id) {}
  const OPTIONID& m_id;
  CDialogOstrelOptionPage* m_pPage = nullptr;
};

class CDialogOstrelOptions : public CQVDialogPos {
 public:
  static constexpr int IDD = 7013;
  static constexpr int IDC_TREE_OPTION = 7011;
  static constexpr const char* RE_LAST_OPTION_CD = "LastOptionCD";
  static constexpr const char* CLASS_KEY = "AppOptions";

  explicit CDialogOstrelOptions(wxWindow* parent);
  ~CDialogOstrelOptions() override;

  int DoModal() { return ShowModal(); }
  // Has every page made so far store its changes: 0, or -1 when a page
  // failed (its message is shown and the dialog stays).
  int Apply();

  const char* GetClassKey(std::string& out) const override;
  bool OnInitDialog() override;

  // For tests and pictures: the tree, the page on view and the page of an
  // identity (null until made).
  CTreeCtrlOstrelAnc* GetTree() const { return m_pTree; }
  CDialogOstrelOptionPage* GetCurrentPage() const { return m_pCurrentPage; }
  CDialogOstrelOptionPage* GetPage(const OPTIONID& id) const;

 private:
  wxTreeItemId AddItem(const wxTreeItemId& parent, const char* text, const OPTIONID* id);
  tagOptionNode* GetNode(const wxTreeItemId& item) const;
  void OnTvnSelchangedTreeOption(wxTreeEvent& event);
  void ShowOptionWindow(CDialogOstrelOptionPage* page);
  void InitWindowSize(CDialogOstrelOptionPage* page);
  void OnOK(wxCommandEvent& event);
  void OnBnClickedApply(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnDestroy();
  static CDialogOstrelOptionPage* MakePage(const OPTIONID& id);

  CTreeCtrlOstrelAnc* m_pTree = nullptr;
  std::vector<std::unique_ptr<tagOptionNode>> m_nodes;
  CDialogOstrelOptionPage* m_pCurrentPage = nullptr;
  bool m_bTreeBuilt = false;
  bool m_bInHelp = false;
};
