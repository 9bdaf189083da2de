#include "qvcomu/dialogs/qvdialogfinddetail.h"

#include <algorithm>

#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvaccel.h"

const FINDVIEW FINDVIEW::Find(0, "Find", 32769);
const FINDVIEW FINDVIEW::Replace(1, "Replace", 32770);
const FINDVIEW* const FINDVIEW::m_pAFindView[2] = {&FINDVIEW::Find, &FINDVIEW::Replace};
const uint32_t FINDVIEW::m_cID = 2;

const FINDVIEW& FINDVIEW::GetFromID(uint32_t id) { return id < m_cID ? *m_pAFindView[id] : Find; }

namespace {

// The options' check boxes, their profile names and the engine's setters.
struct tagOption {
  int m_nID;
  const char* m_szLabel;
  const char* m_szProfile;
  bool (CQVFind::*m_get)() const;
  void (CQVFind::*m_set)(bool);
};

const tagOption kOptions[] = {
    {CQVDialogFindDetail::IDC_MATCH_CASE, "Match &case", "MatchCase", &CQVFind::IsMatchCase, &CQVFind::SetMatchCase},
    {CQVDialogFindDetail::IDC_WHOLE_WORD, "Match &whole word", "MatchWholeWord", &CQVFind::IsMatchWholeWord,
     &CQVFind::SetMatchWholeWord},
    {CQVDialogFindDetail::IDC_SEARCH_UP, "Search &up", "SearchUp", &CQVFind::IsSearchUp, &CQVFind::SetSearchUp},
    {CQVDialogFindDetail::IDC_REGEXP, "Use r&egular expressions", "UseRegExp", &CQVFind::IsRegExp,
     &CQVFind::SetRegExp},
};

}  // namespace

CQVDialogFindDetail::CQVDialogFindDetail(CQVFind* find)
    : m_pFindEngine(find),
      m_histFind(CQVFindHistory::FIND_SECTION, CQVFindHistory::FIND_PREFIX),
      m_histReplace(CQVFindHistory::REPLACE_SECTION, CQVFindHistory::REPLACE_PREFIX) {}

bool CQVDialogFindDetail::CreateWnd(const wxRect&, wxWindow* parent) {
  if (!wxPanel::Create(parent, IDD, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)) return false;
  SetSize(ConvertDialogToPixels(wxSize(155, 141)));
  const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  const int width = ConvertDialogToPixels(wxSize(144, 0)).x;
  m_pFind = new wxComboBox(this, IDC_FIND, "", at(5, 5), wxSize(width, -1));
  m_pReplace = new wxComboBox(this, IDC_REPLACE, "", at(5, 18), wxSize(width, -1));
  m_pLookInLabel = new wxStaticText(this, IDC_LOOKIN_LABEL, "&Look in:", at(5, 36));
  m_pLookIn = new CQVComboBox;
  m_pLookIn->Create(this, IDC_LOOKIN, at(5, 46), wxSize(width, -1), wxCB_READONLY);
  m_pLookIn->SetDefaultPaint(true);
  for (size_t i = 0; i < 4; ++i) {
    m_pChecks[i] = new wxCheckBox(this, kOptions[i].m_nID, kOptions[i].m_szLabel, at(5, 68 + 12 * int(i)));
    m_pChecks[i]->Bind(wxEVT_CHECKBOX, &CQVDialogFindDetail::OnOption, this);
  }
  // The toolkit's fields are taller than the layout's units assume: each
  // control keeps at least a small gap below the one above it.
  wxWindow* above = nullptr;
  for (wxWindow* w : GetChildren()) {
    if (above) {
      const int gap = FromDIP(above == m_pLookInLabel ? 2 : 4);
      w->Move(w->GetPosition().x, std::max(w->GetPosition().y, above->GetRect().GetBottom() + 1 + gap));
    }
    above = w;
  }
  SetSize(GetSize().x, std::max(GetSize().y, above->GetRect().GetBottom() + 1 + FromDIP(4)));
  m_pFind->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
    event.Skip();
    m_pFindEngine->SetFindText(m_pFind->GetStringSelection().utf8_string());
  });
  Bind(wxEVT_UPDATE_UI, &CQVDialogFindDetail::OnUpdateRegExp, this, IDC_REGEXP);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    LayoutFields();
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) OnShowDetail();
  });
  // The detail's accelerators come before its fields' keys.
  m_accel.LoadMain(GetAcceleratorID());
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (!m_accel.Dispatch(this, event)) event.Skip();
  });
  OnInitDialog();
  return true;
}

void CQVDialogFindDetail::OnInitDialog() {
  m_histFind.Load();
  m_histReplace.Load();
  RefillLists();
  // A text longer than the limit is not taken as typed.
  m_pFind->SetMaxLength(MAX_TEXT);
  m_pReplace->SetMaxLength(MAX_TEXT);
  m_pFind->SetHint("Find");
  m_pReplace->SetHint("Replace with");
  m_pFindEngine->LoadOptions();
  for (size_t i = 0; i < 4; ++i) m_pChecks[i]->SetValue((m_pFindEngine->*kOptions[i].m_get)());
  RefreshLookIn();
  m_pReplace->Show(m_pView->Is(FINDVIEW::Replace));
}

wxCheckBox* CQVDialogFindDetail::GetCheck(int id) const {
  for (size_t i = 0; i < 4; ++i)
    if (kOptions[i].m_nID == id) return m_pChecks[i];
  return nullptr;
}

void CQVDialogFindDetail::OnOption(wxCommandEvent& event) {
  for (size_t i = 0; i < 4; ++i) {
    if (kOptions[i].m_nID != event.GetId()) continue;
    (m_pFindEngine->*kOptions[i].m_set)(event.IsChecked());
    CQVFind::SaveOption(kOptions[i].m_szProfile, event.IsChecked());
  }
}

void CQVDialogFindDetail::OnUpdateRegExp(wxUpdateUIEvent& event) {
  // Regular expressions search downwards only; the engine keeps its option.
  const bool up = m_pChecks[2]->GetValue();
  event.Enable(!up);
  event.Check(!up && m_pFindEngine->IsRegExp());
}

void CQVDialogFindDetail::SetView(const FINDVIEW& view) {
  if (m_pView->Is(view)) return;
  m_pView = &view;
  if (m_pReplace) LayoutFields();
}

void CQVDialogFindDetail::LayoutFields() {
  if (!m_pFind) return;
  m_pReplace->Show(m_pView->Is(FINDVIEW::Replace));
  const int right = GetClientSize().x;
  const int margin = FromDIP(10);
  for (wxWindow* w : {static_cast<wxWindow*>(m_pFind), static_cast<wxWindow*>(m_pReplace),
                      static_cast<wxWindow*>(m_pLookInLabel), static_cast<wxWindow*>(m_pLookIn)}) {
    const wxRect r = w->GetRect();
    w->SetSize(r.x, r.y, std::max(0, right - margin - r.x), r.height);
  }
}

void CQVDialogFindDetail::SetFindWhat(const std::string& text) {
  if (m_pFind) m_pFind->SetValue(wxString::FromUTF8(text));
}

const LOOKIN& CQVDialogFindDetail::SelectedLookIn() const {
  const int sel = m_pLookIn ? m_pLookIn->GetSelection() : -1;
  if (sel < 0) return LOOKIN::Doc;
  const uint32_t id = uint32_t(m_pLookIn->GetItemData(sel));
  return id == LOOKIN::Sel.GetID() ? LOOKIN::Sel : LOOKIN::Doc;
}

void CQVDialogFindDetail::RefreshLookIn() {
  if (!m_pLookIn) return;
  const LOOKIN& keep = m_pLookIn->GetSelection() >= 0 ? SelectedLookIn() : m_pFindEngine->GetLookIn();
  m_pLookIn->ResetContent();
  m_pLookIn->AddItem(LOOKIN::Doc.GetLabel(), reinterpret_cast<void*>(uintptr_t(LOOKIN::Doc.GetID())));
  CQVWndEdit* target = m_pFindEngine->GetTarget();
  if (target && target->GetHandle() && target->HasSelection())
    m_pLookIn->AddItem(LOOKIN::Sel.GetLabel(), reinterpret_cast<void*>(uintptr_t(LOOKIN::Sel.GetID())));
  const int found = m_pLookIn->FindItemDataPtr(reinterpret_cast<void*>(uintptr_t(keep.GetID())));
  m_pLookIn->SetCurSel(found >= 0 ? found : 0);
}

void CQVDialogFindDetail::SetLookIn(const LOOKIN& lookIn) {
  RefreshLookIn();
  const int found = m_pLookIn->FindItemDataPtr(reinterpret_cast<void*>(uintptr_t(lookIn.GetID())));
  if (found >= 0) m_pLookIn->SetCurSel(found);
}

void CQVDialogFindDetail::StoreLookIn() { m_pFindEngine->SetLookIn(SelectedLookIn()); }

void CQVDialogFindDetail::ReadFields(bool replace) {
  const std::string find = m_pFind->GetValue().utf8_string();
  m_pFindEngine->SetFindText(find);
  m_histFind.Add(find);
  if (replace) {
    const std::string with = m_pReplace->GetValue().utf8_string();
    m_pFindEngine->SetReplaceText(with);
    m_histReplace.Add(with);
  }
  StoreLookIn();
}

void CQVDialogFindDetail::Fill(wxComboBox* combo, const CQVFindHistory& history) {
  const wxString text = combo->GetValue();
  combo->Clear();
  for (const std::string& item : history.GetItems()) combo->Append(wxString::FromUTF8(item));
  combo->ChangeValue(text);
}

void CQVDialogFindDetail::RefillLists() {
  Fill(m_pFind, m_histFind);
  Fill(m_pReplace, m_histReplace);
}

void CQVDialogFindDetail::OnShowDetail() {
  const std::string& find = m_pFindEngine->GetFindText();
  if (!find.empty() && wxString::FromUTF8(find) != m_pFind->GetValue()) SetFindWhat(find);
  if (!m_pFindEngine->GetPendingText().empty()) SetFindWhat(m_pFindEngine->GetPendingText());
  m_pFindEngine->ClearPendingText();
}
