/*
 * Builds the rows of a folder comparison in two stages. ReadItems walks the child nodes once and
 * queues an item for each side that has a result set; Retrieve later turns one side's queue into
 * rows, using the columns that GetResultSetInfo laid out and OnSetDataObject located. The queue is
 * what joins the stages. ReadItems appends to it and neither Retrieve nor ResetData empties it, so
 * ClearPending has to come before a fresh read.
 */
#include "tlymcob/retrieve/dostrelcmpfolder.h"

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/iostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmpfolder.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymrdo/tables/ostrelwhereclause.h"

const char* const CDOstrelCmpFolder::szCN_object_type_description = "type";
const char* const CDOstrelCmpFolder::szCN_clause_name = "wcl name";
const char* const CDOstrelCmpFolder::szCN_clause_text = "where clause";
const char* const CDOstrelCmpFolder::szCN_item_id = "item_id";
const char* const CDOstrelCmpFolder::szCN_name = "name";
const char* const CDOstrelCmpFolder::szCN_subtype = "subtype_code";
const char* const CDOstrelCmpFolder::szCN_signature = "signature";

CDOstrelCmpFolder::CDOstrelCmpFolder(COstrelCmpFolder* cmp, uint32_t side)
    : MXFcdItemIdentity(cmp, side), m_pCmpFolder(cmp) {}

const OBJECTTYPE& CDOstrelCmpFolder::GetObjectType() const { return OBJECTTYPE::Item; }
const SQLRSTYPE& CDOstrelCmpFolder::GetSQLRSType() const { return SQLRSTYPE::Folder; }

// ---- the layout --------------------------------------------------------------------------------------

int32_t CDOstrelCmpFolder::GetResultSetInfo(CQVSQLColumns& columns) {
  // Clearing first lets the layout be rebuilt on each call; a side that is not available ends up
  // with no columns.
  columns.ResetRows(false);
  if (IsSetNA()) return 0;
  COstrelFcd* fcd = GetCmpDyn() ? GetCmpDyn()->GetFcd() : nullptr;
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(GetSideIndex()) : nullptr;
  // Stays null when the side has no pool or connection, and the catalog and schema columns are
  // then left out. The seven columns from the name onward are added in either case.
  const CQVTr* tr = pool ? pool->GetDs() : nullptr;
  int32_t ordinal = 1;
  auto add = [&](const char* label, int16_t type, const char* typeName, int64_t size) {
    return AddResultSetInfoRow(columns, label, type, typeName, ordinal, 0, size);
  };
  // The label is the data source's own term for a catalog, so this column's name can differ
  // between the two sides.
  if (tr && tr->IsObjectCatSupported()) add(tr->GetCatalogTerm(), SQL_VARCHAR, VARCHAR, 520);
  if (tr && tr->IsSchemaNameSupported()) add(tr->GetSchemaTerm(), SQL_VARCHAR, VARCHAR, 256);
  add(szCN_name, SQL_VARCHAR, VARCHAR, 256);
  add(szCN_clause_name, SQL_VARCHAR, VARCHAR, 120);
  add(szCN_clause_text, SQL_LONGVARCHAR, TEXT, 0);
  add(szCN_object_type_description, SQL_VARCHAR, VARCHAR, 128);
  add(szCN_subtype, SQL_VARCHAR, VARCHAR, 60);
  add(szCN_signature, SQL_VARCHAR, VARCHAR, 512);
  // The item's position is the only key of folder rows.
  if (tagQVSQLColumnsRow* r = add(szCN_item_id, SQL_SIZE_T_INT, SIZE_T_INT, 0)) {
    int16_t key = 1;
    columns.AdjustKeySeq(r, key);
  }
  // Hidden columns still belong to the result: the key, the signature and the subtype are read
  // from them.
  for (const char* hidden : {szCN_subtype, szCN_signature, szCN_item_id}) AddDefaultHide(hidden);
  // Comes after the last add so that the map covers all columns.
  columns.BuildMap(columns.m_colColumnName, 0);
  return 0;
}

void CDOstrelCmpFolder::OnResetDataObject() {
  CDOstrelCmpSchObjBase::OnResetDataObject();
  // These numbers belong to the old layout. Catalog and schema columns may come or go with the
  // connection and shift the ones behind them.
  m_nColType = m_nColClauseName = m_nColClauseText = m_nColItemID = -1;
}

void CDOstrelCmpFolder::OnSetDataObject() {
  CDOstrelCmpSchObjBase::OnSetDataObject();
  if (IsSetNA() || !GetCmpDyn() || !GetCmpDyn()->GetFcd()) return;
  m_nColType = GetResultSetCol(szCN_object_type_description, true);
  m_nColClauseName = GetResultSetCol(szCN_clause_name, true);
  m_nColClauseText = GetResultSetCol(szCN_clause_text, true);
  m_nColItemID = GetResultSetCol(szCN_item_id, true);
  // The repository names no columns of folder rows: a procedure item is
  // known by its signature, a table item by its type.
  SetColNumObjectSig(GetResultSetCol(szCN_signature, true));
  SetColNumObjectSubtype(GetResultSetCol(szCN_subtype, true));
  SetValueMap(m_nColClauseName, "", std::map<std::string, std::string>{});
  SetValueMap(m_nColClauseText, "", std::map<std::string, std::string>{});
}

// ---- rows ----------------------------------------------------------------------------------------------

void CDOstrelCmpFolder::ResetData(uint32_t flags) {
  // Only the count restarts here. The queued items stay, so Retrieve can build the rows again
  // without another walk of the tree.
  m_nRetrieved = 0;
  CDOstrelCmpSchObjBase::ResetData(flags);
}

// Reads back the node pointer that Retrieve stored in the row's control data. A negative or
// unknown row gives null; the row does not own the node.
NODE* CDOstrelCmpFolder::GetRowNode(int64_t rowID) const {
  const RowT* row = rowID >= 0 ? GetRowFromIDChecked(rowID) : nullptr;
  return row ? static_cast<NODE*>(GetRowCtrl(row)->m_pTag) : nullptr;
}

int32_t CDOstrelCmpFolder::Retrieve(uint64_t& count) {
  count = 0;
  if (IsSetNA()) return 0;
  // The layout must exist before the column numbers below are read, so a missing one is set up
  // first.
  if (!HasResultSet() && SetDataObject() != 0) return -1;
  const int64_t cat = GetColNumObjectCat(), schem = GetColNumObjectSchem(), name = GetColNumObjectName(),
                sig = GetColNumObjectSig(), subtype = GetColNumObjectSubtype();
  // Each exit from here on has to pop this status, the failure inside the loop included.
  PushStatus(DO_STATUS::FETCHING);
  ReserveRows(m_vPending.size());
  for (const tagItem& item : m_vPending) {
    RowT* row = AddRow();
    if (!row) {
      PopStatus(DO_STATUS::FETCHING);
      return -1;
    }
    // Catalog and schema are written only where ReadItems found the side to support them, since
    // otherwise the layout has no such columns.
    if (item.hasCat) SetItemNillIsNull(row, cat, item.cat.c_str());
    if (item.hasSchem) SetItemNillIsNull(row, schem, item.schem.c_str());
    // A query or folder keeps even an empty name as a value, whereas an object's empty name
    // becomes null.
    if (item.keepName)
      SetItem(row, name, item.name);
    else
      SetItemNillIsNull(row, name, item.name.c_str());
    SetItemNillIsNull(row, sig, item.sig.c_str());
    SetItemNillIsNull(row, m_nColClauseName, item.wclName.c_str());
    // The flag separates an empty clause text, which is stored, from one that is null or was not
    // read, which leaves the cell unset.
    if (item.hasWclText) SetItem(row, m_nColClauseText, item.wclText);
    SetItemNillIsNull(row, subtype, item.subtype.c_str());
    SetItemNillIsNull(row, m_nColType, item.type.c_str());
    SetItemInteger(row, m_nColItemID, static_cast<int32_t>(item.itemID), sizeof(int64_t));
    // The link back to the tree, which GetRowNode relies on.
    GetRowCtrl(row)->m_pTag = item.node;
  }
  PopStatus(DO_STATUS::FETCHING);
  m_nRetrieved = m_vPending.size();
  // The caller's count is taken from the stored rows, after the fetching status has ended, and
  // handed on to OnRetrieve.
  count = GetBaseCount();
  return OnRetrieve(count, 0);
}

// Reads both sides in a single walk so that they share positions. A stop leaves the items read so
// far in the queues and still returns 0; the flag is only ever set here, so the caller must clear
// it beforehand.
int32_t CDOstrelCmpFolder::ReadItems(COstrelCmpFolder& cmp, const std::vector<NODE*>& children, CQVThread* thread,
                                     bool& stopped) {
  CDOstrelCmpFolder* d[2] = {cmp.GetDoCmpFolder(0), cmp.GetDoCmpFolder(1)};
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* rep = com ? com->AcquireRepository(0) : nullptr;
  // Returns before anything is queued. Past this point the loop ends only normally or by break, so
  // the release at the end is reached.
  if (!rep) return -1;
  CDOstrelWhereClause wcl(rep);
  COstrelFcd* fcd = cmp.GetFcd();
  bool useCat[2] = {false, false}, useSchem[2] = {false, false};
  for (int s : {0, 1}) {
    COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(s) : nullptr;
    const CQVTr* tr = pool ? pool->GetDs() : nullptr;
    // Settled once per side before the loop, by the same tests that GetResultSetInfo uses, so
    // items and columns agree.
    useCat[s] = tr && tr->IsObjectCatSupported();
    useSchem[s] = tr && tr->IsSchemaNameSupported();
    if (d[s]) d[s]->m_vPending.reserve(children.size());
  }
  for (size_t i = 0; i < children.size(); ++i) {
    if (thread && thread->IsStopSignaled()) {
      stopped = true;
      break;
    }
    NODE* node = children[i];
    if (node->IsVirtualUninitialized() && fcd) {
      // Never cut short: a half-made node would stay so.
      if (thread) thread->PushStopSignaledCheck(false);
      // Has to precede the reads below, which take the node's types, result set ids and names.
      fcd->InitVirtualNode(node);
      if (thread) thread->PopStopSignaledCheck();
    }
    // One side being an object is enough for both to be read as objects.
    const bool object = node->GetRsType(0).IsObject() || node->GetRsType(1).IsObject();
    for (int s : {0, 1}) {
      if (!d[s]) continue;
      if (node->GetRsOid(s) == -1) {
        // The expected number drops by one for a child missing on this side: three children with
        // one absent leave 2, if it began at 3.
        d[s]->SetRetrieveItemCount(d[s]->GetRetrieveItemCount() - 1);
        continue;
      }
      tagItem item;
      // The position among all children, not within the queue. With children 0, 1 and 2 and child
      // 1 missing on side 1, that side queues 0 and 2, so child 2 still pairs with its
      // counterpart.
      item.itemID = static_cast<int64_t>(i);
      item.node = node;
      if (object) {
        const tagSchemObject& so = node->GetSchemObject(s);
        item.hasCat = useCat[s];
        item.hasSchem = useSchem[s];
        item.cat = so.m_strCatalog;
        item.schem = so.m_strSchema;
        item.name = so.m_strName;
        item.sig = so.m_strSignature;
        if (node->GetWclOid(s) != -1) {
          // The name is kept even if the text below cannot be read.
          item.wclName = node->GetWclName(s);
          uint64_t rows = 0;
          const int16_t rc = wcl.RetrieveByWclOid(node->GetWclOid(s), rows);
          const auto* row = rows == 1 ? wcl.GetRow(0) : nullptr;
          // Return codes 0 and 1 are ODBC success, with or without information. The text is taken
          // only from a single matching row whose clause is not null.
          if (rc < 2 && row && row->ind_clause_text != SQL_NULL_DATA && row->clause_text) {
            item.wclText = row->clause_text;
            item.hasWclText = true;
          }
        }
      } else {
        // A query can be named differently on each side; other nodes here use the one name they
        // have for both.
        item.name = node->GetRsType(s).Is(RSTYPE::QUERY) ? node->GetName(s) : node->GetName();
        item.keepName = true;
      }
      item.subtype = node->GetSubtype(s);
      node->GetTypeDescription(s, item.type);
      d[s]->m_vPending.push_back(std::move(item));
    }
  }
  // The where-clause reader was built on this connection, so it lets go before the connection is
  // handed back.
  wcl.ClearTransObject();
  com->ReleaseRepository(rep, 0);
  return 0;
}

// ---- the items' identity -------------------------------------------------------------------------------

const char* CDOstrelCmpFolder::GetObjectTypeDescription(std::string& text, uint64_t item) const {
  text.clear();
  const COstrelCmpDyn* cmp = GetCmpDyn();
  // Translates the visible position to a row number, which sorting or filtering may make
  // different. Without a row or a type column the text stays empty. The returned pointer refers to
  // the caller's string and lasts only while that is unchanged.
  const int64_t row = cmp ? cmp->GetRowIDFromItemID(GetSideIndex(), ToItemID(item)) : -1;
  if (row >= 0 && m_nColType >= 0) GetItemStringT(text, row, m_nColType);
  return text.c_str();
}
