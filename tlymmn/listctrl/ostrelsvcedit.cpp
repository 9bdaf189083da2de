#include "tlymmn/listctrl/ostrelsvcedit.h"

#include <wx/defs.h>
#include <wx/event.h>

#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvaccel.h"
#include "tlymcom/options/ostreloption.h"

namespace {
constexpr const char* kLineWrap = "LineWrap";
constexpr const char* kLineNumbers = "LineNumbers";
constexpr const char* kViewWhiteSpace = "ViewWhiteSpace";
constexpr const char* kViewLineEnds = "ViewLineEnds";
}  // namespace

COstrelSvcEdit::COstrelSvcEdit(CQVWndEdit* edit, const std::string& keyPrefix, uint32_t minDigits)
    : m_nMinDigits(minDigits), m_strKeyPrefix(keyPrefix), m_pEdit(edit) {
  const COstrelOption& o = COstrelOption::Get();
  m_bLineWrap = o.RestoreSwitch(m_strKeyPrefix, kLineWrap, true);
  m_bLineNumbers = o.RestoreSwitch(m_strKeyPrefix, kLineNumbers, false);
  m_bViewWhiteSpace = o.RestoreSwitch(m_strKeyPrefix, kViewWhiteSpace, false);
  m_bViewLineEnds = o.RestoreSwitch(m_strKeyPrefix, kViewLineEnds, false);
}

void COstrelSvcEdit::RegisterAccelEditK() {
  if (QVLoadAccel(ACCEL_EDIT_K)) return;
  constexpr uint32_t C = QV_ACCEL_CTRL;
  QVRegisterAccel(ACCEL_EDIT_K, {{C, 'C', uint32_t(ID_COMMENT_SELECTION)},
                                 {C, 'U', uint32_t(ID_UNCOMMENT_SELECTION)},
                                 {C, 'A', uint32_t(ID_FILE_SAVE_AS)},
                                 {C, 'B', uint32_t(ID_VIEW_LINE_NUMBERS)},
                                 {C, 'P', uint32_t(ID_VIEW_LINE_WRAP)},
                                 {C, 'W', uint32_t(ID_VIEW_WHITE_SPACE)},
                                 {C, 'L', uint32_t(ID_VIEW_LINE_ENDS)}});
}

void COstrelSvcEdit::OnCreate() {
  if (!m_pEdit) return;
  m_pEdit->SetLineNumbersMinDigits(m_nMinDigits);
  m_pEdit->SetLineNumbers(m_bLineNumbers);
  m_pEdit->SetLineWrap(m_bLineWrap);
  m_pEdit->SetViewWhiteSpace(m_bViewWhiteSpace);
  m_pEdit->SetViewLineEnds(m_bViewLineEnds);
}

void COstrelSvcEdit::OnLoadAccelEditK(wxWindow* target) {
  RegisterAccelEditK();
  if (m_pEdit) m_pEdit->LoadCommandAccelTable(ACCEL_EDIT_K, target);
}

void COstrelSvcEdit::Store(const char* key, bool on) { COstrelOption::Get().SaveSwitch(m_strKeyPrefix, key, on); }

void COstrelSvcEdit::OnCommentSelection() {
  if (m_pEdit) m_pEdit->CommentSelection(true);
}

void COstrelSvcEdit::OnUncommentSelection() {
  if (m_pEdit) m_pEdit->CommentSelection(false);
}

void COstrelSvcEdit::Toggle(bool& value, Getter get, Setter set, const char* key) {
  if (!m_pEdit) return;
  // From the editor's state, which a command of its own may have changed.
  value = !(m_pEdit->*get)();
  (m_pEdit->*set)(value);
  Store(key, value);
}

void COstrelSvcEdit::OnViewLineNumbers() {
  Toggle(m_bLineNumbers, &CQVWndEdit::IsLineNumbers, &CQVWndEdit::SetLineNumbers, kLineNumbers);
}
void COstrelSvcEdit::OnViewLineWrap() { Toggle(m_bLineWrap, &CQVWndEdit::IsLineWrap, &CQVWndEdit::SetLineWrap, kLineWrap); }
void COstrelSvcEdit::OnViewWhiteSpace() {
  Toggle(m_bViewWhiteSpace, &CQVWndEdit::GetViewWhiteSpace, &CQVWndEdit::SetViewWhiteSpace, kViewWhiteSpace);
}
void COstrelSvcEdit::OnViewLineEnds() {
  Toggle(m_bViewLineEnds, &CQVWndEdit::GetViewLineEnds, &CQVWndEdit::SetViewLineEnds, kViewLineEnds);
}

void COstrelSvcEdit::UpdateToggle(wxUpdateUIEvent& e, Getter get, const char* text) {
  e.Enable(m_pEdit != nullptr);
  e.Check(m_pEdit && (m_pEdit->*get)());
  if (text) e.SetText(text);
}

void COstrelSvcEdit::OnUpdateViewLineNumbers(wxUpdateUIEvent& e) { UpdateToggle(e, &CQVWndEdit::IsLineNumbers, nullptr); }
void COstrelSvcEdit::OnUpdateViewLineWrap(wxUpdateUIEvent& e) { UpdateToggle(e, &CQVWndEdit::IsLineWrap, nullptr); }
void COstrelSvcEdit::OnUpdateViewWhiteSpace(wxUpdateUIEvent& e, bool popup) {
  UpdateToggle(e, &CQVWndEdit::GetViewWhiteSpace, popup ? "Show &White Space" : "Show &White Space\tCtrl+K, Ctrl+W");
}
void COstrelSvcEdit::OnUpdateViewLineEnds(wxUpdateUIEvent& e, bool popup) {
  UpdateToggle(e, &CQVWndEdit::GetViewLineEnds, popup ? "Show &Line Endings" : "Show &Line Endings\tCtrl+K, Ctrl+L");
}
