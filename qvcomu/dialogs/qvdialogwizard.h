// A resizable dialog that shows one of several page windows at a time, with
// Back, Next/Finish, Cancel and Help (or Apply) buttons. The derived wizard
// creates the pages as children of the wizard and owns them.
//
// Pages take part by two events: before the wizard leaves a page forward it
// asks the page (CQVWizardPageLeaveEvent), and a non-zero answer keeps the
// wizard there; and a page enables the Next/Finish button by handling the
// update-UI event of wxID_OK itself; a page that does not leaves it disabled.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <vector>

#include "platform/msgqueue.h"
#include "qvcomu/dialogs/qvdialogresize.h"

class wxUpdateUIEvent;

// Asked of the current page before the wizard moves on; SetResult(non-zero)
// refuses (for example after the page found its input wrong).
class CQVWizardPageLeaveEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_PAGE_LEAVE = plt::WM_APP + 0x3F3;

  explicit CQVWizardPageLeaveEvent(wxWindow* page);
  wxEvent* Clone() const override { return new CQVWizardPageLeaveEvent(*this); }
  void SetResult(long result) { m_nResult = result; }
  long GetResult() const { return m_nResult; }

 private:
  long m_nResult = 0;
};

wxDECLARE_EVENT(QVEVT_WIZARD_PAGE_LEAVE, CQVWizardPageLeaveEvent);

class CQVDialogWizard : public CQVDialogResize {
 public:
  // The shared wizard: "Dialog", 288 x 207 dialog units.
  static constexpr int IDD_WIZARD = 6010;
  static constexpr int IDC_BACK = 6006;
  static constexpr unsigned NO_PAGE = unsigned(-1);

  CQVDialogWizard(int templateId, wxWindow* parent);
  explicit CQVDialogWizard(wxWindow* parent);

  // 1 when the window already is a page; otherwise sizes it to the page
  // area, puts it first in the tab order, inserts it at the index (appended
  // for NO_PAGE or beyond the end), hidden until shown, and returns 0.
  long AddPage(wxWindow* page, unsigned index = NO_PAGE);
  // False when the window is no page; a removed current page is hidden and
  // no page is current after it.
  bool RemovePage(wxWindow* page);
  // Shows the page and hides the one shown before; nothing for the current
  // index or one that names no page.
  void ShowPage(unsigned index);
  // Null when out of range or when no page is current.
  wxWindow* GetPage(unsigned index) const;
  wxWindow* GetPage() const { return GetPage(m_nIndex); }
  unsigned GetIndex(const wxWindow* page) const;
  unsigned GetIndex() const { return m_nIndex; }
  size_t GetPageCount() const { return m_vPages.size(); }
  // Places the page in the page area of the client size given, or current.
  void InitPositionSize(wxWindow* page);
  void InitPositionSize(wxWindow* page, int cx, int cy);

  wxButton* GetBackButton() const { return m_pBack; }
  wxButton* GetHelpButton() const { return m_pHelp; }

  // True while the wizard's work runs: Back and Cancel are disabled.
  virtual bool IsActive() const { return false; }
  // Whether Apply is offered instead of Help.
  virtual bool IsApplyButtonApplicable() const { return false; }
  // Next on the last page; ends the dialog with wxID_OK.
  virtual void OnFinish();

  bool OnInitDialog() override;
  void RecalcView(int cx, int cy) override;
  using CQVDialogResize::RecalcView;

  // The buttons' handlers (public so that a wizard's owner can press them).
  void OnOK();
  void OnBnClickedBack() { ShowPage(m_nIndex - 1); }
  void OnHelp();

 protected:
  void DoDataExchange() override;

 private:
  void BindHandlers();
  void OnUpdateBack(wxUpdateUIEvent& event);
  void OnUpdateOK(wxUpdateUIEvent& event);
  void OnUpdateCancel(wxUpdateUIEvent& event);

  wxButton* m_pBack = nullptr;
  wxButton* m_pHelp = nullptr;
  unsigned m_nIndex = NO_PAGE;
  std::vector<wxWindow*> m_vPages;
};
