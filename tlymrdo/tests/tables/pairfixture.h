// Comparisons on a fresh repository, made through the table classes: result
// sets, a comparison and the direction rows of its pair.
#pragma once

#include <functional>
#include <string>

#include "tlymrdo/tables/ostrelcomparison.h"
#include "tlymrdo/tables/ostrelresultset.h"
#include "tlymrdo/tables/ostrelresultsetxref.h"
#include "testsupport/repofixture.h"

namespace rdotest {

class PairTest : public RepositoryTest {
 protected:
  using XRow = CDOstrelResultSetXRef::tagBUF;

  // A new result set of that kind; its key, or -1.
  int32_t NewResultSet(const char* type = "TBLVIEW") {
    CDOstrelResultSet rs(m_tr.get());
    auto* r = rs.AddRow();
    rs.SetCol(r->ind_rs_type_cd, r->rs_type_cd, type);
    int64_t affected = 0;
    int16_t rc = rs.UpdateRow(affected, r, 0);
    EXPECT_EQ(rc, 0) << AllMessages();
    return rc == 0 && r->ind_rs_oid != SQL_NULL_DATA ? r->rs_oid : -1;
  }
  // A new comparison with its default settings; its key, or -1.
  int32_t NewComparison() {
    CDOstrelComparison c;
    c.SetTransObject(m_tr.get());
    auto* r = c.AddRow();
    int64_t affected = 0;
    int16_t rc = c.UpdateRow(affected, r, 0);
    EXPECT_EQ(rc, 0) << AllMessages();
    int32_t key = rc == 0 && r->ind_cmprsn_oid != SQL_NULL_DATA ? r->cmprsn_oid : -1;
    c.ClearTransObject();
    return key;
  }
  // The row (a, b) of comparison cmp, changed by fill before it is inserted.
  bool NewXRef(int32_t a, int32_t b, int32_t cmp, const std::function<void(CDOstrelResultSetXRef&, XRow*)>& fill = {}) {
    CDOstrelResultSetXRef x(m_tr.get());
    XRow* r = x.AddRow();
    x.SetCol(r->ind_rs_oid, r->rs_oid, a);
    x.SetCol(r->ind_rs_oid_other, r->rs_oid_other, b);
    x.SetCol(r->ind_cmprsn_oid, r->cmprsn_oid, cmp);
    if (fill) fill(x, r);
    int64_t affected = 0;
    int16_t rc = x.UpdateRow(affected, r, 0);
    EXPECT_EQ(rc, 0) << AllMessages();
    return rc == 0;
  }
  // A comparison of a and b with both direction rows (one row when a == b).
  int32_t NewPair(int32_t a, int32_t b) {
    int32_t cmp = NewComparison();
    if (cmp < 0 || !NewXRef(a, b, cmp)) return -1;
    if (a != b && !NewXRef(b, a, cmp)) return -1;
    return cmp;
  }
  // One value as the server holds it (committed), "<null>" for NULL.
  std::string Value(const std::string& sql) {
    tlytest::Result r = Query(sql);
    if (r.rows.empty()) return "<none>";
    return r.rows[0][0].value_or("<null>");
  }
  std::string XRefValue(const char* column, int32_t a, int32_t b) {
    return Value(std::string("select ") + column + " from ostrel_resultset_xref where rs_oid = " + std::to_string(a) +
                 " and rs_oid_other = " + std::to_string(b));
  }
  int Count(const std::string& sql) { return std::stoi(Value(sql)); }
  static std::string Trim(const char* s) {
    std::string t = s;
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  bool HasMessage(const std::vector<std::string>& msgs, const std::string& part) const {
    for (const auto& m : msgs)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
};

// With three result sets a, b and c made for the test.
class ThreeResultSetsTest : public PairTest {
 protected:
  void SetUp() override {
    PairTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    m_a = NewResultSet();
    m_b = NewResultSet();
    m_c = NewResultSet();
    ASSERT_GT(m_c, 0);
  }
  int32_t m_a = -1, m_b = -1, m_c = -1;
};

}  // namespace rdotest
