// The fields of the find-and-replace dialog: the text to find and the
// replacement (each with its history of 16 texts in the profile), where to
// look, and the four options, which are kept in the profile section "Find".
// Whatever the fields hold goes into the shared find engine before each
// search.
#pragma once

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <cstdint>
#include <string>

#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/dialogs/qvdialogaccel.h"
#include "qvcomu/dialogs/qvitem.h"
#include "qvcomu/editor/qvfind.h"
#include "qvcomu/editor/qvfindhistory.h"

// The dialog's two views.
class FINDVIEW {
 public:
  static const FINDVIEW Find;
  static const FINDVIEW Replace;
  static const FINDVIEW* const m_pAFindView[2];
  static const uint32_t m_cID;

  // An id above the last gives Find.
  static const FINDVIEW& GetFromID(uint32_t id);
  static const FINDVIEW& GetDefault() { return Find; }

  uint32_t GetID() const { return m_nID; }
  const char* GetLabel() const { return m_szLabel; }
  const char* GetCaption() const { return m_szLabel; }
  int GetCmdID() const { return m_nCmdID; }
  bool Is(const FINDVIEW& o) const { return m_nID == o.m_nID; }
  bool operator==(const FINDVIEW& o) const { return m_nID == o.m_nID; }
  bool operator!=(const FINDVIEW& o) const { return m_nID != o.m_nID; }

 private:
  FINDVIEW(uint32_t id, const char* label, int cmdId) : m_nID(id), m_szLabel(label), m_nCmdID(cmdId) {}
  uint32_t m_nID;
  const char* m_szLabel;
  int m_nCmdID;
};

class CQVDialogFindDetail : public wxPanel, public IQVDialogWnd, public CQVItemNA, public CQVItemTaskNA {
 public:
  static constexpr int IDD = 6002;
  static constexpr int IDC_FIND = 6000;
  static constexpr int IDC_REPLACE = 6010;
  static constexpr int IDC_LOOKIN_LABEL = 6015;
  static constexpr int IDC_LOOKIN = 6009;
  static constexpr int IDC_MATCH_CASE = 6001;
  static constexpr int IDC_WHOLE_WORD = 6002;
  static constexpr int IDC_SEARCH_UP = 6003;
  static constexpr int IDC_REGEXP = 6004;
  static constexpr unsigned MAX_TEXT = 255;

  explicit CQVDialogFindDetail(CQVFind* find);

  // Made from its own layout as a child of the dialog; the rectangle is not used.
  bool CreateWnd(const wxRect& rect, wxWindow* parent) override;
  uint32_t GetAcceleratorID() const { return 6016; }
  uint32_t GeAccelTableKResourceID() const { return CQVDialogAccelStack::NO_TABLE; }

  // Shows the Replace field only in the Replace view, and lays out again.
  void SetView(const FINDVIEW& view);
  const FINDVIEW& GetView() const { return *m_pView; }
  void SetFindWhat(const std::string& text);
  // Refreshes the look-in list and selects the value when it is offered.
  void SetLookIn(const LOOKIN& lookIn);
  // Takes the field texts (the replace part too with `replace`) and the
  // look-in into the engine, adding the texts to the histories.
  void ReadFields(bool replace);
  // Fills both combo lists from the histories, keeping the fields' texts.
  void RefillLists();
  // Rebuilds the look-in list: Current Document, and Selection while the
  // target has one.
  void RefreshLookIn();
  // The engine's find text, then a pending text, into the Find field.
  void OnShowDetail();
  // Stores the look-in choice in the engine.
  void StoreLookIn();
  // The stretching of the fields to the right edge.
  void LayoutFields();

  wxComboBox* GetFindCombo() const { return m_pFind; }
  wxComboBox* GetReplaceCombo() const { return m_pReplace; }
  CQVComboBox* GetLookInCombo() const { return m_pLookIn; }
  wxCheckBox* GetCheck(int id) const;
  const CQVFindHistory& GetFindHistory() const { return m_histFind; }
  const CQVFindHistory& GetReplaceHistory() const { return m_histReplace; }
  CQVFind* GetFind() const { return m_pFindEngine; }

 private:
  void OnInitDialog();
  void OnOption(wxCommandEvent& event);
  void OnUpdateRegExp(wxUpdateUIEvent& event);
  const LOOKIN& SelectedLookIn() const;
  static void Fill(wxComboBox* combo, const CQVFindHistory& history);

  CQVFind* m_pFindEngine;
  CQVFindHistory m_histFind;
  CQVFindHistory m_histReplace;
  const FINDVIEW* m_pView = &FINDVIEW::Find;
  CQVDialogAccelStack m_accel;
  wxComboBox* m_pFind = nullptr;
  wxComboBox* m_pReplace = nullptr;
  wxStaticText* m_pLookInLabel = nullptr;
  CQVComboBox* m_pLookIn = nullptr;
  wxCheckBox* m_pChecks[4] = {};
};
