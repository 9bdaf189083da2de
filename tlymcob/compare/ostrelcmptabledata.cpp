/*
 * Compares the rows of two tables, the left and right side of a node, and serves the scripting,
 * identity and where-clause work that goes with it. A run binds the node, then DescribeTables
 * names both tables, finds the key that pairs their rows and builds the settings rows, and only
 * then does the base class lay out the sides and read. GetResultSetInfo hands that description on
 * to the base class. The described node, its two result-set ids and a one-time fresh flag are
 * shared state that tells whether a description still holds. Where-clause changes are committed to
 * the repository before the node in memory follows.
 */
#include "tlymcob/compare/ostrelcmptabledata.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/catalog/qvsqlkeys.h"
#include "qvcom/catalog/qvsqlstatistics.h"
#include "qvcom/dialect/qvdatatypename.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/saveas/iostrelsaveassql.h"
#include "tlymcmp/saveas/sqlsaveasopt.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymmn/dataobject/dostreltableinfo.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/scriptasoption.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymrdo/tables/ostrelnoderesultset.h"

namespace {

const char* SideName(int side) { return side ? "right" : "left"; }

// Leaves the text as the last message for the caller to find; the routine name goes with it, and
// the functions that use it then return their own failure value.
void ReportTableFailure(const std::string& text, const char* routine) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Compare Table", 0, routine, -1);
}

// The side's connection for one call: the one the side's store is bound to
// (a columns helper binds its own), else one taken from the node's facade.
struct SideConnection {
  COstrelFcd* fcd;
  int side;
  CQVTr* tr;
  bool taken;
  SideConnection(COstrelFcd* f, int s, CQVTr* bound = nullptr)
      : fcd(f), side(s), tr(bound ? bound : f ? f->AcquireConnection(s, 0) : nullptr), taken(!bound) {}
  // Gives back only a connection this object took itself; a bound one stays with the store it
  // belongs to. A taken connection implies a non-null facade, so fcd needs no test here.
  ~SideConnection() {
    if (tr && taken) fcd->ReleaseConnection(side, tr, 0);
  }
  // A copy would release the same connection a second time.
  SideConnection(const SideConnection&) = delete;
  SideConnection& operator=(const SideConnection&) = delete;
};

}  // namespace

// ---- the data comparison ---------------------------------------------------------------------------

COstrelCmpTableData::COstrelCmpTableData(COstrel* owner)
    : COstrelCmpNodeData(owner, SYNCID::CMPTABLE_DATA), m_pNodeRs(std::make_unique<CDOstrelNodeResultSet>(nullptr)) {
  // Each store is told its side by number, 0 for left and 1 for right, the same index used for
  // every per-side array here.
  for (int s : {0, 1}) SetDo(s, new CDOstrelCmpTableData(this, static_cast<uint32_t>(s)));
}

COstrelCmpTableData::~COstrelCmpTableData() {
  // Done in the destructor body, while the members of this object still exist.
  if (m_pColSettings) m_pColSettings->ResetData(0);
}

// Returns -1, not 0, when the column pairs were not made for the node bound now: 0 is a real
// count, and the count of an earlier node would mislead.
int16_t COstrelCmpTableData::GetColNewCount(int side) const {
  if (!m_pColSettings || !m_pColSettingsNode || m_pColSettingsNode != GetNode()) return -1;
  return m_pColSettings->GetDataColNewCount(side);
}

int16_t COstrelCmpTableData::GetColIgnoreCount() const {
  if (!m_pColSettings || !m_pColSettingsNode || m_pColSettingsNode != GetNode()) return -1;
  return m_pColSettings->GetDataColIgnoreCount();
}

// Makes the column settings on first use and pairs the columns again whenever the bound node is
// not the one they were paired for. Null means no node, or a description or pairing that failed;
// the next call then tries again, because m_pColSettingsNode is set only after every step
// succeeded.
COstrelCmpSettings* COstrelCmpTableData::GetColSettings() {
  NODE* node = GetNode();
  if (!node) return nullptr;
  if (!m_pColSettings) m_pColSettings = std::make_unique<COstrelCmpSettings>(&GetSettingsSubject());
  if (m_pColSettingsNode != node) {
    // The old pairs go first, and the node mark with them, so that a failure further down cannot
    // leave the settings looking paired.
    m_pColSettings->ResetData(0);
    m_pColSettingsNode = nullptr;
    // The pairs come from the tables' descriptions, with their keys: a
    // comparison only bound to the node (a columns helper binds one table
    // after another) has not described its tables yet, or describes the
    // previous node's. A comparison that runs or holds rows keeps its layout.
    if (!IsDescribed(node) && !IsMainRunning() && !IsRetrieved()) {
      // The columns pair by name: a pair without a row key has them too.
      if (DescribeTables(false) != 0) return nullptr;
    } else if (!NameTables(false)) {
      // On this path the description is kept and only the table names are set again, without
      // reading the identity columns.
      return nullptr;
    }
    if (m_pColSettings->Set(node, 0) < 0) return nullptr;
    // Bound again to the same result-set pair, Set keeps the pairs it read
    // before: they are read again from the current description.
    if (!m_pColSettings->IsRetrieved() && m_pColSettings->Retrieve(node, 0) < 0) {
      m_pColSettings->ResetData(0);
      return nullptr;
    }
    m_pColSettingsNode = node;
  }
  return m_pColSettings.get();
}

// Points into the side's own store. Null until the tables are described for the bound node, since
// the identity read earlier may belong to another table, and null for a missing side.
CDOstrelTableIdentityType* COstrelCmpTableData::GetColIdentityType(int side) {
  NODE* node = GetNode();
  CDOstrelCmpTableData* d = GetDoTableData(side);
  if (!d || !IsDescribed(node) || node->IsMissingSide(side)) return nullptr;
  return &d->GetDoIdentType();
}

void COstrelCmpTableData::SetColIdentityPreset(int side, bool found, const std::string& column, int16_t type) {
  if (CDOstrelCmpTableData* d = GetDoTableData(side)) d->SetIdentityPreset(found, column, type);
}

// Drops the presets of both sides, identity and key alike, so that the next description reads the
// tables themselves again.
void COstrelCmpTableData::ClearColPresets() {
  for (int s : {0, 1}) {
    if (CDOstrelCmpTableData* d = GetDoTableData(s)) d->ClearIdentityPreset();
    m_keyPreset[s].reset();
  }
}

// An empty list is still a preset: the side then counts as known to have no primary key, and
// DescribeTables goes straight on to its unique indexes.
void COstrelCmpTableData::SetColKeyPreset(int side, const std::vector<std::string>& key) {
  m_keyPreset[side & 1] = key;
}

// Null when the side holds no store of this type, which is why the callers test the result.
CDOstrelCmpTableData* COstrelCmpTableData::GetDoTableData(int side) const {
  return dynamic_cast<CDOstrelCmpTableData*>(GetDo(side));
}

// Null when the side's store has no connection at the moment; SideConnection then takes one from
// the facade.
CQVTr* COstrelCmpTableData::BoundConnection(int side) const {
  CDOstrelCmpTableData* d = GetDoTableData(side);
  return d ? d->GetTransObject() : nullptr;
}

COstrelNodeRsSchedule* COstrelCmpTableData::GetSyncSchedule(int side) const {
  CDOstrelCmpTableData* d = GetDoTableData(side);
  return d ? d->GetSyncSchedule() : nullptr;
}

// A kind that is unknown, or that only says table or view, is written as "Table"; any other kind
// gives its own label.
const char* COstrelCmpTableData::GetScriptAsXMLItemName(int side) const {
  COstrelCmpObjAncFcd* fcd = m_pTableFcd;
  const OBJECTTYPE& kind = fcd ? fcd->GetDBObjectType(side) : OBJECTTYPE::NONE;
  if (kind.Is(OBJECTTYPE::NONE) || kind.Is(OBJECTTYPE::TABLEVIEW)) return "Table";
  return kind.GetLabel();
}

// With an XML document as the engine, the side's identity is written into its stream first and the
// base class then scripts from it. A cancelled run counts as a failure: the result is only ever -1
// or 0.
int32_t COstrelCmpTableData::ScriptReseedIdentityColumn(COstrelScriptAs& engine, const IDENTITYCOL& handling,
                                                        uint32_t options) {
  if (auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(&engine)) {
    const int side = doc->GetScriptSide() & 1;
    CDOstrelCmpTableData* d = GetDoTableData(side);
    if (!d) return -1;
    const CDOstrelCmpTableData::tagIdentityInfo info = d->GetIdentityInfo();
    if (CDOstrelCmpTableData::ScriptNodeAsXML(side, GetNode(), doc->GetXMLStream(), 0, &info, engine.GetTrans()) <
        0)
      return -1;
    // The engine scripts the reseed from this XML.
    doc->SetScriptedAsXML(true);
  }
  const int32_t rc = COstrelCmpNodeData::ScriptReseedIdentityColumn(engine, handling, options);
  return rc < 0 || (rc & CQVThread::ResultCanceled) ? -1 : 0;
}

// Works only for an engine that is also an XML document, because the document tells which side is
// scripted; otherwise -1.
int32_t COstrelCmpTableData::ScriptTableAsXML(COstrelScriptAs& engine, uint32_t partFilter) {
  auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(&engine);
  CDOstrelCmpTableData* d = doc ? GetDoTableData(doc->GetScriptSide() & 1) : nullptr;
  return d ? d->ScriptTableAsXML(engine, partFilter) : -1;
}

// On the UI thread the work is passed to RefreshSettingsThread; on any other thread it is done
// here. The node is acquired before anything is reset and released last, so it outlasts the
// rebinding. The code returned is that of Set, not of the read that may follow.
int32_t COstrelCmpTableData::RefreshSettings(uint32_t flags) {
  if (CQVThread::IsUIThread()) return RefreshSettingsThread(flags);
  NODE* node = GetNode();
  if (!node) return -1;
  node->Acquire();
  LockNodeWrite();
  // The key and the column pairs are read again with the settings: the
  // comparisons that hold them start over too.
  Reset();
  if (auto* table = dynamic_cast<IOstrelCmpTableFcd*>(m_pTableFcd)) {
    // Bound again to the same node they would keep their rows.
    for (COstrelCmpBase* c : {m_pTableFcd->GetCmpBase(SYNCID::CMPTABLE_PK), table->GetCmpTableIndex(),
                              table->GetCmpTableCol()})
      if (c) {
        c->Reset();
        c->ResetData();
      }
  }
  // With a facade the whole set of comparisons is bound through it; without one only this
  // comparison is.
  const int32_t rc = m_pTableFcd ? m_pTableFcd->Set(node, 0) : Set(node, 0);
  ReleaseNodeWrite();
  // The read starts only after the node's write lock is released, and only when bit 0x1 asks for
  // it and Set neither failed nor was cancelled.
  if (rc >= 0 && !(rc & CQVThread::ResultCanceled) && (flags & 0x1)) Retrieve(node, 1);
  node->Release(0);
  return rc;
}

// Binds and reads the facade's comparison of incoming foreign keys first, then lets it write the
// script for the document's side. A missing document, facade, comparison or node gives -1, and so
// does a cancelled read.
int32_t COstrelCmpTableData::ScriptSelfReferenceFK(COstrelScriptAs& engine, const FKCONSTRAINT& handling,
                                                   uint32_t options) {
  auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(&engine);
  auto* table = dynamic_cast<IOstrelCmpTableFcd*>(m_pTableFcd);
  auto* fk = table ? dynamic_cast<COstrelCmpTableFKAnc*>(table->GetCmpTableFKIn()) : nullptr;
  NODE* node = GetNode();
  if (!doc || !fk || !node) return -1;
  if (fk->Set(node, 0) < 0) return -1;
  const int32_t rc = fk->Retrieve(node, 0x40);
  if (rc < 0 || (rc & CQVThread::ResultCanceled)) return -1;
  return fk->ScriptSelfReferenceFK(doc->GetScriptSide() & 1, engine, doc->GetXMLStream(), handling,
                                   SCRIPTAS_SQL_OPTION(options));
}

// The counterpart for outgoing foreign keys: same preconditions and same handling of a cancelled
// read, but it goes through GetCmpTableFKOut and scripts the child keys.
int32_t COstrelCmpTableData::ScriptForeignKeysAs(COstrelScriptAs& engine, uint32_t options) {
  auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(&engine);
  auto* table = dynamic_cast<IOstrelCmpTableFcd*>(m_pTableFcd);
  auto* fk = table ? dynamic_cast<COstrelCmpTableFKAnc*>(table->GetCmpTableFKOut()) : nullptr;
  NODE* node = GetNode();
  if (!doc || !fk || !node) return -1;
  if (fk->Set(node, 0) < 0) return -1;
  const int32_t rc = fk->Retrieve(node, 0x40);
  if (rc < 0 || (rc & CQVThread::ResultCanceled)) return -1;
  return fk->ScriptChildFK(doc->GetScriptSide() & 1, engine, doc->GetXMLStream(), SCRIPTAS_SQL_OPTION(options));
}

// ---- the sequence that feeds a side's identity ----------------------------------------------------

std::vector<std::string> COstrelCmpTableData::GetIdentityCandidateColumns(int side) const {
  std::vector<std::string> out;
  CDOstrelCmpTableData* d = GetDoTableData(side & 1);
  if (!d) return out;
  // The side's product decides which types a sequence can feed.
  const DBMSTYPE* dbms = &GetDBMSType(side & 1);
  for (uint32_t c = 0; c < d->GetDataObjectColCount(); ++c) {
    const auto* rs = d->IsResultSetCol(c) ? d->GetResultSetCol(int64_t{c}) : nullptr;
    if (!rs || !rs->m_pBCA) continue;
    tagDataTypeNameInfo info{};
    info.m_nDataType = rs->m_pBCA->m_nSQLType;
    info.m_nDecimalDigits = rs->m_pBCA->m_nDecimalDigits;
    if (dbms->IsIdentityIndirectSupport(info)) out.emplace_back(d->GetDataObjectColName(c));
  }
  return out;
}

namespace {

using IdentGetter = void (CDOstrelCmpTableData::*)(std::string&, bool&) const;
using IdentSetter = int32_t (CDOstrelCmpTableData::*)(const std::string&);

// The null flag is not passed on: the caller gets whatever text the getter left, and an empty
// string when the side has no store.
std::string IdentValue(const CDOstrelCmpTableData* d, IdentGetter get) {
  std::string text;
  bool isNull = true;
  if (d) (d->*get)(text, isNull);
  return text;
}

// A null value is written as an empty string; -1 means the side has no store to write to.
int32_t SetIdentValue(CDOstrelCmpTableData* d, IdentSetter set, const char* value) {
  return d ? (d->*set)(value ? value : "") : -1;
}

}  // namespace

std::string COstrelCmpTableData::GetPropertyIdentColumnName(int side) const {
  return IdentValue(GetDoTableData(side & 1), &CDOstrelCmpTableData::GetPropertyIdentColumnName);
}
std::string COstrelCmpTableData::GetPropertyIdentSeqSchem(int side) const {
  return IdentValue(GetDoTableData(side & 1), &CDOstrelCmpTableData::GetPropertyIdentSeqSchem);
}
std::string COstrelCmpTableData::GetPropertyIdentSeqName(int side) const {
  return IdentValue(GetDoTableData(side & 1), &CDOstrelCmpTableData::GetPropertyIdentSeqName);
}
int32_t COstrelCmpTableData::UpdatePropertyIdentColumnName(int side, const char* name) {
  return SetIdentValue(GetDoTableData(side & 1), &CDOstrelCmpTableData::UpdatePropertyIdentColumnName, name);
}
int32_t COstrelCmpTableData::UpdatePropertyIdentSeqSchem(int side, const char* name) {
  return SetIdentValue(GetDoTableData(side & 1), &CDOstrelCmpTableData::UpdatePropertyIdentSeqSchem, name);
}
int32_t COstrelCmpTableData::UpdatePropertyIdentSeqName(int side, const char* name) {
  return SetIdentValue(GetDoTableData(side & 1), &CDOstrelCmpTableData::UpdatePropertyIdentSeqName, name);
}

// Fills out with the schema's sequence names in sorted order. Returns 0 when the read succeeded, 1
// when the catalogue reported no data, and -1 on failure, on cancel or without a connection; out
// is emptied first, so it never keeps names from an earlier call.
int32_t COstrelCmpTableData::RetrieveSequenceNames(CQVTr* tr, const std::string& cat, const std::string& schem,
                                                   std::vector<std::string>& out) {
  out.clear();
  if (!tr) return -1;
  CDOstrelSeqLs seqs;
  seqs.SetTransObject(tr);
  uint64_t rows = 0;
  bool canceled = false;
  const int16_t rc = seqs.Retrieve(cat.c_str(), schem.c_str(), "%", rows, canceled);
  // Detached before the result is looked at, so that each return below leaves the connection to
  // the caller.
  seqs.ClearTransObject();
  if (canceled) return -1;
  if (!QVSqlOk(rc) && rc != SQL_NO_DATA) return -1;
  const int64_t col = seqs.GetColNumObjectName();
  if (col < 0) return rc == SQL_NO_DATA ? 1 : 0;
  // The ids are sorted instead of the rows because SequenceNameSort compares two rows by their
  // ids.
  std::vector<int64_t> ids;
  for (uint64_t i = 0; i < seqs.GetBaseCount(); ++i) ids.push_back(static_cast<int64_t>(seqs.GetRowID(i)));
  std::sort(ids.begin(), ids.end(), [&](int64_t a, int64_t b) { return seqs.SequenceNameSort(a, b); });
  for (int64_t id : ids) {
    std::string name = seqs.GetItemString(id, col);
    // Cuts the padding blanks: "SEQ_A  " has its last non-blank at 4, so everything from 5 on
    // goes. For a name of blanks only the search gives npos, npos + 1 wraps to 0 and the whole
    // text is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    out.push_back(std::move(name));
  }
  return rc == SQL_NO_DATA ? 1 : 0;
}

// The side is the lowest bit of the options' id, so id 3 means the right table. The pointer
// returned is into the caller's text and holds only until that string changes; it is empty, never
// null, when there is no node, no connection or no writable name.
const char* COstrelCmpTableData::GetSaveAsSQLTableName(std::string& text, const SAVEAS_SQL_ANC& options) {
  text.clear();
  NODE* node = GetNode();
  const int side = static_cast<int>(options.GetID() & 1);
  SideConnection conn(GetFcd(), side, BoundConnection(side));
  if (!node || !conn.tr) return text.c_str();
  const tagSchemObject& obj = node->GetSchemObject(side);
  // Each part goes through the same rule as the column names: a part that
  // cannot be written as an identifier leaves the whole name empty.
  std::string schema;
  if (options.IsSchemaPrefix() && !obj.m_strSchema.empty()) {
    schema = IOstrelSaveAsSQL::GetOutputColName(*conn.tr, obj.m_strSchema, options);
    if (schema.empty()) return text.c_str();
  }
  const std::string name = IOstrelSaveAsSQL::GetOutputColName(*conn.tr, obj.m_strName, options);
  if (name.empty()) return text.c_str();
  // With the prefix on, schema SALES and table ORDERS give SALES.ORDERS, each part quoted or not
  // as GetOutputColName decided; without a schema the name stands alone.
  text = schema.empty() ? name : schema + "." + name;
  return text.c_str();
}

// True when the column comparison finds a definition for the column through GetColumnDef; the text
// itself is not used. Whatever cannot be found out, from a missing store to a cancelled read,
// answers false.
bool COstrelCmpTableData::SaveAsGetInsertNullsIfSetting(uint32_t side, uint32_t column) {
  auto* table = dynamic_cast<IOstrelCmpTableFcd*>(m_pTableFcd);
  auto* cols = table ? dynamic_cast<COstrelCmpTableCol*>(table->GetCmpTableCol()) : nullptr;
  NODE* node = GetNode();
  CDOstrelCmpTableData* d = GetDoTableData(static_cast<int>(side & 1));
  if (!cols || !node || !d) return false;
  const char* name = d->GetDataObjectColName(column);
  if (!name) return false;
  if (!cols->IsRetrieved()) {
    // Set is skipped when the comparison already holds this node, and the read happens only once
    // for as long as it stays retrieved.
    if (cols->GetNode() != node && cols->Set(node, 0) < 0) return false;
    const int32_t rc = cols->Retrieve(node, 0);
    if (rc < 0 || (rc & CQVThread::ResultCanceled)) return false;
  }
  CDOstrelCmpTableCol* c = cols->GetDoCmpCol(static_cast<int>(side & 1));
  std::string def;
  return c && c->GetColumnDef(name, def);
}

// Brings both stores in line with the newly bound node. A failure on one side is remembered as -1
// but does not stop the other side or the reading of the stored row.
int32_t COstrelCmpTableData::OnBound(NODE* node) {
  // Cleared before anything else, so that after unbinding, or when no repository can be had, no
  // row of the previous node remains to be written to.
  m_pNodeRs->ResetRows();
  int32_t rc = 0;
  for (int s : {0, 1}) {
    CDOstrelCmpTableData* d = GetDoTableData(s);
    if (!d) continue;
    if (!node || node->IsMissingSide(s)) {
      // A side without a table, or no node at all, is marked as not available and gets no result
      // set.
      d->OnSetNA();
      continue;
    }
    const int32_t rs = node->GetRsOid(s);
    // The store is told of a change only when the id differs from the one it loaded; binding the
    // same result set again keeps what it has.
    if (rs != d->GetLoadedRsOid() && d->OnRsOidChanging(rs) != 0) rc = -1;
    d->OnSetNode(node);
  }
  // The node's stored row of its result-set pair, which a where-clause
  // change writes.
  if (node && !node->IsVirtual() && node->GetNodeNo() >= 0 && COstrelComFcd::Get()) {
    if (COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(0)) {
      // The connection is lent for this one read; m_pNodeRs holds the row afterwards but no
      // connection.
      m_pNodeRs->SetTransObject(tr);
      uint64_t count = 0;
      m_pNodeRs->RetrieveRow(node->GetNodeNo(), node->GetRsOid(0), node->GetRsOid(1), count);
      m_pNodeRs->ClearTransObject();
      COstrelComFcd::Get()->ReleaseRepository(tr, 0);
    }
  }
  return rc;
}

// No node is compared as -1 for every id, so null matches only when both stores also report -1 for
// their result set.
bool COstrelCmpTableData::IsEffectivelySet(const NODE* node) const {
  // Another node of the same pair and clauses shows the same rows.
  const NODE* mine = GetNode();
  for (int s : {0, 1}) {
    if ((node ? node->GetRsOid(s) : -1) != GetDoRsOid(s)) return false;
    if ((node ? node->GetWclOid(s) : -1) != (mine ? mine->GetWclOid(s) : -1)) return false;
  }
  return true;
}

// A side with no where clause has -1, the same value as no node.
int32_t COstrelCmpTableData::GetWclOid(int side) const {
  NODE* node = GetNode();
  return node ? node->GetWclOid(side) : -1;
}

std::string COstrelCmpTableData::GetWhereClauseText(int side) const {
  std::string text;
  if (CDOstrelCmpTableData* d = GetDoTableData(side)) d->GetWhereClauseText(text);
  return text;
}

// Attaches a clause to one side, or detaches it with a negative id. Returns 1 when the side
// already has that clause, a negative value on failure, and otherwise the result of the write.
int32_t COstrelCmpTableData::SetWhereClause(int32_t wclOid, const std::string& name, int side) {
  NODE* node = GetNode();
  if (!node) return -1;
  if (wclOid == node->GetWclOid(side)) return 1;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* tr = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!tr) return -1;
  m_pNodeRs->SetTransObject(tr);
  int32_t rc = m_pNodeRs->SetWhereClause(wclOid, side);
  m_pNodeRs->ClearTransObject();
  // A cancelled write is a positive code with the cancel bit set; it is rolled back like an error
  // and turned into -1, so that the caller does not take it for success.
  if (rc < 0 || (rc > 0 && (rc & CQVThread::ResultCanceled))) {
    tr->Rollback();
    rc = rc < 0 ? rc : -1;
  } else if (QVSqlFailed(tr->Commit())) {
    tr->Rollback();
    rc = -1;
  } else {
    // Memory follows the repository only after the commit: a failed write leaves the node, its
    // side name and the store with the clause that is still stored.
    node->SetWclOid(side, wclOid);
    node->SetSideName(side, wclOid < 0 ? std::string() : name);
    if (CDOstrelCmpTableData* d = GetDoTableData(side)) d->OnWhereClauseChange();
  }
  com->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  return rc;
}

// Returns the largest 64-bit value when no repository is available, so that the failure cannot be
// read as an unused clause.
uint64_t COstrelCmpTableData::GetWhereClauseUseCount(int32_t wclOid) const {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* tr = com ? com->AcquireRepository(0) : nullptr;
  if (!tr) return ~0ull;
  // A store of its own does the counting, so the node's row held in m_pNodeRs is not touched.
  CDOstrelNodeResultSet rs(tr);
  const uint64_t n = rs.GetWhereClauseUseCount(wclOid);
  rs.ClearTransObject();
  com->ReleaseRepository(tr, 0);
  return n;
}

// Deletes a clause that no other node uses, detaching it from this node first if needed. Count,
// detach and delete share one transaction; 0 means all of it was committed, and on -1 the node
// still has its clause.
int32_t COstrelCmpTableData::DeleteWhereClause(int side, uint64_t rowID) {
  NODE* node = GetNode();
  CDOstrelCmpTableData* d = GetDoTableData(side);
  const auto* row = d ? d->GetDoWcl().GetRowFromID(rowID) : nullptr;
  // The row id comes from the held list, so the row may be gone; a row whose clause id is null has
  // nothing in the repository to delete.
  if (!node || !row || row->ind_wcl_oid == SQL_NULL_DATA) return -1;
  const int32_t wcl = row->wcl_oid;
  const bool attached = node->GetWclOid(side) == wcl;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* tr = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!tr) return -1;
  // The one way out for every failure after the repository is taken. An empty text adds no message
  // here; the rollback comes before the release so that the connection goes back without open
  // changes.
  auto fail = [&](const std::string& text, const char* caption) {
    if (!text.empty()) CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), caption, 0, "DeleteItem", -1);
    tr->Rollback();
    com->ReleaseRepository(tr, DSPOOL::Whole);
    // The held rows follow the repository again.
    d->RefreshWcl();
    return -1;
  };
  // Counted inside the transaction that deletes, so that no node takes the
  // clause up between the count and the delete unseen.
  uint64_t uses = UINT64_MAX;
  {
    CDOstrelNodeResultSet rs(tr);
    uses = rs.GetWhereClauseUseCount(wcl);
    rs.ClearTransObject();
  }
  if (uses == UINT64_MAX) return fail("Failed to determine where clause use count.", "Delete where clause");
  // This node's own use does not block the delete. Attached with 1 use leaves 0 and goes on;
  // attached with 3 leaves 2 and is refused; not attached with 1 leaves 1 and is refused. The test
  // for uses > 0 keeps the unsigned subtraction from wrapping.
  const uint64_t others = uses - (attached && uses > 0 ? 1 : 0);
  if (others > 0)
    return fail("Where clause is used by " + std::to_string(others) +
                    " other node(s) and can not be deleted until detached from all other nodes ",
                "Delete where clause");
  if (attached) {
    m_pNodeRs->SetTransObject(tr);
    // The node's stored row lets go of the clause before the clause is deleted, so that the row
    // never refers to one that is gone.
    const int32_t rc = m_pNodeRs->SetWhereClause(-1, side);
    m_pNodeRs->ClearTransObject();
    if (rc != 0) return fail({}, nullptr);
  }
  CDOstrelWhereClause& held = d->GetDoWcl();
  held.SetTransObject(tr);
  const int16_t rc = held.DeleteWhereClause(rowID);
  held.ClearTransObject();
  if (QVSqlFailed(rc)) return fail({}, nullptr);
  if (QVSqlFailed(tr->Commit())) return fail("Failed to delete where clause", "Delete Error");
  com->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  // Only now, with the delete committed, does the node lose the clause and its side name, and the
  // store is told.
  if (attached) {
    node->SetWclOid(side, -1);
    node->SetSideName(side, std::string());
    d->OnWhereClauseChange();
  }
  return 0;
}

// Has the facade's key comparison read the primary keys of both tables. False is not an error for
// the caller: DescribeTables then asks the catalogue for each side.
bool COstrelCmpTableData::PrepareKeys() {
  NODE* node = GetNode();
  auto* pk = m_pTableFcd ? dynamic_cast<COstrelCmpTablePK*>(m_pTableFcd->GetCmpBase(SYNCID::CMPTABLE_PK)) : nullptr;
  // The key comparison names the facade's tables: a facade bound elsewhere
  // leaves the keys to the catalogue.
  if (!pk || !node || m_pTableFcd->GetNode() != node) return false;
  if (pk->Set(node, 0) < 0) return false;
  const int32_t rc = pk->Retrieve(node, 0);
  if (rc < 0 || (rc & CQVThread::ResultCanceled)) return false;
  // One side without key rows is enough to read the indexes too. Whether that read succeeds does
  // not change the answer, since the keys themselves are known by then.
  if (pk->GetRowCount(0) == 0 || pk->GetRowCount(1) == 0) {
    // A side without a primary key is keyed by an index: the indexes are
    // known along with the keys.
    if (auto* ix = dynamic_cast<COstrelCmpTableIndex*>(m_pTableFcd->GetCmpBase(SYNCID::CMPTABLE_INDEX)))
      if (ix->Set(node, 0) >= 0) ix->Retrieve(node, 0x40);
  }
  return true;
}

// True means the indexes could be read, even if none is unique and columns stays empty; false
// means the question could not be answered. DescribeTables needs the difference to tell a table
// without a key from a failed read.
bool COstrelCmpTableData::GetUniqueKey(int side, std::vector<std::string>& columns) {
  columns.clear();
  NODE* node = GetNode();
  SideConnection conn(GetFcd(), side, BoundConnection(side));
  if (!node || !conn.tr) return false;
  const tagSchemObject& obj = node->GetSchemObject(side);
  CQVSQLStatistics indexes;
  indexes.SetTransObject(conn.tr);
  uint64_t rows = 0;
  const int16_t rc =
      indexes.RetrieveUnique(obj.m_strCatalog.c_str(), obj.m_strSchema.c_str(), obj.m_strName.c_str(), rows);
  if (QVSqlOk(rc)) columns = indexes.GetLongestUniqueIndex();
  indexes.ClearTransObject();
  // No data is a valid answer: the table simply has no such index.
  return QVSqlOk(rc) || rc == SQL_NO_DATA;
}

// True with an empty list means the table has no primary key; false means there was no node or
// connection, or the catalogue read failed.
bool COstrelCmpTableData::GetPrimaryKey(int side, std::vector<std::string>& columns) {
  columns.clear();
  NODE* node = GetNode();
  SideConnection conn(GetFcd(), side, BoundConnection(side));
  if (!node || !conn.tr) return false;
  const tagSchemObject& obj = node->GetSchemObject(side);
  CQVSQLPrimaryKeys keys;
  keys.SetTransObject(conn.tr);
  uint64_t rows = 0;
  const int16_t rc = keys.Retrieve(obj.m_strCatalog.c_str(), obj.m_strSchema.c_str(), obj.m_strName.c_str(), rows);
  // The sequence number comes first in each pair, so that the plain sort below puts the columns in
  // key order: (2, LINE_NO) and (1, ORDER_ID) come out as ORDER_ID, LINE_NO.
  std::vector<std::pair<int16_t, std::string>> seq;
  for (uint64_t i = 0; QVSqlOk(rc) && i < keys.GetBaseCount(); ++i) {
    const auto* r = keys.GetRow(i);
    if (r && r->column_name_ind != SQL_NULL_DATA) seq.emplace_back(r->key_seq, r->column_name);
  }
  keys.ClearTransObject();
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return false;
  std::sort(seq.begin(), seq.end());
  for (auto& [n, name] : seq) columns.push_back(std::move(name));
  return true;
}

// Builds one settings row for each named column of a side. Key is the list both sides pair their
// rows by; own is what keys this side alone, and alternate says that own is a unique index and not
// a primary key. The rows belong to m_vRows and the store gets plain pointers to them.
void COstrelCmpTableData::MakeRows(int side, const CQVSQLColumns& mine, const CQVSQLColumns& other,
                                   const std::vector<std::string>& key, const std::vector<std::string>& own,
                                   bool alternate) {
  auto& rows = m_vRows[side & 1];
  // This frees the rows of the last description, so the stores must have let go of them already,
  // as DescribeTables sees to.
  rows.clear();
  std::vector<SettingsEntry> entries;
  for (uint64_t i = 0; i < mine.GetRowCount(); ++i) {
    const tagQVSQLColumnsRow& c = *mine.GetRow(i);
    if (c.column_name_ind == SQL_NULL_DATA) continue;
    // Each row is allocated separately so that its address stays the same while the vector grows;
    // entries keeps the bare pointer.
    auto r = std::make_unique<SettingsRow>();
    SettingsRow::InitFromColumn(*r, c, static_cast<int32_t>(i + 1));
    // The other side's column of the same name (case ignored), when it has one.
    for (uint64_t j = 0; j < other.GetRowCount(); ++j) {
      const tagQVSQLColumnsRow& o = *other.GetRow(j);
      if (o.column_name_ind == SQL_NULL_DATA || strcasecmp(o.column_name, c.column_name) != 0) continue;
      SettingsRow::CopyText(r->column_name_other, r->column_name_other_ind, o.column_name, o.column_name_ind);
      break;
    }
    // The pairing key may come from the other table, so its names are matched without regard to
    // case. With the key ORDER_ID, LINE_NO, the column line_no gets sequence 2; columns outside
    // the key keep a null sequence.
    for (size_t k = 0; k < key.size(); ++k)
      if (strcasecmp(key[k].c_str(), c.column_name) == 0)
        r->key_seq = static_cast<int16_t>(k + 1), r->key_seq_ind = sizeof(int16_t);
    // The side's own key as the settings list shows it: a primary key, or
    // the unique index that stands in for one.
    for (size_t k = 0; k < own.size(); ++k)
      if (own[k] == c.column_name) {
        r->rs_key_seq = static_cast<int16_t>(k + 1), r->rs_key_seq_ind = sizeof(int16_t);
        // For a unique index pk_seq stays null, so that the column is not shown as part of a
        // primary key.
        if (!alternate) r->pk_seq = r->rs_key_seq, r->pk_seq_ind = sizeof(int16_t);
      }
    // The entry keeps the column's index i as its id, so an unnamed column that was skipped leaves
    // a gap and does not shift the ids after it.
    entries.emplace_back(i, r.get());
    rows.push_back(std::move(r));
  }
  SetSettingsRows(side, std::move(entries));
}

namespace {

// The settings' row of a side's column of that name, with its item id; none
// when the settings do not know the column.
std::pair<uint64_t, tagTDOstrelCmpSettingsBuf*> FindColSettingsRow(COstrelCmpSettings& settings, int side,
                                                                   const char* name) {
  const uint64_t items = settings.GetItemCountBase();
  for (uint64_t i = 0; i < items; ++i)
    if (tagTDOstrelCmpSettingsBuf* r = settings.GetRowFromItemID(side, i);
        r && r->column_name_ind != SQL_NULL_DATA && strcmp(r->column_name, name) == 0)
      return {i, r};
  // 0 is also the id of the first item, so callers must test the pointer and not the id.
  return {0, nullptr};
}

}  // namespace

// Lets the stores use the rows of the column settings already held, if those were read for this
// node. False leaves the rows from MakeRows in place.
bool COstrelCmpTableData::TakeColSettings(const NODE* node) {
  COstrelCmpSettings* settings = m_pColSettings.get();
  if (!settings || !settings->IsRetrieved() || settings->GetNode() != node) return false;
  // Every column of the new description must have its pair's row: a column
  // the settings do not know yet leaves the defaults until they are paired
  // again.
  std::vector<SettingsEntry> taken[2];
  // Every column of both sides is looked up before anything is handed over, so one unknown name
  // cannot leave the sides with a mix of settings rows and default rows.
  for (int s : {0, 1})
    for (const auto& row : m_vRows[s]) {
      const SettingsEntry found = FindColSettingsRow(*settings, s, row->column_name);
      if (!found.second) return false;
      taken[s].push_back(found);
    }
  for (int s : {0, 1}) SetSettingsRows(s, std::move(taken[s]));
  return true;
}

// Copies the stored settings over the default rows, the fallback when the held settings could not
// be taken. It has no result: if the read fails or a column is unknown, the defaults stand.
void COstrelCmpTableData::TakeStoredColSettings(NODE* node) {
  // Read apart from the window's settings: the description may run on the
  // comparison's thread while the window holds its own.
  COstrelCmpSettings stored(&GetSettingsSubject());
  // The read asks for the layout just described, which stays handed over
  // to the comparison's own first ask.
  const bool fresh = m_bDescribedFresh;
  const int32_t rc = stored.Set(node, 0);
  // GetResultSetInfo clears the flag when it hands out the layout. Without putting it back, the
  // comparison's own first ask would go to the base class for the columns once more.
  m_bDescribedFresh = fresh;
  if (rc < 0 || !stored.IsRetrieved()) return;
  // The matches are collected first and copied only when complete, so that a missing column
  // changes no row at all.
  std::vector<std::pair<SettingsRow*, const SettingsRow*>> pairs;
  for (int s : {0, 1})
    for (const auto& row : m_vRows[s]) {
      const SettingsRow* found = FindColSettingsRow(stored, s, row->column_name).second;
      if (!found) return;
      pairs.emplace_back(row.get(), found);
    }
  // The rows stay the comparison's own: the read settings go with this call.
  for (auto& [own, from] : pairs) {
    // The control part belongs to the row being overwritten, so it is saved around the copy; all
    // other fields take the stored values.
    const tagRowCtrl ctrl = own->ctrl;
    *own = *from;
    own->ctrl = ctrl;
  }
}

// Reads names, identity, columns and keys of both tables and makes the settings rows from them;
// returns 0, or -1 with a message left on most paths. With keyed false a pair without any key is
// accepted, which is enough to pair columns but not rows. Rows held from an earlier run are
// dropped, even if the description then fails.
int32_t COstrelCmpTableData::DescribeTables(bool keyed) {
  NODE* node = GetNode();
  COstrelFcd* fcd = GetFcd();
  if (!node || !fcd) {
    ReportTableFailure("The table comparison is not bound to a table pair", "DescribeTables");
    return -1;
  }
  // The stores read the rows about to be replaced: they let go of them first.
  ResetData(RESET_FREE);
  for (int s : {0, 1}) GetDoDyn(s)->ClearDataObject();
  // Until it succeeds the pair counts as not described: the identity rows
  // read below are this node's.
  m_pDescribedNode = nullptr;
  m_bDescribedFresh = false;
  if (!NameTables(true)) return -1;
  // The primary keys come from the facade's comparison of them when it can
  // read them, else from the catalogue, unless a many-table read handed
  // them over for every present side.
  const bool preset = (node->IsMissingSide(0) || m_keyPreset[0]) && (node->IsMissingSide(1) || m_keyPreset[1]);
  // Skipped when the keys were handed over, which saves the reads behind the key and index
  // comparisons.
  const bool keysRead = !preset && PrepareKeys();
  auto* pkCmp = keysRead ? dynamic_cast<COstrelCmpTablePK*>(m_pTableFcd->GetCmpBase(SYNCID::CMPTABLE_PK)) : nullptr;
  for (auto& d : m_pDescribed)
    if (d)
      d->ResetRows(false);
    else
      d = std::make_unique<CQVSQLColumns>();
  // The column lists are members and are reused from call to call, because GetResultSetInfo copies
  // from them after this function has returned.
  CQVSQLColumns* cols[2] = {m_pDescribed[0].get(), m_pDescribed[1].get()};
  std::vector<std::string> key[2];
  bool alternate[2] = {false, false};
  for (int s : {0, 1}) {
    GetDoDyn(s)->SetAKKeySeq(false);
    // A missing side keeps an empty key and an empty column list, so its columns simply find no
    // partner.
    if (node->IsMissingSide(s)) continue;
    bool keyOk = true;
    if (preset) {
      // Each present side has a value here, since preset is true only if every side is either
      // missing or handed over.
      key[s] = *m_keyPreset[s];
    } else if (pkCmp) {
      std::vector<std::pair<std::string, int16_t>> pairs;
      pkCmp->GetPrimaryKey(s, pairs);
      // Sorted by sequence number, because the position of a name in the list becomes its key
      // sequence in MakeRows.
      std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
      for (auto& p : pairs) key[s].push_back(std::move(p.first));
    } else {
      keyOk = GetPrimaryKey(s, key[s]);
    }
    if (GetDoDyn(s)->GetResultSetInfo(*cols[s]) != 0 || !keyOk) {
      ReportTableFailure(std::string("Failed to describe the ") + SideName(s) + " table " +
                             GetNodeResultSet(s)->GetSQLTableName(),
                         "DescribeTables");
      return -1;
    }
    // Without a primary key the longest unique index keys the rows.
    if (key[s].empty()) {
      // A view has no indexes to tell: unkeyed, its columns still pair.
      if (!GetUniqueKey(s, key[s]) && keyed) {
        ReportTableFailure(std::string("Failed to read the indexes of the ") + SideName(s) + " table",
                           "DescribeTables");
        return -1;
      }
      // Set only when an index was really found; a side left without any key is not marked as
      // keyed by one.
      alternate[s] = !key[s].empty();
      GetDoDyn(s)->SetAKKeySeq(alternate[s]);
    }
  }
  // Rows pair by the key of the left table, else of the right one.
  const std::vector<std::string>& pk = key[0].empty() ? key[1] : key[0];
  // An empty list means that neither side had a primary key or unique index.
  if (pk.empty() && keyed) {
    ReportTableFailure("Neither table has a primary key or a unique index to pair the rows by: " +
                           GetNodeResultSet(0)->GetSQLTableName() + ", " + GetNodeResultSet(1)->GetSQLTableName(),
                       "DescribeTables");
    return -1;
  }
  // Both sides get the same pairing key but each its own key for display. If the left has primary
  // key ORDER_ID and the right only a unique index on ORDER_NO, both tables pair by ORDER_ID,
  // while the right side's rs_key_seq marks ORDER_NO.
  for (int s : {0, 1}) MakeRows(s, *cols[s], *cols[s ^ 1], pk, key[s], alternate[s]);
  const bool taken = TakeColSettings(node);
  // The column pairs made from the old description are paired again when
  // the column comparison next asks.
  m_pColSettingsNode = nullptr;
  m_pDescribedNode = node;
  for (int s : {0, 1}) m_nDescribedRs[s] = node->GetRsOid(s);
  m_bDescribedFresh = true;
  // Must come after the node is marked as described: reading the stored settings asks for the
  // layout, and GetResultSetInfo hands over the one just read only for a described node.
  if (!taken) TakeStoredColSettings(node);
  return 0;
}

// The node alone is not enough: the same node bound to another result set on either side counts as
// not described.
bool COstrelCmpTableData::IsDescribed(const NODE* node) const {
  return node && node == m_pDescribedNode && node->GetRsOid(0) == m_nDescribedRs[0] &&
         node->GetRsOid(1) == m_nDescribedRs[1];
}

// Supplies the columns of both sides with their key sequences. Right after DescribeTables they are
// copied from its lists; later asks go to the base class.
int32_t COstrelCmpTableData::GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t flags) {
  CQVSQLColumns* cols[2] = {&side0, &side1};
  int32_t rc = 0;
  if (m_bDescribedFresh && IsDescribed(GetNode())) {
    // The tables were described a moment ago, for this pair's layout.
    m_bDescribedFresh = false;
    // The name map is built after all rows are in, so that it covers the whole list.
    for (int s : {0, 1}) {
      cols[s]->ResetRows();
      CQVSQLColumns& from = *m_pDescribed[s];
      for (uint64_t i = 0; i < from.GetRowCount(); ++i) cols[s]->AddRow(&from, from.GetRow(i), 0);
      cols[s]->BuildMap(cols[s]->m_colColumnName, 0);
    }
  } else {
    rc = COstrelCmpNodeData::GetResultSetInfo(side0, side1, flags);
  }
  // Without a valid description the key rows may belong to other tables, so the columns are
  // returned without keys.
  if (rc < 0 || !IsDescribed(GetNode())) return rc;
  // A select names no key: each side's columns take the keys the tables
  // were described with (the primary key, or the unique index for one).
  for (int s : {0, 1})
    for (const auto& row : m_vRows[s]) {
      if (row->column_name_ind == SQL_NULL_DATA) continue;
      for (uint64_t i = 0; i < cols[s]->GetRowCount(); ++i) {
        tagQVSQLColumnsRow* c = cols[s]->GetRow(i);
        if (c->column_name_ind == SQL_NULL_DATA || strcmp(c->column_name, row->column_name) != 0) continue;
        c->pk_seq = row->pk_seq, c->pk_seq_ind = row->pk_seq_ind;
        c->rs_key_seq = row->rs_key_seq, c->rs_key_seq_ind = row->rs_key_seq_ind;
        break;
      }
    }
  return rc;
}

// Gives each side's result set the table name as its own connection writes it, and on request
// reads the identity column over the same connection. A missing side gets an empty name; a present
// one without a connection or a name fails the whole call.
bool COstrelCmpTableData::NameTables(bool readIdentity) {
  NODE* node = GetNode();
  COstrelFcd* fcd = GetFcd();
  if (!node || !fcd) return false;
  for (int s : {0, 1}) {
    std::string name;
    if (!node->IsMissingSide(s)) {
      SideConnection conn(fcd, s, BoundConnection(s));
      if (conn.tr) {
        tagDBObject obj;
        node->GetSchemObject(s).CopyTo(obj);
        conn.tr->GetSQLSchObjName(name, obj, 0, nullptr);
      }
      if (conn.tr && readIdentity) {
        const tagSchemObject& o = node->GetSchemObject(s);
        GetDoTableData(s)->ReadIdentityType(*conn.tr, o.m_strCatalog, o.m_strSchema, o.m_strName);
      }
      if (name.empty()) {
        ReportTableFailure(std::string("The ") + SideName(s) + " table cannot be named on its connection",
                           "DescribeTables");
        return false;
      }
    }
    GetNodeResultSet(s)->SetSQLTable(name);
  }
  return true;
}

// Tells whether one side can be read again on its own. If only the left is pending the answer is
// SkipRight, if only the right SkipLeft. With both or neither pending, another node, no rows yet
// or a run in progress it is 0, which means no partial read.
uint32_t COstrelCmpTableData::GetRereadFlags(const NODE* node) const {
  if (!node || node != GetNode() || !IsRetrieved() || IsMainRunning()) return 0;
  CDOstrelCmpTableData* d[2] = {GetDoTableData(0), GetDoTableData(1)};
  if (!d[0] || !d[1] || d[0]->IsRereadPending() == d[1]->IsRereadPending()) return 0;
  return d[0]->IsRereadPending() ? RETRIEVE::SkipRight : RETRIEVE::SkipLeft;
}

int32_t COstrelCmpTableData::Retrieve(NODE* node, uint32_t flags) {
  // A reread must not go through DescribeTables, which would drop the rows of the side that is
  // kept.
  if (const uint32_t reread = GetRereadFlags(node)) return COstrelCmpDyn::Retrieve(node, flags | reread);
  if (DescribeTables() != 0) return -1;
  return COstrelCmpDyn::Retrieve(node, flags);
}

// Starts the read on a thread, but describes and lays out the tables on the calling thread first,
// so that those failures come back as -1 before any thread exists. While a run is in progress both
// steps are skipped and the base class gets the call as it is.
int32_t COstrelCmpTableData::StartRetrieve(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                                           uint32_t flags) {
  // Cleared at once, so that the caller finds no thread after an early return.
  if (thread) *thread = nullptr;
  const uint32_t reread = GetRereadFlags(node);
  if (reread) {
    flags |= reread;
  } else if (!IsMainRunning()) {
    // The node must be bound before the description, because DescribeTables works on the bound
    // node and takes none as an argument.
    if (GetNode() != node && COstrelCmpNodeData::Set(node, 0) != 0) return -1;
    if (DescribeTables() != 0) return -1;
    // Laid out now, the retrieve thread finds the node bound and keeps them.
    if (SetUpSides() != 0) {
      ReportTableFailure("Failed to set up the sides of the table comparison", "StartRetrieve");
      return -1;
    }
  }
  return COstrelCmpDyn::Retrieve(node, go, thread, param, flags);
}

