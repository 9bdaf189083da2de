// A comparison's settings on repositories made by the schema scripts: own,
// inherited and in-force values, the row-at-a-time writers, the
// comparison-type row and the reloads.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "qvcom/dataobject/qvutil.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "testsupport/logcapture.h"
#include "testsupport/testrepository.h"
#include "testsupport/doubles/testcmp.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/vocab/scriptas.h"
#include "testsupport/dsfixture.h"

namespace {

using cmptest::NoticeWindow;
using cmptest::TestCmp;

// Runs each test once per server kind, against a repository of its own. Three nodes form a path,
// and each maps to a comparison id and two pair rows: root (1, 2) is 10, folder (3, 4) is 11 and
// item (5, 6) is 12. Side 0 of a node reads the row (rs0, rs1) and side 1 the mirrored row (rs1,
// rs0), so XRef(5, 6, ...) changes side 0 of the item and XRef(6, 5, ...) its side 1.
class CmpSettingsTest : public dstest::DsTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    ASSERT_EQ(dstest::ConnectFacadeRepository(m_rep->ConnString()), 0);
    // root (1, 2) > folder (3, 4) > item (5, 6)
    m_root.SetRsOid(0, 1), m_root.SetRsOid(1, 2);
    m_folder.SetRsOid(0, 3), m_folder.SetRsOid(1, 4);
    m_folder.SetParentNode(&m_root);
    // Setup stops at the node and the rows; no comparison is bound here. A test first changes rows
    // and then calls Bind, because a bound comparison keeps what it read until it is told to read
    // again.
    m_item = NewItem(5, 6);
    AddPair(10, 1, 2);
    AddPair(11, 3, 4);
    AddPair(12, 5, 6);
  }
  void TearDown() override {
    // A test may never bind a comparison, hence the check. The comparison gives up its node before
    // it is destroyed, and the nodes are released only after that. The connection and the facade,
    // both opened with the repository's connection string, go before the repository itself.
    if (m_cmp) m_cmp->Set(nullptr, 0);
    m_cmp.reset();
    for (NODE* n : m_nodes) n->Release(0);
    cmptest::DropAppFcd();
    m_db.Disconnect();
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    DsTest::TearDown();
  }

  // Makes only the node, under the folder; its rows come from AddPair or AddXRef. A test can
  // therefore ask about a pair that has no rows, or only one of its two.
  NODE* NewItem(int32_t rs0, int32_t rs1) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    n->SetRsType(0, RSTYPE::TBLVIEW);
    n->SetRsType(1, RSTYPE::TBLVIEW);
    n->SetRsOid(0, rs0);
    n->SetRsOid(1, rs1);
    n->SetParentNode(&m_folder);
    n->Acquire();  // the test's own use, given back at the end
    m_nodes.push_back(n);
    return n;
  }
  // A comparison row and its pair rows, every inherit flag set.
  void AddPair(int32_t cmprsn, int32_t a, int32_t b) {
    // The settings' own columns are left out, so a new row states no value and inherits. The
    // assertions in these helpers need a void function, and a failure ends the helper but not the
    // test that called it.
    ASSERT_TRUE(m_db.Exec("insert into ostrel_comparison (cmprsn_oid, buffers_inherit, buffer_size_inherit, "
                          "keep_row_limit_dif_inherit, keep_row_limit_same_inherit, ts_prec_decimals_inherit) "
                          "values (" + std::to_string(cmprsn) + ", 1, 1, 1, 1, 1)"));
    AddXRef(cmprsn, a, b);
    // A pair such as (7, 7) is its own mirror. A second insert would repeat the same key, so that
    // pair has one row where others have two.
    if (a != b) AddXRef(cmprsn, b, a);
  }
  void AddXRef(int32_t cmprsn, int32_t a, int32_t b) {
    ASSERT_TRUE(m_db.Exec(
        "insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid, commit_interval_inherit, "
        "error_limit_inherit, keep_row_limit_new_inherit, sync_item_existing_rows_inhrt, "
        "sync_item_fk_constraint_inhrt, sync_item_identitycol_inherit, inline_upd_mask_inherit, "
        "gen_max_row_per_insert_inherit, max_write_thread_count_inherit) values (" +
        std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(cmprsn) + ", 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
  }
  // The text goes into the statement as it stands, so it can set several columns at once. For a
  // setting with an inherit flag both parts are needed, as in "commit_interval = 500,
  // commit_interval_inherit = 0": AddXRef left the flag at 1, and a value alone would not count as
  // the row's own. The trim codes and upd_ind are set here without a flag.
  void XRef(int32_t a, int32_t b, const std::string& set) {
    ASSERT_TRUE(m_db.Exec("update ostrel_resultset_xref set " + set + " where rs_oid = " + std::to_string(a) +
                          " and rs_oid_other = " + std::to_string(b)));
  }
  // Trailing blanks are dropped, so a code that comes back padded from a fixed-width column equals
  // its plain text. A NULL column reads as "<null>", which the expected values below rely on to
  // tell it from an empty text.
  std::string Value(const std::string& sql) {
    std::string v = tlytest::Scalar(m_db, sql);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
  }
  // Binds a new comparison to the item.
  TestCmp& Bind(NODE* node = nullptr) {
    // The old comparison lets go of its node first, since the assignment below builds the new one
    // before it destroys the old. A reference returned by an earlier Bind is dead after the next
    // one.
    if (m_cmp) m_cmp->Set(nullptr, 0);
    m_cmp = std::make_unique<TestCmp>();
    // Set before the node, so that notices posted while binding reach the window. Its counts run
    // on over later calls, which is why tests take a count first and compare against it.
    m_cmp->SetNotifyWindow(&m_wnd);
    // The function returns a reference, and a fatal assertion works only in a void function, so a
    // failed bind is recorded and the test goes on.
    EXPECT_EQ(m_cmp->Set(node ? node : m_item, 0), 0);
    return *m_cmp;
  }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  // Root and folder are plain members rather than acquired nodes. They outlive the items that name
  // them as parent, because TearDown releases the items while the fixture still exists.
  NODE m_root{NODETYPE::COMPARISON_ROOT};
  NODE m_folder{NODETYPE::COMPARISON_FOLDER};
  NODE* m_item = nullptr;
  NoticeWindow m_wnd;
  std::unique_ptr<TestCmp> m_cmp;
  // Holds each node the test has acquired. A test that makes a node by hand and acquires it adds
  // it here to have it released in TearDown.
  std::vector<NODE*> m_nodes;
};

// Each setting is looked up on its own, from the item towards the root. The interval 500 comes
// from the folder; the error limit is 9, as the folder hides the root's 7; the update permission
// comes from the root, as neither item nor folder states one.
TEST_P(CmpSettingsTest, NearestAncestorWins) {
  XRef(3, 4, "commit_interval = 500, commit_interval_inherit = 0");
  XRef(1, 2, "error_limit = 7, error_limit_inherit = 0, upd_ind = 1");
  XRef(3, 4, "error_limit = 9, error_limit_inherit = 0");
  TestCmp& c = Bind();
  EXPECT_EQ(c.GetCmprsnOid(), 12);
  bool unset, inherit;
  // The plain getter looks at the item's own row only: -1 with the inherit flag raised, although
  // the folder states 500. Just the effective form below walks up.
  EXPECT_EQ(c.GetPropertyCommitInterval(0, unset, inherit), -1);
  EXPECT_TRUE(inherit);
  EXPECT_EQ(c.GetEffectivePropertyCommitInterval(0), 500);
  EXPECT_EQ(c.GetEffectivePropertyErrorLimit(0), 9);
  EXPECT_TRUE(c.GetEffectivePropertyAllowUpdate(0));  // upd_ind NULL on the item: the root's 1
  // Side 1 reads the mirrored rows, which state nothing: the DBMS default.
  EXPECT_EQ(c.GetEffectivePropertyCommitInterval(1),
            static_cast<int64_t>(DBMSTYPE::NONE.GetDefaultCommitInterval()));
  // The nominal value stays -1 where nothing on the path states one; the effective value above
  // replaces that with the dialect's default.
  EXPECT_EQ(c.GetNominalPropertyCommitInterval(1), -1);
}

TEST_P(CmpSettingsTest, TheFacadeGivesDialectsAndReadOnlySides) {
  auto* fcd = new cmptest::TestCmpFcd;
  fcd->m_pDialect[0] = &DBMSTYPE::GENERIC;
  fcd->m_pDialect[1] = &DBMSTYPE::Access03;
  // Both pair rows allow updates below, so a difference between the sides can come only from this
  // flag, which outranks a stored permission.
  fcd->m_bReadOnly[0] = true;
  m_item->AcquireFcd(fcd);
  XRef(5, 6, "upd_ind = 1");
  XRef(6, 5, "upd_ind = 1");
  TestCmp& c = Bind();
  // Nothing states side 1's interval: the default of its dialect.
  EXPECT_EQ(c.GetEffectivePropertyCommitInterval(1),
            static_cast<int64_t>(DBMSTYPE::Access03.GetDefaultCommitInterval()));
  EXPECT_FALSE(c.GetEffectivePropertyAllowUpdate(0));  // read-only side
  EXPECT_TRUE(c.GetEffectivePropertyAllowUpdate(1));
  // A read-only side cannot be written, but its update properties still
  // belong to the kind and are shown.
  EXPECT_FALSE(c.IsUpdatePropertyApplicable(0));
  EXPECT_TRUE(c.IsUpdatePropertyApplicableEx(0));
  EXPECT_TRUE(c.IsUpdatePropertyApplicable(1));
  // Until both sides are connected no dialect is known.
  fcd->m_bConnected = false;
  // The same comparison is asked again without a new Bind, so the dialect has to be looked up at
  // the call and not remembered from binding.
  EXPECT_EQ(c.GetEffectivePropertyCommitInterval(1),
            static_cast<int64_t>(DBMSTYPE::NONE.GetDefaultCommitInterval()));
}

TEST_P(CmpSettingsTest, UpdateSettingsInForceFillTheSyncItem) {
  XRef(5, 6,
       "sync_item_insert_ind = 1, sync_item_delete_ind = 0, sync_item_update_ind = 1, upd_wcl_key_cd = 'PK', "
       "sync_item_fk_constraint_cd = 'FKIGNORE', sync_item_fk_constraint_inhrt = 0, commit_interval = 20, "
       "commit_interval_inherit = 0, sync_item_post_script_oid = 8");
  TestCmp& c = Bind();
  // The three results give one case for each update type, seen from target side 0. Index 0 is (-1,
  // 1), a row only side 1 has: an insert. Index 1 is (2, -1), a row only side 0 has: a delete.
  // Index 2 is (3, 3) with one differing column: an update. The queues checked below hold these
  // indexes, not the row numbers.
  c.ReserveResults(3);
  c.AppendResult(tagCmpResult(-1, 1), true);
  c.AppendResult(tagCmpResult(2, -1), true);
  tagCmpResult dif(3, 3);
  dif.m_nDifCount = 1;
  c.AppendResult(dif, true);
  c.StartCounters(false, 1);
  SYNCITEM_DATA item(0);
  // The settings were written to the row (5, 6), which is side 0's. An item aimed at side 1 would
  // read the mirrored row and get none of them.
  ASSERT_EQ(item.GetTargetSide(), 0);
  c.GetEffectiveUpdateProperties(item);
  EXPECT_TRUE(item.m_pWclKey->Is(UPD_WCL_KEY::PK));
  EXPECT_EQ(item.m_nCommitInterval, 20);
  EXPECT_TRUE(item.m_pFKConstraint->Is(FKCONSTRAINT::Ignore));
  EXPECT_EQ(item.m_aScriptID[SYNCITEM_SCRIPTTYPE::Post.GetID()], 8);
  EXPECT_EQ(item.m_aScriptID[SYNCITEM_SCRIPTTYPE::Pre.GetID()], -1);
  EXPECT_EQ(item.GetPending(SYNCITEM_UPDTYPE::Ins), (SYNCITEM_QUEUE{0}));
  EXPECT_TRUE(item.GetPending(SYNCITEM_UPDTYPE::Del).empty());  // deletes switched off
  EXPECT_EQ(item.GetPending(SYNCITEM_UPDTYPE::Upd), (SYNCITEM_QUEUE{2}));
}

// A side's own update codes and script ids, the ones its ancestors give, and
// the limits the comparison rows state above the item.
TEST_P(CmpSettingsTest, OwnAndInheritedCodesScriptsAndLimits) {
  // The root states the existing-rows code, the thread count and the inline mask; the item states
  // its key handling and a pre script; nothing states an identity code. Each own, inherited and
  // effective getter is then asked for a value it has and for one it lacks.
  XRef(1, 2, "sync_item_existing_rows_cd = 'ERTRUNC', sync_item_existing_rows_inhrt = 0, "
             "max_write_thread_count = 3, max_write_thread_count_inherit = 0, inline_upd_mask_cd = 'UMUPD', "
             "inline_upd_mask_inherit = 0");
  XRef(5, 6, "sync_item_fk_constraint_cd = 'FKIGNORE', sync_item_fk_constraint_inhrt = 0, "
             "sync_item_pre_script_oid = 4");
  // The buffers and the limit for differing rows belong to the comparison, not to a side, so they
  // are set on comparison 10, the root's, rather than on a pair row.
  ASSERT_TRUE(m_db.Exec("update ostrel_comparison set buffers = 3, buffers_inherit = 0, keep_row_limit_dif = 50, "
                        "keep_row_limit_dif_inherit = 0 where cmprsn_oid = 10"));
  TestCmp& c = Bind();
  std::string text;
  bool unset = false, inherit = true;
  EXPECT_EQ(c.GetPropertySyncItemFKConstraintCD(text, 0, unset, inherit), "FKIGNORE");
  EXPECT_FALSE(unset);
  EXPECT_FALSE(inherit);
  // An unstated code is an empty text with both flags raised. The flags start as false and true,
  // and the call before this one cleared both, so this call must have set them.
  EXPECT_EQ(c.GetPropertySyncItemExistingRowsCD(text, 0, unset, inherit), "");
  EXPECT_TRUE(unset);
  EXPECT_TRUE(inherit);
  EXPECT_EQ(c.GetInheritedPropertySyncItemExistingRowsCD(text, 0), "ERTRUNC");
  EXPECT_EQ(c.GetEffectiveUpdCode(COstrelCmpBase::UpdCode::ExistingRows, 0), "ERTRUNC");
  EXPECT_EQ(c.GetEffectiveUpdCode(COstrelCmpBase::UpdCode::FKConstraint, 0), "FKIGNORE");
  EXPECT_EQ(c.GetPropertySyncItemIdentityColCD(text, 0, unset, inherit), "");
  EXPECT_EQ(c.GetInheritedPropertySyncItemIdentityColCD(text, 0), "");
  EXPECT_EQ(c.GetPropertyInlineUpdMaskCD(text, 0, unset, inherit), "");
  EXPECT_EQ(c.GetInheritedPropertyInlineUpdMaskCD(text, 0), "UMUPD");
  // The inherited form starts above the item: the item's own FKIGNORE does not show here, and no
  // ancestor states a code.
  EXPECT_EQ(c.GetInheritedPropertySyncItemFKConstraintCD(text, 0), "");
  EXPECT_EQ(c.GetInheritedPropertyMaxWriteThreadCount(0), 3);
  // The item states no count of its own, and this form answers 0xFFFF for that. It does not fall
  // back on the 3 that the inherited getter finds.
  EXPECT_EQ(c.GetPropertyMaxWriteThreadCountAuto(0), 0xFFFF);
  EXPECT_EQ(c.GetPropertySyncItemScriptOid(SYNCITEM_SCRIPTTYPE::Pre, 0, unset), 4);
  EXPECT_FALSE(unset);
  EXPECT_EQ(c.GetPropertySyncItemScriptOid(SYNCITEM_SCRIPTTYPE::Post, 0), -1);
  // These values can be checked only when the comparison's kind takes part in inline inheritance,
  // so the block is left out for a kind that does not.
  if (c.IsInlineInheritApplicable()) {
    EXPECT_EQ(c.GetInheritedPropertyBuffers(), 3);
    EXPECT_EQ(c.GetInheritedPropertyKeepRowLimitDif(), 50);
    // The first argument chooses the limit: 0 means the differing rows', so this has to agree with
    // the 50 read by the getter of that name.
    EXPECT_EQ(c.GetEffectivePropertyKeepRowLimitSameDif(0), 50);
    // The inherited values are the ones an inline run uses.
    EXPECT_EQ(c.GetEffectivePropertyBuffers(), 3);
    EXPECT_EQ(c.GetEffectivePropertyKeepRowLimitDif(), 50);
  }
  EXPECT_EQ(c.GetEffectivePropertyInlineUpdMaskCD(text, 0), "UMUPD");
  EXPECT_EQ(c.GetPropertyKeepRowLimitSameDif(0, unset, inherit), -1);
  EXPECT_TRUE(inherit || !c.IsInlinePropertyApplicable());
}

TEST_P(CmpSettingsTest, OneResultSetOnBothSides) {
  // Ids 7 and 7 name the same result set, so there is one pair row and both sides read it; the row
  // count below confirms that.
  AddPair(13, 7, 7);
  NODE* same = NewItem(7, 7);
  TestCmp& c = Bind(same);
  EXPECT_EQ(c.GetCmprsnOid(), 13);
  EXPECT_TRUE(c.IsCmprsnSet());
  EXPECT_EQ(c.GetXRefDo().RowCount(), 1u);
  bool unset = true;
  // False here is a definite answer and not a missing value: unset starts as true and has to come
  // back false. The write further down is refused with -1 for the same pair.
  EXPECT_FALSE(c.GetPropertyAllowUpdate(1, unset));
  EXPECT_FALSE(unset);
  EXPECT_FALSE(c.GetEffectivePropertyAllowUpdate(0));
  EXPECT_EQ(c.UpdatePropertyAllowUpdate(0, true, false), -1);
  EXPECT_FALSE(c.GetEffectivePropertySyncItem(SYNCITEM_UPDTYPE::Ins, 0));
  // One result set on both sides is never written, yet its update
  // properties are the kind's.
  for (int s : {0, 1}) {
    EXPECT_FALSE(c.IsUpdatePropertyApplicable(s)) << s;
    EXPECT_TRUE(c.IsUpdatePropertyApplicableEx(s)) << s;
  }
}

TEST_P(CmpSettingsTest, ManyNewBelongsToTheLowerId) {
  // Side 0 holds id 9 and side 1 id 8. The column many_new_1_ind belongs to the lower id, thus to
  // side 1, and many_new_2_ind to side 0. With 0 and 1 stored, side 0 reads true and side 1 false,
  // and writing side 1 changes many_new_1_ind.
  AddPair(14, 9, 8);
  ASSERT_TRUE(m_db.Exec("insert into ostrel_comparison_cmp_type (cmp_type_cd, cmprsn_oid, many_new_1_ind, "
                        "many_new_2_ind) values ('" + std::string(CMPTYPE::DATA.GetCD()) + "', 14, 0, 1)"));
  TestCmp& c = Bind(NewItem(9, 8));
  EXPECT_TRUE(c.GetPropertiesManyNewInd(0));  // side 0 has the higher id: many_new_2_ind
  EXPECT_FALSE(c.GetPropertiesManyNewInd(1));
  EXPECT_EQ(c.UpdatePropertiesManyNewInd(1, true), 0);
  EXPECT_EQ(Value("select many_new_1_ind from ostrel_comparison_cmp_type where cmprsn_oid = 14"), "1");
}

TEST_P(CmpSettingsTest, MissingTypeRowIsAddedWithTheKindsDefaults) {
  // Bind is not used, because the switch for the defaults has to be on before Set: the type row is
  // added during Set, and its values are taken at that moment.
  m_cmp = std::make_unique<TestCmp>();
  m_cmp->m_bManyDefaults = true;
  ASSERT_EQ(m_cmp->Set(m_item, 0), 0);
  const std::string where = " from ostrel_comparison_cmp_type where cmprsn_oid = 12";
  EXPECT_EQ(Value("select count(*)" + where), "1");
  EXPECT_EQ(Value("select many_dif_ind" + where), "1");
  EXPECT_EQ(Value("select many_new_1_ind" + where), "0");
  EXPECT_EQ(Value("select many_new_2_ind" + where), "1");
  // Only the kind's defaults are filled in. The sharing flag is left NULL, so "not stated" stays
  // distinct from a stored 0 or 1.
  EXPECT_EQ(Value("select shared_settings_ind" + where), "<null>");
}

TEST_P(CmpSettingsTest, WritersStoreTheirColumn) {
  TestCmp& c = Bind();
  // One row per writer: its call, the query that reads the stored column past the comparison, and
  // the expected text. All rows work on one comparison in order, so a later one can build on an
  // earlier: "same left by the dif" writes nothing and checks that the 70 stored two rows before
  // survived the 80. An inherit flag empties the buffers column but keeps the limit of 250 for
  // same rows.
  struct Case {
    const char* what;
    std::function<int32_t()> write;
    std::string query;
    std::string expected;
  } cases[] = {
      {"inline", [&] { return c.UpdatePropertyInline("ILSAFE"); }, "select inline_cd from ostrel_comparison where cmprsn_oid = 12", "ILSAFE"},
      {"buffers inherit", [&] { return c.UpdatePropertyBuffers(4, true); }, "select buffers from ostrel_comparison where cmprsn_oid = 12", "<null>"},
      {"buffer size", [&] { return c.UpdatePropertyBufferSize(4096, false); }, "select buffer_size from ostrel_comparison where cmprsn_oid = 12", "4096"},
      {"keep same, inherit keeps the limit", [&] { return c.UpdatePropertyKeepRowLimitSame(250, true); }, "select keep_row_limit_same from ostrel_comparison where cmprsn_oid = 12", "250"},
      {"keep dif, no limit", [&] { return c.UpdatePropertyKeepRowLimitDif(COstrelCmpBase::NONE64, false); }, "select keep_row_limit_dif from ostrel_comparison where cmprsn_oid = 12", "<null>"},
      {"keep new side 1", [&] { return c.UpdatePropertyKeepRowLimitNew(1, 33, false); }, "select keep_row_limit_new from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5", "33"},
      {"decimals", [&] { return c.UpdatePropertyTsPrecDecimals(3, false); }, "select ts_prec_decimals from ostrel_comparison where cmprsn_oid = 12", "3"},
      {"rtrim side 1", [&] { return c.UpdatePropertySQLCharRTrim(1, "RTRIMALL"); }, "select sql_char_rtrim_cd from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5", "RTRIMALL"},
      {"order by side 0", [&] { return c.UpdatePropertyOrderByClause(0, "OBCNO"); }, "select order_by_clause_cd from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "OBCNO"},
      {"order by text", [&] { return c.UpdatePropertyOrderByClauseText(0, "a, b"); }, "select order_by_clause_text from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "a, b"},
      {"commit interval", [&] { return c.UpdatePropertyCommitInterval(1, 250, false); }, "select commit_interval from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5", "250"},
      {"error limit all ones", [&] { return c.UpdatePropertyErrorLimit(0, COstrelCmpBase::NONE64, false); }, "select error_limit from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "<null>"},
      {"sync insert", [&] { return c.UpdatePropertySyncItem(SYNCITEM_UPDTYPE::Ins, 0, true, false); }, "select sync_item_insert_ind from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "1"},
      {"fk code inherit", [&] { return c.UpdatePropertySyncItemFKConstraintCD(0, "DISABLE", true); }, "select sync_item_fk_constraint_inhrt from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "1"},
      {"pre script none", [&] { return c.UpdatePropertySyncItemScriptOid(SYNCITEM_SCRIPTTYPE::Pre, 0, -1); }, "select sync_item_pre_script_oid from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "<null>"},
      {"write threads", [&] { return c.UpdatePropertyMaxWriteThreadCount(1, 2, false); }, "select max_write_thread_count from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5", "2"},
      {"many dif", [&] { return c.UpdatePropertiesManyDifInd(false); }, "select many_dif_ind from ostrel_comparison_cmp_type where cmprsn_oid = 12", "0"},
      {"many same", [&] { return c.UpdatePropertiesManySameInd(false); }, "select many_same_ind from ostrel_comparison_cmp_type where cmprsn_oid = 12", "0"},
      {"keep new side 0", [&] { return c.UpdatePropertyKeepRowLimitNew(0, 44, false); }, "select keep_row_limit_new from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "44"},
      {"decimals math", [&] { return c.UpdatePropertyTsPrecDecimalsMath("TRUNC"); }, "select ts_prec_decimals_math_cd from ostrel_comparison where cmprsn_oid = 12", "TRUNC"},
      {"update rtrim side 0", [&] { return c.UpdatePropertyUpdSQLCharRTrim(0, "RTRIMALL"); }, "select upd_sql_char_rtrim_cd from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "RTRIMALL"},
      {"where-clause key", [&] { return c.UpdatePropertiesUpdWclKeyCD(1, "PKIFA"); }, "select upd_wcl_key_cd from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5", "PKIFA"},
      {"sync delete", [&] { return c.UpdatePropertySyncItem(SYNCITEM_UPDTYPE::Del, 1, true, false); }, "select sync_item_delete_ind from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5", "1"},
      {"sync update off", [&] { return c.UpdatePropertySyncItem(SYNCITEM_UPDTYPE::Upd, 0, false, false); }, "select sync_item_update_ind from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "0"},
      {"existing rows", [&] { return c.UpdatePropertySyncItemExistingRowsCD(0, "ERDEL", false); }, "select sync_item_existing_rows_cd from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "ERDEL"},
      {"identity column", [&] { return c.UpdatePropertySyncItemIdentityColCD(1, "IDCOLRE", false); }, "select sync_item_identitycol_cd from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5", "IDCOLRE"},
      {"inline mask", [&] { return c.UpdatePropertyInlineUpdMaskCD(0, "IUMID", false); }, "select inline_upd_mask_cd from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "IUMID"},
      {"post script", [&] { return c.UpdatePropertySyncItemScriptOid(SYNCITEM_SCRIPTTYPE::Post, 1, 9); }, "select sync_item_post_script_oid from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5", "9"},
      {"rows per insert", [&] { return c.UpdatePropertyGenMaxRowPerInsert(0, 200, false); }, "select gen_max_row_per_insert from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6", "200"},
      // The form that takes the kind: 1 the same rows' limit, else the different rows'.
      {"keep same by kind", [&] { return c.UpdatePropertyKeepRowLimitSameDif(1, 70, false); }, "select keep_row_limit_same from ostrel_comparison where cmprsn_oid = 12", "70"},
      {"keep dif by kind", [&] { return c.UpdatePropertyKeepRowLimitSameDif(0, 80, false); }, "select keep_row_limit_dif from ostrel_comparison where cmprsn_oid = 12", "80"},
      {"same left by the dif", [] { return 0; }, "select keep_row_limit_same from ostrel_comparison where cmprsn_oid = 12", "70"},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The write has to run before the query, and a failure does not stop the loop, so the rest of
    // the table still runs, each row named by the trace above.
    EXPECT_EQ(k.write(), 0);
    EXPECT_EQ(Value(k.query), k.expected);
  }
  // Read back through the comparison as well.
  EXPECT_TRUE(c.GetPropertyInline().Is(INLINETYPE::Safe));
  bool unset, inherit;
  EXPECT_EQ(c.GetPropertyCommitInterval(1, unset, inherit), 250);
  std::string text;
  EXPECT_EQ(c.GetPropertySyncItemExistingRowsCD(text, 0, unset, inherit), "ERDEL");
  EXPECT_FALSE(inherit);
  EXPECT_EQ(c.GetPropertySyncItemIdentityColCD(text, 1, unset, inherit), "IDCOLRE");
  // Getters that take a side must find the value on the side it was written to. Side 1's key was
  // stored in the row (6, 5), the existing-rows code of side 0 in (5, 6).
  EXPECT_EQ(c.GetPropertiesUpdWclKeyCD(1), "PKIFA");
  EXPECT_TRUE(c.GetPropertyTsPrecDecimalsMath().Is(DECIMALS_MATH::Truncate));
  EXPECT_TRUE(c.GetPropertyUpdSQLCharRTrim(0).Is(RTRIM::All));
  EXPECT_TRUE(c.GetPropertySyncItem(SYNCITEM_UPDTYPE::Del, 1, unset));
  EXPECT_FALSE(c.GetPropertySyncItem(SYNCITEM_UPDTYPE::Upd, 0, unset));
  EXPECT_FALSE(unset);
  EXPECT_EQ(c.GetPropertySyncItemScriptOid(SYNCITEM_SCRIPTTYPE::Post, 1), 9);
  EXPECT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 200);
  // The order-by rule and its own text are the side's; the other side states none.
  EXPECT_TRUE(c.GetPropertyOrderByClause(0).Is(ORDER_BY_CLAUSE::No));
  EXPECT_TRUE(c.GetPropertyOrderByClause(1).Is(ORDER_BY_CLAUSE::None));
  EXPECT_EQ(c.GetPropertyOrderByClauseText(0), "a, b");
  EXPECT_EQ(c.GetPropertyOrderByClauseText(1), "");
  EXPECT_FALSE(c.GetPropertiesManyDifInd());
  EXPECT_FALSE(c.GetPropertiesManySameInd());
  // Each stored change of the decimals or their rounding is applied to the results.
  EXPECT_EQ(c.m_nApplyTsPrec.load(), 2);
  // The table writes two trim rules, the reading rule of side 1 and the update rule of side 0, and
  // this counter is expected to move by one for the pair.
  EXPECT_EQ(c.m_nApplyRTrim.load(), 1);
  // Sharing the settings or not binds the comparison again (on its set-node
  // thread), from the rows just stored.
  ASSERT_TRUE(c.GetPropertiesSharedSettings());
  // Taken before the call, since the binding runs on another thread and may already have counted
  // when the call returns.
  const int binds = c.m_nSet.load();
  EXPECT_EQ(c.UpdatePropertiesSharedSettings(false), 0);
  // Waited for, not stopped: a stopped bind leaves the rows unread.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Both conditions are needed: the counter can reach its mark while the thread is still busy, and
  // the thread may be idle between the two steps. The time limit turns a bind that never comes
  // into a failed check instead of a hang.
  while ((c.m_nSet.load() < binds + 2 || c.IsSetActive()) && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  ASSERT_TRUE(c.IsCmprsnSet());
  EXPECT_EQ(Value("select shared_settings_ind from ostrel_comparison_cmp_type where cmprsn_oid = 12"), "0");
  EXPECT_EQ(c.m_nSet.load(), binds + 2);  // the reset and the bind
  EXPECT_FALSE(c.GetPropertiesSharedSettings());
  EXPECT_FALSE(c.GetPropertiesManySameInd());
  // The comparison has been bound anew, so 200 and PKIFA now come from the stored rows and not
  // from values kept since the writers ran.
  EXPECT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 200);
  EXPECT_EQ(c.GetPropertiesUpdWclKeyCD(1), "PKIFA");
}

// The rows per generated insert: an item that inherits takes the nearest
// ancestor's, its own once it states one, and none where nothing does.
TEST_P(CmpSettingsTest, RowsPerInsertFollowTheNearestAncestorUntilTheItemStatesItsOwn) {
  XRef(1, 2, "gen_max_row_per_insert = 100, gen_max_row_per_insert_inherit = 0");
  XRef(3, 4, "gen_max_row_per_insert = 25, gen_max_row_per_insert_inherit = 0");
  TestCmp& c = Bind();
  bool unset = false, inherit = false;
  EXPECT_EQ(c.GetPropertyGenMaxRowPerInsert(0, unset, inherit), -1);
  EXPECT_TRUE(unset);
  EXPECT_TRUE(inherit);
  // 25 and not 100: the folder lies nearer to the item than the root does.
  EXPECT_EQ(c.GetInheritedPropertyGenMaxRowPerInsert(0), 25);
  EXPECT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 25);
  EXPECT_EQ(c.GetInheritedPropertyGenMaxRowPerInsert(1), -1);  // the mirrored rows state nothing
  // The call stores the 7 and clears the inherit flag together, so the own and the effective
  // getter change at once while the folder's 25 stays where it is.
  EXPECT_EQ(c.UpdatePropertyGenMaxRowPerInsert(0, 7, false), 0);
  EXPECT_EQ(c.GetPropertyGenMaxRowPerInsert(0, unset, inherit), 7);
  EXPECT_FALSE(unset);
  EXPECT_FALSE(inherit);
  EXPECT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 7);
  // Inheriting again clears the item's own number.
  EXPECT_EQ(c.UpdatePropertyGenMaxRowPerInsert(0, 7, true), 0);
  EXPECT_EQ(Value("select gen_max_row_per_insert from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6"),
            "<null>");
  EXPECT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 25);
  // The first number that no longer fits in 32 bits, 4294967296, is refused.
  EXPECT_EQ(c.UpdatePropertyGenMaxRowPerInsert(0, uint64_t{1} << 32, false), -1);
}

// A parent's script-generation and update settings changed after binding are
// read again group by group: each reload takes its own group only.
TEST_P(CmpSettingsTest, EachInheritedGroupIsReadAgainOnItsOwn) {
  // Both settings sit in the same folder row but are kept in two groups in memory. The row goes
  // from (25, 70) to (40, 90) and then to (60, 90). Reading the first group again gives 40 with
  // the interval still 70; reading the second gives 90 with the row count still 40, though the row
  // says 60 by then.
  XRef(3, 4, "gen_max_row_per_insert = 25, gen_max_row_per_insert_inherit = 0, commit_interval = 70, "
             "commit_interval_inherit = 0");
  TestCmp& c = Bind();
  ASSERT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 25);
  ASSERT_EQ(c.GetInheritedUpdate(0).m_commitInterval.m_val, 70);
  // Only the numbers change; the inherit flags stay 0 from the first call, so the folder goes on
  // stating both values.
  XRef(3, 4, "gen_max_row_per_insert = 40, commit_interval = 90");
  EXPECT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 25) << "kept until read again";

  EXPECT_EQ(c.SetInheritedGenScriptProperties(), 0);
  EXPECT_EQ(c.GetInheritedPropertyGenMaxRowPerInsert(0), 40);
  EXPECT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 40);
  EXPECT_EQ(c.GetInheritedUpdate(0).m_commitInterval.m_val, 70) << "the update group is left as it was";

  XRef(3, 4, "gen_max_row_per_insert = 60");
  EXPECT_EQ(c.SetInheritedUpdateProperties(), 0);
  EXPECT_EQ(c.GetInheritedUpdate(0).m_commitInterval.m_val, 90);
  EXPECT_EQ(c.GetEffectivePropertyGenMaxRowPerInsert(0), 40) << "the script-generation group is left as it was";
}

// The select item of a side is the where clause or query its node names;
// a comparison root's side names are data sources, not select items.
TEST_P(CmpSettingsTest, SelectItemNamesComeFromTheItemsNode) {
  m_item->SetSideName(0, "recent");
  m_item->SetSideName(1, "recent_copy");
  // Starts with a text of its own, so a name left unwritten would show up in the comparisons.
  std::string text = "stale";
  TestCmp& c = Bind();
  EXPECT_STREQ(c.GetSQLSelectItemName(0, text), "recent");
  EXPECT_STREQ(c.GetSQLSelectItemName(1, text), "recent_copy");
  // Taking the node away leaves the comparison usable: the getter answers an empty text and not a
  // null pointer, which EXPECT_STREQ would tell apart.
  c.Set(nullptr, 0);
  EXPECT_STREQ(c.GetSQLSelectItemName(0, text), "") << "no node, no item";
  NODE* root = new NODE(NODETYPE::COMPARISON_ROOT);
  root->Acquire();
  m_nodes.push_back(root);
  root->SetSideName(0, "Left source");
  // Bind replaces the comparison, so from here on only the new reference may be used.
  TestCmp& atRoot = Bind(root);
  EXPECT_STREQ(atRoot.GetSQLSelectItemName(0, text), "");
}

TEST_P(CmpSettingsTest, FailedWriteKeepsTheOldValue) {
  XRef(5, 6, "commit_interval = 40, commit_interval_inherit = 0");
  TestCmp& c = Bind();
  tlytest::HubCapture hub;
  // The row went away behind the comparison's back.
  ASSERT_TRUE(m_db.Exec("delete from ostrel_resultset_xref where rs_oid = 5 and rs_oid_other = 6"));
  ASSERT_TRUE(m_db.Exec("delete from ostrel_comparison where cmprsn_oid = 12"));
  // The two failures have different results: 1 when the statement ran but changed no row, -1 when
  // the value was turned down.
  EXPECT_EQ(c.UpdatePropertyCommitInterval(0, 90, false), 1);
  EXPECT_NE(hub.Dump().find("Expected to update one row, no rows were affected by the update"), std::string::npos)
      << hub.Dump();
  bool unset, inherit;
  // The value in memory changes only after the row was stored, so the 40 read at binding still
  // holds and not the 90.
  EXPECT_EQ(c.GetPropertyCommitInterval(0, unset, inherit), 40);
  EXPECT_EQ(c.UpdatePropertyTsPrecDecimals(2, false), 1);
  EXPECT_EQ(c.GetPropertyTsPrecDecimals(unset, inherit), -1);
  EXPECT_EQ(c.m_nApplyTsPrec.load(), 0);  // nothing stored, nothing applied
  // Values a 32-bit column cannot hold are refused, not cut.
  EXPECT_EQ(c.UpdatePropertyErrorLimit(1, uint64_t{1} << 32, false), -1);
  // 3000000000 would fit an unsigned 32-bit number, but it is above 2147483647, the largest signed
  // one. The result is -1 although the comparison row is gone, so the range is checked before the
  // missing row matters.
  EXPECT_EQ(c.UpdatePropertyKeepRowLimitSame(uint64_t{3000000000}, false), -1);
  EXPECT_EQ(Value("select error_limit from ostrel_resultset_xref where rs_oid = 6 and rs_oid_other = 5"), "<null>");
}

TEST_P(CmpSettingsTest, InheritingPostsOncePerPathNode) {
  // Comparison 11 is the folder's, while the trim rule below is stated on the root: the item gets
  // one setting from each level.
  ASSERT_TRUE(m_db.Exec("update ostrel_comparison set ts_prec_decimals = 4, ts_prec_decimals_inherit = 0 "
                        "where cmprsn_oid = 11"));
  XRef(1, 2, "sql_char_rtrim_cd = 'RTRIMALL'");
  TestCmp& c = Bind();
  // Two path nodes (root, folder): two of each per side.
  EXPECT_EQ(m_wnd.Count(COstrelCmpBase::WM_SQLCHAR_REFRESHED), 4u);
  EXPECT_EQ(m_wnd.Count(COstrelCmpBase::WM_UPDSQLCHAR_REFRESHED), 4u);
  // The decimals belong to the comparison and not to a side, so two path nodes give two notices,
  // where the trim rules give two for each of two sides.
  EXPECT_EQ(m_wnd.Count(COstrelCmpBase::WM_TSPREC_REFRESHED), 2u);
  EXPECT_EQ(c.GetEffectivePropertyTsPrecDecimals(), 4);
  bool unset = false;
  EXPECT_TRUE(c.GetEffectivePropertySQLCharRTrim(0, unset).Is(RTRIM::All));
  // The flag tells that the item itself states no rule; the mode beside it is the root's, the
  // effective one.
  EXPECT_TRUE(unset);
  // Nothing above states side 1's: the root's default.
  EXPECT_TRUE(c.GetEffectivePropertySQLCharRTrim(1, unset).Is(RTRIM::PerColumn));
}

// A folder's setting changed after the item was bound reaches the item
// when the folder tells it: each group is read again from the ancestors'
// rows, applied, and the window told where the group has a notice.
TEST_P(CmpSettingsTest, AParentsChangedSettingIsReadAgainWhenTheParentTellsTheItem) {
  // Bound before the rows change, so that the new values can arrive only through the parent's
  // calls further down.
  TestCmp& c = Bind();
  ASSERT_TRUE(m_db.Exec("update ostrel_comparison set ts_prec_decimals = 5, ts_prec_decimals_inherit = 0 "
                        "where cmprsn_oid = 11"));
  XRef(3, 4, "sql_char_rtrim_cd = 'RTRIMALL', upd_sql_char_rtrim_cd = 'RTRIMALL', commit_interval = 70, "
             "commit_interval_inherit = 0");
  bool unset = false;
  EXPECT_TRUE(c.GetEffectivePropertySQLCharRTrim(0, unset).Is(RTRIM::PerColumn)) << "read when bound";
  EXPECT_TRUE(c.GetInheritedUpdate(0).m_commitInterval.IsNull());
  // Binding has posted notices and applied settings already, so the checks compare with these
  // starting counts and not with zero.
  const size_t inlines = m_wnd.Count(COstrelCmpBase::WM_INLINE_REFRESHED);
  const size_t updates = m_wnd.Count(COstrelCmpBase::WM_UPDATE_REFRESHED);
  const int tsApplied = c.m_nApplyTsPrec.load(), trimApplied = c.m_nApplyRTrim.load();

  c.OnTSPrecParentPropertyChange();
  EXPECT_EQ(c.GetEffectivePropertyTsPrecDecimals(), 5);
  EXPECT_EQ(c.m_nApplyTsPrec.load(), tsApplied + 1);
  c.OnSQLCharRTrimParentPropertyChange(0);
  EXPECT_TRUE(c.GetEffectivePropertySQLCharRTrim(0, unset).Is(RTRIM::All));
  c.OnUpdSQLCharRTrimParentPropertyChange(0);
  tagSQLChar rec;
  EXPECT_TRUE(c.GetEffectivePropertyUpdSQLCharRTrim(rec, 0).Is(RTRIM::All));
  EXPECT_TRUE(rec.m_bInherited);
  // Two trim calls have run since the starting count was taken, the reading rule's and the update
  // rule's, and together they are expected to add one.
  EXPECT_EQ(c.m_nApplyRTrim.load(), trimApplied + 1) << "the update trim rule is applied too";
  c.OnUpdateParentPropertyChange(0);
  EXPECT_EQ(c.GetInheritedUpdate(0).m_commitInterval.m_val, 70);
  EXPECT_EQ(c.GetEffectivePropertyCommitInterval(0), 70);
  EXPECT_EQ(m_wnd.Count(COstrelCmpBase::WM_UPDATE_REFRESHED), updates + 1);
  // The argument holds flags, not a side. With 0 the group was read and the window told; with 0x1
  // the window is not told, so its count stays where the previous call left it.
  c.OnUpdateParentPropertyChange(0x1);
  EXPECT_EQ(m_wnd.Count(COstrelCmpBase::WM_UPDATE_REFRESHED), updates + 1) << "told only when asked";
  // Side 1 reads the mirrored rows, which state nothing.
  EXPECT_TRUE(c.GetInheritedUpdate(1).m_commitInterval.IsNull());
  // The inline group is read again, and told, only for a kind that runs inline.
  c.OnInlineParentPropertyChange();
  EXPECT_EQ(m_wnd.Count(COstrelCmpBase::WM_INLINE_REFRESHED), inlines + (c.IsInlinePropertyApplicable() ? 1 : 0));
}

TEST_P(CmpSettingsTest, TheItemsOwnTrimModesAreReadPerSideAndKind) {
  // The two rules are set crosswise, the reading rule on side 0 and the update rule on side 1, so
  // a getter that mixed up the sides or the rules would fail one of the four checks below.
  XRef(5, 6, "sql_char_rtrim_cd = 'RTRIMALL'");
  XRef(6, 5, "upd_sql_char_rtrim_cd = 'RTRIMALL'");
  TestCmp& c = Bind();
  // A side whose column is NULL states nothing.
  EXPECT_TRUE(c.GetPropertySQLCharRTrim(0).Is(RTRIM::All));
  EXPECT_TRUE(c.GetPropertySQLCharRTrim(1).Is(RTRIM::None));
  EXPECT_TRUE(c.GetPropertyUpdSQLCharRTrim(0).Is(RTRIM::None));
  EXPECT_TRUE(c.GetPropertyUpdSQLCharRTrim(1).Is(RTRIM::All));
  // The record forms keep the effective mode and whether it was inherited.
  tagSQLChar rec;
  EXPECT_TRUE(c.GetEffectivePropertyUpdSQLCharRTrim(rec, 1).Is(RTRIM::All));
  EXPECT_TRUE(rec.GetRTrim().Is(RTRIM::All));
  EXPECT_FALSE(rec.m_bInherited);
  // The own getter answered None for this side, the effective one PerColumn: None says that
  // nothing is stated, PerColumn is what applies when no ancestor states a rule either.
  EXPECT_TRUE(c.GetEffectivePropertyUpdSQLCharRTrim(rec, 0).Is(RTRIM::PerColumn));
  EXPECT_TRUE(rec.m_bInherited) << "side 0 states nothing of its own";
  EXPECT_TRUE(c.GetEffectivePropertySQLCharRTrim(rec, 0).Is(RTRIM::All));
  EXPECT_FALSE(rec.m_bInherited);
  // A comparison without its row states nothing either.
  TestCmp unbound;
  EXPECT_TRUE(unbound.GetPropertySQLCharRTrim(0).Is(RTRIM::None));
  EXPECT_TRUE(unbound.GetPropertyUpdSQLCharRTrim(1).Is(RTRIM::None));
}

TEST_P(CmpSettingsTest, WriteThreadsAreTheItemsOwnUnlessItInherits) {
  XRef(1, 2, "max_write_thread_count = 4, max_write_thread_count_inherit = 0");
  XRef(5, 6, "max_write_thread_count = 3, max_write_thread_count_inherit = 0");
  EXPECT_EQ(Bind().GetEffectivePropertyMaxWriteThreadCount(0), 3);
  // Side 1 inherits: what the path above it states.
  EXPECT_EQ(m_cmp->GetEffectivePropertyMaxWriteThreadCount(1), m_cmp->GetInheritedPropertyMaxWriteThreadCount(1));
  // Only the flag changes and the 3 stays in the row. The root's 4 wins, so a set flag outranks a
  // stored number. The new Bind is needed because the old comparison keeps what it read.
  XRef(5, 6, "max_write_thread_count_inherit = 1");
  EXPECT_EQ(Bind().GetEffectivePropertyMaxWriteThreadCount(0), 4);
}

TEST_P(CmpSettingsTest, ASharedSettingChangedElsewhereIsReadAgainAndTold) {
  TestCmp& c = Bind();
  const size_t inlines = m_wnd.Count(COstrelCmpBase::WM_INLINE_REFRESHED);
  const size_t trims = m_wnd.Count(COstrelCmpBase::WM_SQLCHAR_REFRESHED);
  // Written through the test's own connection to the item's rows, as if something other than this
  // comparison had stored it. Unlike a parent's change, this is the item's own setting.
  ASSERT_TRUE(m_db.Exec("update ostrel_comparison set inline_cd = 'ILSAFE' where cmprsn_oid = 12"));
  XRef(5, 6, "sql_char_rtrim_cd = 'RTRIMALL'");
  EXPECT_TRUE(c.GetPropertySQLCharRTrim(0).Is(RTRIM::None)) << "read when bound";
  c.RefreshInlineProperties(nullptr);
  // Only the first six characters are compared, so the check does not depend on what the code
  // holds after them.
  EXPECT_EQ(std::string(c.GetPropertyInline().GetCD()).substr(0, 6), "ILSAFE");
  EXPECT_EQ(m_wnd.Count(COstrelCmpBase::WM_INLINE_REFRESHED), inlines + 1);
  c.RefreshSQLCharRTrimProperty(0, nullptr);
  EXPECT_TRUE(c.GetPropertySQLCharRTrim(0).Is(RTRIM::All));
  EXPECT_EQ(m_wnd.Count(COstrelCmpBase::WM_SQLCHAR_REFRESHED), trims + 1);
  // An unbound comparison has no row to read and tells nothing.
  TestCmp unbound;
  unbound.RefreshTSPrecProperties(nullptr);
  EXPECT_TRUE(unbound.GetPropertySQLCharRTrim(0).Is(RTRIM::None));
}

// The lookup is a static function that takes a node and a data object, so this test needs no bound
// comparison. Its result tells whether a row that does not inherit was reached, and the code says
// what that row states; the two can differ.
TEST_P(CmpSettingsTest, TheForeignKeyHandlingOfANodeIsFoundUpItsPath) {
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(0);
  ASSERT_NE(tr, nullptr);
  CDOstrelResultSetXRef xref;
  xref.SetTransObject(tr);
  std::string code = "x";
  // The reads run in the caller's transaction, which the caller ends.
  auto effective = [&](int side, const NODE* node) {
    const bool found = COstrelCmpBase::GetEffectivePropertySyncItemFKConstraintCD(side, node, xref, code);
    // The rows are changed through m_db, a separate connection. Ending the read after each call
    // keeps a transaction from staying open here while the next XRef updates the same table.
    tr->Rollback();
    return found;
  };
  // Every row inherits: nothing states a code up to the root.
  EXPECT_FALSE(effective(0, m_item));
  EXPECT_EQ(code, "");
  XRef(3, 4, "sync_item_fk_constraint_cd = 'FKDROP', sync_item_fk_constraint_inhrt = 0");
  EXPECT_TRUE(effective(0, m_item));
  EXPECT_EQ(code, "FKDROP");
  // Side 1 reads the mirror rows, which still inherit.
  EXPECT_FALSE(effective(1, m_item));
  // The item's own row stops the walk, its NULL code being none.
  XRef(5, 6, "sync_item_fk_constraint_inhrt = 0");
  // Found, yet empty: the item's own row no longer inherits, so the folder's FKDROP is not looked
  // at. This differs from the first call, where nothing up to the root stated anything and the
  // result was false.
  EXPECT_TRUE(effective(0, m_item));
  EXPECT_EQ(code, "");
  // A pair without its row: none.
  NODE* stray = NewItem(90, 91);
  EXPECT_FALSE(effective(0, stray));
  // The data object lets go of the transaction before the repository is handed back, so it does
  // not keep a pointer to something it may no longer use.
  xref.ClearTransObject();
  COstrelComFcd::Get()->ReleaseRepository(tr, 0);
}

TEST_P(CmpSettingsTest, PairWithMissingMirrorRow) {
  // Only (20, 21) exists. The comparison row is added too, so the missing (21, 20) is the one gap.
  // Bind is not used, as it expects success, while here Set has to answer -1 and leave the
  // comparison without an id.
  AddXRef(15, 20, 21);  // no mirror
  ASSERT_TRUE(m_db.Exec("insert into ostrel_comparison (cmprsn_oid) values (15)"));
  m_cmp = std::make_unique<TestCmp>();
  EXPECT_EQ(m_cmp->Set(NewItem(20, 21), 0), -1);
  EXPECT_EQ(m_cmp->GetCmprsnOid(), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpSettingsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// These tests make no repository. Their comparisons are set with m_bLoad off, and the checks rest
// on the thread handling and the count of Set calls.
class CmpRefreshTest : public cmptest::CmpTest {};

TEST_F(CmpRefreshTest, RefusedWhileASetNodeThreadRuns) {
  mmntest::Gate gate;
  NODE* node = new NODE(NODETYPE::RESULTSET);
  TestCmp c;
  c.m_bLoad = false;
  ASSERT_EQ(c.Set(node, 0), 0);
  // Put in place after the first Set, which would otherwise be held at the gate on this very
  // thread, with nobody left to open it.
  c.m_pSetGate = &gate;
  // On the user-interface thread the refresh runs as the set-node thread,
  // which binds the comparison again: it waits at the gate.
  ASSERT_TRUE(CQVThread::IsUIThread());
  ASSERT_EQ(c.RefreshSettings(0), 0);
  // Without this wait the second refresh could come before the thread has reached the gate, and
  // the refusal would depend on timing.
  gate.WaitForWaiters(1);
  EXPECT_EQ(c.RefreshSettings(0), -1);
  gate.Open();
  // The gate has to be open before this call, because it waits for the thread, and a thread still
  // held at the gate would not end.
  c.StopThreadsAllWait();
  EXPECT_EQ(c.m_nSet.load(), 3);  // the first bind, then the refresh's reset and bind
  c.m_pSetGate = nullptr;
  c.Set(nullptr, 0);
}

TEST_F(CmpRefreshTest, AThreadThatCannotBeMadeIsReported) {
  tlytest::HubCapture hub;
  TestCmp c;
  c.m_bLoad = false;
  ASSERT_EQ(c.Set(new NODE(NODETYPE::RESULTSET), 0), 0);
  // Switched on after the first bind. The refresh then fails before anything is reset: the Set
  // count stays at 1, and the comparison keeps the node it had.
  c.m_bFailThreads = true;
  EXPECT_EQ(c.RefreshSettings(0), -1);
  EXPECT_NE(hub.Dump().find("Failed to create refresh settings thread"), std::string::npos) << hub.Dump();
  EXPECT_EQ(c.m_nSet.load(), 1);
  c.Set(nullptr, 0);
}

class CmpFileNameTest : public mmntest::AppTest {};

// A row's key becomes a file name. Separators are replaced, so "a/b:c" gives "a_b_c". A name of
// dots alone, one that starts with a dash and one with a control character are refused with a null
// pointer rather than repaired.
TEST_F(CmpFileNameTest, UnsafeNamesAreRefused) {
  auto* fcd = new mmntest::TestFcd;
  NODE* node = new NODE(NODETYPE::RESULTSET);
  node->SetRsType(0, RSTYPE::TBLVIEW);
  node->SetRsType(1, RSTYPE::TBLVIEW);
  node->SetRsOid(0, 1);
  node->SetRsOid(1, 2);
  node->AcquireFcd(fcd);
  TestCmp c;
  c.m_bLoad = false;
  ASSERT_EQ(c.Set(node, 0), 0);
  c.ReserveResults(1);
  // One result gives id 0 something to refer to; the names themselves come from m_strKey, which
  // the loop changes before each call.
  c.AppendResult(tagCmpResult(0, 0), true);
  std::string text;
  // In the key with the control character, the z after \x01 ends the escape. A hexadecimal digit
  // in its place would be read as part of the number and change the key.
  struct {
    const char* key;
    const char* expected;  // null: refused
  } cases[] = {{"a/b:c", "a_b_c"}, {"..", nullptr}, {".", nullptr}, {"-rf", nullptr}, {"a\x01z", nullptr},
               {"ok", "ok"}};
  tlytest::HubCapture hub;
  for (auto& k : cases) {
    SCOPED_TRACE(k.key);
    c.m_strKey = k.key;
    const char* got = c.GetSaveAsFileNameFromID(0, 0, 0, text, 0x1);
    if (k.expected)
      EXPECT_STREQ(got, k.expected);
    else
      EXPECT_EQ(got, nullptr);
  }
  // Too long a name is refused as a whole and not cut, since two long keys with the same beginning
  // would otherwise end up with one file name.
  c.m_strKey = std::string(300, 'x');
  EXPECT_EQ(c.GetSaveAsFileNameFromID(0, 0, 0, text, 0x1), nullptr);
  // Gives back the facade taken with AcquireFcd above while the node is certainly still there; the
  // next line makes the comparison give up that node.
  node->ReleaseFcd();
  c.Set(nullptr, 0);
}

}  // namespace
