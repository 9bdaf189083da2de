// Makers of the main view's tab controls: the main tab control empty and with
// many tabs (the explorer, item tabs, one busy and one wanting attention),
// the lower tab control plain and with a page's filter-on toolbar open, and
// the side tab control. The pages are plain panels that say what they stand
// for; the real views come from the view layers.
#include <wx/panel.h>
#include <wx/stattext.h>

#include <deque>
#include <memory>
#include <string>

#include "tlymatch/screens/screens.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/msgpane/wndostrelmsg.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabctrlostrelside.h"
#include "tlymmn/tabs/tabhost.h"
#include "tlymmn/tabs/wndostreldual.h"
#include "tlymmn/tabs/wndostrelitemdyn.h"
#include "tlymmn/workspace/node.h"

namespace {

template <class I>
class Pane : public wxPanel, public I {
 public:
  Pane(wxWindow* parent, const char* text) : wxPanel(parent, wxID_ANY) {
    SetBackgroundColour(*wxWHITE);
    new wxStaticText(this, wxID_ANY, text, wxPoint(8, 8));
  }
  wxWindow* GetWnd() override { return this; }
};

class Page : public Pane<IOstrelTabpg> {
 public:
  using Pane::Pane;
  NODE* GetNode() const override { return m_pNode; }
  bool IsBrowser() const override { return m_bBrowser; }
  bool IsBusy() const override { return m_bBusy; }
  bool RequiresAttention() const override { return m_bAttention; }
  bool IsFilterOnApplicable() const override { return true; }
  NODE* m_pNode = nullptr;
  bool m_bBrowser = false;
  bool m_bBusy = false;
  bool m_bAttention = false;
};

class Sql : public Pane<CWndOstrelSQL> {
 public:
  using Pane::Pane;
  int32_t Select(const SQL_TYPE&) override { return 0; }
  bool Has(const SQL_TYPE&) const override { return true; }
  bool IsCurSel(const SQL_TYPE&) const override { return true; }
  CWndOstrelDual* GetSQLTypeWnd(const SQL_TYPE&) const override { return nullptr; }
  void SetSQLWnd(CWndOstrelDual*) override {}
  bool IsFilterOnApplicable() const override { return true; }
};

class Property : public Pane<CWndOstrelProperty> {
 public:
  using Pane::Pane;
  void Show(const PROPERTIES_TYPE&) override {}
  bool Has(const PROPERTIES_TYPE&) const override { return true; }
  bool IsCurSel(const PROPERTIES_TYPE& t) const override { return uint32_t(t) == 0; }
};

class Host : public IOstrelTabHost {
 public:
  // The lower tab shows the real message pane host with its picture.
  CWndOstrelMsg* CreateWndMsg(wxWindow* parent) override {
    auto* msg = new CWndOstrelMsgHost;
    msg->Create(parent);
    msg->GetLogApp()->LogInformation("Ready");
    return msg;
  }
  CWndOstrelSQL* CreateWndSQL(wxWindow* parent) override { return new Sql(parent, "SELECT * FROM customers"); }
  IOstrelTabpg* CreateCmpSettings(wxWindow* parent) override { return new Page(parent, "Column settings"); }
  CWndOstrelProperty* CreateWndProperty(wxWindow* parent) override { return new Property(parent, "Properties"); }
};

Host& TheHost() {
  static Host host;
  return host;
}

NODE* MakeNode(const std::string& name) {
  static std::deque<std::unique_ptr<NODE>> nodes;
  nodes.push_back(std::make_unique<NODE>(NODETYPE::COMPARISON_FOLDER));
  nodes.back()->SetNodeName(name);
  return nodes.back().get();
}

CTabCtrlOstrelMain* MakeMain(wxWindow* host) {
  auto* tabs = new CTabCtrlOstrelMain(&TheHost());
  tabs->Create(host, wxID_ANY, wxPoint(0, 0), host->FromDIP(wxSize(520, 180)));
  return tabs;
}

}  // namespace

namespace screens_tlymmn {

wxWindow* MainTabsEmpty(wxWindow* host) {
  CTabCtrlOstrelMain* tabs = MakeMain(host);
  // Without tabs the control hides itself; shown here to see its background.
  tabs->Show();
  return tabs;
}

wxWindow* MainTabsFilled(wxWindow* host) {
  CTabCtrlOstrelMain* tabs = MakeMain(host);
  auto* explorer = new Page(tabs, "Explorer: the tables of sales.db");
  explorer->m_bBrowser = true;
  explorer->m_pNode = MakeNode("Tables");
  tabs->InsertTab(explorer, tagViewType(VIEWID::DETAIL, true), true, -1, nullptr);
  const char* names[] = {"Customers", "Orders", "Order lines", "Products", "Suppliers", "Invoices", "Payments",
                         "A comparison whose name is far longer than any tab may be", "Shipments", "Returns",
                         "Warehouses", "Stock levels", "Price lists", "Discounts"};
  int n = 0;
  for (const char* name : names) {
    auto* page = new Page(tabs, name);
    page->m_pNode = MakeNode(name);
    page->m_bBusy = n == 1;
    page->m_bAttention = n == 3;
    tabs->InsertTab(page, tagViewType(VIEWID::DETAIL, false), false, -1, page->m_pNode);
    ++n;
  }
  tabs->SelectTab(0);
  return tabs;
}

wxWindow* LowerTabs(wxWindow* host) {
  auto* tabs = new CTabCtrlOstrelLower(&TheHost());
  tabs->Create(host, wxID_ANY, wxPoint(0, 0), host->FromDIP(wxSize(520, 150)));
  return tabs;
}

wxWindow* LowerTabsFilterOn(wxWindow* host) {
  auto* tabs = static_cast<CTabCtrlOstrelLower*>(LowerTabs(host));
  tabs->SelectTab(2);
  tabs->OpenFilterOn();
  if (CQVEditSearch* search = tabs->GetWndSearch()) search->SetWindowTextNoNotify("smith");
  return tabs;
}

wxWindow* SideTabs(wxWindow* host) {
  auto* tabs = new CTabCtrlOstrelSide(&TheHost());
  tabs->Create(host, wxID_ANY, wxPoint(0, 0), host->FromDIP(wxSize(240, 220)));
  return tabs;
}

wxWindow* SqlQueryPane(wxWindow* host) {
  // The pane is a child of the host, which the toolkit deletes it with.
  auto* dual = new CWndOstrelDualQuery(nullptr, nullptr);
  if (!dual->CreateOnDemand(host, wxRect(wxPoint(0, 0), host->FromDIP(wxSize(640, 200))))) return nullptr;
  for (int s : {0, 1}) dual->GetWndItemQuery(s)->SetNA();
  return dual;
}

}  // namespace screens_tlymmn
