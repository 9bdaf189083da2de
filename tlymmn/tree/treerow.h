// A node row of a comparison root's tree made in memory, as a retrieve
// would give it: a folder or other node with no result sets, queries or
// clauses. For the programs that show or measure the tree without a
// repository.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "tlymcom/vocab/nodetype.h"
#include "tlymrdo/tables/ostrelnode.h"

// Appends the row (parent or prev -1: NULL); null when no row could be added.
inline CDOstrelNode::tagBUF* AddTreeRow(CDOstrelNode& rows, int32_t no, int32_t parent, int32_t prev,
                                        const NODETYPE& type, const std::string& name, bool expand = false) {
  auto* r = rows.AddRow();
  if (!r) return nullptr;
  std::memset(static_cast<void*>(r), 0, sizeof(*r));
  r->node_no = no;
  r->parent_node_no = parent;
  r->ind_parent_node_no = parent < 0 ? SQL_NULL_DATA : 0;
  r->prev_node_no = prev;
  r->ind_prev_node_no = prev < 0 ? SQL_NULL_DATA : 0;
  std::snprintf(r->node_type_cd, sizeof(r->node_type_cd), "%s", type.GetCD());
  std::snprintf(r->node_name, sizeof(r->node_name), "%s", name.c_str());
  r->expand_ind = expand ? 1 : 0;
  for (SQLLEN* ind : {&r->ind_cmprsn_oid, &r->ind_rs_oid, &r->ind_rs_oid_other, &r->ind_wcl_oid, &r->ind_wcl_oid_other,
                      &r->ind_query_name, &r->ind_query_name_other, &r->ind_clause_name, &r->ind_clause_name_other,
                      &r->ind_rs_type_cd, &r->ind_rs_type_cd_other})
    *ind = SQL_NULL_DATA;
  return r;
}
