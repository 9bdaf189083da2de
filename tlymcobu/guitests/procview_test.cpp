// The procedure windows on the test display over real procedures: two
// PostgreSQL databases, PostgreSQL against MariaDB, and two SQLite files
// (which keep no procedure text). A procedure opens on its text, each side's
// pane showing that side's text; its parameters' page gets its window when
// first shown; a side that finds two procedures for the node shows nothing;
// the side titles name each side's object as its driver qualifies names.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgqueue.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/facadefixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/servers.h"
#include "testsupport/skip.h"
#include "testsupport/uitest.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/compare/ostrelcmpprocls.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"
#include "tlymcobu/cmplist/listctrlostrelcmpproc.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/textpane/wndeditostrelcmpschobj.h"
#include "tlymcobu/view/wndostrelcmpproc.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymmn/workspace/node.h"

namespace procviewtest {

using tlytest::ServerKind;

constexpr int kRetrieveWait = 30000;

class ProcViewTest : public fcdtest::FacadeTest {
 protected:
  ServerKind RepositoryKind() const override {
    return GetParam() == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
  }
  bool Sqlite() const { return GetParam() == ServerKind::SQLite; }
  bool IsMariaDB(int s) const { return s == 1 && GetParam() == ServerKind::MariaDB; }
  bool IsPG(int s) const { return !Sqlite() && !IsMariaDB(s); }

  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    if (GetParam() == ServerKind::MariaDB) {
      tlytest::TestServer mdb(ServerKind::MariaDB);
      TLY_REQUIRE_SERVER(mdb);
      m_sideConn[1] = mdb.ConnString();
    }
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_tag = tlytest::UniqueName("pv");
    // SQLite sides: the sample's two databases.
    if (Sqlite()) {
      const std::string rows[2] = {samplecmp::ReadSample("sample-a.sql"), samplecmp::ReadSample("sample-b.sql")};
      for (int s : {0, 1})
        for (const std::string& part : {samplecmp::ReadSample("sample-schema.sql"), rows[s]})
          for (const std::string& st : samplecmp::Statements(part)) Make(s, st);
    }
    for (int s : {0, 1}) {
      if (IsPG(s)) {
        m_schema[s] = m_tag;
        ASSERT_TRUE(m_side[s].Exec("create schema " + m_schema[s])) << m_side[s].LastError();
      }
      if (IsMariaDB(s)) m_catalog[s] = tlytest::Scalar(m_side[s], "select database()");
    }
    m_root = NewFcd();
  }
  void TearDown() override {
    COstrelCmpProcViewKinds::Unregister();
    if (m_bDataKinds) COstrelDataFcdKinds::Unregister();
    CloseView();
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      for (auto it = m_drops[s].rbegin(); it != m_drops[s].rend(); ++it) m_side[s].Exec(*it);
      if (!m_schema[s].empty()) m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
      m_side[s].Disconnect();
    }
    FacadeTest::TearDown();
  }
  bool Ready() { return !HasFatalFailure() && !IsSkipped() && m_root; }

  // Runs the statement on the side; `undo` at the end unless the side's
  // schema of the run takes the object with it.
  void Make(int s, const std::string& sql, const std::string& undo = {}) {
    ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    if (!undo.empty() && m_schema[s].empty()) m_drops[s].push_back(undo);
  }
  // f(x) returning `value` on a side that keeps procedures (the run's names
  // need no quotes); its signature.
  std::string Function(int s, const std::string& name, const std::string& value, const char* argType = "integer") {
    if (IsPG(s)) {
      std::string body = "select " + value;
      for (size_t at = body.find('\''); at != std::string::npos; at = body.find('\'', at + 2)) body.insert(at, 1, '\'');
      Make(s, "create function " + m_schema[s] + "." + name + "(x " + argType + ") returns integer language sql as '" +
                  body + "'");
    }
    if (IsMariaDB(s))
      Make(s, "create function " + name + "(x int) returns int deterministic return " + value,
           "drop function " + name);
    return Sqlite() ? std::string() : std::string(IsPG(s) ? argType : "integer");
  }
  // A node of the objects (or pattern) on both sides, stored with its
  // comparison row as the tree stores a pair, under the root.
  NODE* StoredPair(const RSTYPE& type, const char* rsType, const std::string& name, const std::string sig[2]) {
    tagSchemObject objects[2];
    for (int s : {0, 1}) objects[s] = tagSchemObject(m_catalog[s], m_schema[s], name, sig ? sig[s] : "");
    NODE* n = PairNode(m_root, objects, type, type, rsType);
    n->SetNodeName(name);
    return n;
  }
  COstrelCmpProcFcd* OpenProc(const std::string& name, const std::string sig[2]) {
    NODE* n = StoredPair(RSTYPE::PROC, "PROC", name, sig);
    auto* fcd = new COstrelCmpProcFcd(SYNCID::CMPPROC_FCD, COstrelAppFcd::Get());
    m_items.emplace_back(fcd);
    EXPECT_EQ(fcd->Set(n, 0), 0) << m_hub->Dump();
    return fcd;
  }
  // `schema` set: every side that has schemas names that schema pattern instead.
  COstrelCmpProcLsFcd* OpenProcLs(const std::string* schema = nullptr) {
    std::string own[2];
    if (schema)
      for (int s : {0, 1}) {
        own[s] = m_schema[s];
        if (IsPG(s)) m_schema[s] = *schema;
      }
    NODE* n = StoredPair(RSTYPE::PROCLS, "PROCLS", m_tag + "%", nullptr);
    if (schema)
      for (int s : {0, 1}) m_schema[s] = own[s];
    auto* fcd = new COstrelCmpProcLsFcd(COstrelAppFcd::Get(), n);
    m_items.emplace_back(fcd);
    EXPECT_EQ(fcd->Set(n, 0), 0) << m_hub->Dump();
    return fcd;
  }
  // The kind's top view, as the tree opens it, shown in a frame of its own.
  template <class V>
  V* ShowView(COstrelBase* fcd, const SYNCID& kind) {
    COstrelCmpProcViewKinds::Register();
    const tagCmpCtors ctors = SYNCID::GetCtors(kind);
    EXPECT_TRUE(ctors.m_fnWnd);
    if (!ctors.m_fnWnd) return nullptr;
    auto* view = dynamic_cast<V*>(ctors.m_fnWnd(fcd));
    EXPECT_NE(view, nullptr) << "the kind opens its top view";
    if (!view) return nullptr;
    m_view.reset(view);
    m_frame = new wxFrame(nullptr, wxID_ANY, "procedure", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(900, 520);
    view->SetCreateParent(m_frame);
    EXPECT_TRUE(view->Create());
    view->SetSize(0, 0, 900, 520);
    view->Show();
    m_frame->Show();
    return view;
  }
  // The pair's top view shown and its text compared; null (the failure
  // recorded) when it is not.
  CWndOstrelCmpProcText* ShowCompared(const std::string& name, const std::string sig[2]) {
    m_procFcd = OpenProc(name, sig);
    m_procView = ShowView<CWndOstrelCmpProcFcd>(m_procFcd, SYNCID::CMPPROC_FCD);
    CWndOstrelCmpProcText* text = m_procView ? m_procView->GetWndProcText() : nullptr;
    if (!text || !Pump([&] { return text->IsCompared(); })) {
      ADD_FAILURE() << "the text is not compared: " << m_hub->Dump();
      return nullptr;
    }
    return text;
  }
  void CloseView() {
    if (m_view) m_view->DestroyWindow();
    m_view.reset();
    if (m_frame) uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
  }
  static bool Pump(const std::function<bool()>& done, int ms = kRetrieveWait) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          wxTheApp->ProcessIdle();
          return done();
        },
        ms);
  }
  static std::string PaneText(CWndEditOstrelCmpProcText* pane) {
    std::string t;
    pane->GetText(t);
    return t;
  }
  // The labels of the list's context menu, "-" for a separator, as it pops
  // up (prepared) or as its resource holds it.
  static std::vector<std::string> MenuLabels(CListCtrlOstrelCmpBase& list, bool prepared = true) {
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(list.GetMenuResourceID()));
    std::vector<std::string> out;
    if (!menu) return out;
    if (prepared) list.OnPrePopupMenu(menu.get());
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
      const wxMenuItem* item = menu->FindItemByPosition(i);
      out.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().ToStdString());
    }
    return out;
  }
  static bool HasScriptAs(const std::vector<std::string>& labels) {
    for (const std::string& l : labels)
      if (l.rfind("Script", 0) == 0) return true;
    return false;
  }
  static std::string Title(CWndOstrelCmpBase* view, int side) {
    tagTitleInfo info;
    view->GetTitleInfo(unsigned(side), info);
    return info.m_strItem;
  }

  tlytest::HubCapture m_hub;
  tlytest::OdbcConn m_side[2];
  std::string m_tag, m_schema[2], m_catalog[2];
  std::vector<std::string> m_drops[2];
  fcdtest::CountingFcd* m_root = nullptr;
  std::vector<std::unique_ptr<COstrelBase>> m_items;
  std::unique_ptr<CWndOstrelCmpSchObjFcd> m_view;
  wxFrame* m_frame = nullptr;
  COstrelCmpProcFcd* m_procFcd = nullptr;
  CWndOstrelCmpProcFcd* m_procView = nullptr;
  bool m_bDataKinds = false;
};

TEST_P(ProcViewTest, APairOpensOnEachSidesTextAndItsParametersGetAWindowWhenFirstShown) {
  if (!Ready()) return;
  const std::string name = m_tag + "f";
  std::string sig[2];
  // Side 0 (PostgreSQL on the servers) keeps text beyond ASCII in its body.
  const std::string wide = "Zo\xC3\xAB \xE6\x9D\xB1\xE4\xBA\xAC";
  // Side 1 too, in a literal that ends the body.
  const std::string tail = "18 + length('" + wide + "')";
  for (int s : {0, 1}) sig[s] = Function(s, name, s == 0 ? "17 -- " + wide : tail);
  CWndOstrelCmpProcText* text = ShowCompared(name, sig);
  ASSERT_NE(text, nullptr);
  CWndOstrelCmpProcFcd* view = m_procView;
  EXPECT_EQ(view->GetCurTabpg(), text) << "the text shows first";
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CWndEditOstrelCmpProcText* pane = text->GetPane(s);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetId(), CWndOstrelCmpProcText::ID_TEXT0 + s);
    EXPECT_EQ(pane->GetLabel(), CWndOstrelCmpProcText::TEXT_PANE_NAME);
    EXPECT_TRUE(pane->IsReadOnly());
    const std::string shown = PaneText(pane);
    EXPECT_EQ(shown, pane->GetDoCmpProcText()->GetPaneText()) << "the pane shows its own side's text";
    if (Sqlite()) {
      EXPECT_EQ(shown, "\n-- Procedure/Function text not supported for DBMS");
      EXPECT_EQ(pane->GetTextColNum(), -1);
    } else {
      EXPECT_NE(shown.find(s == 0 ? "17 -- " + wide : tail), std::string::npos) << shown;
      EXPECT_GE(pane->GetTextColNum(), 0);
    }
  }
  // The parameters: no window until their page is chosen.
  CWndOstrelCmpProcCol* cols = view->GetWndProcCol();
  ASSERT_NE(cols, nullptr);
  EXPECT_FALSE(cols->IsCreated());
  EXPECT_TRUE(view->Has(MAIN_VIEW::PCol));
  wxCommandEvent pcol(wxEVT_MENU, CWndOstrelCmpSchObjFcd::ID_VIEW_PCOL);
  pcol.SetEventObject(view);
  view->ProcessWindowEvent(pcol);
  EXPECT_EQ(view->GetCurPageItemType(), &MAIN_VIEW::PCol);
  EXPECT_TRUE(cols->IsCreated());
  EXPECT_EQ(cols->GetImageID(), CWndOstrelCmpProcMetaData::IMAGE_PROC);
  if (!Sqlite()) {
    ASSERT_TRUE(Pump([&] { return cols->GetList(0) && cols->GetList(0)->GetItemCount() == 2; })) << m_hub->Dump();
    EXPECT_EQ(cols->GetList(1)->GetItemCount(), 2) << "the return value and x";
  }
  for (int s : {0, 1}) {
    auto* list = dynamic_cast<CListCtrlOstrelCmpProcCol*>(cols->GetList(s));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), 1004 + s);
    EXPECT_EQ(list->GetMenuResourceID(), 623);
    EXPECT_FALSE(HasScriptAs(MenuLabels(*list))) << "no Script As submenu";
  }
  // Back on the text, a new comparison fills both panes again.
  view->Select(MAIN_VIEW::Contents);
  text->GetPane(0)->SetReadOnly(false);
  text->GetPane(0)->SetTextA("stale", 5);
  text->OnMainCompareEnded(0, 0);
  EXPECT_EQ(PaneText(text->GetPane(0)), text->GetPane(0)->GetDoCmpProcText()->GetPaneText());
}

// The products that keep procedures: the sample's SQLite files have none.
class ProcViewServerTest : public ProcViewTest {};

TEST_P(ProcViewServerTest, ASideWithTwoProceduresForTheNodeShowsAnEmptyPane) {
  if (!Ready()) return;
  // Side 0 (PostgreSQL) overloads the name; the node's signature "%" takes both.
  const std::string name = m_tag + "o";
  std::string sig[2];
  Function(0, name, "1", "integer");
  Function(0, name, "2", "text");
  sig[0] = "%";
  sig[1] = Function(1, name, "3");
  CWndOstrelCmpProcText* text = ShowCompared(name, sig);
  ASSERT_NE(text, nullptr);
  COstrelCmpProcFcd* fcd = m_procFcd;
  EXPECT_EQ(fcd->GetCmpProcText()->GetDoCmpProcText(0)->GetBaseCount(), 2u);
  EXPECT_EQ(PaneText(text->GetPane(0)), "") << "two rows: no text";
  EXPECT_NE(PaneText(text->GetPane(1)).find('3'), std::string::npos) << "the other side keeps its text";
}

TEST_P(ProcViewTest, EachSidesTitleNamesItsObjectAsItsDriverQualifiesNames) {
  if (!Ready()) return;
  const std::string name = m_tag + "t";
  std::string sig[2];
  for (int s : {0, 1}) sig[s] = Function(s, name, "5");
  CWndOstrelCmpProcText* text = ShowCompared(name, sig);
  ASSERT_NE(text, nullptr);
  COstrelCmpProcFcd* fcd = m_procFcd;
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    const CQVTr* tr = m_root->GetTr(s);
    ASSERT_NE(tr, nullptr);
    std::string want;
    if (IsPG(s)) want = m_schema[s] + "." + name;       // schemas, no catalog in data statements
    if (IsMariaDB(s)) want = m_catalog[s] + "." + name;  // catalogs, no schemas
    if (Sqlite()) want = name;                           // neither
    EXPECT_EQ(Title(text, s), want) << "catalog " << tr->IsCatalogNameSupported() << " usage "
                                    << tr->GetCatalogUsage() << " schema " << tr->IsSchemaNameSupported();
    tagTitleInfo info;
    text->GetTitleInfo(unsigned(s), info);
    EXPECT_EQ(info.m_strDBMSTooltip.empty(), false);
    EXPECT_GE(info.m_nStateImage, 0);
    EXPECT_EQ(info.m_image.getImageID(), fcd->GetNode()->GetImageID(s, false));
  }
  // A list's side titles start with the node's name; an empty schema
  // pattern, which matches every schema, reads "%".
  const std::string anySchema;
  for (const std::string* schema : {static_cast<const std::string*>(nullptr), &anySchema}) {
    SCOPED_TRACE(schema ? "every schema" : "the test's schema");
    COstrelCmpProcLsFcd* ls = OpenProcLs(schema);
    NODE* lsNode = ls->GetNode();
    auto* lsView = std::make_unique<CWndOstrelCmpProcLs>(ls->GetCmpProcLs(), ls).release();
    std::unique_ptr<CWndOstrelCmpProcLs> own(lsView);
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      auto* pane = std::make_unique<CListCtrlOstrelCmpProcLs>(lsView, ls->GetCmpProcLs()->GetDoCmpProcLs(s),
                                                              uint32_t(s)).release();
      std::unique_ptr<CListCtrlOstrelCmpProcLs> paneOwn(pane);
      tagTitleInfo info;
      pane->GetTitleInfo(info);
      const std::string pattern = m_tag + "%";
      std::string want = lsNode->GetNodeName() + " ";
      if (IsPG(s)) want += (schema ? "%" : m_schema[s]) + "." + pattern;
      if (IsMariaDB(s)) want += m_catalog[s] + "." + pattern;
      if (Sqlite()) want += pattern;
      EXPECT_EQ(info.m_strItem, want);
      EXPECT_TRUE(info.m_image.isNormSmall());
      EXPECT_EQ(info.m_image.getImageID(), IPaneOstrelCmpSchObjBase::IMAGE_PATTERN);
    }
  }
}

// What the text pane's title shows under a folder or root: the side's node
// name (with its where-clause name), whatever the object.
class NodePane : public CWndEditOstrelCmpProcText {
 public:
  using CWndEditOstrelCmpProcText::CWndEditOstrelCmpProcText;
  NODE* GetPaneNode() const override { return m_pNode; }
  NODE* m_pNode = nullptr;
};

// A system-object pane over a comparison and a node.
class SysPane : public IPaneOstrelCmpSysObj {
 public:
  SysPane(COstrelCmpBase* cmp, NODE* node, unsigned side) : m_pCmp(cmp), m_pNode(node), m_nSide(side) {}
  unsigned GetPaneSide() const override { return m_nSide; }
  COstrelCmpBase* GetPaneCmp() const override { return m_pCmp; }
  NODE* GetPaneNode() const override { return m_pNode; }

 private:
  COstrelCmpBase* m_pCmp;
  NODE* m_pNode;
  unsigned m_nSide;
};

TEST_P(ProcViewTest, UnderAFolderOrRootAPaneIsTitledWithTheSidesNodeNameAndUnboundItIsEmpty) {
  if (!Ready()) return;
  const std::string name = m_tag + "n";
  std::string sig[2];
  for (int s : {0, 1}) sig[s] = Function(s, name, "1");
  CWndOstrelCmpProcText* text = ShowCompared(name, sig);
  ASSERT_NE(text, nullptr);
  COstrelCmpProcFcd* fcd = m_procFcd;
  // A folder's name is its own while its comparison is connected.
  auto* folder = new NODE(NODETYPE::COMPARISON_FOLDER);
  m_nodes.push_back(folder);
  folder->AcquireFcd(m_root);
  folder->SetNodeName("Finance");
  folder->SetWclOid(1, 7);
  folder->SetSideName(1, "recent");
  NODE root(NODETYPE::COMPARISON_ROOT);
  root.SetSideName(0, "SampleA");
  root.SetSideName(1, "SampleB");
  struct Case {
    NODE* node;
    std::string want[2];
  };
  for (const Case& c : {Case{folder, {"Finance", "Finance (recent)"}}, Case{&root, {"SampleA", "SampleB"}}}) {
    for (int s : {0, 1}) {
      NodePane pane(text, fcd->GetCmpProcText()->GetDoCmpProcText(s), unsigned(s));
      pane.m_pNode = c.node;
      tagTitleInfo info;
      pane.GetTitleInfo(info);
      EXPECT_EQ(info.m_strItem, c.want[s]) << s;
    }
  }
  // A system-object pane names the side's node as well; an open root's
  // image is not drawn, any other node's is its own.
  auto* openRoot = new NODE(NODETYPE::COMPARISON_ROOT);
  m_nodes.push_back(openRoot);
  openRoot->AcquireFcd(m_root);
  ASSERT_TRUE(openRoot->IsCmpRootOpen());
  openRoot->SetSideName(1, "SampleB");
  struct SysCase {
    NODE* node;
    std::string want;
    bool drawn;
  };
  for (const SysCase& c : {SysCase{&root, "SampleB", true}, SysCase{openRoot, "SampleB", false}}) {
    SysPane pane(fcd->GetCmpProcText(), c.node, 1);
    tagTitleInfo info;
    pane.GetTitleInfo(info);
    EXPECT_EQ(info.m_strItem, c.want);
    EXPECT_EQ(info.m_image.isSkipDraw(), !c.drawn);
    if (c.drawn) EXPECT_EQ(info.m_image.getImageID(), c.node->GetImageID(1, false));
    EXPECT_FALSE(info.m_strDBMSTooltip.empty());
  }
  // A comparison no longer bound to its node's result sets: nothing but
  // the cleared image.
  ASSERT_EQ(fcd->Set(nullptr, 0), 0);
  {
    SysPane pane(fcd->GetCmpProcText(), &root, 0);
    tagTitleInfo info;
    info.m_strItem = "old";
    pane.GetTitleInfo(info);
    EXPECT_EQ(info.m_strItem, "");
  }
  tagTitleInfo info;
  info.m_strItem = "old";
  text->GetPane(0)->GetTitleInfo(info);
  EXPECT_EQ(info.m_strItem, "");
  EXPECT_EQ(info.m_strDBMSTooltip, "");
}

TEST_P(ProcViewTest, AListOpensOnBothSidesProceduresWithAFilterSectionPerSide) {
  if (!Ready()) return;
  for (int s : {0, 1}) Function(s, m_tag + "a", "1");
  Function(0, m_tag + "b", "2");
  COstrelCmpProcLsFcd* fcd = OpenProcLs();
  auto* view = ShowView<CWndOstrelCmpProcLsFcd>(fcd, SYNCID::CMPPROCLS_FCD);
  ASSERT_NE(view, nullptr);
  CWndOstrelCmpProcLs* ls = view->GetWndProcLs();
  ASSERT_NE(ls, nullptr);
  EXPECT_EQ(view->GetCurTabpg(), ls);
  EXPECT_FALSE(view->GetWndProcCol()->IsCreated());
  const int32_t rows = Sqlite() ? 0 : 2;
  ASSERT_TRUE(Pump([&] {
    return ls->IsRetrieved() && ls->GetListCtrl(0) && ls->GetListCtrl(0)->GetItemCount() == rows;
  })) << m_hub->Dump();
  for (int s : {0, 1}) {
    auto* list = dynamic_cast<CListCtrlOstrelCmpProcLs*>(ls->GetListCtrl(s));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), 1008 + s);
    EXPECT_EQ(list->GetMenuResourceID(), 1451);
    const std::vector<std::string> labels = MenuLabels(*list);
    EXPECT_FALSE(HasScriptAs(labels)) << "no Script As submenu";
    const std::vector<std::string> head(labels.begin(), labels.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"Explore", "Open", "Open Item With", "Add To Tree", "-"}));
  }
  // The grid, made as the Properties pane makes it: one filter section per
  // side for a list that is not a list of new objects.
  uitest::Frame frame(wxSize(360, 560));
  CWndOstrelPropertyPane* pane = CWndOstrelPropertyPane::Make(frame.panel());
  ASSERT_NE(pane, nullptr);
  std::unique_ptr<CWndOstrelPropertyGridCmpMain> grid(ls->CreateMainGrid(pane));
  auto* lsGrid = dynamic_cast<CWndOstrelPropertyGridCmpProcLs*>(grid.get());
  ASSERT_NE(lsGrid, nullptr);
  ASSERT_FALSE(fcd->GetCmpProcLs()->IsVirtualNew());
  for (int s : {0, 1}) EXPECT_NE(lsGrid->GetFilter(s), nullptr) << s;
  std::unique_ptr<CWndOstrelPropertyGridCmpMain> textGrid(view->GetWndProcCol()->CreateMainGrid(pane));
  EXPECT_NE(dynamic_cast<CWndOstrelPropertyGridCmpProcCol*>(textGrid.get()), nullptr);
}

// The facade the application keeps open for the node, bound; null (the
// failure recorded) when it cannot be had.
COstrelCmpProcLsFcd* OpenSharedList(NODE* node) {
  const SYNCID& kind = SYNCID::CMPPROCLS_FCD;
  auto* fcd = dynamic_cast<COstrelCmpProcLsFcd*>(kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0)));
  EXPECT_NE(fcd, nullptr);
  if (fcd && fcd->Set(node, 0) != 0) {
    ADD_FAILURE() << "the list could not be bound";
    return nullptr;
  }
  return fcd;
}

void CloseSharedList(COstrelBase* fcd) {
  if (!fcd) return;
  fcd->Set(nullptr, 0);
  COstrelAppFcd::Get()->Close(fcd, nullptr, 0);
  COstrelAppFcd::Get()->CloseProcProcessAllWait();
  while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
}

TEST_P(ProcViewTest, AListOfNewObjectsShowsItsGridWithoutFilterSections) {
  if (!Ready()) return;
  COstrelDataFcdKinds::Register();
  m_bDataKinds = true;
  NODE* list = StoredPair(RSTYPE::PROCLS, "PROCLS", m_tag + "%", nullptr);
  COstrelCmpProcLsFcd* main = OpenSharedList(list);
  // The list's folder of the objects side 0 alone has, as the tree makes it.
  NODE* folder = VirtualFolderNode(list, 0);
  COstrelCmpProcLsFcd* news = main ? OpenSharedList(folder) : nullptr;
  if (news) {
    ASSERT_TRUE(news->GetCmpProcLs()->IsVirtualNew());
    CWndOstrelCmpProcLs view(news->GetCmpProcLs(), news);
    uitest::Frame frame(wxSize(360, 560));
    CWndOstrelPropertyPane* pane = CWndOstrelPropertyPane::Make(frame.panel());
    ASSERT_NE(pane, nullptr);
    std::unique_ptr<CWndOstrelPropertyGridCmpMain> grid(view.CreateMainGrid(pane));
    auto* lsGrid = dynamic_cast<CWndOstrelPropertyGridCmpProcLs*>(grid.get());
    ASSERT_NE(lsGrid, nullptr);
    for (int s : {0, 1}) EXPECT_EQ(lsGrid->GetFilter(s), nullptr) << s;
  }
  CloseSharedList(news);
  CloseSharedList(main);
}

INSTANTIATE_TEST_SUITE_P(Servers, ProcViewTest,
                         ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB, ServerKind::SQLite),
                         [](const ::testing::TestParamInfo<ServerKind>& i) {
                           return i.param == ServerKind::SQLite    ? std::string("SampleSQLite")
                                  : i.param == ServerKind::MariaDB ? std::string("PostgreSQLWithMariaDB")
                                                                    : std::string("PostgreSQLWithPostgreSQL");
                         });
INSTANTIATE_TEST_SUITE_P(Servers, ProcViewServerTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         [](const ::testing::TestParamInfo<ServerKind>& i) {
                           return i.param == ServerKind::MariaDB ? std::string("PostgreSQLWithMariaDB")
                                                                 : std::string("PostgreSQLWithPostgreSQL");
                         });

}  // namespace procviewtest
