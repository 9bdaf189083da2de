// The string and menu tables of the resource chain. Libraries and the
// executable register theirs at start-up, by the numbers the code knows them
// by; a later registration of a number wins, as the executable's resources
// come before the libraries' in the chain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxMenu;
class wxMenuBar;
class wxMenuItem;

// One item of a menu: a command (id and text, "&" marking the mnemonic and a
// tab the shortcut text), a separator (id 0, no text) or a submenu (items).
// A command whose state shows as a check mark is a check item: only those
// take a check from their update handlers.
struct tagQVMenuItemDef {
  int m_nID = 0;
  std::string m_strText;
  std::vector<tagQVMenuItemDef> m_items;
  bool m_bCheck = false;
};

// A menu resource: the popups of a menu bar, of which a context menu uses one.
using QVMenuDef = std::vector<tagQVMenuItemDef>;

// A toolbar resource: the commands of its buttons in order, 0 for a
// separator. The bitmap resource of the same number holds the buttons'
// images (not the separators') side by side at 16 × 16 pixels; the numbers
// after it, one per DPI step, hold them at that step's size.
using QVToolBarDef = std::vector<uint32_t>;

void QVRegisterString(uint32_t id, std::string text);
void QVUnregisterString(uint32_t id);
// False (and `out` emptied) when no string has the number.
bool QVLoadString(uint32_t id, std::string& out);

void QVRegisterMenu(uint32_t id, QVMenuDef menu);
// Appends a command to a menu built in code; ids from 0x7FFF up (the edit
// commands), which the toolkit refuses when an item is made, are given
// through a stand-in.
wxMenuItem* QVAppendMenuItem(wxMenu& menu, int id, const std::string& text, bool check = false);
void QVUnregisterMenu(uint32_t id);
// A new menu made from popup `index` of the menu resource; null when the
// resource or the popup does not exist.
std::unique_ptr<wxMenu> QVLoadPopupMenu(uint32_t id, size_t index = 0);
// A menu bar made from every popup of the menu resource, titled by the
// popups' texts; null when the resource does not exist.
std::unique_ptr<wxMenuBar> QVLoadMenuBar(uint32_t id);

void QVRegisterToolBar(uint32_t id, QVToolBarDef toolbar);
void QVUnregisterToolBar(uint32_t id);
// False (and `out` emptied) when no toolbar has the number.
bool QVLoadToolBar(uint32_t id, QVToolBarDef& out);
