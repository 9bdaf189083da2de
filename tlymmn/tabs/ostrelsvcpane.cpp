/*
 * Hands a pane's current cell to its save and open calls, and keeps an editor's four view switches
 * in the options store. Each setter updates the member, the stored option and the editor, if there
 * is one; Restore reads all four back.
 */
#include "tlymmn/tabs/ostrelsvcpane.h"

#include "qvcom/values/qvgettext.h"
#include "qvcomu/editor/qvwndedit.h"
#include "tlymcom/options/ostreloption.h"

int32_t COstrelSvcPane::OnFileSaveAs(const std::string& file) {
  // AllowSaveAs is false without a pane, so m_pPane can be used below without another test.
  if (!AllowSaveAs() || file.empty()) return -1;
  GETTEXT text;
  m_pPane->GetDisplayText(GetCurrentItem(), GetCurrentSubItem(), text, 0);
  return m_pPane->SaveItemData(GetCurrentItem(), GetCurrentSubItem(), text, file.c_str(), false);
}

int32_t COstrelSvcPane::OnFileOpenItem(std::string& path) {
  if (!AllowSaveAs()) return -1;
  return m_pPane->OpenItemData(GetCurrentItem(), GetCurrentSubItem(), path);
}

void COstrelSvcEdit::Save(const char* key, bool on) const {
  // Prefix and key are joined with nothing between them, so the prefix must bring its own
  // separator.
  COstrelOption::Get().SaveOption((m_strRegSec + key).c_str(), on);
}

void COstrelSvcEdit::Restore() {
  COstrelOption& opt = COstrelOption::Get();
  m_bLineWrap = opt.RestoreOption((m_strRegSec + "LineWrap").c_str(), false);
  m_bLineNumbers = opt.RestoreOption((m_strRegSec + "LineNumbers").c_str(), false);
  m_bWhiteSpace = opt.RestoreOption((m_strRegSec + "ViewWhiteSpace").c_str(), false);
  m_bLineEnds = opt.RestoreOption((m_strRegSec + "ViewLineEnds").c_str(), false);
  // The members are read before this return, so the getters are right even without an editor.
  if (!m_pEdit) return;
  m_pEdit->SetLineNumbersMinDigits(m_nMinDigits);
  m_pEdit->SetLineWrap(m_bLineWrap);
  m_pEdit->SetLineNumbers(m_bLineNumbers);
  m_pEdit->SetViewWhiteSpace(m_bWhiteSpace);
  m_pEdit->SetViewLineEnds(m_bLineEnds);
}

void COstrelSvcEdit::SetLineWrap(bool on) {
  m_bLineWrap = on;
  Save("LineWrap", on);
  if (m_pEdit) m_pEdit->SetLineWrap(on);
}

void COstrelSvcEdit::SetLineNumbers(bool on) {
  m_bLineNumbers = on;
  Save("LineNumbers", on);
  if (m_pEdit) m_pEdit->SetLineNumbers(on);
}

void COstrelSvcEdit::SetViewWhiteSpace(bool on) {
  m_bWhiteSpace = on;
  Save("ViewWhiteSpace", on);
  if (m_pEdit) m_pEdit->SetViewWhiteSpace(on);
}

void COstrelSvcEdit::SetViewLineEnds(bool on) {
  m_bLineEnds = on;
  Save("ViewLineEnds", on);
  if (m_pEdit) m_pEdit->SetViewLineEnds(on);
}
