// The services of a pane that shows cells: what its commands (Save As, open
// an item's data with a program) do with the pane's current cell, and the
// editor options of an editor pane (view switches stored under a key prefix).
#pragma once

#include <cstdint>
#include <string>

#include "tlymmn/listctrl/paneostrel.h"

class CQVWndEdit;

class COstrelSvcPane {
 public:
  explicit COstrelSvcPane(IPaneOstrel* pane) : m_pPane(pane) {}
  COstrelSvcPane(const COstrelSvcPane&) = default;
  COstrelSvcPane& operator=(const COstrelSvcPane&) = default;
  virtual ~COstrelSvcPane() = default;

  IPaneOstrel* GetPane() const { return m_pPane; }
  bool AllowSaveAs() { return m_pPane && m_pPane->AllowSaveAs(GetCurrentItem(), GetCurrentSubItem()); }
  int32_t GetCurrentItem() { return m_pPane ? m_pPane->GetCurrentItem() : -1; }
  int32_t GetCurrentSubItem() { return m_pPane ? m_pPane->GetCurrentSubItem() : -1; }

  // Save As of the current cell into the file; 0, or -1 (reported).
  int32_t OnFileSaveAs(const std::string& file);
  bool OnUpdateFileSaveAs() { return AllowSaveAs(); }
  // Writes the current cell to a cell file and opens it; 0, or -1.
  int32_t OnFileOpenItem(std::string& path);
  bool OnUpdateFileOpenItem() { return AllowSaveAs(); }
  bool OnUpdateFileOpenChoose() { return AllowSaveAs(); }

 private:
  IPaneOstrel* m_pPane;
};

// The editor options of an editor pane, stored under a key prefix.
class COstrelSvcEdit {
 public:
  COstrelSvcEdit(CQVWndEdit* editor, const char* regSec, unsigned minDigits)
      : m_nMinDigits(minDigits), m_strRegSec(regSec ? regSec : ""), m_pEdit(editor) {}
  COstrelSvcEdit(const COstrelSvcEdit&) = default;
  COstrelSvcEdit& operator=(const COstrelSvcEdit&) = default;

  const char* GetRegSec() const { return m_strRegSec.c_str(); }
  unsigned GetMinDigits() const { return m_nMinDigits; }
  CQVWndEdit* GetEdit() const { return m_pEdit; }
  bool IsLineWrap() const { return m_bLineWrap; }
  bool IsLineNumbers() const { return m_bLineNumbers; }
  bool IsViewWhiteSpace() const { return m_bWhiteSpace; }
  bool IsViewLineEnds() const { return m_bLineEnds; }
  // Reads the four switches ("<prefix>LineWrap" ...) and applies them to the editor.
  void Restore();
  void SetLineWrap(bool on);
  void SetLineNumbers(bool on);
  void SetViewWhiteSpace(bool on);
  void SetViewLineEnds(bool on);

 private:
  void Save(const char* key, bool on) const;
  unsigned m_nMinDigits;
  std::string m_strRegSec;
  bool m_bLineWrap = false, m_bLineNumbers = false, m_bWhiteSpace = false, m_bLineEnds = false;
  CQVWndEdit* m_pEdit;
};
