/*
 * Serves what the connections of one data source share: catalogue lists, driver type and
 * conversion data, result set descriptions, stored queries, ignored objects, subtypes and
 * generated scripts. Driver facts are read on demand through FillOnce, which gets a lock, a test
 * for "already known" and a fill step that runs on a list connection, and the answer is then read
 * back under the same lock. Stored queries and ignored objects come from the repository over a
 * connection that RepUse borrows for the length of one call. OnConnect drops several of these
 * stores and reloads the repository part, while OnRepositoryConnect reloads it and passes the
 * repository connection on to the connection objects as well. Groups of data have locks of their
 * own, so a slow read of one kind need not hold up the others.
 */
#include "tlymcom/pool/ostreldspoollist.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/pool/ostrelrepositorysite.h"
#include "tlymcom/script/ostrelxslt.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/scriptasoption.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymrdo/base/ostrellongtext.h"
#include "tlymrdo/tables/ostrelobject.h"
#include "tlymrdo/tables/ostrelquery.h"
#include "tlymrdo/tables/ostrelresultset.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {

// A statement use of the pool, given back on every way out.
class ListUse {
 public:
  explicit ListUse(COstrelDsPoolList& pool) : m_pool(pool), m_tr(pool.AcquireConnection(0, nullptr)) {}
  ~ListUse() {
    if (m_tr) m_pool.ReleaseConnection(m_tr, 0);
  }
  ListUse(const ListUse&) = delete;
  ListUse& operator=(const ListUse&) = delete;
  COstrelDsList* get() const { return m_tr; }

 private:
  COstrelDsPoolList& m_pool;
  COstrelDsList* m_tr;
};

// A connection of the site's current repository pool, given back to that
// same pool on every way out (a repository connect may change the current
// pool meanwhile).
class RepUse {
 public:
  // The flags are kept because the release must be made with the same value as the acquire.
  // Without a site, a pool or a connected pool m_tr stays null, so callers have to test the object
  // before they use get().
  explicit RepUse(unsigned long flags) : m_flags(flags) {
    IOstrelRepositorySite* site = IOstrelRepositorySite::Get();
    m_pool = site ? site->GetRepositoryPool() : nullptr;
    if (m_pool && m_pool->IsConnected()) m_tr = m_pool->AcquireConnection(flags, nullptr);
  }
  ~RepUse() {
    // A non-null m_tr implies a non-null m_pool, since the constructor sets it only through that
    // pool.
    if (m_tr) m_pool->ReleaseConnection(m_tr, m_flags);
  }
  RepUse(const RepUse&) = delete;
  RepUse& operator=(const RepUse&) = delete;
  COstrelDsRepository* get() const { return m_tr; }
  explicit operator bool() const { return m_tr != nullptr; }

 private:
  unsigned long m_flags;
  COstrelDsPoolRepository* m_pool = nullptr;
  COstrelDsRepository* m_tr = nullptr;
};


// Strips blanks, tabs and line ends from both sides, so that codes padded to a fixed width match
// as map keys. For "  1 \r\n" both searches stop at index 2, and substr(2, 1) gives "1". Null
// gives an empty string.
std::string TrimmedText(const char* text) {
  std::string s = text ? text : "";
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  // Text of nothing but white space must leave here: substr with npos as its start would throw.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Taking the buffer by array reference lets N be deduced, and strnlen then stops at N even when a
// value fills the buffer with no terminator. A null column and an empty one both come back as "",
// so a caller that must tell them apart has to look at the indicator itself.
template <size_t N>
std::string Column(SQLLEN ind, const char (&buf)[N]) {
  return ind == SQL_NULL_DATA ? std::string() : std::string(buf, strnlen(buf, N));
}

}  // namespace

COstrelDsPoolList::COstrelDsPoolList()
    : m_pResultSet(std::make_unique<CDOstrelResultSet>()), m_pQuery(std::make_unique<CDOstrelQuery>()) {
  // Procedures and functions are told apart before the repository says more.
  const std::string proc = TrimmedText(OBJECTTYPE::PROCEDURE.GetCD());
  // These entries do not mark the kind as loaded in m_setSubtypeKinds, so GetSubtypeInfo still
  // asks the repository, and a description found there for the same code replaces the one set
  // here.
  m_mapSubtypes[{proc, "1"}] = {OBJECTTYPE::PROCEDURE.GetLabel(), 15660, 15675};
  m_mapSubtypes[{proc, "2"}] = {"Function", 15705, 15720};
}

COstrelDsPoolList::~COstrelDsPoolList() {
  // Connections go first: nothing may use the data objects once they are gone.
  Disconnect();
  {
    std::lock_guard q(m_lockQueries);
    m_pQuery.reset();
    m_pResultSet.reset();
  }
  ClearRsInfoMap();
}

// Returns 0 also when there is no repository to read from, and -1 only when the site says it is
// connected but no repository connection can be had. The cached lists are emptied first, because
// the data source behind the new connection may answer differently.
long COstrelDsPoolList::OnConnect() {
  {
    // The scope ends before GetTableTypes is called, which takes m_lockLists itself.
    std::lock_guard g(m_lockLists);
    m_bCatalogsValid = m_bSchemasValid = m_bTableTypesValid = false;
    m_vCatalogs.clear();
    m_vSchemas.clear();
    m_vTableTypes.clear();
  }
  ClearRsInfoMap();
  {
    std::lock_guard g(m_lockIgnored);
    m_setIgnored.clear();
  }
  {
    std::lock_guard g(m_lockConversions);
    // Clearing the flag is enough: the stored mask is not looked at until the flag is set again.
    m_bConvertFunctionsRead = false;
  }
  // The result is dropped on purpose; the call fills the table type list while connecting, so
  // later callers find it ready.
  GetTableTypes();
  IOstrelRepositorySite* site = IOstrelRepositorySite::Get();
  if (!site || !site->IsConnectedToRepository()) return 0;
  RepUse rep(0);
  if (!rep) return -1;
  OnRepositoryConnectEx(rep.get());
  return 0;
}

// ---- repository data ----------------------------------------------------------------

void COstrelDsPoolList::OnRepositoryConnect() {
  // One repository connection serves the whole round: it is handed to each connection object and
  // then used to reload the pool's own rows. With none to be had, everything stays as it was.
  RepUse rep(DSPOOL::Whole);
  if (!rep) return;
  std::vector<COstrelDsList*> connections;
  GetConnectionObjects(connections);
  for (COstrelDsList* c : connections) c->OnRepositoryConnect(rep.get());
  OnRepositoryConnectEx(rep.get());
}

// Replaces the stored queries and the ignored objects with what the repository holds for this data
// source. A null repository is allowed and simply leaves both empty.
void COstrelDsPoolList::OnRepositoryConnectEx(COstrelDsRepository* repository) {
  {
    std::lock_guard q(m_lockQueries);
    m_pResultSet->ResetRows();
    m_pQuery->ResetRows();
    if (repository) {
      uint64_t rows = 0;
      m_pQuery->SetTransObject(repository);
      m_pQuery->Retrieve(GetDsOid(), rows);
      // m_pQuery outlives the borrowed connection, so it must let go of it before the connection
      // returns to its pool. The same set and clear pair surrounds the other repository calls on
      // these long-lived data objects.
      m_pQuery->ClearTransObject();
    }
  }
  BuildObjectIgnoreSet(repository);
}

void COstrelDsPoolList::SetRootRsOid(int32_t rsOid) {
  std::vector<COstrelDsList*> connections;
  GetConnectionObjects(connections);
  for (COstrelDsList* c : connections) c->SetRootRsOid(rsOid);
}

// ---- stored queries -------------------------------------------------------------------

bool COstrelDsPoolList::HasQueryRow(uint64_t rowID) const {
  // Takes no lock itself: the caller must hold m_lockQueries, and must go on holding it while it
  // uses the row.
  return rowID != qvdo::None && m_pQuery->GetRowNumberFromID(rowID) != qvdo::None;
}

// Null stands for every case without usable text: a negative oid, an unknown query, a null column
// or an empty string. Otherwise the pointer leads into the held row itself, so it is good only
// until that row is changed or dropped; copy the text to keep it longer.
const char* COstrelDsPoolList::GetQueryText(int32_t rsOid) const {
  if (rsOid < 0) return nullptr;
  std::lock_guard q(m_lockQueries);
  const auto* row = m_pQuery->GetQueryRow(rsOid);
  if (!row || row->ind_query_text == SQL_NULL_DATA || !row->query_text || !*row->query_text) return nullptr;
  return row->query_text;
}

// Gives -1 both for a row that is not held and for one whose oid is null, so callers need a single
// test for "no oid".
int32_t COstrelDsPoolList::GetQueryRsOid(uint64_t rowID) const {
  std::lock_guard q(m_lockQueries);
  if (!HasQueryRow(rowID)) return -1;
  const auto* row = m_pQuery->GetRowFromID(rowID);
  return row->ind_rs_oid == SQL_NULL_DATA ? -1 : row->rs_oid;
}

// The count comes from the repository, not from the held rows. All bits set means "could not be
// found out", which keeps it apart from a true count of 0.
uint64_t COstrelDsPoolList::GetQueryUseCount(uint64_t rowID) {
  std::lock_guard q(m_lockQueries);
  // GetQueryRsOid locks m_lockQueries again on the same thread, so that lock has to be a recursive
  // one.
  int32_t rsOid = GetQueryRsOid(rowID);
  if (rsOid < 0) return ~uint64_t{0};
  RepUse rep(0);
  if (!rep) return ~uint64_t{0};
  m_pQuery->SetTransObject(rep.get());
  uint64_t count = m_pQuery->GetQueryUseCount(rsOid);
  m_pQuery->ClearTransObject();
  return count;
}

// Stores a query as two rows in one transaction: first a result set row, whose oid the repository
// supplies, then the query row that refers to it. Returns the new oid and sets rowID once the
// commit went through; on failure it returns -1 and leaves rowID at None.
int32_t COstrelDsPoolList::InsertQuery(const char* name, const char* text, uint64_t& rowID) {
  rowID = qvdo::None;
  std::lock_guard q(m_lockQueries);
  RepUse rep(DSPOOL::Whole);
  if (!rep) return -1;
  int64_t affected = 0;
  // m_pResultSet is only a work area for this insert, so rows left from an earlier call are thrown
  // away first.
  m_pResultSet->ResetRows();
  auto* rs = m_pResultSet->AddRow();
  if (!rs) return -1;
  m_pResultSet->SetCol(rs->ind_rs_type_cd, rs->rs_type_cd, RSTYPE::QUERY.GetCD());
  m_pResultSet->SetTransObject(rep.get());
  int16_t rc = m_pResultSet->UpdateRow(affected, rs, 0);
  m_pResultSet->ClearTransObject();
  // A statement that succeeds but brings back no oid counts as failed too, since the query row
  // would have nothing to refer to.
  if (QVSqlFailed(rc) || rs->ind_rs_oid == SQL_NULL_DATA) {
    // A failed statement can leave the transaction open (aborted, on some
    // products): it ends here, not with whoever uses the connection next.
    rep.get()->Rollback();
    return -1;
  }
  // The oid is the link between the two rows: it goes into the query row below and is also the
  // return value.
  const int32_t rsOid = rs->rs_oid;

  uint64_t id = qvdo::None;
  auto* row = m_pQuery->AddRow(id, 0);
  bool ready = row != nullptr;
  if (ready) {
    m_pQuery->SetCol(row->ind_rs_oid, row->rs_oid, rsOid);
    m_pQuery->SetCol(row->ind_ds_oid, row->ds_oid, static_cast<int32_t>(GetDsOid()));
    m_pQuery->SetColNull(row->ind_usr_oid, row->usr_oid);
    // A longer name is cut at a character boundary, with the truncation warning.
    m_pQuery->SetCol(row->ind_query_name, row->query_name, name);
    // The text has no fixed size and is stored through SetLongText, which can fail; ready then
    // turns false and the code falls through to the rollback, with the result set row undone as
    // well.
    ready = ostreltable::SetLongText(*m_pQuery, row, row->ind_query_text, row->query_text, text,
                                     CDOstrelQuery::InsertID, "InsertQuery");
  }
  if (ready) {
    m_pQuery->SetTransObject(rep.get());
    rc = m_pQuery->UpdateRow(affected, row, CDOstrelQuery::InsertID, 0);
    m_pQuery->ClearTransObject();
    // The commit is part of the condition: an insert that worked but was not committed takes the
    // same way out as one that failed.
    if (QVSqlOk(rc) && QVSqlOk(rep.get()->Commit())) {
      rowID = id;
      return rsOid;
    }
  }
  // Neither the result set nor the query stays behind.
  rep.get()->Rollback();
  // The rollback undoes the repository only; the row added in memory has to be taken out
  // separately. An id still at None means that AddRow set none, so there is nothing to remove.
  if (id != qvdo::None) m_pQuery->DiscardRow(m_pQuery->GetRowNumberFromID(id));
  return -1;
}

// Common frame for the three updates: finds the row, keeps its old name and text, lets change
// write the new ones, then commits. When the change or the commit fails, it rolls back and
// restores the held row, so that memory and repository agree again. Returns the code of the step
// that failed, or -1 when there is no repository connection or no such row.
template <class Change>
int16_t COstrelDsPoolList::WriteQuery(uint64_t rowID, const char* routine, Change change) {
  std::lock_guard q(m_lockQueries);
  RepUse rep(DSPOOL::Whole);
  if (!rep) return -1;
  if (!HasQueryRow(rowID)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The stored query to change is not held by the data source list",
                                 "Stored Query", 0, routine, -1);
    return -1;
  }
  auto* row = m_pQuery->GetRowFromID(rowID);
  // What the row held, to put back when the write does not go through.
  const std::string name = Column(row->ind_query_name, row->query_name);
  // Column turns null into "", so the null state is kept on its own; otherwise a failed update
  // would put back an empty name where there was none.
  const bool nameNull = row->ind_query_name == SQL_NULL_DATA;
  const bool textNull = row->ind_query_text == SQL_NULL_DATA || !row->query_text;
  // This must be a copy taken before change runs, because the update may overwrite or replace the
  // buffer behind query_text.
  const std::string text = textNull ? std::string() : std::string(row->query_text);
  m_pQuery->SetTransObject(rep.get());
  int16_t rc = change(*m_pQuery);
  m_pQuery->ClearTransObject();
  if (QVSqlOk(rc)) {
    int16_t commit = rep.get()->Commit();
    if (QVSqlOk(commit)) return rc;
    // From here on the commit's code stands in for the successful one of the update, so the caller
    // sees the failure.
    rc = commit;
  }
  rep.get()->Rollback();
  if (nameNull)
    m_pQuery->SetColNull(row->ind_query_name, row->query_name);
  else
    m_pQuery->SetCol(row->ind_query_name, row->query_name, name.c_str());
  ostreltable::SetLongText(*m_pQuery, row, row->ind_query_text, row->query_text, textNull ? nullptr : text.c_str(),
                           CDOstrelQuery::UpdateID, routine);
  return rc;
}

// The lambda captures by reference, which is fine because WriteQuery calls it before it returns.
// The name passed along is the routine reported if the row is missing.
int16_t COstrelDsPoolList::UpdateQuery(const char* name, const char* text, uint64_t rowID) {
  return WriteQuery(rowID, "UpdateQuery", [&](CDOstrelQuery& q) { return q.UpdateQuery(name, text, rowID); });
}

int16_t COstrelDsPoolList::UpdateQueryName(const char* name, uint64_t rowID) {
  return WriteQuery(rowID, "UpdateQueryName", [&](CDOstrelQuery& q) { return q.UpdateQueryName(name, rowID); });
}

int16_t COstrelDsPoolList::UpdateQueryText(const char* text, uint64_t rowID) {
  return WriteQuery(rowID, "UpdateQueryText", [&](CDOstrelQuery& q) { return q.UpdateQueryText(text, rowID); });
}

// Works on the held rows only and takes no repository connection. A row that is not held is no
// error: the result is 0 either way.
int16_t COstrelDsPoolList::DeleteQuery(uint64_t rowID) {
  std::lock_guard q(m_lockQueries);
  if (HasQueryRow(rowID)) m_pQuery->DiscardRow(m_pQuery->GetRowNumberFromID(rowID));
  return 0;
}

void COstrelDsPoolList::RefreshQueries() {
  std::lock_guard q(m_lockQueries);
  RepUse rep(0);
  // Without a repository connection the rows held so far stay in use.
  if (!rep) return;
  uint64_t rows = 0;
  m_pQuery->SetTransObject(rep.get());
  m_pQuery->Retrieve(GetDsOid(), rows);
  m_pQuery->ClearTransObject();
}

// ---- ignored objects --------------------------------------------------------------------

void COstrelDsPoolList::BuildObjectIgnoreSet(COstrelDsRepository* repository) {
  // The new set is built without the lock and swapped in at the end, so a reader sees either the
  // old set or the complete new one, and is not kept waiting by the repository read. With no
  // repository, or after a failed read, the set becomes empty.
  std::set<tagSchemObject> ignored;
  if (repository) {
    CDOstrelObject objects(repository);
    uint64_t rows = 0;
    if (QVSqlOk(objects.RetrieveIgnoredObjects(static_cast<int32_t>(GetDsOid()), rows))) {
      for (uint64_t i = 0; i < objects.RowCount(); ++i) {
        const auto* r = objects.GetRow(i);
        // Null parts are stored as empty strings, so an object is found only if it is looked up
        // with empty strings for the parts it lacks.
        ignored.emplace(Column(r->ind_object_cat, r->object_cat), Column(r->ind_object_schem, r->object_schem),
                        Column(r->ind_object_name, r->object_name), Column(r->ind_object_sig, r->object_sig));
      }
    }
    objects.ClearTransObject();
  }
  std::lock_guard g(m_lockIgnored);
  // After the swap the old entries sit in the local set, which is destroyed after the lock guard,
  // so freeing them does not hold up readers.
  m_setIgnored.swap(ignored);
}

bool COstrelDsPoolList::IsObjectIgnore(const tagSchemObject& object) const {
  std::lock_guard g(m_lockIgnored);
  return m_setIgnored.count(object) != 0;
}

// Changes the set in memory only; the next BuildObjectIgnoreSet replaces it with what the
// repository says. Adding an object twice or removing one that is not there does nothing.
void COstrelDsPoolList::UpdateObjectIgnore(const tagSchemObject& object, bool ignore) {
  std::lock_guard g(m_lockIgnored);
  if (ignore)
    m_setIgnored.insert(object);
  else
    m_setIgnored.erase(object);
}

// ---- column descriptions of catalogue result sets -------------------------------------------

int COstrelDsPoolList::GetResultSetInfo(CQVSQLColumns& out, const SQLRSTYPE& kind, bool flag, long& code) {
  // Returns 1 when a description is cached and 0 when not, in which case out and code are left
  // untouched. The rows are added to whatever out already holds, so pass it in empty to get just
  // the description.
  std::lock_guard g(m_lockRsInfo);
  auto it = m_mapRsInfo.find({kind.GetID(), flag});
  if (it == m_mapRsInfo.end()) return 0;
  CQVSQLColumns& cached = *it->second.first;
  for (uint64_t i = 0; i < cached.GetBaseCount(); ++i) out.AddRow(&cached, cached.GetRow(i), 0);
  code = it->second.second;
  return 1;
}

void COstrelDsPoolList::SetResultSetInfo(const CQVSQLColumns& columns, const SQLRSTYPE& kind, bool flag, long code) {
  std::lock_guard g(m_lockRsInfo);
  RsInfoKey key{kind.GetID(), flag};
  // The first description stored for a kind and flag stays until ClearRsInfoMap, so two threads
  // that describe the same result set at once do no harm.
  if (m_mapRsInfo.count(key)) return;
  auto copy = std::make_unique<CQVSQLColumns>();
  auto& src = const_cast<CQVSQLColumns&>(columns);
  for (uint64_t i = 0; i < src.GetBaseCount(); ++i) copy->AddRow(&src, src.GetRow(i), 0);
  m_mapRsInfo.emplace(key, std::make_pair(std::move(copy), code));
}

void COstrelDsPoolList::ClearRsInfoMap() {
  std::lock_guard g(m_lockRsInfo);
  m_mapRsInfo.clear();
}

const char* COstrelDsPoolList::GetResultSetColumnNameN(unsigned n, const SQLRSTYPE& kind, bool flag,
                                                       std::string& out) {
  // Whatever goes wrong, the result is out's own text and so not null: an unknown kind, a failed
  // description, a missing row and a null name all give "".
  out.clear();
  std::lock_guard g(m_lockRsInfo);
  auto it = m_mapRsInfo.find({kind.GetID(), flag});
  if (it == m_mapRsInfo.end()) return out.c_str();
  long code = it->second.second;
  // A description that failed or was canceled names nothing.
  if (code < 0 || (code > 0 && (code & 0x1000))) return out.c_str();
  const auto* row = it->second.first->GetRow(n);
  if (row && row->column_name_ind != SQL_NULL_DATA) out.assign(row->column_name, strnlen(row->column_name, sizeof row->column_name));
  return out.c_str();
}

// ---- driver type information and conversions -------------------------------------------------

int16_t COstrelDsPoolList::SQLGetTypeInfo(const TQVSQLGetTypeInfo::tagBUF** row, int16_t sqlType) {
  // Reads the driver's whole type list on first use and answers from the map after that. Returns 0
  // for a known type, SQL_NO_DATA for one the driver does not list, and -1 when the list could not
  // be read. The row pointer leads into the map and must not be freed; row may be null if only the
  // code is wanted.
  if (row) *row = nullptr;
  FillOnce(m_lockTypeInfo, [&] { return m_bTypeInfoLoaded; }, [&](COstrelDsList& tr) {
    CQVSQLGetTypeInfo info;
    info.SetTransObject(&tr);
    uint64_t rows = 0;
    int16_t rc = info.Retrieve(SQL_ALL_TYPES, rows);
    info.ClearTransObject();
    // Leaving without setting the flag means that the next call tries the read again.
    if (QVSqlFailed(rc)) return;
    // A type listed more than once keeps its first row.
    for (uint64_t i = 0; i < info.GetBaseCount(); ++i) {
      const auto* r = info.GetRow(i);
      if (r->ind_data_type != SQL_NULL_DATA) m_mapTypeInfo.emplace(r->data_type, *r);
    }
    m_bTypeInfoLoaded = true;
  });
  {
    std::lock_guard g(m_lockTypeInfo);
    if (!m_bTypeInfoLoaded) return -1;
  }
  // Filled once and never changed after: read without the lock.
  auto it = m_mapTypeInfo.find(sqlType);
  if (it == m_mapTypeInfo.end()) return SQL_NO_DATA;
  if (row) *row = &it->second;
  return 0;
}

const char* COstrelDsPoolList::GetSQLDataTypeName(int16_t sqlType) {
  const TQVSQLGetTypeInfo::tagBUF* row = nullptr;
  // The order of the tests matters: row is set only when the call returned 0, so it may be
  // followed only after that check.
  if (SQLGetTypeInfo(&row, sqlType) != 0 || row->ind_type_name == SQL_NULL_DATA) return nullptr;
  return row->type_name;
}

// An unreadable type list also makes the answer false, so false does not prove that the driver
// lacks the type.
bool COstrelDsPoolList::IsValidDataType(int16_t sqlType) { return SQLGetTypeInfo(nullptr, sqlType) == 0; }

// Asks whether the driver knows the CONVERT function at all; the overload with two types builds on
// this.
bool COstrelDsPoolList::IsConvertSupported() {
  FillOnce(m_lockConversions, [&] { return m_bConvertFunctionsRead; }, [&](COstrelDsList& tr) {
    uint32_t mask = tr.SQLConvertFunctions();
    // A mask of all ones is taken as no answer and stored as 0; kept as it is, it would pass the
    // bit test below.
    m_nConvertFunctions = mask == 0xFFFFFFFFu ? 0 : mask;
    m_bConvertFunctionsRead = true;
  });
  std::lock_guard g(m_lockConversions);
  // The flag is tested again because the fill may not have run, and then the mask says nothing.
  return m_bConvertFunctionsRead && (m_nConvertFunctions & SQL_FN_CVT_CONVERT) != 0;
}

// ODBC answers per source type with a mask that has one bit per target type, so one SQLGetInfo
// call settles all targets for that source. If the driver gives 0x101 for from, a target bit of
// 0x100 is supported and one of 0x8 is not.
bool COstrelDsPoolList::IsConvertSupported(int16_t from, int16_t to) {
  if (!IsConvertSupported()) return false;
  const CQVODBCDataType& types = CQVODBCDataType::Get();
  uint16_t infoType = types.GetDataTypeConvertValue(from);
  uint32_t bit = types.GetDataTypeCvtMask(to);
  // Zero from either lookup means the type has no place in the ODBC conversion tables; the driver
  // is not asked about it.
  if (!infoType || !bit) return false;
  FillOnce(m_lockConversions, [&] { return m_mapConversions.count(from) != 0; }, [&](COstrelDsList& tr) {
    SQLUINTEGER mask = 0;
    SQLRETURN rc = SQLGetInfo(static_cast<SQLHDBC>(tr.Gethdbc()), infoType, &mask, sizeof mask, nullptr);
    if (QVSqlFailed(rc)) {
      CQVMsg& hub = CQVMsg::Get();
      hub.SetLastMessage(MSGTYPE::ERR,
                         QVFormatMessage("Error checking driver support for converting from %1!s! to %2!s! data types",
                                         {types.GetSQLDataTypeName(from), types.GetSQLDataTypeName(to)}),
                         "Checking Convert Support", 0, "IsConvertSupported");
      hub.DiagSQLError(tr.Gethenv(), tr.Gethdbc(), nullptr, rc, "IsConvertSupported", nullptr);
      // The failure is stored as an empty mask, so the entry exists, the error is not reported
      // again on each question, and the answer is no.
      mask = 0;
    }
    m_mapConversions[from] = mask;
  });
  std::lock_guard g(m_lockConversions);
  auto it = m_mapConversions.find(from);
  return it != m_mapConversions.end() && (it->second & bit) != 0;
}

bool COstrelDsPoolList::IsParamBindOffsetSupported(bool prepared) {
  if (!IsConnected() || !m_pInfo || !m_pInfo->GetDBMSType().CanCheckParamBindOffset()) return false;
  // Prepared and direct statements are answered separately, in slots 1 and 0. A slot holds -1
  // while unknown, then 1 or 0.
  int32_t& answer = m_nParamBindOffset[prepared ? 1 : 0];
  FillOnce(m_lockBindOffset, [&] { return answer != -1; }, [&](COstrelDsList& tr) {
    // The driver's own answer, told at the diagnostic level as before ...
    int32_t r = tr.CheckParamBindOffset(prepared);
    const char* text = nullptr;
    if (r == 0)
      text = prepared ? "Data source %1!s! driver does not support parameter bind offsets for prepared sql"
                      : "Data source %1!s! driver does not support parameter bind offsets";
    else if (r == -2)
      text = prepared ? "Unable to verify driver support for parameter bind offset for prepared sql for data source "
                        "%1!s!"
                      : "Unable to verify driver support for parameter bind offset for data source %1!s!.  "
                        "Application will assume driver does not support parameter bind offsets";
    else if (r < 0)
      text = prepared ? "Error checking for parameter bind offset pointer support for prepared sql for data source "
                        "%1!s!"
                      : "Error checking for parameter bind offset pointer support for data source %1!s!. "
                        "Application will assume driver does not support parameter bind offsets";
    // The message speaks of the driver alone and may be logged even though the final answer is
    // yes.
    if (text) CQVMsg::Get().LogDiag(QVFormatMessage(text, {tr.GetName()}).c_str());
    // ... but a driver that does not apply them still serves: the statement
    // layer applies them itself.
    answer = r == 1 || tr.IsParamBindOffsetByStmt(prepared) ? 1 : 0;
  });
  std::lock_guard g(m_lockBindOffset);
  // Comparing with 1 also turns a slot still at -1, when no check could be made, into no.
  return answer == 1;
}

bool COstrelDsPoolList::GetGDAnyColumn() const { return IsConnected() && m_pInfo && m_pInfo->GetGDAnyColumn(); }

// ---- object subtypes ------------------------------------------------------------------------

void COstrelDsPoolList::GetSubtypeInfo(const OBJECTTYPE& kind, const char* subtype, tagSubtypeInfo& out) {
  // Looks up the description and images of a subtype, reading the codes of the kind from the
  // repository the first time that kind is asked for. An unknown subtype leaves out as a fresh
  // tagSubtypeInfo.
  out = tagSubtypeInfo();
  const std::string kindCD = TrimmedText(kind.GetCD());
  bool loaded;
  {
    std::lock_guard g(m_lockSubtypes);
    loaded = m_setSubtypeKinds.count(kindCD) != 0;
  }
  if (!loaded) {
    // The repository is read without the lock: its reads may wait for a
    // repository connection, which a thread waiting for this lock could hold.
    std::vector<std::pair<std::string, tagSubtypeInfo>> found;
    IOstrelRepositorySite* site = IOstrelRepositorySite::Get();
    COstrelDsPoolRepository* rep = site ? site->GetRepositoryPool() : nullptr;
    const CQVTr* tr = IsConnected() ? m_pInfo.get() : nullptr;
    // A non-null rep also proves that site is set, which the image lambda below relies on.
    if (rep && rep->HasObjectSQL(tr, kind, SQLTYPE::RS)) {
      std::string column;
      rep->GetObjectSQLSubTypeCol(tr, kind, SQLTYPE::RS, column);
      if (!column.empty()) {
        std::vector<tagOstrelDBMSColumnCode> codes;
        rep->GetColumnCode(tr, kind, SQLTYPE::RS, column.c_str(), codes);
        auto image = [&](const std::optional<std::string>& name) {
          // An absent image name becomes 0xFFFFFFFF, so it cannot be confused with image 0.
          return name ? site->GetImageID(name->c_str()) : static_cast<uint32_t>(-1);
        };
        for (const auto& c : codes)
          found.push_back({TrimmedText(c.code.c_str()), {c.description.value_or(""), image(c.image_id), image(c.image_id_small)}});
      }
    }
    // Two threads may have read at once; what either found is kept.
    std::lock_guard g(m_lockSubtypes);
    // The kind is marked even when nothing was found, so a kind without subtypes is not looked up
    // in the repository on each call.
    m_setSubtypeKinds.insert(kindCD);
    for (auto& [code, info] : found) m_mapSubtypes[{kindCD, code}] = std::move(info);
  }
  std::lock_guard g(m_lockSubtypes);
  auto it = m_mapSubtypes.find({kindCD, TrimmedText(subtype)});
  if (it != m_mapSubtypes.end()) out = it->second;
}

uint32_t COstrelDsPoolList::GetSubtypeImageID(const OBJECTTYPE& kind, const char* subtype, bool small) {
  tagSubtypeInfo info;
  GetSubtypeInfo(kind, subtype, info);
  return small ? info.m_nImageIDSmall : info.m_nImageID;
}

const char* COstrelDsPoolList::GetSubtypeDescription(const OBJECTTYPE& kind, const char* subtype, std::string& out) {
  tagSubtypeInfo info;
  GetSubtypeInfo(kind, subtype, info);
  // The text is copied into the caller's string because info is gone when the function returns;
  // the pointer lives as long as out is unchanged.
  out = info.m_strDescription;
  return out.c_str();
}

// Removes duplicates and empty names and logs each kind of removal. The list {"dbo", "", "sales",
// "dbo"} sorts to {"", "dbo", "dbo", "sales"}, loses one duplicate, then the empty entry, and ends
// as {"dbo", "sales"}. Works on a copy, as std::unique finds only neighbours and so needs sorted
// input. Buf must offer ordering, equality and m_sz.
template <class Buf>
void COstrelDsPoolList::CleanList(std::vector<Buf>& list, bool schemas, const char* schemaTerm, const char* dsName) {
  std::vector<Buf> copy(list);
  std::sort(copy.begin(), copy.end());
  size_t before = copy.size();
  copy.erase(std::unique(copy.begin(), copy.end()), copy.end());
  size_t dups = before - copy.size();
  CQVMsg& hub = CQVMsg::Get();
  if (dups) {
    std::string text = schemas ? QVFormatMessage("Removed %1!d! duplicate %2!s!(s) returned by driver for data source %3!s!",
                                                 {dups, schemaTerm, dsName})
                               : QVFormatMessage("Removed %1!d! duplicate table types returned by driver for data source %2!s!",
                                                 {dups, dsName});
    hub.LogDiag(text.c_str());
  }
  auto empty = [](const Buf& b) { return b.m_sz[0] == '\0'; };
  size_t mid = copy.size();
  copy.erase(std::remove_if(copy.begin(), copy.end(), empty), copy.end());
  bool emptied = copy.size() != mid;
  if (emptied) {
    std::string text = schemas ? QVFormatMessage("Removed empty %1!s! returned by driver for data source %2!s!",
                                                 {schemaTerm, dsName})
                               : QVFormatMessage("Removed empty table type returned by driver for data source %1!s!",
                                                 {dsName});
    hub.LogDiag(text.c_str());
  }
  // Only a list that needed cleaning loses the driver's order.
  if (dups || emptied) list = std::move(copy);
}

// The template body is visible only here, so these instantiations are what code elsewhere would
// link to for the two buffer types.
template void COstrelDsPoolList::CleanList(std::vector<tagTableSchemBuf>&, bool, const char*, const char*);
template void COstrelDsPoolList::CleanList(std::vector<TABLE_TYPE_BUF>&, bool, const char*, const char*);

// Shared by the three list getters: fills list through read unless valid says it is current, then
// returns a copy. While not connected, a list that is still valid is returned as it stands.
template <class Buf, class Read>
std::vector<Buf> COstrelDsPoolList::FillList(std::vector<Buf>& list, bool& valid, Read read) {
  if (IsConnected()) {
    FillOnce(m_lockLists, [&] { return valid; }, [&](COstrelDsList& tr) {
      list.clear();
      read(tr, list);
      valid = true;
    });
  }
  std::lock_guard g(m_lockLists);
  // Without an answer the list is empty, and asked for again next time.
  if (!valid) list.clear();
  // The returned copy is made before the guard is released, so callers can walk it without a lock
  // while another thread refreshes the original.
  return list;
}

std::vector<tagTableCatBuf> COstrelDsPoolList::GetCatalogs() {
  return FillList(m_vCatalogs, m_bCatalogsValid,
                  [](COstrelDsList& tr, std::vector<tagTableCatBuf>& list) { tr.GetCatalogs(list); });
}

std::vector<tagTableSchemBuf> COstrelDsPoolList::GetSchemas() {
  return FillList(m_vSchemas, m_bSchemasValid, [](COstrelDsList& tr, std::vector<tagTableSchemBuf>& list) {
    tr.GetSchemas(list);
    CleanList(list, true, tr.GetSchemaTerm(), tr.GetName());
  });
}

std::vector<TABLE_TYPE_BUF> COstrelDsPoolList::GetTableTypes() {
  return FillList(m_vTableTypes, m_bTableTypesValid, [](COstrelDsList& tr, std::vector<TABLE_TYPE_BUF>& list) {
    tr.GetTableTypes(list);
    CleanList(list, false, tr.GetSchemaTerm(), tr.GetName());
  });
}

// Only marks the list as out of date; the next GetCatalogs does the reading. RefreshSchemas works
// the same way.
void COstrelDsPoolList::RefreshCatalogs() {
  std::lock_guard g(m_lockLists);
  m_bCatalogsValid = false;
}
void COstrelDsPoolList::RefreshSchemas() {
  std::lock_guard g(m_lockLists);
  m_bSchemasValid = false;
}

// Finds the schema named like the user, ignoring case, and returns it in the spelling of the
// schema list. For user "SCOTT" and schema "scott" the result is "scott"; no match gives an empty
// string.
std::string COstrelDsPoolList::GetUserSchema() {
  if (!IsConnected() || !m_pInfo || !m_pInfo->IsSchemaNameSupported()) return {};
  for (const auto& s : GetSchemas())
    if (strcasecmp(s.c_str(), m_pInfo->GetUserID()) == 0) return s.c_str();
  return {};
}

bool COstrelDsPoolList::IsValidTableType(const char* type) {
  if (!type) return false;
  for (const auto& t : GetTableTypes())
    if (strcasecmp(t.c_str(), type) == 0) return true;
  return false;
}

// Each function ID is asked of the driver once and both answers, yes and no, are kept. If the
// driver could not be asked, there is no entry and the result is false.
bool COstrelDsPoolList::IsFunctionSupported(unsigned short functionID) {
  FillOnce(m_lockFunctions, [&] { return m_mapFunctions.count(functionID) != 0; },
           [&](COstrelDsList& tr) { m_mapFunctions[functionID] = tr.IsFunctionSupported(functionID); });
  std::lock_guard g(m_lockFunctions);
  auto it = m_mapFunctions.find(functionID);
  return it != m_mapFunctions.end() && it->second;
}

const char* COstrelDsPoolList::GetKeyWords() {
  // The string itself serves as the "already read" mark, so an empty answer is asked for again
  // next time. The words are tab-separated and in lower case, so callers should compare in lower
  // case.
  FillOnce(m_lockLists, [&] { return !m_strKeyWords.empty(); }, [&](COstrelDsList& tr) {
    tr.GetKeyWords(m_strKeyWords, "\t");
    std::transform(m_strKeyWords.begin(), m_strKeyWords.end(), m_strKeyWords.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  });
  std::lock_guard g(m_lockLists);
  return m_strKeyWords.c_str();
}

// Turns the XML description of an object into a script by running it through a stylesheet that the
// repository holds for the object kind and SQL type. Returns 0 after writing to out, or -1 with
// the reason logged and nothing written. options must have both m_pStmtSep and m_pEndl set, as
// they are used without a check.
long COstrelDsPoolList::ScriptAs(std::ostream& out, const char* xml, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as,
                                 const SCRIPTAS_OPTION& options) {
  CQVMsg& hub = CQVMsg::Get();
  std::string stylesheet;
  IOstrelRepositorySite* site = IOstrelRepositorySite::Get();
  COstrelDsPoolRepository* rep = site ? site->GetRepositoryPool() : nullptr;
  if (rep) rep->GetObjectScript(IsConnected() ? m_pInfo.get() : nullptr, kind, as.GetSQLType(), stylesheet);
  if (stylesheet.empty()) {
    hub.LogError(QVFormatMessage("Template was not found in repository for scripting %1!s! as %2!s!",
                                 {kind.GetLabel(), as.GetLabel()})
                     .c_str());
    return -1;
  }

  std::vector<COstrelXslt::tagParam> params;
  // Switches are passed as "1" or "" because XPath takes an empty string as false and any other
  // string as true; even "0" would count as true.
  auto text = [&](const char* name, const std::string& value) { params.push_back({name, value, false}); };
  // Masks go over as decimal text with the last field set to true, which marks them off from plain
  // text: a mask of 5 becomes "5".
  auto mask = [&](const char* name, uint16_t value) { params.push_back({name, std::to_string(value), true}); };
  const STMTSEP& sep = *options.m_pStmtSep;
  std::string sepText = sep.GetTextA();
  for (char& c : sepText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A separator that has to stand at the start of a line gets its line break here, so "GO" is
  // passed as "\ngo".
  text("stmtsep", sep.IsAtStartOfLine() ? "\n" + sepText : sepText);
  bool schemaNames = m_pInfo && m_pInfo->IsSchemaNameSupported();
  // The prefix is switched off when the data source has no schema names, whatever the options say.
  text("schemprefix", options.IsSchemaPrefix() && schemaNames ? "1" : "");
  text("baseinfo", options.IsBaseInfo() ? "1" : "");
  const SCRIPTTABLE_OPTION& t = options.m_table;
  if (t.IsValid()) {
    text("createTable", t.m_bCreateTable ? "1" : "");
    // A choice that is not set is not passed at all, which leaves the stylesheet's own default for
    // that parameter in force; passing "" would override it.
    if (t.m_pPK) mask("scriptPK", t.m_pPK->GetMask());
    if (t.m_pAK) mask("scriptAK", t.m_pAK->GetMask());
    if (t.m_pIndex) text("scriptIndex", t.m_pIndex->IsYes() ? "1" : "");
    if (t.m_pFK) mask("scriptFK", t.m_pFK->GetMask());
    if (t.m_pTableCheck) mask("scriptTableCheck", t.m_pTableCheck->GetMask());
    if (t.m_pColumnCheck) mask("scriptColumnCheck", t.m_pColumnCheck->GetMask());
    if (t.m_pTrigger) text("scriptTrig", t.m_pTrigger->IsYes() ? "1" : "");
    if (t.m_pDropClause) mask("dropClause", t.m_pDropClause->GetMask());
  }

  std::string output, error;
  COstrelXslt::Stage stage;
  if (COstrelXslt::Transform(stylesheet, xml ? xml : "", params, output, stage, error) != 0) {
    const char* reason = nullptr;
    if (stage == COstrelXslt::Stage::Stylesheet)
      reason = "Failed to load xslt template. Template may not be well-formed";
    else if (stage == COstrelXslt::Stage::Compile)
      reason = "Failed to set template style sheet. Style sheet may not be valid";
    else if (stage == COstrelXslt::Stage::Document)
      reason = "Failed to load xml document. Document may not be well-formed";
    std::string head = QVFormatMessage("Error encountered scripting %1!s! as %2!s!", {kind.GetLabel(), as.GetLabel()});
    // For the three known stages a plain reason goes to the error log and the processor's own text
    // to the diagnostic log. In other stages that text is all there is, so it becomes the error
    // itself.
    std::string detail = reason ? std::string(reason) : error;
    hub.LogError((detail.empty() ? head : detail + "\n" + head).c_str());
    if (reason && !error.empty()) hub.LogDiag(error.c_str());
    // The stylesheet comes from the repository, so its text is logged to let the failure be traced
    // to the template in use.
    hub.LogDiag(stylesheet.c_str());
    return -1;
  }
  size_t start = output.find_first_not_of(" \t\r\n");
  // Output with nothing but white space is erased completely, so the script comes out empty.
  output.erase(0, start == std::string::npos ? output.size() : start);
  const ENDL& endl = *options.m_pEndl;
  // The comparison is by address with the one CRLF object; for that choice the text already has
  // the wanted line ends.
  if (&endl != &ENDL::CRLF) {
    std::string adjusted;
    adjusted.reserve(output.size());
    for (size_t i = 0; i < output.size(); ++i) {
      // Only a full "\r\n" pair is replaced, and the extra step of i skips its second half. With
      // "\n" as line end, "a\r\nb" becomes "a\nb". A lone '\r' or '\n' is copied unchanged, and
      // the size test keeps a final '\r' from reading past the end.
      if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') {
        adjusted += endl.GetText();
        ++i;
      } else {
        adjusted += output[i];
      }
    }
    output.swap(adjusted);
  }
  out << output;
  return 0;
}
