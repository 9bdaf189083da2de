// Tooltips of a window that hosts toolbars: a button's text comes from the
// window's own map (AddToolTip) or else from the second part of the button's
// string resource ("prompt\ntip"); an edit field or combo box of the window
// whose text is cut off shows the whole text as its tooltip.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class wxAuiToolBar;
class wxWindow;

// The part that does not depend on the window class.
class CQVToolTipMap {
 public:
  // Stored with every "&" removed.
  void AddToolTip(uintptr_t id, const char* text);
  // Stored as given.
  void UpdateToolTip(uintptr_t id, const char* text);
  void ClearToolTips() { m_map.clear(); }
  const std::map<uintptr_t, std::string>& GetMap() const { return m_map; }

  // The tooltip of a control of `owner` (when `ctl` is set) or of the
  // command `id`; false, with an empty text, for none.
  bool NeedText(const wxWindow* owner, const wxWindow* ctl, uintptr_t id, std::string& text) const;
  // Gives each button of the toolbar its tooltip.
  void ApplyToToolBar(const wxWindow* owner, wxAuiToolBar* bar) const;
  // Gives each edit field and combo box under `owner` the whole text as its
  // tooltip while the text is cut off, and takes it away once it fits.
  void ApplyToControls(const wxWindow* owner) const;

 private:
  std::map<uintptr_t, std::string> m_map;
};

template <class T>
class MXQVToolbarParent : public T {
 public:
  template <class... A>
  explicit MXQVToolbarParent(A&&... args) : T(std::forward<A>(args)...) {
    this->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
      event.Skip();
      if (this->IsShown()) m_tips.ApplyToControls(this);
    });
  }

  void AddToolTip(uintptr_t id, const char* text) { m_tips.AddToolTip(id, text); }
  void UpdateToolTip(uintptr_t id, const char* text) { m_tips.UpdateToolTip(id, text); }
  void ClearToolTips() { m_tips.ClearToolTips(); }
  // The tooltip text asked for a control of this window or a command id.
  bool OnTTNeedText(const wxWindow* ctl, uintptr_t id, std::string& text) const {
    return m_tips.NeedText(this, ctl, id, text);
  }
  const CQVToolTipMap& GetToolTips() const { return m_tips; }

 protected:
  CQVToolTipMap m_tips;
};
