#pragma once
// The Item menu of a schema-object comparison window as the main menu holds
// it (Contents and a separator) on a frame's menu bar, filled in by the
// window as its update fills it: the texts of its items ("-" for a
// separator) and the title the window gives it.
#include <wx/frame.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"

namespace cmpviewtest {

class ItemMenu {
 public:
  explicit ItemMenu(wxFrame* frame) : m_frame(frame), m_bar(new wxMenuBar), m_item(new wxMenu) {
    m_item->Append(CWndOstrelCmpObjAncFcd::ID_VIEW_CONTENTS, "&Contents\tCtrl+Shift+1");
    m_item->AppendSeparator();
    m_bar->Append(m_item, "Item");
    m_frame->SetMenuBar(m_bar);
  }
  ItemMenu(const ItemMenu&) = delete;
  ItemMenu& operator=(const ItemMenu&) = delete;
  ~ItemMenu() {
    m_frame->SetMenuBar(nullptr);
    delete m_bar;
  }
  // The menu as the window fills it now.
  std::vector<std::string> Fill(CWndOstrelCmpObjAncFcd* view) {
    wxUpdateUIEvent update(CWndOstrelCmpObjAncFcd::ID_VIEW_CONTENTS);
    update.SetEventObject(m_item);
    view->ProcessWindowEvent(update);
    std::vector<std::string> texts;
    for (wxMenuItem* i : m_item->GetMenuItems())
      texts.push_back(i->IsSeparator() ? "-" : i->GetItemLabel().utf8_string());
    return texts;
  }
  std::string Title() const { return m_bar->GetMenuLabel(0).utf8_string(); }
  // A table's numbered views, which a folder's and a root's menus begin with.
  static std::vector<std::string> TableViews() {
    return {"&Contents\tCtrl+Shift+1", "Co&lumn\tCtrl+Shift+2",          "&Primary key\tCtrl+Shift+3",
            "I&ndex\tCtrl+Shift+4",    "&Foreign key\tCtrl+Shift+5",     "Chec&k constraint\tCtrl+Shift+6",
            "&Trigger\tCtrl+Shift+7",  "-",                              "&Exported foreign key\tCtrl+Shift+8",
            "-",                       "Per&mission\tCtrl+Shift+9",      "-"};
  }
  // What every window's menu ends with after its numbered views: the
  // comparison tree, the script pages and the moves through the history.
  static std::vector<std::string> WithTail(std::vector<std::string> views) {
    views.insert(views.end(), {"&Items\tCtrl+Shift+I", "-", "Scripts &1\tCtrl+Shift+Y", "Scripts &2\tCtrl+Shift+K", "-",
                               "Pre&vious View\tAlt+X", "Pre&ceding View\tCtrl+Shift+<", "&Next View\tCtrl+Shift+>", "-",
                               "&Back\tShift+Alt+Left", "&Forward\tShift+Alt+Right"});
    return views;
  }

 private:
  wxFrame* m_frame;
  wxMenuBar* m_bar;
  wxMenu* m_item;
};

}  // namespace cmpviewtest
