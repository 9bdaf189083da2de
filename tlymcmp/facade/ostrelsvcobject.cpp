/*
 * Gives the schema objects of a virtual node their repository ids, by looking up what is already
 * stored and inserting what is not. For each node, under its lock, every existing side gets a
 * result set and an object row. If both sides exist, they also get a comparison row with its pair
 * rows. One repository transaction carries all of this: either a connection held across many
 * nodes, committed in batches with savepoints between nodes, or one acquired and ended within a
 * single call. The inserting methods never commit or roll back; InitVirtualNode does, guided by
 * their result: negative for failure, 0 for something created, 1 for everything found.
 */
#include "tlymcom/options/ostreloption.h"
#include "tlymcmp/facade/ostrelsvcobject.h"

#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/base/inlinetype.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"

namespace {

bool SvcFailed(int16_t rc) { return QVSqlFailed(rc); }

// A naming part longer than its column would be stored cut, and then be
// taken for another object that shares the cut part: refused instead.
bool FitsColumn(const std::string& value, size_t limit, const char* part, const tagSchemObject& object) {
  // The limit is inclusive: with a limit of 128, a value of 128 bytes passes and one of 129 is
  // refused.
  if (value.size() <= limit) return true;
  std::string name = object.m_strSchema.empty() ? object.m_strName : object.m_strSchema + "." + object.m_strName;
  CQVMsg::Get().SetLastMessage(
      MSGTYPE::ERR,
      QVFormatMessage("The %1!s! of object %2!s! is longer than the %3!d! characters the repository keeps; the "
                      "object is not registered",
                      {part, name.substr(0, 256), static_cast<int>(limit)}),
      "Register Object", 0, "InsertObject", -1);
  return false;
}

}  // namespace

// ---- COstrelSvcComparison ----------------------------------------------------------------------

int32_t COstrelSvcComparison::InitGetCmprsnOid(CQVTr* repository, CQVTr* const sides[2], int32_t rsOid,
                                               int32_t rsOidOther, bool& created, uint32_t flags) {
  // Stays false on every early return; it turns true only at the end, once the comparison row and
  // its pair rows are all written.
  created = false;
  if (!repository) return -1;
  // A batch on a held connection keeps its statements prepared between calls.
  const bool keep = (flags & KEEP_ATTACHED) != 0;
  if (!keep || m_doComparison.GetTransObject() != repository) m_doComparison.SetTransObject(repository);
  if (!keep || m_doXRef.GetTransObject() != repository) m_doXRef.SetTransObject(repository);
  // Declared after both tables are attached, so every return below, failures included, detaches
  // them unless the caller asked to keep them.
  struct Guard {
    COstrelSvcComparison* self;
    bool keep;
    ~Guard() {
      if (!keep) self->ClearTransObject();
    }
  } guard{this, keep};

  if (!(flags & NO_LOOKUP)) {
    uint64_t count = 0;
    int16_t rc = m_doXRef.Retrieve(rsOid, rsOidOther, count);
    // SQL_NO_DATA is the normal answer for an unknown pair: count stays 0 and control falls
    // through to the creation below.
    if (SvcFailed(rc) && rc != SQL_NO_DATA) return -1;
    // Two rows for one ordered pair leave no way to tell which comparison is meant, so the call
    // fails instead of picking one.
    if (count > 1) {
      std::string text = std::string("Table: ") + m_doXRef.GetSQLTableName() +
                         "\nExpected no or 1 row, retrieve returned " + std::to_string(count) + " rows\n\nrs_oid: " +
                         std::to_string(rsOid) + "\nrs_oid_other: " + std::to_string(rsOidOther);
      CQVMsg::Get().SetLastMessage(3, text.c_str(), 0, "InitGetCmprsnOid", -1);
      m_doXRef.ResetRows(false);
      return -1;
    }
    if (count == 1) {
      const auto* row = m_doXRef.GetRow(0);
      // The id is copied out before ResetRows drops the row it is read from. A row without a
      // comparison id gives -1, which callers treat as a failure.
      int32_t oid = row && row->ind_cmprsn_oid != SQL_NULL_DATA ? row->cmprsn_oid : -1;
      m_doXRef.ResetRows(false);
      return oid;
    }
  }

  m_doComparison.ResetRows(false);
  auto* cmp = m_doComparison.AddRow();
  if (!cmp) return -1;
  if (flags & FILL_DEFAULTS) {
    m_doComparison.SetCol(cmp->ind_inline_cd, cmp->inline_cd, COstrelOption::GetInlineTypeDflt().GetCD());
    for (auto p : {std::pair{&CDOstrelComparison::tagBUF::ind_buffers_inherit, &CDOstrelComparison::tagBUF::buffers_inherit},
                   {&CDOstrelComparison::tagBUF::ind_buffer_size_inherit,
                    &CDOstrelComparison::tagBUF::buffer_size_inherit},
                   {&CDOstrelComparison::tagBUF::ind_keep_row_limit_dif_inherit,
                    &CDOstrelComparison::tagBUF::keep_row_limit_dif_inherit},
                   {&CDOstrelComparison::tagBUF::ind_keep_row_limit_same_inherit,
                    &CDOstrelComparison::tagBUF::keep_row_limit_same_inherit}})
      m_doComparison.SetCol(cmp->*p.first, cmp->*p.second, int16_t{0});
    m_doComparison.SetCol(cmp->ind_keep_row_limit_same, cmp->keep_row_limit_same, int32_t{100});
  }
  int64_t affected = 0;
  int16_t rc = m_doComparison.UpdateRow(affected, cmp, 0);
  // A successful insert is not enough: the pair rows below need the new key, so a row that comes
  // back without one counts as failed too.
  if (SvcFailed(rc) || cmp->ind_cmprsn_oid == SQL_NULL_DATA) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error inserting resultset comparison row", "SQL Error", 0,
                                 "InitGetCmprsnOid", rc);
    m_doComparison.ResetRows(false);
    return -1;
  }
  const int32_t cmprsnOid = cmp->cmprsn_oid;
  m_doComparison.ResetRows(false);

  COstrelDsPoolRepository* repPool = COstrelComFcd::Get()->GetRepositoryPool();
  m_doXRef.ResetRows(false);
  // The pair is stored in both orders under the same comparison id, so a lookup from either side
  // finds it: result sets 7 and 9 give rows (7, 9) and (9, 7). A result set paired with itself
  // gives just (7, 7), since the second row would repeat the first.
  const int rows = rsOid != rsOidOther ? 2 : 1;
  rc = 0;
  // Stops at the first failing row. Rows already written, and the comparison row, stay in the
  // transaction until the caller rolls it back.
  for (int i = 0; i < rows && !SvcFailed(rc); ++i) {
    auto* x = m_doXRef.AddRow();
    if (!x) {
      rc = -1;
      break;
    }
    m_doXRef.SetCol(x->ind_rs_oid, x->rs_oid, i == 0 ? rsOid : rsOidOther);
    m_doXRef.SetCol(x->ind_rs_oid_other, x->rs_oid_other, i == 0 ? rsOidOther : rsOid);
    m_doXRef.SetCol(x->ind_cmprsn_oid, x->cmprsn_oid, cmprsnOid);
    m_doXRef.SetCol(x->ind_upd_wcl_key_cd, x->upd_wcl_key_cd, UPD_WCL_KEY::CMPKEY.GetCD());
    if (flags & FILL_DEFAULTS) {
      // The row of a side holds how that side is written to: the second
      // side may be, unless its connection is read-only.
      CQVTr* side = sides ? sides[i] : nullptr;
      // Row 0 gets 0. Row 1 gets 1, also when its side is unknown, and 0 only when that side's
      // connection is read-only.
      int16_t upd = i == 1 && !(side && side->IsReadOnly()) ? 1 : 0;
      m_doXRef.SetCol(x->ind_upd_ind, x->upd_ind, upd);
      using B = CDOstrelResultSetXRef::tagBUF;
      for (auto p : {std::pair{&B::ind_commit_interval_inherit, &B::commit_interval_inherit},
                     {&B::ind_error_limit_inherit, &B::error_limit_inherit},
                     {&B::ind_sync_item_existing_rows_inhrt, &B::sync_item_existing_rows_inhrt},
                     {&B::ind_sync_item_fk_constraint_inhrt, &B::sync_item_fk_constraint_inhrt},
                     {&B::ind_sync_item_identitycol_inherit, &B::sync_item_identitycol_inherit},
                     {&B::ind_inline_upd_mask_inherit, &B::inline_upd_mask_inherit},
                     {&B::ind_keep_row_limit_new_inherit, &B::keep_row_limit_new_inherit},
                     {&B::ind_gen_max_row_per_insert_inherit, &B::gen_max_row_per_insert_inherit},
                     {&B::ind_max_write_thread_count_inherit, &B::max_write_thread_count_inherit},
                     {&B::ind_max_write_thread_count, &B::max_write_thread_count}})
        m_doXRef.SetCol(x->*p.first, x->*p.second, int16_t{0});
      for (auto p : {std::pair{&B::ind_sync_item_delete_ind, &B::sync_item_delete_ind},
                     {&B::ind_sync_item_insert_ind, &B::sync_item_insert_ind},
                     {&B::ind_sync_item_update_ind, &B::sync_item_update_ind}})
        m_doXRef.SetCol(x->*p.first, x->*p.second, int16_t{1});
      if (side && repPool) {
        const IDENTITYCOL& identity = repPool->GetIdentityColHandlingDefault(side);
        // When the default is None the column is left unset rather than storing a code for it.
        if (&identity != &IDENTITYCOL::None)
          m_doXRef.SetCol(x->ind_sync_item_identitycol_cd, x->sync_item_identitycol_cd, identity.GetCD());
      }
      // The largest unsigned value stands for no known limit, either from the connection or
      // because there is no side, and is stored as NULL. Cast to the signed column it would
      // otherwise become -1.
      uint32_t maxRows = side ? side->GetSQLMaxRowPerInsertStmt() : static_cast<uint32_t>(-1);
      if (maxRows == static_cast<uint32_t>(-1))
        m_doXRef.SetColNull(x->ind_gen_max_row_per_insert, x->gen_max_row_per_insert);
      else
        m_doXRef.SetCol(x->ind_gen_max_row_per_insert, x->gen_max_row_per_insert, static_cast<int32_t>(maxRows));
    }
    rc = m_doXRef.UpdateRow(affected, x, CDOstrelResultSetXRef::InsertID, 0);
  }
  // Done before the result is checked, so success and failure both leave the table empty for the
  // next call on a held connection.
  m_doXRef.ResetRows(false);
  if (SvcFailed(rc)) {
    std::string text = "Error inserting resultset xref rows\n\nrs_oid:       " + std::to_string(rsOid) +
                       "\nrs_oid_other: " + std::to_string(rsOidOther);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQL Error", 0, "InitGetCmprsnOid", rc);
    return -1;
  }
  created = true;
  return cmprsnOid;
}

void COstrelSvcComparison::ClearTransObject() {
  m_doComparison.ClearTransObject();
  m_doXRef.ClearTransObject();
}

// ---- COstrelSvcObject --------------------------------------------------------------------------

COstrelSvcObject::COstrelSvcObject(uint32_t flags) : m_bAuto((flags & AUTO_CONNECTION) != 0) {}

COstrelSvcObject::COstrelSvcObject(COstrelDsRepository* repository) { SetTransObject(repository); }

COstrelSvcObject::~COstrelSvcObject() {
  // Commits what is pending and hands back the connection this object acquired itself. With a
  // connection supplied by the caller nothing is committed here; ClearTransObject has to be called
  // for that.
  if (m_bAuto) ClearTransObject();
}

void COstrelSvcObject::SetTransObject(COstrelDsRepository* repository) {
  // An auto object picks its own connection, so a supplied one is ignored.
  if (m_bAuto) return;
  // Work pending on the previous connection is committed before the switch.
  if (m_pTr) ClearTransObject();
  m_pTr = repository;
}

// Takes the tables off the connection but keeps m_pTr, so a held connection can be attached again
// by the next InsertObject.
void COstrelSvcObject::Detach() {
  m_doObject.ClearTransObject();
  m_doResultSet.ClearTransObject();
  m_svcComparison.ClearTransObject();
}

void COstrelSvcObject::ClearTransObject() {
  if (!m_pTr) return;
  // The commit has to come before the tables are detached and the connection released. A failure
  // can only be logged, because this also runs from the destructor and returns nothing.
  if (m_nPending && !m_pTr->CommitOrRollback(true))
    CQVMsg::Get().LogError("The comparison's objects could not be registered in the repository");
  m_nPending = 0;
  Detach();
  if (m_bAuto) COstrelComFcd::Get()->ReleaseRepository(m_pTr, DSPOOL::Whole);
  m_pTr = nullptr;
}

long COstrelSvcObject::InitVirtualNode(const std::list<NODE*>& nodes) {
  // One node's failure neither stops the rest nor shows in the result; a caller that needs to know
  // has to look at the nodes.
  for (NODE* node : nodes) InitVirtualNode(node);
  return 0;
}

long COstrelSvcObject::InitVirtualNode(NODE* node) {
  if (!node) return -1;
  // Never wait for a node's lock while holding uncommitted work: whoever
  // holds the lock may be waiting for these rows.
  if (m_bAuto && m_nPending && m_pTr) {
    if (!node->TryLock()) {
      if (!m_pTr->CommitOrRollback(true))
        CQVMsg::Get().LogError("The comparison's objects could not be registered in the repository");
      // The batch ended early with that commit, so counting starts again and the write lock is
      // requested anew for this node.
      m_nPending = 0;
      node->Lock();
    }
  } else {
    node->Lock();
  }
  struct Unlock {
    NODE* n;
    ~Unlock() { n->Unlock(); }
  } unlock{node};

  // Tested under the lock: a thread that waited while another registered this node finds it
  // initialized and leaves without inserting its objects twice.
  if (!node->IsVirtual() || node->IsVirtualInitialized()) return 0;
  auto* fcd = dynamic_cast<COstrelCmpRootFcd*>(node->GetFcd());
  if (!fcd) return -1;

  // The connection in use comes first. Without one, an auto object acquires a connection and keeps
  // it for later nodes, while any other object borrows one for this call alone.
  COstrelDsRepository* tr = m_pTr;
  bool perCall = false;
  if (!tr) {
    tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    if (!tr) return -1;
    if (m_bAuto)
      m_pTr = tr;
    else
      perCall = true;
  }
  const bool held = !perCall;
  // Requested only when nothing is pending, which means at the start of a batch; later nodes of
  // the batch continue in the same transaction.
  if (!m_nPending) tr->TakeWriteLock(perCall || m_bAuto);

  COstrelDsList* sides[2] = {fcd->GetDs(0), fcd->GetDs(1)};
  tagSchemObject objects[2] = {node->GetSchemObject(0), node->GetSchemObject(1)};
  std::string subtypes[2] = {node->GetSubtype(0), node->GetSubtype(1)};
  const RSTYPE* types[2] = {&node->GetRsType(0), &node->GetRsType(1)};
  int32_t cmprsnOid = -1;
  int32_t rsOid[2] = {-1, -1};
  uint8_t ignore[2] = {0, 0};
  int32_t rc = InsertObject(tr, sides, objects, subtypes, types, cmprsnOid, rsOid, ignore, held ? KEEP_ATTACHED : 0);

  // Records whether this call finished the transaction on a borrowed connection, which the release
  // at the end passes on to the pool.
  bool ended = false;
  if (held) {
    if (rc < 0) {
      // With earlier nodes pending, only the work since the last savepoint is undone and those
      // nodes stay in the batch. The first node of a batch has no savepoint before it, so the
      // whole transaction goes.
      if (m_nPending)
        tr->RollbackToSavePoint();
      else
        tr->Rollback();
    } else if (rc == 0) {
      // Without a savepoint a later failure could not undo its node alone:
      // what is registered is committed at once instead.
      if (++m_nPending >= m_nCommitBatch || QVSqlFailed(tr->SetSavePoint())) {
        // With a batch size of 3, nodes 1 and 2 each end in a savepoint and node 3 commits all
        // three. A result of 1 does not count toward the batch, as nothing was written.
        if (!tr->CommitOrRollback(true)) rc = -1;
        m_nPending = 0;
      }
    }
  } else {
    if (rc < 0) {
      tr->Rollback();
      ended = true;
    } else if (rc == 0) {
      if (!tr->CommitOrRollback(true)) rc = -1;
      ended = true;
    }
  }
  // Also reached with 1, when all ids were found rather than created. If the commit just above
  // failed, rc is -1 and this node receives no ids.
  if (rc >= 0) node->SetInitInfo(-1, rsOid, ignore);
  if (perCall) COstrelComFcd::Get()->ReleaseRepository(tr, ended ? DSPOOL::Whole | DSPOOL::Committed : DSPOOL::Whole);
  return rc;
}

int32_t COstrelSvcObject::InsertSideObject(COstrelDsList* side, const tagSchemObject& object,
                                           const std::string& subtype, const RSTYPE& type, int32_t& rsOid,
                                           uint8_t& ignore, bool& created) {
  created = false;
  bool ign = false;
  const int32_t dsOid = side ? static_cast<int32_t>(side->GetDsOid()) : -1;
  // The subtype is not part of the lookup, so an object already stored is reused whatever subtype
  // is passed now.
  rsOid = m_doObject.GetRsOid(dsOid, object.m_strCatalog.c_str(), object.m_strSchema.c_str(),
                              object.m_strName.c_str(), object.m_strSignature.c_str(), ign);
  ignore = ign ? 1 : 0;
  if (rsOid >= 0) return 0;

  int64_t affected = 0;
  m_doResultSet.ResetRows(false);
  auto* rs = m_doResultSet.AddRow();
  if (!rs) return -1;
  m_doResultSet.SetCol(rs->ind_rs_type_cd, rs->rs_type_cd, type.GetCD());
  int16_t rc = m_doResultSet.UpdateRow(affected, rs, 0);
  // The object row below carries this id, so the result set has to be inserted first and must
  // return its key.
  if (SvcFailed(rc) || rs->ind_rs_oid == SQL_NULL_DATA) return -1;
  rsOid = rs->rs_oid;

  m_doObject.ResetRows(false);
  auto* o = m_doObject.AddRow();
  if (!o) return -1;
  m_doObject.SetCol(o->ind_rs_oid, o->rs_oid, rsOid);
  m_doObject.SetColOrNull(o->ind_ds_oid, o->ds_oid, dsOid);
  m_doObject.SetCol(o->ind_rs_type_cd, o->rs_type_cd, type.GetCD());
  m_doObject.SetCol(o->ind_object_cat, o->object_cat, object.m_strCatalog.c_str());
  m_doObject.SetCol(o->ind_object_schem, o->object_schem, object.m_strSchema.c_str());
  m_doObject.SetCol(o->ind_object_name, o->object_name, object.m_strName.c_str());
  m_doObject.SetCol(o->ind_object_sig, o->object_sig, object.m_strSignature.c_str());
  m_doObject.SetCol(o->ind_object_subtype, o->object_subtype, subtype.c_str());
  rc = m_doObject.UpdateRow(affected, o, CDOstrelObject::InsertID, 0);
  m_doObject.ResetRows(false);
  if (SvcFailed(rc)) {
    // The result set row was written, but its id must not reach the caller, who is about to roll
    // it back.
    rsOid = -1;
    return -1;
  }
  created = true;
  return 0;
}

int32_t COstrelSvcObject::InsertObject(COstrelDsRepository* repository, COstrelDsList* const sides[2],
                                       const tagSchemObject objects[2], const std::string subtypes[2],
                                       const RSTYPE* const types[2], int32_t& cmprsnOid, int32_t rsOid[2],
                                       uint8_t ignore[2], uint32_t flags) {
  cmprsnOid = -1;
  rsOid[0] = rsOid[1] = -1;
  ignore[0] = ignore[1] = 0;
  m_doResultSet.ResetRows(false);
  if (!repository) return -1;
  m_doObject.SetTransObject(repository);
  m_doResultSet.SetTransObject(repository);

  // Checked before the lookup: a cut name could find another object.
  using O = CDOstrelObject::tagBUF;
  // Both sides are checked before anything is written, so an overlong name on the second side
  // leaves no rows of the first behind. One byte of each column buffer is kept for the terminating
  // null.
  for (int side = 0; side < 2; ++side) {
    if (types[side]->Is(RSTYPE::NONE)) continue;
    const tagSchemObject& o = objects[side];
    if (!FitsColumn(o.m_strCatalog, sizeof(O::object_cat) - 1, "catalog", o) ||
        !FitsColumn(o.m_strSchema, sizeof(O::object_schem) - 1, "schema", o) ||
        !FitsColumn(o.m_strName, sizeof(O::object_name) - 1, "name", o) ||
        !FitsColumn(o.m_strSignature, sizeof(O::object_sig) - 1, "signature", o) ||
        !FitsColumn(subtypes[side], sizeof(O::object_subtype) - 1, "subtype", o)) {
      if (!(flags & KEEP_ATTACHED)) Detach();
      return -1;
    }
  }

  bool createdAny = false;
  int32_t rc = 0;
  int oneSided = -1;
  for (int side = 0; side < 2 && rc == 0; ++side) {
    if (types[side]->Is(RSTYPE::NONE)) {
      // Remembers the side that does exist: when side 0 is NONE this becomes 1. Afterwards only
      // its being set matters.
      oneSided = 1 - side;
      continue;
    }
    bool created = false;
    rc = InsertSideObject(sides[side], objects[side], subtypes[side], *types[side], rsOid[side], ignore[side],
                          created);
    createdAny |= created;
  }
  // Placed before the failure check so that both outcomes detach. The comparison step below
  // attaches its own tables again.
  if (!(flags & KEEP_ATTACHED)) Detach();
  if (rc < 0) {
    rsOid[0] = rsOid[1] = -1;
    return -1;
  }
  // A lone object has nothing to be paired with, so cmprsnOid stays -1 and that is not an error.
  if (oneSided >= 0) return createdAny ? 0 : 1;

  CQVTr* trs[2] = {sides[0], sides[1]};
  bool created = false;
  // A result set created just now cannot belong to a stored pair, so the lookup is skipped. The
  // KEEP_ATTACHED bit is the same in both classes and passes straight through.
  cmprsnOid = m_svcComparison.InitGetCmprsnOid(repository, trs, rsOid[0], rsOid[1], created,
                                               flags | (createdAny ? COstrelSvcComparison::NO_LOOKUP : 0));
  if (cmprsnOid < 0) {
    rsOid[0] = rsOid[1] = -1;
    return -1;
  }
  // Two known objects that were never paired still give 0, because the comparison is new and has
  // to be committed.
  return !createdAny && !created ? 1 : 0;
}
