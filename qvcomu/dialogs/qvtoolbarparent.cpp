/*
 * Works out tooltip texts and puts them on toolbar buttons and text controls. NeedText alone
 * chooses a text; ApplyToToolBar asks it by command id, while ApplyToControls walks the window
 * tree and asks it by control. A changed map entry reaches a toolbar only when ApplyToToolBar runs
 * again.
 */
#include "qvcomu/dialogs/qvtoolbarparent.h"

#include <wx/aui/auibar.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "qvcomu/helpers/qvfittext.h"
#include "qvcomu/helpers/qvresource.h"

namespace {

// The climb starts at the parent, so a window does not count as its own descendant, and null gives
// false.
bool IsDescendant(const wxWindow* owner, const wxWindow* wnd) {
  for (const wxWindow* w = wnd ? wnd->GetParent() : nullptr; w; w = w->GetParent())
    if (w == owner) return true;
  return false;
}

bool IsTextControl(const wxWindow* wnd) {
  return dynamic_cast<const wxTextCtrl*>(wnd) || dynamic_cast<const wxComboCtrl*>(wnd) ||
         dynamic_cast<const wxComboBox*>(wnd);
}

void Apply(const CQVToolTipMap& tips, const wxWindow* owner, wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (IsTextControl(child)) {
      std::string text;
      tips.NeedText(owner, child, 0, text);
      const wxString want = wxString::FromUTF8(text);
      // This walk runs in the host's idle handler, so the tooltip is touched only when its text
      // has changed.
      if (want != child->GetToolTipText()) {
        if (want.empty()) child->UnsetToolTip();
        else child->SetToolTip(want);
      }
      // The edit part of a combo box is the box's own.
      continue;
    }
    Apply(tips, owner, child);
  }
}

}  // namespace

void CQVToolTipMap::AddToolTip(uintptr_t id, const char* text) {
  std::string tip = text ? text : "";
  std::erase(tip, '&');
  m_map[id] = std::move(tip);
}

void CQVToolTipMap::UpdateToolTip(uintptr_t id, const char* text) { m_map[id] = text ? text : ""; }

bool CQVToolTipMap::NeedText(const wxWindow* owner, const wxWindow* ctl, uintptr_t id, std::string& text) const {
  text.clear();
  if (ctl) {
    if (IsDescendant(owner, ctl) && IsTextControl(ctl)) QVClippedControlText(ctl, owner, text);
  } else if (id != 0) {
    // A map entry wins even when its text is empty, which suppresses the tip from the string
    // resource.
    if (auto it = m_map.find(id); it != m_map.end()) {
      text = it->second;
    } else if (std::string res; QVLoadString(uint32_t(id), res)) {
      // "prompt\ntip": only a resource with a prompt part gives a tip.
      const size_t nl = res.find('\n');
      // "Save the file\nSave" gives "Save"; a string without a newline, or with nothing before it,
      // gives no tip.
      if (nl != std::string::npos && nl > 0) text = res.substr(nl + 1);
    }
  }
  return !text.empty();
}

void CQVToolTipMap::ApplyToToolBar(const wxWindow* owner, wxAuiToolBar* bar) const {
  if (!bar) return;
  for (size_t i = 0; i < bar->GetToolCount(); ++i) {
    wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
    // NeedText takes id 0 as no command, and a negative id would become a huge key in the unsigned
    // conversion.
    if (!item || item->GetKind() == wxITEM_SEPARATOR || item->GetId() <= 0) continue;
    std::string text;
    NeedText(owner, nullptr, uintptr_t(item->GetId()), text);
    item->SetShortHelp(wxString::FromUTF8(text));
  }
}

void CQVToolTipMap::ApplyToControls(const wxWindow* owner) const {
  if (owner) Apply(*this, owner, const_cast<wxWindow*>(owner));
}
