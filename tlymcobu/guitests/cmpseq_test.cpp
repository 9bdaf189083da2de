// The sequence comparisons' windows on the test display, PostgreSQL against
// MariaDB (each side's sequences made in the test's schema or database): a
// sequence pair opens on its details, its only page, and a sequence list
// pairs both sides' sequences; neither offers Script As, and the list's grid
// filters each side but for a list of new objects.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcob/retrieve/dostrelcmpseq.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcobu/guitests/schobjsides.h"
#include "tlymcobu/cmplist/listctrlostrelcmpseq.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/view/cmpqueryseqkinds.h"
#include "tlymcobu/view/wndostrelcmpseq.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrelproperty.h"

namespace cmpseqguitest {

using tlytest::ServerKind;

class CmpSeqTest : public schobjsides::SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_catalog[1] = tlytest::Scalar(m_side[1], "select database()");
    RegisterPropertiesToolbar();
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return 1;
    });
    m_frame = new wxFrame(nullptr, wxID_ANY, "sequences", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(1100, 500);
    m_pane = CWndOstrelPropertyPane::Make(m_frame);
    ASSERT_NE(m_pane, nullptr);
    m_pane->SetSize(800, 0, 300, 500);
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    if (m_top) m_top->DestroyWindow();
    m_top.reset();
    if (m_frame) uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
    if (m_kinds) COstrelDataFcdKinds::Unregister();
    SidesTest::TearDown();
  }
  // The side's sequence of the test (PostgreSQL's in the test's schema).
  void Sequence(int s, const std::string& suffix, const std::string& options = {}) {
    Make(s, "create sequence " + Q(s, N(suffix)) + (options.empty() ? "" : " " + options), "drop sequence " + N(suffix));
  }
  // A stored node of the objects of that name (or pattern) on both sides.
  NODE* Node(const std::string& name, const RSTYPE& type, const char* rsType) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      n->SetRsType(s, type);
      n->SetRsOid(s, NewResultSet(rsType));
      n->SetSchemObject(s, tagSchemObject(m_catalog[s], m_schema[s], name));
    }
    return KeepStoredPair(n);
  }
  // The facade the program keeps open for the node, as the tree opens it.
  COstrelCmpSeqLsFcd* OpenShared(NODE* node) {
    if (!m_kinds) COstrelDataFcdKinds::Register();
    m_kinds = true;
    const SYNCID& kind = SYNCID::CMPSEQLS_FCD;
    return dynamic_cast<COstrelCmpSeqLsFcd*>(kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0)));
  }
  static void CloseShared(COstrelBase* fcd) {
    fcd->Set(nullptr, 0);
    COstrelAppFcd::Get()->Close(fcd, nullptr, 0);
    COstrelAppFcd::Get()->CloseProcProcessAllWait();
    while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
  }
  // The names of a side's listed sequences, sorted (empty for a row of the other side alone).
  static std::vector<std::string> Names(const COstrelCmpSchObjLs* ls, int side) {
    std::vector<std::string> out;
    const CDOstrelCmpSchObjLs* d = ls->GetDoCmpSchObjLs(side);
    for (uint64_t id = 0; d && id < ls->GetItemCountBase(); ++id) {
      const int64_t row = ls->GetRowIDFromItemID(side, id);
      std::string name;
      if (row >= 0) d->GetItemStringT(name, row, d->GetColNumObjectName());
      out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The facade's window as the tree opens it, shown; its item page gets
  // its grids in the test's Properties pane.
  template <class W>
  W* Show(COstrelBase* fcd) {
    COstrelCmpQuerySeqViewKinds::Register();
    const tagCmpCtors ctors = SYNCID::GetCtors(SYNCID::CMPSEQ_FCD);
    const tagCmpCtors lsCtors = SYNCID::GetCtors(SYNCID::CMPSEQLS_FCD);
    IOstrelItemWnd* made = ctors.m_fnWnd && lsCtors.m_fnWnd ? ctors.m_fnWnd(fcd) : nullptr;
    COstrelCmpQuerySeqViewKinds::Unregister();
    auto* top = dynamic_cast<W*>(made);
    m_top.reset(dynamic_cast<CWndOstrelCmpSchObjFcd*>(made));
    if (!top) return nullptr;
    top->SetCreateParent(m_frame);
    if (!top->Create()) return nullptr;
    top->SetSize(0, 0, 800, 500);
    top->Show();
    m_frame->Show();
    auto* page = dynamic_cast<CWndOstrelCmpDyn*>(top->GetDataPage());
    if (!page) return nullptr;
    page->SetPropertyPane(m_pane);
    if (!page->CreateGrids()) return nullptr;
    return top;
  }
  // Both lists at that many rows (read on idle).
  bool Rows(CWndOstrelCmpDBObj* view, int32_t rows) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          wxTheApp->ProcessIdle();
          return !view->IsMainRunning() && view->GetList(0)->GetItemCount() == rows &&
                 view->GetList(1)->GetItemCount() == rows;
        },
        30000);
  }
  // The list's context menu as it pops up; null when it has none.
  static std::unique_ptr<wxMenu> Popup(CListCtrlOstrelCmpSchObjBase* list) {
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(list->GetMenuResourceID()));
    if (menu) list->OnPrePopupMenu(menu.get());
    return menu;
  }
  // No Script As entries and no submenu for them.
  static void ExpectNoScriptAs(CListCtrlOstrelCmpSchObjBase* list) {
    std::vector<tagScriptAsMenuItem> items(1);
    EXPECT_EQ(list->GetScriptAsMenuItems(items), 0u);
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(list->IsScriptAsTextSelection());
    EXPECT_EQ(list->GetScriptAsItemCount(), 0);
    std::unique_ptr<wxMenu> menu = Popup(list);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(list->InsertScriptAsMenu(menu.get()), nullptr);
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
      EXPECT_EQ(menu->FindItemByPosition(i)->GetItemLabelText().find("Script As"), wxString::npos);
  }

  std::string m_catalog[2];
  bool m_kinds = false;
  std::vector<std::string> m_boxes;
  wxFrame* m_frame = nullptr;
  CWndOstrelPropertyPane* m_pane = nullptr;
  std::unique_ptr<CWndOstrelCmpSchObjFcd> m_top;
};

TEST_P(CmpSeqTest, ASequencePairOpensOnItsDetailsAloneAndShowsHowTheyDiffer) {
  if (HasFatalFailure()) return;
  Sequence(0, "s_inc", "increment by 2 minvalue 1 maxvalue 1000 cache 10");
  Sequence(1, "s_inc", "increment by 3 minvalue 1 maxvalue 1000 cache 10");
  NODE* node = Node(N("s_inc"), RSTYPE::SEQ, "SEQ");
  auto* fcd = new COstrelCmpSeqFcd(SYNCID::CMPSEQ_FCD, COstrelAppFcd::Get());
  m_items.emplace_back(fcd);
  auto* top = Show<CWndOstrelCmpSeqFcd>(fcd);
  ASSERT_NE(top, nullptr) << HubText();
  EXPECT_EQ(top->GetCmpSeqFcd(), fcd);
  // Bound by its window once it exists, as the program opens it.
  top->Set(node);
  CWndOstrelCmpSeqDetail* detail = top->GetWndCmpSeqDetail();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(top->GetCurTabpg(), detail) << "shown at once";
  EXPECT_EQ(detail->GetCmpSeqDetail(), fcd->GetCmpSeqDetail());
  EXPECT_EQ(detail->GetWndTop(), top);
  // No second item page: beside the details only the window's own pages
  // (its comparison tree, each side's scripts).
  std::vector<CWndOstrelTabpg*> pages;
  top->GetItems(pages);
  for (CWndOstrelTabpg* page : pages)
    EXPECT_TRUE(page == detail || dynamic_cast<CWndOstrelCmpTree*>(page) || page == top->GetScriptPage(0) ||
                page == top->GetScriptPage(1))
        << page->GetItemTypeID();
  EXPECT_FALSE(top->Has(MAIN_VIEW::PCol));
  EXPECT_EQ(&detail->GetItemType(), &MAIN_VIEW::Contents);
  EXPECT_EQ(detail->GetImageID(), CWndOstrelCmpSeqDetail::IMAGE_SEQ_DETAIL);

  // One sequence, read by itself on idle; its increment differs.
  ASSERT_TRUE(detail->IsRetrieveOnDemand());
  ASSERT_TRUE(Rows(detail, 1)) << HubText();
  EXPECT_TRUE(fcd->GetCmpSeqDetail()->IsItemIDDif(0));
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CListCtrlOstrelCmpSeqDetail* list = detail->GetListCtrl(s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), CWndOstrelCmpSeqDetail::ID_PANE_DETAIL0 + s);
    EXPECT_NE(dynamic_cast<CHeaderCtrlCmpSeqMetaData*>(list->GetHeaderCtrl()), nullptr);
    EXPECT_GT(list->GetSubItemCount(), 1) << "the retrieval's columns";
    EXPECT_EQ(list->GetMenuResourceID(), CListCtrlOstrelCmpSeqDetail::MENU_SEQ_DETAIL);
    ExpectNoScriptAs(list);
  }
  auto* grid = dynamic_cast<CWndOstrelPropertyGridCmpSeqDetail*>(detail->GetGridCmpMain());
  ASSERT_NE(grid, nullptr);
  EXPECT_NE(grid->GetSchObjSection(), nullptr) << "the sequence's names per side";
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

TEST_P(CmpSeqTest, ASequenceListPairsBothSidesAndFiltersEachSideButForNewObjects) {
  if (HasFatalFailure()) return;
  for (int s : {0, 1}) Sequence(s, "s_both");
  Sequence(0, "s_only0");
  Sequence(1, "s_only1");
  NODE* node = Node(m_tag + "%", RSTYPE::SEQLS, "SEQLS");
  auto* fcd = new COstrelCmpSeqLsFcd(COstrelAppFcd::Get(), node);
  m_items.emplace_back(fcd);
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  auto* top = Show<CWndOstrelCmpSeqLsFcd>(fcd);
  ASSERT_NE(top, nullptr) << HubText();
  CWndOstrelCmpSeqLs* view = top->GetWndCmpSeqLs();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(top->GetCurTabpg(), view);
  EXPECT_EQ(view->GetCmpSeqLs(), fcd->GetCmpSeqLs());
  EXPECT_NE(view->GetStatusMain(), nullptr);
  ASSERT_TRUE(Rows(view, 3)) << HubText();
  EXPECT_EQ(Names(fcd->GetCmpSeqLs(), 0), (std::vector<std::string>{"", N("s_both"), N("s_only0")}));
  EXPECT_EQ(Names(fcd->GetCmpSeqLs(), 1), (std::vector<std::string>{"", N("s_both"), N("s_only1")}));
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CListCtrlOstrelCmpSchObjLs* list = view->GetListCtrl(s);
    ASSERT_NE(dynamic_cast<CListCtrlOstrelCmpSeqLs*>(list), nullptr);
    EXPECT_EQ(list, view->GetList(s)) << "the side asked for";
    EXPECT_EQ(list->GetId(), CWndOstrelCmpSeqLs::ID_PANE_LS0 + s);
    EXPECT_NE(dynamic_cast<CHeaderCtrlCmpSeqLs*>(list->GetHeaderCtrl()), nullptr);
    EXPECT_EQ(list->GetMenuResourceID(), CListCtrlOstrelCmpSchObjLs::MENU_LS);
    ExpectNoScriptAs(list);
  }
  auto* grid = dynamic_cast<CWndOstrelPropertyGridCmpSeqLs*>(view->GetGridCmpMain());
  ASSERT_NE(grid, nullptr);
  for (int s : {0, 1}) EXPECT_NE(grid->GetOwnedFilter(s), nullptr) << "a pattern filter for side " << s;

  // The folder of side 1's new sequences lists what its list found: nothing to filter.
  NODE* list = Node(m_tag + "%", RSTYPE::SEQLS, "SEQLS");
  COstrelCmpSeqLsFcd* main = OpenShared(list);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->Set(list, 0), 0) << HubText();
  auto* folderNode = new NODE(list->GetNodeType());
  folderNode->SetNodeNoField(-2);
  folderNode->SetVirtual(true);
  folderNode->SetVirtualFolderIndex(1);
  folderNode->SetNodeName("New 2");
  for (int s : {0, 1}) folderNode->SetRsType(s, list->GetRsType(s));
  folderNode->SetParentNode(list);
  folderNode->AcquireFcd(list->GetFcd());
  folderNode->Acquire();
  m_nodes.push_back(folderNode);
  COstrelCmpSeqLsFcd* folder = OpenShared(folderNode);
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(folder->Set(folderNode, 0), 0) << HubText();
  ASSERT_TRUE(folder->GetCmpSeqLs()->IsVirtualNew());
  {
    CWndOstrelCmpSeqLs newView(folder->GetCmpSeqLs(), folder);
    std::unique_ptr<CWndOstrelPropertyGridCmpMain> newGrid(newView.CreateMainGrid(m_pane));
    auto* seqGrid = dynamic_cast<CWndOstrelPropertyGridCmpSeqLs*>(newGrid.get());
    ASSERT_NE(seqGrid, nullptr);
    for (int s : {0, 1}) EXPECT_EQ(seqGrid->GetOwnedFilter(s), nullptr) << s;
  }
  CloseShared(folder);
  CloseShared(main);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// SQLite has no sequences: PostgreSQL against MariaDB.
INSTANTIATE_TEST_SUITE_P(Servers, CmpSeqTest, ::testing::Values(ServerKind::PostgreSQL), schobjsides::PairName);

}  // namespace cmpseqguitest
