// A comparison laid out by its display: the sample's customers of both sides
// in two lists with their titles, one above the other or side by side, and
// the status strip of a running task (a moving bar for an unknown amount)
// with its counters.
#include <wx/dcbuffer.h>

#include "qvcomu/controls/qvsharedimagelist.h"
#include "qvcomu/controls/qvwndactive.h"
#include "tlymatch/screens/screens.h"
#include "tlymcmpu/display/displaylistostrelcmp.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/listctrl/listctrlostreltext.h"
#include "tlymcmpu/display/displaylisttext.h"
#include "tlymmn/tabs/wndostrelstatus.h"
#include "tlymmn/tabs/wndostreltabpg.h"

namespace {


class ScriptRun : public IOstrelScriptRunInfo {
 public:
  bool IsActive() const override { return true; }
  std::string GetStatusLabel() const override { return "Comparing customer"; }
  int64_t GetElapsedTime() const override { return 83; }
  int32_t GetPercentDone() const override { return -1; }
  int64_t GetExecutedCount() const override { return 1234; }
  int64_t GetErrorCount() const override { return 2; }
};

class Active : public IQVWndActive {
 public:
  bool IsActive() const override { return false; }
};

// A comparison window as far as the picture needs one.
class ScreenCmpPage : public CWndOstrelTabpg, public IOstrelCmpDisplayHost {
 public:
  explicit ScreenCmpPage(bool sideBySide) : m_bSideBySide(sideBySide) {
    Bind(wxEVT_PAINT, &ScreenCmpPage::OnPaintBoth, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      e.Skip();
      Layout();
    });
  }
  ~ScreenCmpPage() override {
    // The display and the list adapters point at the children: they go first.
    m_display.reset();
  }
  uint32_t GetItemTypeID() const override { return 0; }
  const SYNCID& GetSyncID() const override { return SYNCID::CMPTABLE_DATA; }
  bool AllowShowTitle() const override { return true; }
  wxWindow* GetDisplayWnd() override { return this; }
  COstrelCmpBase* GetCmpBase() const override { return nullptr; }
  CWndOstrelStatus* GetWndStatus() const override { return m_pStatus; }
  bool IsShowStatusBar() const override { return true; }
  int GetTitleCy() override { return CWndOstrelTabpg::GetTitleCy(CQVDpiInfo(this)); }

  bool Make(wxWindow* host) {
    // Titles above the panes (choosing the mode in force would turn them off).
    if (COstrelOption::Get().GetShowTitle(SYNCID::CMPTABLE_DATA) != 1)
      COstrelOption::Get().SetShowTitle(SYNCID::CMPTABLE_DATA, 1);
    if (!CreateOnDemand(host, wxRect(wxPoint(0, 0), host->FromDIP(wxSize(760, 440))))) return false;
    const char* labels[] = {"id", "name", "city", "email"};
    const std::vector<std::vector<std::string>> rows[2] = {
        {{"1", "Ada Lovelace", "London", "ada@example.org"},
         {"2", "Jürgen Müller", "Köln", "juergen@example.org"},
         {"3", "Zoë Ōsaka", "東京", ""},
         {"4", "Grace Hopper", "", "grace@example.org"},
         {"5", "Søren Kierkegaard", "København", "soren@example.org"}},
        {{"1", "Ada Lovelace", "London", "ada@example.org"},
         {"2", "Jurgen Muller", "Koeln", "juergen@example.org"},
         {"3", "Zoë Ōsaka", "東京", "zoe@example.org"},
         {"4", "Grace Hopper", "", "grace@example.org"},
         {"6", "Charles Babbage", "London", ""}}};
    m_display = std::make_unique<CDisplayListOstrelCmpBase>(this);
    m_display->SetDisplayType(m_bSideBySide ? DISPLAYTYPE::Vertical : DISPLAYTYPE::Horizontal);
    for (unsigned s : {0u, 1u}) {
      auto* list = new CListCtrlOstrelText;
      list->m_strName = "customer";
      list->m_setRight = {0};
      list->m_setKeys = {0};
      list->Create(this, wxID_ANY, wxPoint(0, 0), FromDIP(wxSize(300, 150)));
      auto* header = new CHeaderCtrlBase(*list);
      list->SetHeaderCtrl(header);
      for (int i = 0; i < 4; ++i) header->InsertItem(i, labels[i], 0, list->FromDIP(60));
      list->SetRowHeader(true);
      list->SetRows(rows[s], CListCtrlOstrelBase::COUNT_FOCUS_FIRST);
      list->FitColumns(listlayout::FIT_CELLS_OR_LABEL, listlayout::WIDTH_TELL);
      m_lists[s] = std::make_unique<CDisplayListText>(list, 4);
      m_display->SetPane(m_lists[s].get(), s);
    }
    m_pStatus = new CWndOstrelStatusItemScript(&m_run, &m_active, this);
    if (!m_pStatus->Create(this)) return false;
    m_pStatus->UpdateInfo();
    Layout();
    return true;
  }

  bool Layout() override {
    if (!m_display) return false;
    const wxRect rc = GetClientRect();
    m_display->RecalcView({rc.x, rc.y, rc.x + rc.width, rc.y + rc.height});
    Refresh();
    return true;
  }

 private:
  void OnPaintBoth(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!m_display) return;
    const char* names[2] = {"SampleA", "SampleB"};
    for (unsigned s : {0u, 1u}) {
      tagTitleInfo info;
      const tagCalcRect r = m_display->GetTitleRectangle(s);
      info.m_rect[0] = r.left;
      info.m_rect[1] = r.top;
      info.m_rect[2] = r.right;
      info.m_rect[3] = r.bottom;
      info.m_nStateImage = int32_t(IQVSharedImageList::GetStateImageID(true, s, 0));
      info.m_strDataSource = names[s];
      info.m_strLoginID = "sa";
      info.m_strItem = "main.customer";
      info.m_nFlag = 1;
      DrawTitle(dc, info, s);
    }
  }

  bool m_bSideBySide;
  std::unique_ptr<CDisplayListOstrelCmpBase> m_display;
  std::unique_ptr<CDisplayListText> m_lists[2];
  CWndOstrelStatusItemScript* m_pStatus = nullptr;
  ScriptRun m_run;
  Active m_active;
};

}  // namespace

namespace screens_tlymcmpu {

wxWindow* CmpDisplay(wxWindow* host, bool sideBySide) {
  auto* page = new ScreenCmpPage(sideBySide);
  if (!page->Make(host)) {
    delete page;
    return nullptr;
  }
  return page;
}

}  // namespace screens_tlymcmpu
