/*
 * Answers questions about DBMSs, their object types and the SQL and stylesheets of their objects
 * from repository rows, kept in caches that each have a lock of their own. Most object getters
 * pass through Lookup to GetDBMSObject, which answers from the cache or has FillOnce run
 * ReadDBMSObject on a connection; that read follows base DBMSs, references and includes until the
 * value is complete. A read that fails stores nothing and is tried again on the next call, while a
 * row that does not exist is remembered as an empty answer. Two reference counts decide when the
 * pool disconnects and when it deletes itself.
 */
#include "tlymcom/pool/ostreldspoolrepository.h"

#include <strings.h>

#include <algorithm>
#include <memory>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymcom/vocab/combinenames.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"

namespace {

using Row = COstrelRepQuery::Row;

// Text of nothing but blanks gives an empty string. Otherwise both ends are positions of kept
// characters, hence the + 1: for " ab " b is 1 and e is 2, so two characters are taken from
// position 1.
std::string Trimmed(std::string s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}
std::string TrimCol(const Row& r, size_t i) { return Trimmed(COstrelRepQuery::Text(r, i)); }
// 0 means rows were read and 100 that there were none, which callers treat as an answer; any other
// status, positive or negative, is a failure.
bool FailedStatus(int16_t st) { return st != 0 && st != 100; }

// ReadDBMSObject takes these columns by position, 0 to 14, so a new one belongs at the end. The
// first three name another row to read instead of this one. The outer join keeps the object when
// its text column has no row in ostrel_dbms_column; part_ind is then null and the text counts as
// not stored in parts.
const char* const SQL_OBJECT =
    "select o.ref_dbms_cd, o.ref_object_type_cd, o.ref_sql_type_cd, o.object_sql, o.object_script, "
    "o.object_sql_cat_col, o.object_sql_schem_col, o.object_sql_parent_name_col, o.object_sql_name_col, "
    "o.object_sql_sig_col, o.object_sql_subtype_col, o.object_sql_ord_position_col, o.object_sql_text_col, "
    "o.side_effect_desc, c.part_ind "
    "from ostrel_dbms_object o left outer join ostrel_dbms_column c on c.dbms_cd = o.dbms_cd "
    "and c.object_type_cd = o.object_type_cd and c.sql_type_cd = o.sql_type_cd "
    "and c.column_name = o.object_sql_text_col "
    "where o.dbms_cd = ? and o.object_type_cd = ? and o.sql_type_cd = ?";
// The order by fixes the order in which included templates are appended, so the assembled
// stylesheet comes out the same on every read of the same rows.
const char* const SQL_OBJECT_INCLUDES =
    "select i.dbms_cd, i.object_type_cd, i.sql_type_cd, i.object_script "
    "from ostrel_dbms_object_include x join ostrel_dbms_include i on i.dbms_cd = x.include_dbms_cd "
    "and i.object_type_cd = x.include_object_type_cd and i.sql_type_cd = x.include_sql_type_cd "
    "where x.dbms_cd = ? and x.object_type_cd = ? and x.sql_type_cd = ? "
    "order by x.include_dbms_cd, x.include_object_type_cd, x.include_sql_type_cd";
// Returns the same columns in the same order as SQL_OBJECT_INCLUDES, because ExpandIncludes runs
// either statement and reads the rows with one piece of code.
const char* const SQL_NESTED_INCLUDES =
    "select i.dbms_cd, i.object_type_cd, i.sql_type_cd, i.object_script "
    "from ostrel_dbms_include_include x join ostrel_dbms_include i on i.dbms_cd = x.include_dbms_cd "
    "and i.object_type_cd = x.include_object_type_cd and i.sql_type_cd = x.include_sql_type_cd "
    "where x.dbms_cd = ? and x.object_type_cd = ? and x.sql_type_cd = ? "
    "order by x.include_dbms_cd, x.include_object_type_cd, x.include_sql_type_cd";
const char* const SQL_KEY =
    "select key_col from ostrel_dbms_sql_key where dbms_cd = ? and object_type_cd = ? and sql_type_cd = ? "
    "order by key_col";
const char* const SQL_SCRIPT_COLS =
    "select column_name, identifier_ind from ostrel_dbms_column "
    "where dbms_cd = ? and object_type_cd = ? and sql_type_cd = ? and script_ind <> 0 order by column_name";
// The grouping in ReadDBMSObject depends on rows of one column_name standing together, so
// column_name must stay in the order by ahead of code.
const char* const SQL_COLUMN_CODES =
    "select dbms_cd, object_type_cd, sql_type_cd, column_name, code, description, image_id, image_id_small "
    "from ostrel_dbms_column_code where dbms_cd = ? and object_type_cd = ? and sql_type_cd = ? "
    "and column_name like ? order by dbms_cd, object_type_cd, sql_type_cd, column_name, code";
const char* const SQL_DBMS =
    "select dbms_cd, description, base_dbms_cd, script_primary_key_mask, script_alternate_key_mask, "
    "script_foreign_key_mask, script_table_check_mask, script_column_check_mask, script_table_drop_mask "
    "from ostrel_dbms where dbms_cd = ?";
const char* const SQL_OBJECT_TYPE =
    "select dbms_cd, object_type_cd, object_label, cmprsn_description, image_id, image_id_small "
    "from ostrel_dbms_object_type where dbms_cd = ? and object_type_cd = ?";
const char* const SQL_EXTS =
    "select ext, count(*) from ostrel_column where ext is not null group by ext order by 2 desc, 1";

// The first row a one-row query returns, handed to read (no row is no
// failure); false when the query failed.
template <class Read>
bool SelectFirstRow(COstrelDsRepository& rep, const char* sql, const std::vector<std::string>& params,
                    const char* routine, Read read) {
  std::vector<Row> rows;
  const int16_t st = COstrelRepQuery::Select(rep, sql, params, rows, routine);
  if (FailedStatus(st)) return false;
  // Status 0 promises at least one row. On 100 read is not called, and the caller's row keeps its
  // initial empty values although the result is true.
  if (st == 0) read(rows[0]);
  return true;
}

// Thrown out of an include expansion whose rows could not be read.
struct IncludeReadFailed {};

// Null, text that does not start with a number and a number too large for an int all give no
// value. std::stoi skips leading blanks and stops at the first character that does not fit, so
// "12x" gives 12.
std::optional<int> IntCol(const Row& r, size_t i) {
  if (COstrelRepQuery::IsNull(r, i)) return std::nullopt;
  try {
    return std::stoi(*r[i]);
  } catch (...) {
    return std::nullopt;
  }
}

std::string KeyText(const COstrelDsPoolRepository::tagDBMSObjectKey& k) {
  return k.m_strDBMS + ", " + k.m_strObject + ", " + k.m_strSQL;
}

}  // namespace

// Orders names for sets and maps so that two spellings differing only in case are one key; the key
// column renaming in ReadDBMSObject relies on it.
bool COstrelDsPoolRepository::NoCase::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// ---- reference counts ---------------------------------------------------------

int32_t COstrelDsPoolRepository::IncrementRef(bool kind) {
  // The two kinds are counted apart, false in slot 0 and true in slot 1. The result is the new
  // count of the given kind alone, and the matching DecrementRef must be given the same kind.
  std::lock_guard g(m_lockRef);
  return ++m_nRef[kind ? 1 : 0];
}

// Lowers one count and acts on what is left: the last reference of kind true disconnects the pool
// and tells the main frame, and the object deletes itself once both counts are zero. The pool must
// therefore have been created with new. From counts 1 and 1, releasing true disconnects and
// returns 0 with the object still alive; releasing false afterwards deletes it.
int32_t COstrelDsPoolRepository::DecrementRef(bool kind) {
  int32_t snap[2];
  {
    // The lock covers only the count and the copy of both values. It has to be released before the
    // delete below, since the mutex is a member and would otherwise be unlocked after its
    // destruction.
    std::lock_guard g(m_lockRef);
    --m_nRef[kind ? 1 : 0];
    snap[0] = m_nRef[0];
    snap[1] = m_nRef[1];
  }
  if (kind && snap[1] == 0) {
    Disconnect();
    CQVAppSite::MainFrameRef frame;
    if (frame) frame->NotifyParentWindow(WM_REPOSITORY_DISCONNECTED, 0, 0, true);
  }
  // Taken from the local copy, as no member may be read after the delete. A result of 0 speaks for
  // one kind only and does not tell whether the object still exists.
  int32_t result = snap[kind ? 1 : 0];
  if (snap[0] == 0 && snap[1] == 0) delete this;
  return result;
}

int32_t COstrelDsPoolRepository::GetRefCount(bool kind) const {
  std::lock_guard g(m_lockRef);
  return m_nRef[kind ? 1 : 0];
}

// ---- pool hooks -----------------------------------------------------------------

long COstrelDsPoolRepository::OnConnect() {
  // Ingres readers would otherwise block on writers of other connections.
  if (m_pInfo && m_pInfo->GetDBMSType().Is(DBMSTYPE::Ingres) && m_entry.m_nTxnIsolation == -1)
    m_entry.m_nTxnIsolation = 2;
  return 0;
}

// Brings a connection opened after OnRepositoryConnect up to the same state as the earlier ones.
// Before the repository is connected there is nothing to do, because OnRepositoryConnect will
// reach the connection itself.
long COstrelDsPoolRepository::OnNewConnect(COstrelDsRepository* tr) {
  if (!m_bRepositoryConnected) return 0;
  return tr->OnRepositoryConnect(tr);
}

// Drops the cached objects and object types so that they are read again on demand, then passes the
// event to the connections that are open. Each cache is cleared in its own block, so the two locks
// are never held together here.
void COstrelDsPoolRepository::OnRepositoryConnect(COstrelDsRepository* repository) {
  {
    std::lock_guard g(m_lockDBMSObject);
    m_mapDBMSObject.clear();
  }
  {
    std::lock_guard g(m_lockObjectType);
    m_mapObjectType.clear();
  }
  std::vector<COstrelDsRepository*> conns;
  GetConnectionObjects(conns);
  for (COstrelDsRepository* c : conns)
    if (c->IsConnected()) c->OnRepositoryConnect(repository);
  // From here on OnNewConnect passes the event to connections as they open, which covers those
  // skipped above for not being connected.
  m_bRepositoryConnected = true;
}

// ---- DBMS objects ---------------------------------------------------------------

COstrelDsPoolRepository::tagDBMSObjectKey COstrelDsPoolRepository::MakeKey(const CQVTr* tr, const OBJECTTYPE& o,
                                                                           const SQLTYPE& s) const {
  // A null connection stands for DBMSTYPE::NONE. The codes are trimmed here and again when read
  // from reference, include and base columns, so that keys from both sources compare equal even
  // when a column pads its values with blanks.
  const DBMSTYPE& d = tr ? tr->GetDBMSType() : DBMSTYPE::NONE;
  return {Trimmed(d.GetCD()), Trimmed(o.GetCD()), Trimmed(s.GetCD())};
}

// The set of visited DBMSs starts empty for each lookup and is handed down while base DBMSs are
// followed. The caller receives a copy of the cached value, so later changes of the cache do not
// touch it. True does not mean that the object has any SQL or script, only that the repository
// could be asked or had been asked before.
bool COstrelDsPoolRepository::Lookup(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, tagDBMSObjectVal& val) {
  std::set<std::string> bases;
  return GetDBMSObject(tr, MakeKey(tr, o, s), val, bases) == 1;
}

int COstrelDsPoolRepository::GetDBMSObject(const CQVTr* tr, const tagDBMSObjectKey& key, tagDBMSObjectVal& val,
                                           std::set<std::string>& bases, COstrelDsRepository* held) {
  // Stays 0 unless the cache holds the key or the read succeeds, so a failed read is told apart
  // from an object that merely has no data.
  int found = 0;
  auto cached = [&] {
    auto it = m_mapDBMSObject.find(key);
    if (it == m_mapDBMSObject.end()) return false;
    val = it->second;
    found = 1;
    return true;
  };
  // The reads under the lock use only the one connection FillOnce has: a base
  // DBMS read on the way goes on with it.
  FillOnce(
      m_lockDBMSObject, cached,
      [&](COstrelDsRepository& rep) {
        // Counts reads that go to the repository, including those made for a base DBMS; answers
        // from the cache are not counted.
        ++m_nObjectReads;
        try {
          found = ReadDBMSObject(rep, tr, key, val, bases);
        } catch (const IncludeReadFailed&) {
          // The exception leaves ReadDBMSObject before the value is stored, so an object with half
          // its includes never enters the cache and the next call reads it anew.
          found = 0;
        }
      },
      held);
  return found;
}

// Builds the whole value of one key and stores it in m_mapDBMSObject, which the caller's lock
// protects. Returns 1 when stored and 0 when a query failed. On 0 val may be partly filled and
// must not be used.
int COstrelDsPoolRepository::ReadDBMSObject(COstrelDsRepository& rep, const CQVTr* tr, const tagDBMSObjectKey& key,
                                            tagDBMSObjectVal& val, std::set<std::string>& bases) {
  std::vector<Row> rows;
  int16_t st = COstrelRepQuery::Select(rep, SQL_OBJECT, {key.m_strDBMS, key.m_strObject, key.m_strSQL}, rows,
                                       "GetDBMSObject");
  if (FailedStatus(st)) return 0;
  if (st == 100) {
    tagOstrelDBMS dbms;
    // An object without a row of its own is taken from the base DBMS, if one is named, with the
    // same object and SQL codes. This can repeat over several levels, each adding its DBMS to
    // bases: if A is based on B and B on A, reading A adds A, reading B adds B and then finds A
    // already there, so B goes on without a base.
    if (GetDBMSInfo(key.m_strDBMS, dbms, &rep) && dbms.base_dbms_cd && !Trimmed(*dbms.base_dbms_cd).empty()) {
      tagDBMSObjectKey base{Trimmed(*dbms.base_dbms_cd), key.m_strObject, key.m_strSQL};
      bases.insert(key.m_strDBMS);
      if (bases.count(base.m_strDBMS)) {
        // A base that leads back to a DBMS already asked would never end.
        CQVMsg::Get().LogError(
            QVFormatMessage("Base DBMS chain of %1!s! returns to %2!s!", {KeyText(key), base.m_strDBMS}).c_str());
      } else if (GetDBMSObject(tr, base, val, bases, &rep) == 1) {
        // The base's complete value, key and script columns included, is also stored under the key
        // asked for, so the next lookup need not walk the base chain.
        m_mapDBMSObject[key] = val;
        return 1;
      }
      // A base read that broke off may have written part of val. It is emptied so that nothing of
      // the base mixes with the columns read below.
      val = tagDBMSObjectVal();
    }
  } else {
    // Follow references; a chain that comes back to a key already in it is
    // reported and ends at the last row found.
    Chain chain{key};
    // A copy, because rows is overwritten by each following query while the last row found must
    // survive a reference that leads nowhere.
    Row cur = rows[0];
    while (!COstrelRepQuery::IsNull(cur, 0) && !COstrelRepQuery::IsNull(cur, 1) && !COstrelRepQuery::IsNull(cur, 2)) {
      tagDBMSObjectKey ref{TrimCol(cur, 0), TrimCol(cur, 1), TrimCol(cur, 2)};
      // If K1 refers to K2 and K2 back to K1, the chain holds K1 and K2 when K1 turns up again;
      // the loop ends with cur on the row of K2, and its texts are used.
      if (std::find(chain.begin(), chain.end(), ref) != chain.end()) {
        CQVMsg::Get().LogError(QVFormatMessage("Reference chain of %1!s! returns to %2!s!", {KeyText(key), KeyText(ref)})
                                   .c_str());
        break;
      }
      chain.push_back(ref);
      st = COstrelRepQuery::Select(rep, SQL_OBJECT, {ref.m_strDBMS, ref.m_strObject, ref.m_strSQL}, rows,
                                   "GetDBMSObject");
      if (st == 100) {
        CQVMsg::Get().LogError(QVFormatMessage("Referenced item was not found for %1!s!, %2!s!, %3!s!",
                                               {ref.m_strDBMS, ref.m_strObject, ref.m_strSQL})
                                   .c_str());
        break;
      }
      // Unlike a missing row, a failed query gives up the whole object, so that a passing error
      // does not fix the wrong end of the chain in the cache.
      if (FailedStatus(st)) return 0;
      cur = rows[0];
    }
    std::ostringstream expanded;
    if (!COstrelRepQuery::IsNull(cur, 4)) {
      const std::string script = COstrelRepQuery::Text(cur, 4);
      // The script comes from the last row of the chain, but its includes may be registered for
      // any key on the way. The chain is tried from the key asked for outwards, and the first key
      // that has includes decides; the others are not consulted. Each try gets a fresh active set.
      for (const auto& k : chain) {
        if (!SQLTYPE::GetFromCD(k.m_strSQL.c_str()).MayInclude()) continue;
        std::set<tagDBMSObjectKey> active;
        if (ExpandObjectIncludes(rep, k, script, expanded, active) == 1) break;
      }
    }
    val.m_strCatCol = TrimCol(cur, 5);
    val.m_strSchemCol = TrimCol(cur, 6);
    val.m_strParentNameCol = TrimCol(cur, 7);
    val.m_strNameCol = TrimCol(cur, 8);
    val.m_strSigCol = TrimCol(cur, 9);
    val.m_strSubTypeCol = TrimCol(cur, 10);
    val.m_strOrdPositionCol = TrimCol(cur, 11);
    val.m_strTextCol = TrimCol(cur, 12);
    val.m_strSideEffectDesc = TrimCol(cur, 13);
    auto part = IntCol(cur, 14);
    val.m_bTextInParts = part && *part != 0;
    val.m_strObjectSQL = TrimCol(cur, 3);
    std::string text = expanded.str();
    // Nothing was expanded when no key in the chain had includes or the script lacks the include
    // element; the script is then kept as stored.
    val.m_strObjectScript = Trimmed(text.empty() ? COstrelRepQuery::Text(cur, 4) : text);
  }

  // Key columns, named in the caller connection's terms where they are the
  // catalog, schema or parent table.
  std::map<std::string, std::string, NoCase> rename;
  // Without a connection its terms are unknown, and the key columns keep the names stored in the
  // repository. The parent column is renamed only for objects that belong to a table, since only
  // there is the parent a table.
  if (tr) {
    if (!val.m_strCatCol.empty()) rename[val.m_strCatCol] = tr->GetCatalogTerm();
    if (!val.m_strSchemCol.empty()) rename[val.m_strSchemCol] = tr->GetSchemaTerm();
    if (!val.m_strParentNameCol.empty() && OBJECTTYPE::GetFromCD(key.m_strObject.c_str()).IsTableObject())
      rename[val.m_strParentNameCol] = tr->GetTableTerm();
  }
  std::set<std::string, NoCase> terms;
  for (auto& [c, t] : rename) terms.insert(t);
  // Key columns are those of the caller's own DBMS even while a base DBMS is being read, whereas
  // script columns and codes below are taken for the DBMS in the key.
  std::string keyDBMS = tr ? Trimmed(tr->GetDBMSType().GetCD()) : key.m_strDBMS;
  st = COstrelRepQuery::Select(rep, SQL_KEY, {keyDBMS, key.m_strObject, key.m_strSQL}, rows, "GetDBMSObject");
  if (FailedStatus(st)) return 0;
  val.m_vKeyCols[0].clear();
  val.m_vKeyCols[1].clear();
  for (const Row& r : rows) {
    std::string col = TrimCol(r, 0);
    auto m = rename.find(col);
    // Slot 1 receives all key columns and slot 0 those that are not the catalog, schema or parent
    // table. With schema column OWNER and the term "schema", the rows OWNER and TABLE_NAME give
    // "schema", TABLE_NAME in slot 1 and TABLE_NAME alone in slot 0. A column whose term is empty
    // on this connection is left out of both.
    if (m != rename.end()) col = m->second;
    if (col.empty()) continue;
    if (!terms.count(col)) val.m_vKeyCols[0].push_back(col);
    val.m_vKeyCols[1].push_back(col);
  }

  st = COstrelRepQuery::Select(rep, SQL_SCRIPT_COLS, {key.m_strDBMS, key.m_strObject, key.m_strSQL}, rows,
                               "GetDBMSObject");
  if (FailedStatus(st)) return 0;
  val.m_mapScriptCols.clear();
  for (const Row& r : rows) {
    auto ident = IntCol(r, 1);
    val.m_mapScriptCols[TrimCol(r, 0)].m_bIdentifier = ident && *ident != 0;
  }

  // The pattern "%" fetches the codes of every column at once; GetColumnCode and
  // GetColumnCodeColumns then answer from the cached groups.
  st = COstrelRepQuery::Select(rep, SQL_COLUMN_CODES, {key.m_strDBMS, key.m_strObject, key.m_strSQL, "%"}, rows,
                               "GetDBMSObject");
  if (FailedStatus(st)) return 0;
  val.m_mapColumnCodes.clear();
  std::vector<tagOstrelDBMSColumnCode> group;
  std::string groupName;
  for (const Row& r : rows) {
    tagOstrelDBMSColumnCode c;
    c.dbms_cd = TrimCol(r, 0);
    c.object_type_cd = TrimCol(r, 1);
    c.sql_type_cd = TrimCol(r, 2);
    // Column name, code and the remaining fields are kept as stored, without trimming, so
    // GetColumnCode has to be asked with the stored spelling of the name.
    c.column_name = COstrelRepQuery::Text(r, 3);
    c.code = COstrelRepQuery::Text(r, 4);
    c.description = r[5];
    c.image_id = r[6];
    c.image_id_small = r[7];
    // A change of name closes the group before it. For rows of columns A, A, B the third row
    // stores the two of A, and the group of B is stored after the loop. The clear gives the vector
    // a defined state again after the move.
    if (!group.empty() && c.column_name != groupName) {
      val.m_mapColumnCodes[groupName] = std::move(group);
      group.clear();
    }
    groupName = c.column_name;
    group.push_back(std::move(c));
  }
  if (!group.empty()) val.m_mapColumnCodes[groupName] = std::move(group);

  // Reached only when every query succeeded or returned no rows. An object unknown to the
  // repository is stored too, with empty texts, which saves asking for it again.
  m_mapDBMSObject[key] = val;
  return 1;
}

// Writes script to out with its includes merged in. The result is the text before the first
// include element, the templates of each included stylesheet, and one closing tag. Text after that
// first element is not copied, so templates of the script itself have to stand before it. Returns
// 0 when the key has no includes and 1 when it has, even if out stays empty because the element is
// missing. Throws IncludeReadFailed when the query fails.
int COstrelDsPoolRepository::ExpandIncludes(COstrelDsRepository& rep, const tagDBMSObjectKey& key,
                                            const std::string& script, std::ostringstream& out, bool nested,
                                            std::set<tagDBMSObjectKey>& active) {
  const SQLTYPE& sqlType = SQLTYPE::GetFromCD(key.m_strSQL.c_str());
  if (!sqlType.MayInclude()) return 0;
  std::vector<Row> rows;
  int16_t st = COstrelRepQuery::Select(rep, nested ? SQL_NESTED_INCLUDES : SQL_OBJECT_INCLUDES,
                                       {key.m_strDBMS, key.m_strObject, key.m_strSQL}, rows, "ExpandIncludes");
  if (FailedStatus(st)) throw IncludeReadFailed();
  if (st == 100) return 0;
  size_t at = script.find("<xsl:include ");
  if (at == std::string::npos) {
    CQVMsg::Get().LogError(QVFormatMessage("Failed to find <xsl:include element in %1!s! %2!s! template",
                                           {OBJECTTYPE::GetFromCD(key.m_strObject.c_str()).GetLabel(),
                                            sqlType.GetLabel()})
                               .c_str());
    return 1;
  }
  out << script.substr(0, at);
  // active holds the keys on the current path only, as the key is removed again after the loop.
  // The same include may thus appear in two separate branches, while a return to a key still being
  // expanded is stopped.
  active.insert(key);
  for (const Row& r : rows) {
    tagDBMSObjectKey inc{TrimCol(r, 0), TrimCol(r, 1), TrimCol(r, 2)};
    std::string incScript = COstrelRepQuery::Text(r, 3);
    std::ostringstream sub;
    // An include that includes itself again (directly or not) is taken as is.
    if (!active.count(inc)) ExpandNestedIncludes(rep, inc, incScript, sub, active);
    // An empty result means the include has no includes of its own or was not expanded, and its
    // stored text serves.
    std::string text = sub.str().empty() ? incScript : sub.str();
    // Only the part from the first template to the closing tag is taken, because the including
    // script already supplies the header. An include lacking either mark is reported and left out,
    // and the others are still merged.
    size_t b = text.find("<xsl:template ");
    if (b == std::string::npos) {
      CQVMsg::Get().LogError(
          QVFormatMessage("Failed to find stylesheet header in template to be included for %1!s! template",
                          {sqlType.GetLabel()})
              .c_str());
      continue;
    }
    size_t e = text.find("</xsl:stylesheet>", b);
    if (e == std::string::npos) {
      CQVMsg::Get().LogError(
          QVFormatMessage("Failed to find stylesheet closing tag in template to be included for %1!s! template",
                          {sqlType.GetLabel()})
              .c_str());
      continue;
    }
    out << text.substr(b, e - b);
  }
  active.erase(key);
  out << "</xsl:stylesheet>";
  return 1;
}

// The returned pointer is the buffer of out, valid until the caller changes or destroys that
// string. It is never null: a failed lookup and an empty field both give an empty text.
#define TLY_TEXT_GETTER(NAME, FIELD)                                                                        \
  const char* COstrelDsPoolRepository::NAME(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s,        \
                                            std::string& out) {                                            \
    out.clear();                                                                                           \
    tagDBMSObjectVal v;                                                                                    \
    if (Lookup(tr, o, s, v)) out = v.FIELD;                                                                \
    return out.c_str();                                                                                    \
  }
TLY_TEXT_GETTER(GetObjectSQL, m_strObjectSQL)
TLY_TEXT_GETTER(GetObjectScript, m_strObjectScript)
TLY_TEXT_GETTER(GetObjectSQLCatCol, m_strCatCol)
TLY_TEXT_GETTER(GetObjectSQLSchemCol, m_strSchemCol)
TLY_TEXT_GETTER(GetObjectSQLParentNameCol, m_strParentNameCol)
TLY_TEXT_GETTER(GetObjectSQLNameCol, m_strNameCol)
TLY_TEXT_GETTER(GetObjectSQLSigCol, m_strSigCol)
TLY_TEXT_GETTER(GetObjectSQLSubTypeCol, m_strSubTypeCol)
TLY_TEXT_GETTER(GetObjectSQLOrdPositionCol, m_strOrdPositionCol)
TLY_TEXT_GETTER(GetObjectSQLTextCol, m_strTextCol)
TLY_TEXT_GETTER(GetSideEffectDesc, m_strSideEffectDesc)
#undef TLY_TEXT_GETTER

const char* COstrelDsPoolRepository::GetObjectSQLTextCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s,
                                                         std::string& out, bool& inParts) {
  out.clear();
  // Set before the lookup, so a failed one does not leave the caller with the flag of an earlier
  // call.
  inParts = false;
  tagDBMSObjectVal v;
  if (Lookup(tr, o, s, v)) {
    out = v.m_strTextCol;
    inParts = v.m_bTextInParts;
  }
  return out.c_str();
}

// With all set, the catalog, schema and parent table columns are included under the connection's
// terms; without it only the remaining key columns are returned.
uint64_t COstrelDsPoolRepository::GetObjectSQLKey(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s,
                                                  std::vector<std::string>& out, bool all) {
  out.clear();
  tagDBMSObjectVal v;
  if (Lookup(tr, o, s, v)) out = v.m_vKeyCols[all ? 1 : 0];
  return out.size();
}

uint64_t COstrelDsPoolRepository::GetScriptColumns(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s,
                                                   std::map<std::string, tagDBMSColScriptInfo>& out) {
  out.clear();
  tagDBMSObjectVal v;
  if (Lookup(tr, o, s, v)) out = v.m_mapScriptCols;
  return out.size();
}

uint64_t COstrelDsPoolRepository::GetColumnCode(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s,
                                                const char* column, std::vector<tagOstrelDBMSColumnCode>& out) {
  out.clear();
  tagDBMSObjectVal v;
  // A null column name gives an empty result without a lookup, and so does a column that has no
  // codes.
  if (column && Lookup(tr, o, s, v)) {
    auto it = v.m_mapColumnCodes.find(column);
    if (it != v.m_mapColumnCodes.end()) out = it->second;
  }
  return out.size();
}

uint64_t COstrelDsPoolRepository::GetColumnCodeColumns(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s,
                                                       std::vector<std::string>& out) {
  out.clear();
  tagDBMSObjectVal v;
  if (Lookup(tr, o, s, v))
    for (auto& [name, rows] : v.m_mapColumnCodes) out.push_back(name);
  return out.size();
}

// The test of the text is needed besides the lookup, because Lookup also succeeds for an object
// that is cached with empty texts. The same holds for the two tests that follow.
bool COstrelDsPoolRepository::HasObjectSQL(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s) {
  tagDBMSObjectVal v;
  return Lookup(tr, o, s, v) && !v.m_strObjectSQL.empty();
}
bool COstrelDsPoolRepository::HasObjectScript(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s) {
  tagDBMSObjectVal v;
  return Lookup(tr, o, s, v) && !v.m_strObjectScript.empty();
}
bool COstrelDsPoolRepository::HasSideEffect(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s) {
  tagDBMSObjectVal v;
  return Lookup(tr, o, s, v) && !v.m_strSideEffectDesc.empty();
}

// Reseed is preferred; ReseedIfNecessary is tried only when the DBMS has no table script for it.
// The result refers to one of the shared constants, which is why
// HasObjectScriptIdentityColHandling can compare addresses.
const IDENTITYCOL& COstrelDsPoolRepository::GetIdentityColHandlingDefault(const CQVTr* tr) {
  for (const IDENTITYCOL* h : {&IDENTITYCOL::Reseed, &IDENTITYCOL::ReseedIfNecessary})
    if (HasObjectScript(tr, OBJECTTYPE::TABLE, h->GetScriptAsType().GetSQLType())) return *h;
  return IDENTITYCOL::None;
}

bool COstrelDsPoolRepository::HasObjectScriptIdentityColHandling(const CQVTr* tr) {
  return &GetIdentityColHandlingDefault(tr) != &IDENTITYCOL::None;
}

// ---- DBMS rows ------------------------------------------------------------------

int COstrelDsPoolRepository::GetDBMSInfo(const std::string& code, tagOstrelDBMS& out) {
  return GetDBMSInfo(code, out, nullptr);
}

// held is a connection the caller already works on, passed by ReadDBMSObject while it looks for a
// base. A code without a row is stored as a row of empty fields and returns 1, so callers must
// test the fields they need; 0 leaves out unchanged.
int COstrelDsPoolRepository::GetDBMSInfo(const std::string& code, tagOstrelDBMS& out, COstrelDsRepository* held) {
  int found = 0;
  auto cached = [&] {
    auto it = m_mapDBMSInfo.find(code);
    if (it == m_mapDBMSInfo.end()) return false;
    out = it->second;
    found = 1;
    return true;
  };
  FillOnce(
      m_lockDBMSInfo, cached,
      [&](COstrelDsRepository& rep) {
        tagOstrelDBMS row;
        if (!SelectFirstRow(rep, SQL_DBMS, {code}, "GetDBMSInfo", [&](const Row& r) {
              row.dbms_cd = r[0];
              row.description = r[1];
              row.base_dbms_cd = r[2];
              row.script_primary_key_mask = IntCol(r, 3);
              row.script_alternate_key_mask = IntCol(r, 4);
              row.script_foreign_key_mask = IntCol(r, 5);
              row.script_table_check_mask = IntCol(r, 6);
              row.script_column_check_mask = IntCol(r, 7);
              row.script_table_drop_mask = IntCol(r, 8);
            }))
          return;
        m_mapDBMSInfo[code] = row;
        out = row;
        found = 1;
      },
      held);
  return found;
}

// A failed read, a missing row and a null column all end as mask 0, from which Placement returns
// SCRIPTCONSTRAINT::No.
uint16_t COstrelDsPoolRepository::Mask(const DBMSTYPE& d, std::optional<int> tagOstrelDBMS::*field) {
  tagOstrelDBMS row;
  GetDBMSInfo(d.GetCD(), row);
  return static_cast<uint16_t>((row.*field).value_or(0));
}

// Returns the first candidate in order whose bits are all in mask. With mask 6 and candidates of
// masks 1, 2 and 4, the first fails (6 & 1 is 0) and the second is taken although the third fits
// as well. A candidate of mask 0 is skipped, since the comparison would hold for it with any mask.
const SCRIPTCONSTRAINT& COstrelDsPoolRepository::Placement(uint16_t mask,
                                                           std::initializer_list<const SCRIPTCONSTRAINT*> order) {
  for (const SCRIPTCONSTRAINT* c : order)
    if (c->GetMask() != 0 && (mask & c->GetMask()) == c->GetMask()) return *c;
  return SCRIPTCONSTRAINT::No;
}

const SCRIPTCONSTRAINT& COstrelDsPoolRepository::GetDBMSScriptPrimaryKeyDflt(const DBMSTYPE& d) {
  return Placement(GetDBMSScriptPrimaryKeyMask(d),
                   {&SCRIPTCONSTRAINT::Inline, &SCRIPTCONSTRAINT::Inside, &SCRIPTCONSTRAINT::Outside});
}
const SCRIPTCONSTRAINT& COstrelDsPoolRepository::GetDBMSScriptAlternateKeyDflt(const DBMSTYPE& d) {
  return Placement(GetDBMSScriptAlternateKeyMask(d),
                   {&SCRIPTCONSTRAINT::Inline, &SCRIPTCONSTRAINT::Inside, &SCRIPTCONSTRAINT::Outside});
}
// Foreign keys differ from the other constraints in trying Outside before Inline and Inside.
const SCRIPTCONSTRAINT& COstrelDsPoolRepository::GetDBMSScriptForeignKeyDflt(const DBMSTYPE& d) {
  return Placement(GetDBMSScriptForeignKeyMask(d),
                   {&SCRIPTCONSTRAINT::Outside, &SCRIPTCONSTRAINT::Inline, &SCRIPTCONSTRAINT::Inside});
}
const SCRIPTCONSTRAINT& COstrelDsPoolRepository::GetDBMSScriptTableCheckDflt(const DBMSTYPE& d) {
  return Placement(GetDBMSScriptTableCheckMask(d),
                   {&SCRIPTCONSTRAINT::Inline, &SCRIPTCONSTRAINT::Inside, &SCRIPTCONSTRAINT::Outside});
}
const SCRIPTCONSTRAINT& COstrelDsPoolRepository::GetDBMSScriptColumnCheckDflt(const DBMSTYPE& d) {
  return Placement(GetDBMSScriptColumnCheckMask(d),
                   {&SCRIPTCONSTRAINT::Inline, &SCRIPTCONSTRAINT::Inside, &SCRIPTCONSTRAINT::Outside});
}
const TableDropClause& COstrelDsPoolRepository::GetDBMSScriptTableDropClauseDflt(const DBMSTYPE&) {
  return TableDropClause::None;
}

// ---- object-type rows -----------------------------------------------------------

int16_t COstrelDsPoolRepository::GetDBMSObjectType(const DBMSTYPE& d, const OBJECTTYPE& o,
                                                   tagOstrelDBMSObjectType& out) {
  // The key is the pair of codes, so each object type is kept once per DBMS. A type without a row
  // is stored with empty fields and gives 0, not -1.
  std::pair<std::string, std::string> key{d.GetCD(), o.GetCD()};
  FillOnce(m_lockObjectType, [&] { return m_mapObjectType.count(key) != 0; }, [&](COstrelDsRepository& rep) {
    tagOstrelDBMSObjectType row;
    if (!SelectFirstRow(rep, SQL_OBJECT_TYPE, {key.first, key.second}, "GetDBMSObjectType", [&](const Row& r) {
          row.dbms_cd = r[0];
          row.object_type_cd = r[1];
          row.object_label = r[2];
          row.cmprsn_description = r[3];
          row.image_id = r[4];
          row.image_id_small = r[5];
        }))
      return;
    m_mapObjectType[key] = row;
  });
  // The fill reports no result of its own, so the map is searched afterwards; a key still absent
  // means that the row could not be read.
  std::lock_guard g(m_lockObjectType);
  auto it = m_mapObjectType.find(key);
  if (it == m_mapObjectType.end()) return -1;
  out = it->second;
  return 0;
}

const char* COstrelDsPoolRepository::GetDBMSObjectTypeLabel(const DBMSTYPE& d, const OBJECTTYPE& o, std::string& out) {
  out.clear();
  // DBMSTYPE::NONE has no labels to look for and is answered without asking the repository. An
  // empty result also covers a failed read and a null label.
  if (&d == &DBMSTYPE::NONE) return out.c_str();
  tagOstrelDBMSObjectType row;
  if (GetDBMSObjectType(d, o, row) == 0 && row.object_label) out = *row.object_label;
  return out.c_str();
}

const char* COstrelDsPoolRepository::GetDfltComparisonName(const DBMSTYPE* const dbms[2], const OBJECTTYPE& o,
                                                           std::string& out) {
  // Both sides start with the general list label, which remains where no DBMS is given or no
  // description is stored.
  std::string names[2] = {o.GetListLabel(), o.GetListLabel()};
  for (int side = 0; side < 2; ++side) {
    if (!dbms[side] || dbms[side] == &DBMSTYPE::NONE) continue;
    tagOstrelDBMSObjectType row;
    if (GetDBMSObjectType(*dbms[side], o, row) == 0 && row.cmprsn_description) names[side] = *row.cmprsn_description;
  }
  // When one name contains the other, the longer one serves for both: "Tables" and "Tables and
  // views" give "Tables and views". Equality ignores case, containment does not. Names that share
  // neither are joined by CombineNames.
  if (strcasecmp(names[0].c_str(), names[1].c_str()) == 0 || names[0].find(names[1]) != std::string::npos)
    out = names[0];
  else if (names[1].find(names[0]) != std::string::npos)
    out = names[1];
  else
    CombineNames(out, names, 0);
  return out.c_str();
}

// ---- extensions -------------------------------------------------------------------

std::vector<const std::string*> COstrelDsPoolRepository::GetExts() {
  FillOnce(m_lockExts, [&] { return !m_vExts.empty(); }, [&](COstrelDsRepository& rep) { BuildExtVector(&rep); });
  std::lock_guard g(m_lockExts);
  // Without a connection the fixed ones serve.
  if (m_vExts.empty()) BuildExtVector(nullptr);
  // The vector is a copy, but its pointers lead to the strings in m_setExts, so they stay valid
  // only as long as those elements remain in the set.
  return m_vExts;
}

void COstrelDsPoolRepository::BuildExtVector(COstrelDsRepository* rep) {
  // The set is read only while it is empty. Reading it again would clear it and leave pointers
  // already handed out by GetExts without their strings.
  if (m_setExts.empty()) RetrieveExts(rep);
  m_vExts.clear();
  for (const std::string& e : m_setExts) m_vExts.push_back(&e);
}

void COstrelDsPoolRepository::RetrieveExts(COstrelDsRepository* rep) {
  m_setExts.clear();
  if (rep) {
    std::vector<Row> rows;
    if (COstrelRepQuery::Select(*rep, SQL_EXTS, {}, rows, "RetrieveExts") == 0)
      for (const Row& r : rows)
        if (r[0]) m_setExts.insert(*r[0]);
  }
  // The fixed extensions are added whether or not the query worked, so the set is never empty
  // afterwards; one that the repository also returned is kept once.
  for (const char* e : {"txt", "doc", "gif", "jpg", "htm", "json", "pdf", "sql", "xml"}) m_setExts.insert(e);
}
