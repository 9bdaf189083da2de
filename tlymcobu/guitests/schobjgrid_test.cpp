// The property grids of the schema-object views on the test display, over a
// table list of two sides that differ (see schobjsides.h): the "Many" choices
// of a metadata comparison over the list store their indicators per side and
// show the stored one again when the repository refuses a change; the list
// filters store each side's pattern and table types in that side's list; the
// object rows follow each data source's catalog and schema support.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymmn/kind/syncid.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/guitests/schobjsides.h"
#include "tlymmn/tabs/wndostrelproperty.h"

namespace {

using schobjsides::SidesTest;
using tlytest::ServerKind;

// The test fixture keeps one view and one property grid alive at a time, over a table list opened
// in SetUp. A test picks a comparison, wraps it in a view with ViewOf, builds a grid on that view
// and passes it to Show, which creates it in the pane. Choices are then made through the grid's
// boxes and checked against the list object, or against the repository through Stored. TearDown
// takes the grid away before the frame and the view it was built on, so a test that replaces the
// grid midway has to keep that order itself.
class SchObjGridTest : public SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    // A fatal assertion or a skip in the base's SetUp returns from that function alone, so the
    // state is tested here before anything is built on a list that may not exist.
    if (HasFatalFailure() || IsSkipped()) return;
    RegisterPropertiesToolbar();
    m_fcdLs = Open();
    ASSERT_NE(m_fcdLs, nullptr);
    m_ls = m_fcdLs->GetCmpTableLs();
    m_frame = std::make_unique<uitest::Frame>(wxSize(360, 560));
    m_pane = CWndOstrelPropertyPane::Make(m_frame->panel());
    ASSERT_NE(m_pane, nullptr);
    m_pane->SetSize(0, 0, 360, 560);
    // The handler keeps each box's caption and text in m_boxes and answers 1. It captures this, so
    // it must not outlive the fixture; TearDown removes it first.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return 1;
    });
  }
  // Also runs after a SetUp that stopped early, hence the null checks on the pane and the grid.
  // The grid leaves the pane before it is destroyed, and the view goes last because the grid was
  // constructed with a pointer to it.
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    if (m_pane && m_grid) m_pane->RemovePageGrid(m_grid);
    if (m_grid) m_grid->Destroy();
    m_grid = nullptr;
    m_frame.reset();
    m_view.reset();
    SidesTest::TearDown();
  }
  // The grid made as a view makes it, and shown in the pane.
  template <class G>
  G* Show(G* grid) {
    // Recorded before creation is checked, so TearDown still destroys a grid whose CreateOnDemand
    // failed. The previous pointer is overwritten, so an earlier grid has to be removed and
    // destroyed by the test before a second one is shown.
    m_grid = grid;
    wxRect rect;
    m_pane->GetTabpgRect(rect);
    EXPECT_TRUE(grid->CreateOnDemand(m_pane, rect));
    m_pane->SetPageGrid(grid);
    return grid;
  }
  // The static_cast is unchecked: cmp must really be a COstrelCmpDyn. A second call destroys the
  // former view, so a grid made over that one has to be gone by then.
  void ViewOf(COstrelCmpBase* cmp) { m_view = std::make_unique<CWndOstrelCmpDyn>(static_cast<COstrelCmpDyn*>(cmp)); }
  // The metadata grid of the comparison with its Many choices, shown.
  CWndOstrelPropertyGridCmpTableMetaData* ShowMetaData(COstrelCmpSchObjMetaData* md) {
    ViewOf(md);
    return Show(new CWndOstrelPropertyGridCmpTableMetaData(m_pane, m_view.get()));
  }
  // The metadata comparison of the listed tables' indexes, bound to the list.
  COstrelCmpSchObjMetaData* Indexes() {
    // A comparison of another type gives null with a recorded failure, and the callers assert on
    // it. Set is called just when the comparison is not on the list's node yet.
    auto* md = dynamic_cast<COstrelCmpSchObjMetaData*>(m_fcdLs->GetCmpTableIndex());
    EXPECT_NE(md, nullptr);
    if (md && md->GetNode() != m_list) EXPECT_EQ(md->Set(m_list, 0), 0) << HubText();
    return md;
  }
  // The stored indicators of a comparison: New of side 0, New of side 1, Different, Same.
  std::vector<std::string> Stored(COstrelCmpSchObjMetaData* md) {
    // Reads the row with SQL and not through md, so a value that md merely holds in memory cannot
    // pass for a stored one.
    const std::string where = " from ostrel_comparison_cmp_type where cmprsn_oid = " +
                              std::to_string(md->GetCmprsnOid()) + " and cmp_type_cd = '" +
                              static_cast<COstrelCmpBase*>(md)->GetCmpType().GetCD() + "'";
    // The side whose result set has the lower id keeps its indicator first.
    const bool side0First = m_list->GetRsOid(0) < m_list->GetRsOid(1);
    // With result set ids 12 on side 0 and 15 on side 1, side 0 reads many_new_1_ind; with 15 and
    // 12 it reads many_new_2_ind. The result thus starts with side 0's value in both cases, and
    // tests can index it by side.
    const std::string n0 = side0First ? "many_new_1_ind" : "many_new_2_ind";
    const std::string n1 = side0First ? "many_new_2_ind" : "many_new_1_ind";
    std::vector<std::string> out;
    // The order here fixes the indexes the tests use: 0 and 1 for New of each side, 2 for
    // Different, 3 for Same. A null indicator comes out as "-1", which differs from a stored "0".
    for (const std::string& col : {n0, n1, std::string("many_dif_ind"), std::string("many_same_ind")})
      out.push_back(Scalar("select coalesce(" + col + ", -1)" + where));
    return out;
  }
  static std::string Shown(CQVComboBoxGrid* box) {
    const int sel = box ? box->GetSelection() : wxNOT_FOUND;
    return sel == wxNOT_FOUND ? "<none>" : box->GetItemText(sel);
  }

  COstrelCmpTableLsFcd* m_fcdLs = nullptr;
  COstrelCmpTableLs* m_ls = nullptr;
  std::unique_ptr<uitest::Frame> m_frame;
  CWndOstrelPropertyPane* m_pane = nullptr;
  std::unique_ptr<CWndOstrelCmpDyn> m_view;
  // A plain pointer to the grid shown last. It is set to null once the grid is destroyed, or
  // TearDown would destroy it a second time.
  CWndOstrelPropertyGrid* m_grid = nullptr;
  std::vector<std::string> m_boxes;
};

// ---- the Many choices ---------------------------------------------------------------------------

TEST_P(SchObjGridTest, ManyChoicesStoreEachIndicatorOfItsOwnSideAndLabelsCarryTheListsCounts) {
  COstrelCmpSchObjMetaData* md = Indexes();
  ASSERT_NE(md, nullptr);
  ASSERT_TRUE(md->IsMany());
  ViewOf(md);
  auto* grid = Show(new CWndOstrelPropertyGridCmpTableMetaData(m_pane, m_view.get()));
  COstrelSvcGridManyFilter* many = grid->GetManyFilter();
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(grid->GetSchObjSection(), nullptr) << "a list's metadata names no single object";
  // The list is not compared yet: the labels carry no counts.
  EXPECT_EQ(many->GetNewLabel(), "New");
  EXPECT_EQ(many->GetDifLabel(), "Different");
  EXPECT_EQ(many->GetSameLabel(), "Same");
  // Comparing the list is what brings the counts: the same section object, asked again, now
  // answers with them. New carries one count per side, side 0 first.
  ASSERT_EQ(m_ls->Retrieve(m_list, 0), 0) << HubText();
  EXPECT_EQ(many->GetNewLabel(), "New (1) / (2)");
  EXPECT_EQ(many->GetDifLabel(), "Different (0)");
  EXPECT_EQ(many->GetSameLabel(), Sqlite() ? "Same (3)" : "Same (2)");
  grid->OnCmprnsOidChange();
  EXPECT_EQ(grid->GetCategory(many->GetCategory())->m_strTitle, "tables");

  // Each box shows the stored indicator; a choice stores its own and no other.
  const std::vector<std::string> before = Stored(md);
  // Adding i to ID_NEW0 needs the four ids to be consecutive and in the order of Stored: New 0,
  // New 1, Different, Same. Any value but "1", a null's "-1" included, is expected to show as No.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Shown(many->GetBox(COstrelSvcGridManyFilter::ID_NEW0 + i)), before[size_t(i)] == "1" ? "Yes" : "No")
        << i;
  const struct {
    int id;
    int choice;  // 0 Yes, 1 No
    size_t column;
  } cases[] = {{COstrelSvcGridManyFilter::ID_NEW1, 1, 1}, {COstrelSvcGridManyFilter::ID_NEW0, 1, 0},
               {COstrelSvcGridManyFilter::ID_NEW1, 0, 1}, {COstrelSvcGridManyFilter::ID_DIF, 1, 2},
               {COstrelSvcGridManyFilter::ID_SAME, 1, 3}, {COstrelSvcGridManyFilter::ID_SAME, 0, 3}};
  // The expectation is carried from case to case and compared whole, so a choice that touches
  // another indicator fails at once. After the six cases it is 0, 1, 0, 1: New 1 and Same went to
  // No and back to Yes, New 0 and Different stayed at No.
  std::vector<std::string> expected = before;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.choice));
    ASSERT_GE(many->GetBox(c.id)->SetCurSelAndNotify(c.choice), 0);
    expected[c.column] = c.choice == 0 ? "1" : "0";
    EXPECT_EQ(Stored(md), expected);
  }
  // The two sides end with opposite values, so indicators swapped between the sides would show
  // here.
  EXPECT_FALSE(md->GetPropertiesManyNewInd(0));
  EXPECT_TRUE(md->GetPropertiesManyNewInd(1));
  // The streamed message is evaluated only when the expectation fails, that is when m_boxes has an
  // element, so front() is not called on an empty vector.
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// Choices made in the grid are read back by the comparison opened again:
// its grid shows them and its filter keeps to them.
TEST_P(SchObjGridTest, ManyChoicesComeBackWhenTheComparisonIsOpenedAgain) {
  COstrelCmpSchObjMetaData* md = Indexes();
  ASSERT_NE(md, nullptr);
  COstrelSvcGridManyFilter* many = ShowMetaData(md)->GetManyFilter();
  ASSERT_NE(many, nullptr);
  // Each the opposite of its default.
  const int choices[][2] = {{COstrelSvcGridManyFilter::ID_NEW0, 0},
                            {COstrelSvcGridManyFilter::ID_NEW1, 0},
                            {COstrelSvcGridManyFilter::ID_DIF, 1},
                            {COstrelSvcGridManyFilter::ID_SAME, 1}};
  for (const auto& c : choices) ASSERT_GE(many->GetBox(c[0])->SetCurSelAndNotify(c[1]), 0) << c[0];
  // Item 0 is Yes and item 1 is No, so the choices 0, 0, 1, 1 are stored as 1, 1, 0, 0.
  ASSERT_EQ(Stored(md), (std::vector<std::string>{"1", "1", "0", "0"}));

  // The first grid and its view are taken down in TearDown's order, while the frame and the pane
  // stay for the second grid.
  m_pane->RemovePageGrid(m_grid);
  m_grid->Destroy();
  m_grid = nullptr;
  m_view.reset();
  auto* again = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), m_list);
  m_items.emplace_back(again);
  ASSERT_EQ(again->Set(m_list, 0), 0) << HubText();
  auto* reopened = dynamic_cast<COstrelCmpSchObjMetaData*>(again->GetCmpTableIndex());
  ASSERT_NE(reopened, nullptr);
  // The reopened comparison must be another object. If it were md, the checks below could pass on
  // values still in memory without anything being read back.
  ASSERT_NE(reopened, md);
  if (reopened->GetNode() != m_list) ASSERT_EQ(reopened->Set(m_list, 0), 0) << HubText();
  EXPECT_TRUE(reopened->IsManyNewInd(0));
  EXPECT_TRUE(reopened->IsManyNewInd(1));
  EXPECT_FALSE(reopened->IsManyDifInd());
  EXPECT_FALSE(reopened->IsManySameInd());
  auto* grid = ShowMetaData(reopened);
  // The earlier pointer came from the destroyed grid, so the section has to be fetched again from
  // the new one.
  many = grid->GetManyFilter();
  ASSERT_NE(many, nullptr);
  grid->OnCmprnsOidChange();
  for (const auto& c : choices)
    EXPECT_EQ(Shown(many->GetBox(c[0])), c[1] == 0 ? "Yes" : "No") << c[0];
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// The same grid over one table's indexes: the table's rows, and no choices.
TEST_P(SchObjGridTest, AMetadataGridOfOneTableNamesItAndOffersNoManyChoices) {
  // The destructor undoes the registration on each way out of the test body, including the early
  // return of a failed ASSERT.
  struct Kinds {
    Kinds() { COstrelDataFcdKinds::Register(); }
    ~Kinds() { COstrelDataFcdKinds::Unregister(); }
  } kinds;
  auto* node = new NODE(NODETYPE::RESULTSET);
  node->SetNodeName(N("customer"));
  for (int s : {0, 1}) {
    node->SetRsType(s, RSTYPE::TBLVIEW);
    node->SetRsOid(s, NewResultSet("TBLVIEW"));
    node->SetSchemObject(s, tagSchemObject("", m_schema[s], N("customer")));
    node->SetSubtype(s, "TABLE");
  }
  Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
  // The insert leaves the id to the database, and the highest one is taken as the new row's. This
  // holds as long as nothing else adds comparisons in between.
  const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
  // Each side gets a row that points to the other, s ^ 1 turning 0 into 1 and 1 into 0. Ids 41 and
  // 42 in comparison 9 give (41, 42, 9) and (42, 41, 9).
  for (int s : {0, 1})
    Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
         std::to_string(node->GetRsOid(s)) + ", " + std::to_string(node->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
  node->SetParentNode(Fcd()->GetCmpRoot());
  node->AcquireFcd(Fcd());
  node->Acquire();
  m_nodes.push_back(node);
  COstrelBase* item = SYNCID::CMPTABLE_FCD.CreateCmpObjFcd(node);
  // Handed over before the cast is checked, so a failed assertion below still leaves the object
  // held by m_items.
  m_items.emplace_back(item);
  auto* table = dynamic_cast<COstrelCmpTableFcd*>(item);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Set(node, 0), 0) << HubText();
  auto* md = dynamic_cast<COstrelCmpSchObjMetaData*>(table->GetCmpTableIndex());
  ASSERT_NE(md, nullptr);
  ASSERT_FALSE(md->IsMany());
  ViewOf(md);
  auto* grid = Show(new CWndOstrelPropertyGridCmpTableMetaData(m_pane, m_view.get()));
  EXPECT_EQ(grid->GetManyFilter(), nullptr);
  COstrelSvcGridSchObj* rows = grid->GetSchObjSection();
  ASSERT_NE(rows, nullptr);
  for (int s : {0, 1}) {
    EXPECT_EQ(rows->GetValue(s, "Name"), N("customer")) << s;
    // The schema's label is the data source's own word, so the row is found by position: the
    // labels end with schema, Name, Type. Four labels give index 1, three give index 0. Schema
    // support is tested first because without that row the subtraction would miss or wrap.
    if (Fcd()->GetTr(s)->IsSchemaNameSupported() && !m_schema[s].empty()) {
      const std::vector<std::string> labels = rows->GetLabels(s);
      EXPECT_EQ(rows->GetValue(s, labels[labels.size() - 3]), m_schema[s]) << s;
    }
  }
}

TEST_P(SchObjGridTest, ARefusedChoiceIsShownAndTheBoxShowsTheStoredIndicatorAgainAtOnce) {
  COstrelCmpSchObjMetaData* md = Indexes();
  ASSERT_NE(md, nullptr);
  auto* grid = ShowMetaData(md);
  COstrelSvcGridManyFilter* many = grid->GetManyFilter();
  ASSERT_NE(many, nullptr);
  // The repository refuses every change of the indicators.
  if (Sqlite()) {
    Exec("create trigger refuse_cmp_type before update on ostrel_comparison_cmp_type "
         "begin select raise(abort, 'indicators are locked'); end");
  } else {
    // PostgreSQL triggers can only call a function, so the exception needs one of its own; SQLite
    // takes the statement in the trigger itself.
    Exec("create or replace function refuse_cmp_type() returns trigger language plpgsql as "
         "$$ begin raise exception 'indicators are locked'; end $$");
    Exec("create trigger refuse_cmp_type before update on ostrel_comparison_cmp_type "
         "for each row execute function refuse_cmp_type()");
  }
  const std::vector<std::string> stored = Stored(md);
  for (int id : {COstrelSvcGridManyFilter::ID_NEW1, COstrelSvcGridManyFilter::ID_SAME}) {
    SCOPED_TRACE(id);
    CQVComboBoxGrid* box = many->GetBox(id);
    const std::string was = Shown(box);
    // Emptied for each choice, so that the refusal found below belongs to this choice and not to
    // the one before.
    m_hub->Clear();
    box->SetCurSelAndNotify(was == "Yes" ? 1 : 0);
    EXPECT_EQ(Shown(box), was) << "the box went back to what is stored";
    // The repository's refusal reaches the hub, which shows it.
    EXPECT_NE(HubText().find("locked"), std::string::npos) << HubText();
  }
  EXPECT_EQ(Stored(md), stored);
  if (!Sqlite()) {
    // The trigger goes first: PostgreSQL does not drop a function that a trigger still depends on.
    Exec("drop trigger refuse_cmp_type on ostrel_comparison_cmp_type");
    Exec("drop function refuse_cmp_type()");
  }
}

// ---- the list filters ---------------------------------------------------------------------------

// A data source that names twelve table types: the driver's own first.
class TwelveTypes : public COstrelSvcGridTableLsFilter {
 public:
  using COstrelSvcGridTableLsFilter::COstrelSvcGridTableLsFilter;
  std::vector<std::string> GetTableTypeNames(COstrelDsPoolList& pool) const override {
    std::vector<std::string> out = COstrelSvcGridTableLsFilter::GetTableTypeNames(pool);
    // A driver with two types gets EXTRA TYPE 1 to EXTRA TYPE 10. One with more than twelve skips
    // the loop and is cut by resize.
    for (int i = 1; out.size() < 12; ++i) out.push_back("EXTRA TYPE " + std::to_string(i));
    out.resize(12);
    return out;
  }
};

TEST_P(SchObjGridTest, EachOfTwelveTableTypesChangesItsOwnSidesSelection) {
  ViewOf(m_ls);
  auto* grid = new CWndOstrelPropertyGridCmpTableLs(m_pane, m_view.get());
  // The padded filters stand in for those CreateFilters makes, and are set before Show creates the
  // grid.
  for (int s : {0, 1}) grid->SetOwnedFilter(s, std::make_unique<TwelveTypes>(grid, m_view.get(), s));
  Show(grid);
  std::set<int> ids;
  for (int s : {0, 1}) {
    ASSERT_EQ(grid->GetOwnedFilter(s)->GetTableTypes().size(), 12u) << s;
    for (const auto& t : grid->GetOwnedFilter(s)->GetTableTypes()) ids.insert(t.m_nID);
  }
  EXPECT_EQ(ids.size(), 24u) << "no box of one side shares an id with the other side's";
  for (int s : {0, 1}) {
    for (const auto& t : grid->GetOwnedFilter(s)->GetTableTypes()) {
      SCOPED_TRACE(std::to_string(s) + " " + t.m_strType);
      CDOstrelCmpTableLs* mine = m_ls->GetDoCmpTableLs(s);
      CDOstrelCmpTableLs* other = m_ls->GetDoCmpTableLs(s ^ 1);
      const bool was = mine->IsSelTableType(t.m_strType.c_str());
      const bool otherWas = other->IsSelTableType(t.m_strType.c_str());
      EXPECT_EQ(Shown(t.m_pCombo), was ? "Yes" : "");
      // These boxes run the other way from the Many boxes: item 0 is the empty text for a type not
      // selected, item 1 is Yes.
      t.m_pCombo->SetCurSelAndNotify(was ? 0 : 1);
      EXPECT_EQ(mine->IsSelTableType(t.m_strType.c_str()), !was);
      EXPECT_EQ(other->IsSelTableType(t.m_strType.c_str()), otherWas);
    }
  }
  // Far past the twentieth type, ids stay apart per side.
  std::set<int> far;
  for (int s : {0, 1})
    for (size_t i = 0; i < 45; ++i) EXPECT_TRUE(far.insert(COstrelSvcGridTableLsFilter::TableTypeID(s, i)).second) << i;
}

TEST_P(SchObjGridTest, PatternRowsFollowTheDataSourceAndChoicesStoreThePattern) {
  ViewOf(m_ls);
  auto* grid = new CWndOstrelPropertyGridCmpTableLs(m_pane, m_view.get());
  grid->CreateFilters();
  Show(grid);
  int withCatalogs = 0;
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    COstrelSvcGridTableLsFilter* f = grid->GetOwnedFilter(s);
    CQVTr* tr = Fcd()->GetTr(s);
    ASSERT_NE(tr, nullptr);
    CDOstrelCmpTableLs* d = m_ls->GetDoCmpTableLs(s);
    EXPECT_EQ(grid->GetCategory(f->GetCategory())->m_strTitle, tr->GetName());
    // The catalog is shown, never chosen here.
    EXPECT_EQ(f->GetCatalogItem() != CQVWndPropertyGrid::NONE, tr->IsObjectCatSupported());
    if (f->GetCatalogItem() != CQVWndPropertyGrid::NONE) {
      EXPECT_FALSE(grid->IsItemEnabled(f->GetCategory(), f->GetCatalogItem()));
      CQVComboBoxGrid* catalog = f->GetCatalogBox();
      EXPECT_EQ(Shown(catalog), "(All)");
      // The box lists the side's catalogs after "(All)"; a catalog chosen is
      // stored, and "(All)" stores an empty one again: no restriction.
      ASSERT_GE(catalog->GetCount(), 2u) << "the catalogs of " << tr->GetName();
      const std::string first = catalog->GetItemText(1);
      // The selection is made on the box itself, so the choice is handled although the grid's item
      // is disabled. Item 0 is "(All)", so item 1 is the first real catalog.
      catalog->SetCurSelAndNotify(1);
      EXPECT_EQ(d->GetObjectCat(), first);
      catalog->SetCurSelAndNotify(0);
      EXPECT_EQ(d->GetObjectCat(), "") << "(All) is no restriction";
      ++withCatalogs;
    }
    EXPECT_EQ(f->GetSchemaItem() != CQVWndPropertyGrid::NONE, tr->IsSchemaNameSupported());
    if (f->GetSchemaItem() != CQVWndPropertyGrid::NONE) {
      CQVComboBoxGrid* schema = f->GetSchemaBox();
      EXPECT_EQ(schema->GetItemText(0), "(All)");
      EXPECT_EQ(Shown(schema), m_schema[s].empty() ? "(All)" : m_schema[s]);
      schema->SetCurSelAndNotify(0);
      EXPECT_EQ(d->GetObjectSchem(), "") << "(All) is no restriction";
    }
    CQVComboBoxGrid* name = f->GetNameBox();
    ASSERT_NE(name, nullptr);
    const std::string pattern = d->GetObjectName();
    EXPECT_EQ(Shown(name), pattern);
    // Enter without typing keeps the pattern; a typed one is stored.
    name->GetTextCtrl()->ChangeValue("not typed%");
    EXPECT_EQ(grid->OnEditEnd(name, WXK_RETURN), 0);
    EXPECT_EQ(d->GetObjectName(), pattern);
    name->GetTextCtrl()->SetValue(pattern + "o%");
    // SetValue does not mark the control as modified either, so typing is imitated by marking it
    // dirty.
    name->GetTextCtrl()->MarkDirty();
    EXPECT_EQ(grid->OnEditEnd(name, WXK_RETURN), 0);
    EXPECT_EQ(d->GetObjectName(), pattern + "o%");
    // A pattern longer than the box takes is refused and nothing is stored.
    name->GetTextCtrl()->SetValue(std::string(300, 'x'));
    name->GetTextCtrl()->MarkDirty();
    // The refusal returns 0 just as an accepted pattern does; only the unchanged stored pattern
    // shows the difference.
    EXPECT_EQ(grid->OnEditEnd(name, WXK_RETURN), 0);
    EXPECT_EQ(d->GetObjectName(), pattern + "o%");
  }
  // PostgreSQL's and MariaDB's drivers have the catalog row; SQLite's has none.
  EXPECT_EQ(withCatalogs, Sqlite() ? 0 : 2);
}

TEST_P(SchObjGridTest, AStoredCatalogTheListLacksIsShownAndReportedAndRefreshReadsTheListsAgain) {
  ViewOf(m_ls);
  auto* grid = new CWndOstrelPropertyGridCmpTableLs(m_pane, m_view.get());
  grid->CreateFilters();
  Show(grid);
  int withCatalogs = 0;
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    COstrelSvcGridTableLsFilter* f = grid->GetOwnedFilter(s);
    if (!Fcd()->GetTr(s)->IsObjectCatSupported()) continue;
    ++withCatalogs;
    // Stored directly on the side's list, because the box offers only catalogs it has read.
    ASSERT_EQ(m_ls->GetDoCmpTableLs(s)->SetObjectCat("no_such_catalog"), 0);
    m_hub->Clear();
    f->RefreshFilter();
    EXPECT_EQ(Shown(f->GetCatalogBox()), "no_such_catalog");
    EXPECT_NE(HubText().find("no_such_catalog was not found in"), std::string::npos) << HubText();
    // The restriction is lifted again so that the later refresh does not meet the unknown catalog.
    ASSERT_EQ(m_ls->GetDoCmpTableLs(s)->SetObjectCat(""), 0);
  }
  // Both servers' drivers name catalogs in data statements; the SQLite driver does not.
  EXPECT_EQ(withCatalogs, Sqlite() ? 0 : 2);
  // A schema made after the list was read shows only after Refresh.
  if (Sqlite()) return;
  const std::string later = m_tag + "_later";
  Make(0, "create schema " + later, "drop schema " + later);
  // Fetches the box and walks its items on each call, so the same check serves before and after
  // the refresh.
  auto has = [&] {
    CQVComboBoxGrid* box = grid->GetOwnedFilter(0)->GetSchemaBox();
    for (unsigned i = 0; i < box->GetCount(); ++i)
      if (box->GetItemText(int(i)) == later) return true;
    return false;
  };
  grid->OnDoChange();
  EXPECT_FALSE(has()) << "the pool list keeps what it read";
  ASSERT_TRUE(grid->OnUpdateFileRefresh());
  wxCommandEvent refresh(wxEVT_MENU, CWndOstrelPropertyGridCmpSchObjLs::ID_REFRESH);
  grid->ProcessWindowEvent(refresh);
  EXPECT_TRUE(has());
}

// ---- the object rows ------------------------------------------------------------------------------

TEST_P(SchObjGridTest, ObjectRowsNameEachSidesObjectUnderItsDataSourcesTerms) {
  ViewOf(m_ls);
  auto* grid = new CWndOstrelPropertyGridCmpMainSchObj(m_pane, m_view.get());
  grid->SetSchObjSection(true);
  Show(grid);
  COstrelSvcGridSchObj* rows = grid->GetSchObjSection();
  ASSERT_NE(rows, nullptr);
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CQVTr* tr = Fcd()->GetTr(s);
    std::vector<std::string> labels;
    if (tr->IsObjectCatSupported()) labels.push_back("catalog");
    if (tr->IsSchemaNameSupported()) labels.push_back("schema");
    labels.insert(labels.end(), {"Name", "Type"});
    std::vector<std::string> got = rows->GetLabels(s);
    // Stops before the last two labels, so Name and Type are compared literally. The terms ahead
    // of them vary by data source: each is checked for a leading capital, then replaced by the
    // expected word, which leaves the comparison below to check number and order. With only Name
    // and Type the loop does not run.
    for (size_t i = 0; i + 2 < labels.size() && i < got.size(); ++i) {
      // The data source's own terms, with capitals.
      EXPECT_TRUE(!got[i].empty() && std::isupper(static_cast<unsigned char>(got[i][0]))) << got[i];
      got[i] = labels[i];
    }
    EXPECT_EQ(got, labels);
    EXPECT_EQ(rows->GetValue(s, "Name"), m_ls->GetDoCmpTableLs(s)->GetObjectName());
    EXPECT_TRUE(grid->GetCategory(rows->GetCategory(s))->m_bShow);
  }
  grid->SetSchObjSection(false);
  EXPECT_EQ(grid->GetSchObjSection(), nullptr);
}

// Each test above runs once per value. The tests branch on Sqlite() alone, so a further server
// kind would take the PostgreSQL path, including its plpgsql trigger function.
INSTANTIATE_TEST_SUITE_P(Pairs, SchObjGridTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         schobjsides::PairName);

}  // namespace
