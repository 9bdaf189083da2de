#include "qvcomu/helpers/qvresource.h"

#include <wx/menu.h>

#include <map>
#include <mutex>

namespace {

std::mutex g_resourceLock;
std::map<uint32_t, std::string>& Strings() {
  static std::map<uint32_t, std::string> t;
  return t;
}
std::map<uint32_t, QVToolBarDef>& ToolBars() {
  static std::map<uint32_t, QVToolBarDef> t;
  return t;
}
std::map<uint32_t, QVMenuDef>& Menus() {
  static std::map<uint32_t, QVMenuDef> t;
  return t;
}

// A shortcut of two keys in turn ("Ctrl+K, Ctrl+L") is the program's own:
// the toolkit would take its last key alone as the item's accelerator (and
// show only that), so it is shown as part of the text instead.
wxString ItemLabel(const std::string& text) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos || text.find(',', tab) == std::string::npos) return wxString::FromUTF8(text);
  return wxString::FromUTF8(text.substr(0, tab) + "\u2003\u2003" + text.substr(tab + 1));
}

wxMenuItem* AppendItem(wxMenu& menu, int id, const wxString& label, bool check) {
  const wxItemKind kind = check ? wxITEM_CHECK : wxITEM_NORMAL;
  if (id < 0x7FFF) return menu.Append(id, label, wxString(), kind);
  // The toolkit refuses ids from 0x7FFF up when an item is made (the edit
  // commands are numbered above it), though its menus send any id: the item
  // is made under a stand-in and then takes its own number.
  auto* entry = new wxMenuItem(&menu, 1, label, wxString(), kind);
  entry->SetId(id);
  return menu.Append(entry);
}

void Fill(wxMenu& menu, const std::vector<tagQVMenuItemDef>& items) {
  for (const tagQVMenuItemDef& item : items) {
    if (!item.m_items.empty()) {
      auto sub = std::make_unique<wxMenu>();
      Fill(*sub, item.m_items);
      menu.AppendSubMenu(sub.release(), wxString::FromUTF8(item.m_strText));
    } else if (item.m_nID == 0) {
      menu.AppendSeparator();
    } else {
      AppendItem(menu, item.m_nID, ItemLabel(item.m_strText), item.m_bCheck);
    }
  }
}

}  // namespace

wxMenuItem* QVAppendMenuItem(wxMenu& menu, int id, const std::string& text, bool check) {
  return AppendItem(menu, id, ItemLabel(text), check);
}

void QVRegisterString(uint32_t id, std::string text) {
  std::lock_guard g(g_resourceLock);
  Strings()[id] = std::move(text);
}

void QVUnregisterString(uint32_t id) {
  std::lock_guard g(g_resourceLock);
  Strings().erase(id);
}

bool QVLoadString(uint32_t id, std::string& out) {
  std::lock_guard g(g_resourceLock);
  auto it = Strings().find(id);
  if (it == Strings().end()) {
    out.clear();
    return false;
  }
  out = it->second;
  return true;
}

void QVRegisterMenu(uint32_t id, QVMenuDef menu) {
  std::lock_guard g(g_resourceLock);
  Menus()[id] = std::move(menu);
}

void QVUnregisterMenu(uint32_t id) {
  std::lock_guard g(g_resourceLock);
  Menus().erase(id);
}

std::unique_ptr<wxMenu> QVLoadPopupMenu(uint32_t id, size_t index) {
  tagQVMenuItemDef popup;
  {
    std::lock_guard g(g_resourceLock);
    auto it = Menus().find(id);
    if (it == Menus().end() || index >= it->second.size()) return nullptr;
    popup = it->second[index];
  }
  auto menu = std::make_unique<wxMenu>();
  Fill(*menu, popup.m_items);
  return menu;
}

std::unique_ptr<wxMenuBar> QVLoadMenuBar(uint32_t id) {
  QVMenuDef def;
  {
    std::lock_guard g(g_resourceLock);
    auto it = Menus().find(id);
    if (it == Menus().end()) return nullptr;
    def = it->second;
  }
  auto bar = std::make_unique<wxMenuBar>();
  for (const tagQVMenuItemDef& popup : def) {
    auto menu = std::make_unique<wxMenu>();
    Fill(*menu, popup.m_items);
    bar->Append(menu.release(), wxString::FromUTF8(popup.m_strText));
  }
  return bar;
}

void QVRegisterToolBar(uint32_t id, QVToolBarDef toolbar) {
  std::lock_guard g(g_resourceLock);
  ToolBars()[id] = std::move(toolbar);
}

void QVUnregisterToolBar(uint32_t id) {
  std::lock_guard g(g_resourceLock);
  ToolBars().erase(id);
}

bool QVLoadToolBar(uint32_t id, QVToolBarDef& out) {
  std::lock_guard g(g_resourceLock);
  auto it = ToolBars().find(id);
  if (it == ToolBars().end()) {
    out.clear();
    return false;
  }
  out = it->second;
  return true;
}
