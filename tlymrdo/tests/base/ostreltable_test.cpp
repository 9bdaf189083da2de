// The table pattern without a database: what each column kind binds and
// defines as a parameter, new rows, slots, unbuilt statements and the row
// named in messages.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "tlymrdo/base/ostreltable.h"
#include "tlymrdo/tables/ostrelcmptreeattr.h"
#include "tlymrdo/tables/ostrelrepository.h"
#include "tlymrdo/tables/ostreluser.h"

namespace {

// One column of every kind.
class TDAllKinds {
 public:
  // Follows the layout of the real row structs: the control block first, each value preceded by
  // its indicator, and the audit columns last. The expected positions are taken with offsetof, so
  // adding a member does not upset them.
  struct tagAllKinds {
    tagRowCtrl ctrl;
    SQLLEN ind_i;
    int32_t i;
    SQLLEN ind_s;
    int16_t s;
    SQLLEN ind_d;
    double d;
    SQLLEN ind_c;
    // Eight characters and the terminator; the buffer length expected below is the full 9.
    char c[9];
    SQLLEN ind_v;
    char v[31];
    SQLLEN ind_t;
    TIMESTAMP_STRUCT t;
    SQLLEN ind_l;
    // The only column whose value lies outside the row, which makes it the one dynamic column the
    // test counts.
    char* l;
    SQLLEN ind_u;
    uint16_t u;
    tagOstrelAudit audit;
  };
  using tagBUF = tagAllKinds;
  // No statement ids are declared, because the tests of this class never run SQL.
  enum tagSTMTID : int { STMT_COUNT = 1 };
};

// The smallest usable table class: it defines its columns, names its table and rows, and builds no
// statements. It needs no connection, so bindings and new rows can be examined alone.
class CDOAllKinds : public TDAllKinds, public CDOstrelTable<TDAllKinds> {
 public:
  CDOAllKinds() {
    using K = OstrelColKind;
    DefineColumn<K::Integer>(bi, &pi, "i", &tagBUF::ind_i, &tagBUF::i);
    DefineColumn<K::SmallInt>(bs, &ps, "s", &tagBUF::ind_s, &tagBUF::s);
    DefineColumn<K::Double>(bd, &pd, "d", &tagBUF::ind_d, &tagBUF::d);
    DefineColumn<K::Char>(bc, &pc, "c", &tagBUF::ind_c, &tagBUF::c);
    DefineColumn<K::VarChar>(bv, &pv, "v", &tagBUF::ind_v, &tagBUF::v);
    DefineColumn<K::Timestamp>(bt, &pt, "t", &tagBUF::ind_t, &tagBUF::t);
    DefineColumn<K::LongText>(bl, &pl, "l", &tagBUF::ind_l, &tagBUF::l);
    // A parameter is passed here too, but this kind leaves it undefined, which the test below
    // checks.
    DefineColumn<K::USmallInt>(bu, &pu, "u", &tagBUF::ind_u, &tagBUF::u);
    // The flag withholds the parameter of ctrl_ins_dtm, while the column itself stays defined and
    // counted.
    FinishColumns(NoInsDtmParm);
  }
  const char* GetSQLTableName() override { return "all_kinds"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int) override {
    IdentifyCol(os, "\ni: ", row->ind_i, row->i);
    IdentifyCol(os, "\nc: ", row->ind_c, row->c);
  }
  int16_t SetStmtAttr(CQVSQLStmt&, int, tagBUF*) override { return 0; }

  tagBoundColAttr bi, bs, bd, bc, bv, bt, bl, bu;
  NAMEDPARMATTR pi, ps, pd, pc, pv, pt, pl, pu;
};

}  // namespace

// The expected sign is 1 for signed integers, 0 for the unsigned kind and -1 where signedness has
// no meaning in the table, including double. Long text differs between its two sides: the column's
// buffer length is the size of the pointer, while its parameter allows 2147483647 bytes.
TEST(OstrelTableTest, EachColumnKindBindsAndDefinesItsParameterAsTheKindSays) {
  CDOAllKinds t;
  using B = TDAllKinds::tagBUF;
  const struct {
    const char* name;
    // References, not copies, because the lookup by name is later compared with the address of the
    // table's own attribute.
    const tagBoundColAttr& bca;
    const NAMEDPARMATTR& parm;
    size_t valueOffset, indOffset;
    int16_t cType, sqlType, sign;
    int64_t bufLen;
    bool dyn;
    int16_t parmSQLType;
    uint64_t parmSize;
    int16_t parmCType;
    int64_t parmLen;
  } cases[] = {
      {"i", t.bi, t.pi, offsetof(B, i), offsetof(B, ind_i), SQL_C_SLONG, SQL_INTEGER, 1, 4, false, SQL_INTEGER, 4,
       SQL_C_SLONG, 4},
      {"s", t.bs, t.ps, offsetof(B, s), offsetof(B, ind_s), SQL_C_SSHORT, SQL_SMALLINT, 1, 2, false, SQL_SMALLINT, 2,
       SQL_C_SSHORT, 2},
      {"d", t.bd, t.pd, offsetof(B, d), offsetof(B, ind_d), SQL_C_DOUBLE, SQL_DOUBLE, -1, 8, false, SQL_DOUBLE, 8,
       SQL_C_DOUBLE, 8},
      {"c", t.bc, t.pc, offsetof(B, c), offsetof(B, ind_c), SQL_C_CHAR, SQL_CHAR, -1, 9, false, SQL_CHAR, 9,
       SQL_C_CHAR, 9},
      {"v", t.bv, t.pv, offsetof(B, v), offsetof(B, ind_v), SQL_C_CHAR, SQL_VARCHAR, -1, 31, false, SQL_VARCHAR, 31,
       SQL_C_CHAR, 31},
      {"t", t.bt, t.pt, offsetof(B, t), offsetof(B, ind_t), SQL_C_TIMESTAMP, SQL_TYPE_TIMESTAMP, -1, 16, false,
       SQL_TYPE_TIMESTAMP, ~0ull, SQL_C_TYPE_TIMESTAMP, 16},
      {"l", t.bl, t.pl, offsetof(B, l), offsetof(B, ind_l), SQL_C_CHAR, SQL_LONGVARCHAR, -1, sizeof(char*), true,
       SQL_LONGVARCHAR, 2147483647, SQL_C_CHAR, 2147483647},
      {"ctrl_usr_id", t.m_bcaCtrlUsrId, t.m_parmCtrlUsrId, offsetof(B, audit.ctrl_usr_id),
       offsetof(B, audit.ind_ctrl_usr_id), SQL_C_CHAR, SQL_VARCHAR, -1, 257, false, SQL_VARCHAR, 257, SQL_C_CHAR, 257},
  };
  // Offsets are relative to the bind row, so base plus offset must give exactly the pointers that
  // the columns and parameters hold.
  const char* bind = reinterpret_cast<const char*>(t.GetBindRow());
  for (const auto& c : cases) {
    // Adds the column's name to each failure message, since all cases share the same expectations.
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.bca.m_szName, c.name);
    EXPECT_EQ(c.bca.m_nValueOffset, c.valueOffset);
    EXPECT_EQ(c.bca.m_nIndOffset, c.indOffset);
    EXPECT_EQ(static_cast<const char*>(c.bca.m_pValue), bind + c.valueOffset);
    EXPECT_EQ(c.bca.m_pRowBase, t.GetBindRow());
    EXPECT_EQ(c.bca.m_nCType, c.cType);
    EXPECT_EQ(c.bca.m_nSQLType, c.sqlType);
    EXPECT_EQ(c.bca.m_nSign, c.sign);
    EXPECT_EQ(c.bca.m_cbBufLen, c.bufLen);
    EXPECT_EQ(c.bca.m_bDynBuf, c.dyn);
    EXPECT_EQ(c.bca.m_nColumnSize, 0u);
    EXPECT_EQ(c.bca.m_nDecimalDigits, 0);
    EXPECT_EQ(c.bca.m_nIdentity, 0);
    // The lookup must return the member itself; a copy with equal content would fail this
    // comparison of addresses.
    EXPECT_EQ(t.GetBoundColAttr(c.name, true), &c.bca);
    EXPECT_STREQ(c.parm.m_szName, c.name);
    EXPECT_EQ(c.parm.m_nSQLType, c.parmSQLType);
    EXPECT_EQ(c.parm.m_nColumnSize, c.parmSize);
    EXPECT_EQ(c.parm.m_nDecimalDigits, 0);
    EXPECT_EQ(c.parm.m_nCType, c.parmCType);
    EXPECT_EQ(c.parm.m_cbBufLen, c.parmLen);
    EXPECT_EQ(c.parm.m_bDynBuf, c.dyn);
    EXPECT_EQ(static_cast<const char*>(c.parm.m_pValue), bind + c.valueOffset);
    // The parameter has its own indicator pointer, which must lead to the same row's indicator, or
    // a NULL set in the row would not reach the statement.
    EXPECT_EQ(reinterpret_cast<const char*>(c.parm.m_pInd), bind + c.indOffset);
    EXPECT_TRUE(t.IsDefined(&c.parm));
  }
  // The unsigned mask kind has no parameter; a withheld ctrl_ins_dtm parameter stays cleared.
  EXPECT_EQ(t.bu.m_nCType, SQL_C_USHORT);
  EXPECT_EQ(t.bu.m_nSQLType, SQL_SMALLINT);
  EXPECT_EQ(t.bu.m_nSign, 0);
  // A parameter that was never defined is recognized by its null name, and IsDefined must agree
  // with that.
  EXPECT_EQ(t.pu.m_szName, nullptr);
  EXPECT_FALSE(t.IsDefined(&t.pu));
  EXPECT_EQ(t.m_parmCtrlInsDtm.m_szName, nullptr);
  EXPECT_EQ(t.m_parmCtrlInsDtm.m_nCType, SQL_C_DEFAULT);
  EXPECT_FALSE(t.IsDefined(&t.m_parmCtrlInsDtm));
  // Eight columns of its own and the three audit columns.
  EXPECT_EQ(t.GetColumns().size(), 11u);
  EXPECT_EQ(t.GetDynColumnCount(), 1u);
}

// A new row is NULL in every column through its indicators, yet its values are filled too: text is
// empty and timestamps carry the year 1900. Code that reads a value without checking the indicator
// therefore meets defined content.
TEST(OstrelTableTest, NewRowsStartWithEveryColumnNull) {
  CDOAllKinds t;
  auto* r = t.AddRow();
  ASSERT_NE(r, nullptr);
  for (SQLLEN ind : {r->ind_i, r->ind_s, r->ind_d, r->ind_c, r->ind_v, r->ind_t, r->ind_l, r->ind_u,
                     r->audit.ind_ctrl_ins_dtm, r->audit.ind_ctrl_upd_dtm, r->audit.ind_ctrl_usr_id})
    EXPECT_EQ(ind, SQL_NULL_DATA);
  EXPECT_EQ(r->t.year, 1900);
  EXPECT_EQ(r->audit.ctrl_upd_dtm.year, 1900);
  EXPECT_STREQ(r->c, "");
  // A row just added counts as new and modified before any column has been set.
  EXPECT_TRUE(t.GetRowStatus(r) == ROW_STATUS::NewModified);
}

// IdentifyRow must not print the filler value of a NULL key: an unset integer shows as "Null", not
// as a number.
TEST(OstrelTableTest, RowsAreNamedInMessagesWithNullForANullKey) {
  CDOAllKinds t;
  auto* r = t.AddRow();
  std::ostringstream os;
  t.IdentifyRow(os, r, 0);
  EXPECT_EQ(os.str(), "\ni: Null\nc: Null");
  // SetCol stores the value and also ends the NULL state; writing the member alone would leave the
  // row named as "Null".
  t.SetCol(r->ind_i, r->i, -7);
  t.SetCol(r->ind_c, r->c, "ab'c");
  // Empties the stream, as the next text would otherwise be appended to the previous one.
  os.str("");
  t.IdentifyRow(os, r, 0);
  // The quote appears once and unescaped, because this text is for messages and not for SQL.
  EXPECT_EQ(os.str(), "\ni: -7\nc: ab'c");

  CDOstrelCmpTreeAttr tree;
  auto* n = tree.AddRow();
  os.str("");
  tree.IdentifyRow(os, n, 0);
  EXPECT_EQ(os.str(), "\nnode_no: Null");
  CDOstrelRepLevelXRef x;
  auto* xr = x.AddRow();
  // Sets just one part of the two-part key, so the message must show a value and a "Null" side by
  // side.
  x.SetCol(xr->ind_app_replevel, xr->app_replevel, int16_t{144});
  os.str("");
  x.IdentifyRow(os, xr, 0);
  EXPECT_EQ(os.str(), "\napp_replevel: 144\nrepevel: Null");
  CDOstrelUser u;
  auto* ur = u.AddRow();
  u.SetCol(ur->ind_logid, ur->logid, "");  // empty text is NULL
  os.str("");
  u.IdentifyRow(os, ur, 0);
  EXPECT_EQ(os.str(), "\nLogid: Null");
}

// The slot count comes from each class's STMT_COUNT and includes slot 0. Ids that build no SQL are
// legal and return 0.
TEST(OstrelTableTest, SlotsFollowTheStatementIdsAndUnbuiltIdsStayEmpty) {
  CDOstrelCmpTreeAttr tree;
  EXPECT_EQ(tree.GetStmtCount(), 9u);
  CDOstrelUser user;
  EXPECT_EQ(user.GetStmtCount(), 7u);
  EXPECT_EQ(user.GetIdentityStmtID(), CDOstrelUser::IdentityID);
  // An insert is paired with a statement that supplies the server's values for it, so the two ids
  // must stay linked.
  EXPECT_EQ(user.GetServerInitStmtID(CDOstrelUser::InsertID), CDOstrelUser::NowAndUserID);
  // A class that names no identity statement reports 0, which is also an id that builds nothing.
  EXPECT_EQ(tree.GetIdentityStmtID(), 0);
  CQVSQLStmt stmt;
  // The enumerators are converted to int because a braced list in a range-based for needs a single
  // element type.
  for (int id : {0, int{CDOstrelUser::UpdateID}, int{CDOstrelUser::DeleteID}}) {
    // One statement object serves all the ids, so SQL built for any of them would show up as text
    // that is not empty.
    EXPECT_EQ(user.SetStmtAttr(stmt, id, user.GetBindRow()), 0);
    EXPECT_STREQ(stmt.GetSQL(), "") << id;
  }
  EXPECT_EQ(tree.SetStmtAttr(stmt, 0, tree.GetBindRow()), 0);
  EXPECT_STREQ(stmt.GetSQL(), "");
  // The column names the statics give.
  EXPECT_STREQ(CDOstrelCmpTreeAttr::szCN_node_no, "node_no");
  EXPECT_STREQ(CDOstrelCmpTreeAttr::szCN_ctrl_usr_id, "ctrl_usr_id");
  EXPECT_STREQ(tree.GetSQLTableName(), "ostrel_cmp_tree_attr");
  // The bound column and the static name must match, since columns are looked up by name.
  EXPECT_STREQ(tree.m_bcaRowFilterMaskSync.m_szName, CDOstrelCmpTreeAttr::szCN_row_filter_mask_sync);
  // Table objects are never copied: their bindings point into their own rows.
  static_assert(!std::is_copy_constructible_v<CDOstrelCmpTreeAttr>);
  static_assert(!std::is_copy_assignable_v<CDOstrelUser>);
}
