#pragma once
// The repository rows of the sample pair's comparison (result sets 1 and 2,
// comparison 10) that the grid and dialog tests write, and the choice of a
// list entry as the user makes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "qvcomu/controls/qvcomboboxvariants.h"
#include "testsupport/odbcconn.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "viewframe.h"

namespace pairrows {

// Connected to the repository, the comparison row and both sides'
// cross-reference rows; `updInd` is the stored allow-updates value, "null"
// for a pair no side has decided on.
inline void Store(tlytest::OdbcConn& db, const std::string& connString, const std::string& updInd) {
  ASSERT_TRUE(db.Connect(connString));
  ASSERT_TRUE(db.Exec("insert into ostrel_comparison (cmprsn_oid, buffers_inherit, buffer_size_inherit, "
                      "keep_row_limit_dif_inherit, keep_row_limit_same_inherit, ts_prec_decimals_inherit) "
                      "values (10, 1, 1, 1, 1, 1)"));
  for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 1}})
    ASSERT_TRUE(db.Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid, upd_ind, "
                        "upd_wcl_key_cd, sync_item_delete_ind, sync_item_insert_ind, sync_item_update_ind) "
                        "values (" + std::to_string(a) + ", " + std::to_string(b) + ", 10, " + updInd +
                        ", 'CMPKEY', 1, 1, 1)"));
}

// The comparison bound to a node of the pair named "customer", its stored
// rows read.
inline void Bind(std::unique_ptr<cmpviewtest::BoundNode>& node, COstrelCmpBase* cmp) {
  node = std::make_unique<cmpviewtest::BoundNode>(cmp);
  node->get()->SetNodeName("customer");
  ASSERT_EQ(cmp->OnCmprsnChanging(), 0);
  ASSERT_TRUE(cmp->IsValidCmprsn());
}

// Selects the entry of that text and tells the list's owner, as a click does.
inline void Choose(CQVComboBoxGrid* box, const std::string& text) {
  for (int i = 0; i < int(box->GetCount()); ++i)
    if (box->GetItemText(i) == text) {
      box->SetCurSelAndNotify(i);
      return;
    }
  ADD_FAILURE() << "no entry " << text;
}

}  // namespace pairrows
