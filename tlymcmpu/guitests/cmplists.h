#pragma once
// Two side lists of a comparison on a frame of the test's own, paired as a
// comparison window pairs them, over the sample comparison the test made.
#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/cmplist/listctrlostrelcmp.h"
#include "testsupport/doubles/samplecmp.h"

namespace cmplists {

using List = CListCtrlOstrelCmp<TDOstrelCmpDyn>;

class PairedLists {
 public:
  // Makes a side's list over the window (a list of the test's own kind).
  using MakeList = std::function<List*(CWndOstrelCmp<TDOstrelCmpDyn>* wnd, int side)>;
  // Side by side (vertical display) or one above the other.
  PairedLists(COstrelCmpDyn& cmp, const std::vector<tagSubItem> subs[2], bool sideBySide = false,
              const wxSize& each = wxSize(560, 220), const MakeList& make = {})
      : m_wnd(&cmp) {
    m_wnd.SetDisplayType(sideBySide ? CWndOstrelCmpBase::Vertical : CWndOstrelCmpBase::Horizontal);
    const wxSize client = sideBySide ? wxSize(each.x * 2, each.y) : wxSize(each.x, each.y * 2);
    m_frame = new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(client);
    for (int s : {0, 1}) {
      m_list[s] = make ? make(&m_wnd, s) : new List(&m_wnd, cmp.GetDo(s), uint32_t(s));
      const wxPoint at = sideBySide ? wxPoint(s * each.x, 0) : wxPoint(0, s * each.y);
      EXPECT_TRUE(m_list[s]->Create(m_frame, wxID_ANY, at, each));
      m_header[s] = new CHeaderCtrlCmpDyn(*m_list[s]);
      m_list[s]->SetHeaderCtrl(m_header[s]);
      m_list[s]->SetSubItems(subs[s], 110);
      m_list[s]->SetRowSelectSvc(&m_wnd.GetRowSelectSvc());
    }
    m_list[0]->SetPaneOther(m_list[1]);
    m_list[1]->SetPaneOther(m_list[0]);
    m_wnd.UpdateDisplay();
    m_frame->Show();
    EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, uitest::kWait));
    for (int s : {0, 1}) EXPECT_TRUE(uitest::Painted(m_list[s]));
  }
  ~PairedLists() { uitest::Frame::Destroy(m_frame); }
  PairedLists(const PairedLists&) = delete;
  PairedLists& operator=(const PairedLists&) = delete;

  List& operator[](int side) { return *m_list[side & 1]; }
  CHeaderCtrlCmpDyn& Header(int side) { return *m_header[side & 1]; }
  CWndOstrelCmpBase& Wnd() { return m_wnd; }
  wxFrame* Frame() const { return m_frame; }
  void Paint() {
    for (int s : {0, 1}) EXPECT_TRUE(uitest::Painted(m_list[s]));
  }
  // The centre of a cell in the list's client coordinates.
  wxPoint CellCentre(int side, int32_t row, int32_t col) {
    const wxRect r = m_list[side]->GetSubItemRect(row, col);
    return wxPoint(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 2);
  }

 private:
  CWndOstrelCmp<TDOstrelCmpDyn> m_wnd;
  wxFrame* m_frame = nullptr;
  List* m_list[2] = {nullptr, nullptr};
  CHeaderCtrlCmpDyn* m_header[2] = {nullptr, nullptr};
};

}  // namespace cmplists
