// The side tab control at the right edge of the main window: one tab, the
// Properties pane.
#pragma once

#include "tlymmn/tabs/tabctrlostrel.h"

class PROPERTIES_TYPE;

class CTabCtrlOstrelSide : public CTabCtrlOstrel {
 public:
  explicit CTabCtrlOstrelSide(IOstrelTabHost* host) : CTabCtrlOstrel(host) {}
  ~CTabCtrlOstrelSide() override;
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  int GetMinWidth() override;
  const char* GetSection() override { return "Side"; }
  bool IsActive(int32_t index) override;
  bool IsActive() override { return IsActive(GetCurSel()); }
  CWndOstrelProperty* GetWndProperty() const { return m_pWndProperty; }
  bool Has(const PROPERTIES_TYPE& type) const;
  bool IsCurSel(const PROPERTIES_TYPE& type) const;
  // Shows the kind in the Properties pane: -1 without one.
  int32_t Select(const PROPERTIES_TYPE& type);

 private:
  CWndOstrelProperty* m_pWndProperty = nullptr;
};
