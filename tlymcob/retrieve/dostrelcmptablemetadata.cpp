/*
 * Holds what the stores of table parts (indexes, checks, triggers and the like) have in common:
 * running a catalogue call or one query for a whole list, shaping the table's identity columns,
 * and writing the chosen rows as XML. ScriptAsXML groups row ids by table and then by object, and
 * writes them itself or splits the tables among helper threads, each filling its own stream, which
 * are joined in table order. Results pass as integers throughout: negative means an error and 4096
 * a requested stop, and either one leaves the document marked as not scripted.
 */
#include "tlymcob/retrieve/dostrelcmptablemetadata.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/workspace/node.h"

namespace {

// Strips blanks and tabs only; line ends at the end of a trigger body or check clause remain.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// One helper of a many-table script: its range and its own stream, which
// starts at the main stream's indentation and line end.
struct tagScriptHelper {
  // The same store and the same table list serve all helpers at once. Both belong to the thread
  // running ScriptAsXML, which joins the helpers before its locals go out of scope.
  CDOstrelCmpTableMetaData* m_pDo = nullptr;
  const std::vector<const CDOstrelCmpTableMetaData::TableEntry*>* m_pTables = nullptr;
  size_t m_nFirst = 0, m_nEnd = 0;
  uint32_t m_nFlags = 0;
  std::ostringstream m_os;
  std::unique_ptr<CQVThread> m_pThread;
  int32_t m_nResult = 0;
};

// Runs on the helper's thread. The result is kept in the helper as a signed value, which
// ScriptAsXML reads after the join.
uint32_t ScriptAsXMLHelperProc(void* p) {
  auto* h = static_cast<tagScriptHelper*>(p);
  h->m_nResult = h->m_pDo->ScriptAsXMLHelper(*h->m_pTables, h->m_nFirst, h->m_nEnd, h->m_os, h->m_nFlags);
  return static_cast<uint32_t>(h->m_nResult);
}

// A result column named like a connection's term: kinds that lower their
// column names (checks, triggers) keep the term in another case.
bool IsNamedLike(const std::string& term, const char* name) {
  // An empty term stands for an unsupported catalog or schema and must match nothing. The
  // four-iterator std::equal also compares lengths, so "table name" is not taken for the term
  // "table".
  return !term.empty() && std::equal(term.begin(), term.end(), name, name + std::strlen(name), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// The XML writers keep their indentation state in these iword slots of the stream, and a new
// stringstream starts with all of them at 0.
void CopyStreamWords(std::ostream& from, std::ostream& to) {
  for (int w : {static_cast<int>(osflag::needendl), static_cast<int>(osflag::indentlevel),
                static_cast<int>(osflag::indentw), static_cast<int>(osflag::myendl)})
    to.iword(w) = from.iword(w);
}

}  // namespace

// A text of blanks only is already emptied by TrimRight, so the loop ends at once and the result
// is empty.
std::string CDOstrelCmpTableMetaData::TrimText(std::string s) {
  s = TrimRight(std::move(s));
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

CDOstrelCmpTableMetaData::CDOstrelCmpTableMetaData(COstrelCmpTableMetaData* cmp, uint32_t side)
    : CDOstrelCmpSchObjMetaData(cmp, side), m_pCmpTableMD(cmp) {}

CDOstrelCmpTableMetaData::~CDOstrelCmpTableMetaData() = default;

IOstrelCmpTableFcd* CDOstrelCmpTableMetaData::GetCmpTableFcd() const {
  return m_pCmpTableMD ? m_pCmpTableMD->GetCmpTableFcd() : nullptr;
}

const char* CDOstrelCmpTableMetaData::GetObjectNameTerm() const {
  CQVTr* tr = const_cast<CDOstrelCmpTableMetaData*>(this)->GetTrans();
  if (IsSetNA() || !GetCmpSchObjFcd() || !tr) return nullptr;
  return tr->GetTableTerm();
}

bool CDOstrelCmpTableMetaData::IsMetadataItem(NODE* node) const {
  return node && node->GetRsType(GetSideIndex()).Is(RSTYPE::TBLVIEW);
}

// With one table the identity is the one the store was asked for, and the row is not read at all.
// With many it comes from the row, trimmed so that padded and unpadded names fall into the same
// group; a part without a column stays empty.
void CDOstrelCmpTableMetaData::GetSchemObject(tagSchemObject& table, int64_t rowID) const {
  if (!IsMany()) {
    table = tagSchemObject(GetObjectCat(), GetObjectSchem(), GetObjectName());
    return;
  }
  std::string text;
  table.Clear();
  if (GetColNumObjectCat() >= 0) table.m_strCatalog = TrimText(GetItemStringT(text, rowID, GetColNumObjectCat()));
  if (GetColNumObjectSchem() >= 0) table.m_strSchema = TrimText(GetItemStringT(text, rowID, GetColNumObjectSchem()));
  table.m_strName = TrimText(GetItemStringT(text, rowID, GetColNumObjectName()));
}

void CDOstrelCmpTableMetaData::GetTableObject(tagTableObject& object, int64_t rowID) const {
  tagSchemObject table;
  GetSchemObject(table, rowID);
  std::string text;
  const int64_t col = GetColNumTableObjectName();
  object = tagTableObject(table, col >= 0 ? TrimText(GetItemStringT(text, rowID, col)) : std::string());
  // A negative sequence means that the row has no kind of its own. It must be mapped to NoKind
  // first, since a plain cast would make it a huge unsigned number.
  const int32_t seq = GetTableObjectSortSequence(rowID);
  object.m_nKind = seq < 0 ? tagTableObject::NoKind : static_cast<uint32_t>(seq);
}

int32_t CDOstrelCmpTableMetaData::GetResultSetInfo(CQVSQLColumns& columns) {
  const int32_t rc = CDOstrelCmpSchObjMetaData::GetResultSetInfo(columns);
  IgnoreCatalogColumns(columns);
  return rc;
}

// Keeps catalog names out of the default comparison, as the two sides may be databases of
// different names. Does nothing when the connection has no catalogs or no term for them.
void CDOstrelCmpTableMetaData::IgnoreCatalogColumns(const CQVSQLColumns& columns) {
  COstrelDsPoolList* pool = GetDsPoolList();
  const CQVTr* tr = pool ? pool->GetDs() : nullptr;
  if (!tr || !tr->IsObjectCatSupported()) return;
  const std::string term = tr->GetCatalogTerm() ? tr->GetCatalogTerm() : "";
  if (term.empty()) return;
  // The catalog of the rows' table, and of the table a key references (a
  // key's columns carry a prefix before the term).
  for (uint64_t i = 0; i < columns.GetRowCount(); ++i) {
    const tagQVSQLColumnsRow* c = columns.GetRow(i);
    if (!c || c->column_name_ind == SQL_NULL_DATA) continue;
    const std::string name = c->column_name;
    // Compares the end of the column name with the term, in either case. With the term "database",
    // "ref database" leaves the prefix "ref " and is ignored, while "my_database" leaves "my_" and
    // is still compared.
    if (name.size() < term.size() || strcasecmp(name.c_str() + name.size() - term.size(), term.c_str()) != 0) continue;
    const std::string prefix = name.substr(0, name.size() - term.size());
    if (!prefix.empty() && prefix != "ref " && prefix != "fk ") continue;
    // The set owns the string behind the pointer handed over, and its nodes stay in place as more
    // names are added.
    AddDefaultIgnore(m_setCatalogNames.insert(name).first->c_str());
  }
}

// Quotes a name by the rules of the side's connection, and only where it needs quotes. Without a
// connection, or for an empty name, the text comes back unchanged.
std::string CDOstrelCmpTableMetaData::Identifier(const std::string& name) const {
  CQVTr* tr = const_cast<CDOstrelCmpTableMetaData*>(this)->GetTrans();
  if (!tr || name.empty()) return name;
  std::string out;
  tr->GetIdentifierName(out, name.c_str(), QUOTEIDENTIFIER::IfNecessary, IDENTIFIERCASE::Original);
  return out;
}

// A missing column and a NULL value both give an empty text, so the document does not tell them
// apart. With mapped set, the display label replaces the stored value; the script writer asks for
// the stored one.
std::string CDOstrelCmpTableMetaData::CellText(int64_t rowID, int64_t col, bool mapped) {
  if (col < 0 || IsNull(GetRowFromIDChecked(rowID), col)) return {};
  GETTEXT gt(256, mapped ? GETTEXT::USE_VALUE_MAP | GETTEXT::NO_FORMAT : GETTEXT::NO_FORMAT);
  // Check clauses, trigger bodies and filter conditions run long: a text
  // that did not fit is rendered again into a buffer of the size it needed,
  // so that no value reaches the document cut.
  for (;;) {
    const char* s = GetItemTextFromRowID(rowID, col, gt, nullptr);
    if (!s) return {};
    if (!gt.IsTruncated()) return TrimRight(s);
    // The size has to grow on each round; a buffer that cannot grow, or reports no gain, ends the
    // loop and leads to the error below instead of trying for ever.
    const uint64_t before = gt.GetBufSize();
    if (!gt.GrowBufForRequired() || gt.GetBufSize() <= before) break;
  }
  const char* name = GetResultSetColName(col);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                               QVFormatMessage("Item text for column %1!s! truncated", {name ? name : ""}),
                               "Script As XML", 0, "ScriptAsXML", -1);
  // The writers catch it and fail the document.
  throw int32_t{-1};
}

// On a thread that has no CQVThread worker the answer is false, so work there runs to its end.
bool CDOstrelCmpTableMetaData::StopRequested() {
  CQVThread* worker = CQVThread::GetWorkerThread();
  return worker && worker->IsStopSignaled();
}

// Helpers write separate parts of one document. Only the range starting at table 0 opens the outer
// element; the others just indent as if it were open, so that the joined text lines up.
int32_t CDOstrelCmpTableMetaData::WriteRangeStart(std::ostream& os, bool wrapper, size_t first) {
  if (!wrapper) return 0;
  if (first == 0) return IOstrelScriptAsXML::WriteTag(os, IOstrelScriptAsXML::szTagTables, 0);
  // The first helper opened the element this range goes into.
  os << incrementidentlevel;
  return 0;
}

// Counterpart of WriteRangeStart: only the range that reaches the last table closes the outer
// element. An empty list has first, end and count all 0, so one call both opens and closes it.
int32_t CDOstrelCmpTableMetaData::WriteRangeEnd(std::ostream& os, bool wrapper, size_t end, size_t count) {
  if (!wrapper) return 0;
  if (end == count) {
    const int32_t rc = IOstrelScriptAsXML::WriteTag(os, IOstrelScriptAsXML::szTagTables, IOstrelScriptAsXML::TAG_CLOSE);
    // Negative codes and codes from 2 upwards are passed on, while 1 is folded into 0.
    return rc >= 2 ? rc : (rc < 0 ? rc : 0);
  }
  os << decrementidentlevel;
  return 0;
}

// Leaves the table element open for the objects that follow; ScriptAsXMLHelper closes it. Catalog
// and schema are left out when empty, but the name is written regardless and its absence logged.
// Both the opening here and the closing there depend on the same wrapper flag.
int32_t CDOstrelCmpTableMetaData::WriteTableStart(std::ostream& os, const tagSchemObject& table) {
  int32_t rc = IOstrelScriptAsXML::WriteTag(os, IOstrelScriptAsXML::szTagTable, 0);
  if (rc >= 0 && !table.m_strCatalog.empty())
    rc = IOstrelScriptAsXML::WriteElement(os, "table_cat", Identifier(table.m_strCatalog).c_str(), 0);
  if (rc >= 0 && !table.m_strSchema.empty())
    rc = IOstrelScriptAsXML::WriteElement(os, "table_schem", Identifier(table.m_strSchema).c_str(), 0);
  if (rc >= 0)
    rc = IOstrelScriptAsXML::WriteElement(os, "table_name", Identifier(table.m_strName).c_str(),
                                          IOstrelScriptAsXML::ELEMENT_LOG_MISSING);
  return rc;
}

// Writes the tables from first up to but not including end. It may run on several threads at once
// on the same store, so it keeps its state in locals and writes only to the stream it is given.
int32_t CDOstrelCmpTableMetaData::ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first,
                                                    size_t end, std::ostream& os, uint32_t flags) {
  const bool wrapper = (flags & SCRIPTASXML_PARAM::NO_TABLE_WRAPPER) != SCRIPTASXML_PARAM::NO_TABLE_WRAPPER;
  CQVTr* tr = GetTrans();
  const OBJECTTYPE& kind = GetObjectType();
  // The identity columns of many tables are the table's, written once.
  std::string skipCat, skipSchem, skipTable;
  // Terms stay empty for what the connection lacks, and IsNamedLike matches nothing against an
  // empty term.
  if (tr) {
    if (tr->IsObjectCatSupported()) skipCat = tr->GetCatalogTerm();
    if (tr->IsSchemaNameSupported()) skipSchem = tr->GetSchemaTerm();
    skipTable = tr->GetTableTerm();
  }
  // Tells which columns hold identifiers, by column name. Without a repository it stays empty, and
  // then only the object's own name can still be quoted, through IsObjectNameIdentifier.
  std::map<std::string, tagDBMSColScriptInfo> scriptCols;
  if (COstrelComFcd* com = COstrelComFcd::Get())
    if (COstrelDsPoolRepository* rep = com->GetRepositoryPool())
      rep->GetScriptColumns(tr, kind, SQLTYPE::RS, scriptCols);
  // Stops and cut texts are thrown as int32_t from deep inside the loops and become the return
  // code here. Nothing may escape, because on a helper thread no caller is there to catch it.
  try {
    int32_t rc = WriteRangeStart(os, wrapper, first);
    for (size_t t = first; t < end && rc >= 0; ++t) {
      // Checked per table and again per row, so that a stop takes effect soon even within a table
      // with many objects.
      if (StopRequested()) throw int32_t{4096};
      const TableEntry& entry = *tables[t];
      if (wrapper && (rc = WriteTableStart(os, entry.first)) < 0) break;
      rc = IOstrelScriptAsXML::WriteTag(os, kind.GetScriptAsXMLTag(true), 0);
      for (const auto& [object, rows] : entry.second) {
        if (rc < 0) break;
        rc = IOstrelScriptAsXML::WriteTag(os, kind.GetScriptAsXMLTag(false), 0);
        for (uint64_t id : rows) {
          if (StopRequested()) throw int32_t{4096};
          for (int64_t col = 0; col < GetResultSetColCount() && rc >= 0; ++col) {
            const char* name = GetResultSetColName(col);
            if (!name || IsNamedLike(skipCat, name) || IsNamedLike(skipSchem, name) || IsNamedLike(skipTable, name))
              continue;
            std::string tag = name;
            // Blanks are not allowed in XML element names: a column "Column Name" becomes the tag
            // "column_name". Script columns are still looked up by the unchanged name.
            for (char& c : tag) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Takes the stored value, not the display label, so that the document does not depend
            // on how the list shows it.
            std::string text = CellText(static_cast<int64_t>(id), col, false);
            auto sc = scriptCols.find(name);
            // The object's own name is an identifier wherever the kind's
            // objects are named ones (a check, a trigger).
            if ((sc != scriptCols.end() && sc->second.m_bIdentifier) ||
                (col == GetColNumTableObjectName() && IsObjectNameIdentifier()))
              text = Identifier(text);
            rc = IOstrelScriptAsXML::WriteElement(os, tag.c_str(), text.c_str(), 0);
          }
        }
        if (rc >= 0)
          rc = IOstrelScriptAsXML::WriteTag(os, kind.GetScriptAsXMLTag(false), IOstrelScriptAsXML::TAG_CLOSE);
      }
      if (rc >= 0) rc = IOstrelScriptAsXML::WriteTag(os, kind.GetScriptAsXMLTag(true), IOstrelScriptAsXML::TAG_CLOSE);
      if (rc >= 0 && wrapper)
        rc = IOstrelScriptAsXML::WriteTag(os, IOstrelScriptAsXML::szTagTable, IOstrelScriptAsXML::TAG_CLOSE);
    }
    if (rc < 0) return rc;
    return WriteRangeEnd(os, wrapper, end, tables.size());
  } catch (int32_t code) {
    return code;
  } catch (...) {
    return -1;
  }
}

// Returns 0 or a positive code on success, a negative one on error and 4096 on a stop. The caller
// has to look at m_bScriptedXML before using the stream, since parts may already have been written
// to it when a later one fails.
int32_t CDOstrelCmpTableMetaData::ScriptAsXML(SCRIPTASXML_PARAM& param) {
  param.m_bScriptedXML = false;
  if (!param.m_pXML) return -1;
  std::ostream& os = *param.m_pXML;
  // Comes before any row is looked at, so that a subclass can prepare itself; the index store
  // builds its table object map here.
  OnScriptAsXMLStart();

  TableGrouping grouping;
  const bool multiple = GetObjectType().MayHaveMultipleRowsForTableObject();
  for (uint64_t id : param.m_vRowIDs) {
    tagTableObject object;
    GetTableObject(object, static_cast<int64_t>(id));
    // Keeps just the table's identity as the outer key, so that all objects of one table land in
    // the same group.
    tagSchemObject table = object;
    std::vector<uint64_t>& rows = grouping[table][object];
    // An index over three columns has three rows. A kind that allows several rows per object keeps
    // all three ids in the order given; for any other kind the first id stands for the object and
    // further ones are dropped.
    if (rows.empty() || multiple) rows.push_back(id);
  }
  // Gives the helpers access by position. The pointers lead into grouping, which must not change
  // from here on while they are in use.
  std::vector<const TableEntry*> tables;
  for (const TableEntry& e : grouping) tables.push_back(&e);

  const std::string item = GetScriptAsXMLItemName();
  // One table gives the item name plus the table's name, several give the item name plus the
  // node's display name. In other cases m_strName keeps what the caller put there.
  if (tables.size() == 1 && GetCmpSchObjFcd()) {
    param.m_strName = QVFormatMessage("%1!s!_%2!s!", {item.c_str(), tables[0]->first.m_strName.c_str()});
  } else if (tables.size() > 1 && GetCmpNode()) {
    std::string display, sep;
    GetCmpNode()->GetDisplayName(display, sep, 2);
    param.m_strName = QVFormatMessage("%1!s!_%2!s!", {item.c_str(), display.c_str()});
  }

  int32_t rc = 0;
  const int16_t h = GetHelperCount(tables.size());
  if (h <= 1) {
    rc = ScriptAsXMLHelper(tables, 0, tables.size(), os, param.m_nFlags);
  } else {
    CQVThread* worker = CQVThread::GetWorkerThread();
    // Rounds down, and the last helper takes the remainder: 10 tables for 4 helpers give a chunk
    // of 2 and the ranges 0-2, 2-4, 4-6 and 6-10, the end not included.
    const size_t chunk = tables.size() / static_cast<size_t>(h);
    std::vector<std::unique_ptr<tagScriptHelper>> helpers;
    bool created = true;
    for (size_t i = 0; i < static_cast<size_t>(h) && created; ++i) {
      auto p = std::make_unique<tagScriptHelper>();
      p->m_pDo = this;
      p->m_pTables = &tables;
      p->m_nFirst = i * chunk;
      p->m_nEnd = i + 1 == static_cast<size_t>(h) ? tables.size() : (i + 1) * chunk;
      p->m_nFlags = param.m_nFlags;
      // Must happen before the thread runs, as the helper writes with this indentation from its
      // first tag on.
      CopyStreamWords(os, p->m_os);
      p->m_pThread = std::make_unique<CQVThread>(ScriptAsXMLHelperProc, p.get(), worker, 0);
      // Threads start suspended, so none begins writing until all of them exist.
      if (!CreateThreadSuspend(p->m_pThread.get())) {
        created = false;
        CQVMsg::Get().GetLastError("Create Thread", "ScriptAsXML", 0, "ScriptAsXML");
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create script as XML helper thread", "Create Thread", 0,
                                     "ScriptAsXML", -1);
        // The helper is still added to the list, but without a thread, so the clean-up below
        // passes over it.
        p->m_pThread.reset();
      }
      helpers.push_back(std::move(p));
    }
    if (!created) {
      // A suspended thread has to be resumed before it can end. The stop is signalled first, so
      // that it gives up at its next check instead of writing its whole range.
      for (auto& p : helpers)
        if (p->m_pThread) p->m_pThread->SignalStop(), p->m_pThread->Resume(), p->m_pThread->Join();
      rc = -1;
    } else {
      for (auto& p : helpers) p->m_pThread->Resume();
      // All joins come before the first result is read: a helper's stream and result are final
      // only then, and no helper may outlive the locals it points to.
      for (auto& p : helpers) p->m_pThread->Join();
      // Goes by helper index, not by which finished first, so the document keeps the order of the
      // tables.
      for (auto& p : helpers) {
        if (StopRequested()) {
          rc = 4096;
          break;
        }
        // A helper that failed or stopped fails the whole document: a part
        // left out is never passed off as the script.
        if (CQVThread::IsStopOrFail(p->m_nResult)) {
          if (p->m_nResult < 0)
            CQVMsg::Get().LogError(QVFormatMessage("Failed to script as XML for %1!d! tables(s) due to error",
                                                   {static_cast<int64_t>(p->m_nEnd - p->m_nFirst)})
                                       .c_str());
          rc = p->m_nResult < 0 ? -1 : p->m_nResult;
          break;
        }
        os << p->m_os.str();
      }
      // The helpers' streams ended at the indentation the last one left.
      if (!CQVThread::IsStopOrFail(rc)) os.iword(osflag::indentlevel) = helpers.back()->m_os.iword(osflag::indentlevel);
    }
  }
  if (rc < 0) CQVMsg::Get().LogError("Error encountered scripting as XML");
  // Catches a stop that arrived after the last check, including on the path without helpers. An
  // earlier error code is kept.
  if (!CQVThread::IsStopOrFail(rc) && StopRequested()) rc = 4096;
  param.m_bScriptedXML = !CQVThread::IsStopOrFail(rc);
  return rc;
}

// One query for the whole list pays off only with many tables, and is possible only where the
// subclass names a kind and the repository has a text of that kind for this connection.
bool CDOstrelCmpTableMetaData::HasCatalogueQuery(CQVTr* tr) const {
  const OBJECTTYPE* kind = GetCatalogueQueryKind();
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  return kind && rep && tr && IsMany() && rep->HasObjectSQL(tr, *kind, SQLTYPE::RS);
}

// Takes the values as fetched, without trimming; a column that the result lacks leaves its string
// empty.
void CDOstrelCmpTableMetaData::GetCatalogueQueryTable(const RowT* row, std::string& schem, std::string& name) const {
  schem.clear();
  name.clear();
  if (GetColNumObjectSchem() >= 0) GetItemStringT(schem, row, GetColNumObjectSchem());
  if (GetColNumObjectName() >= 0) GetItemStringT(name, row, GetColNumObjectName());
}

// Runs either the single query for the whole list or the ODBC function passed in as call. The
// cancel handle and status are set and cleared in pairs on both paths, and the driver's code is
// returned even after an error was reported.
int16_t CDOstrelCmpTableMetaData::RunCatalogueCall(CQVSQLStmt& stmt, bool& stopped, bool many, const char* function,
                                                   const char* cat, const char* schem, const char* name,
                                                   const std::function<SQLRETURN(SQLHSTMT)>& call) {
  stopped = false;
  CQVTr* tr = stmt.GetTransObject();
  // The list's one query of the catalogue, in place of the call per table.
  if (IsCatalogueQueryRunning()) {
    std::string sql;
    COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
    if (rep && GetCatalogueQueryKind()) rep->GetObjectSQL(tr, *GetCatalogueQueryKind(), SQLTYPE::RS, sql);
    SetCancelHandle(stmt);
    PushStatus(DO_STATUS::EXECUTING);
    // No table name is passed: the query covers the whole list, and a :table_name in its text
    // would be bound as NULL.
    const int16_t rc = ExecuteTableSQL(stmt, sql, cat, schem, nullptr);
    ClearCancelHandle();
    PopPushStatus(rc);
    if (rc != SQL_SUCCESS && rc != SQL_NO_DATA)
      ReportExternSQLError(stmt, rc, stopped, "the catalogue query of a table list", cat, schem, nullptr);
    return rc;
  }
  bool autoCommitOn = false;
  // Some drivers cannot read their catalogue inside a transaction. The flag is set only if the
  // switch succeeded, so the end of the method undoes just what was changed here and leaves a
  // connection already in autocommit alone.
  if (!many && tr && tr->NoCatInTran() && !tr->IsAutoCommit()) autoCommitOn = tr->SetAutoCommit(true) == 0;
  SetCancelHandle(stmt);
  PushStatus(DO_STATUS::EXECUTING);
  const int16_t rc = call(stmt.GetHandle());
  // The statement is freed or reused once its rows are read: a cancel
  // must never reach it through a registration left behind.
  ClearCancelHandle();
  PopPushStatus(rc);
  // SQL_SUCCESS_WITH_INFO is also handed to the reporting, so that the driver's messages are not
  // lost; "no data" is a normal answer for a table without such parts.
  if (rc != SQL_SUCCESS && rc != SQL_NO_DATA) ReportExternSQLError(stmt, rc, stopped, function, cat, schem, name);
  if (autoCommitOn) tr->SetAutoCommit(false);
  return rc;
}

// For functions that need exactly one table. A stop is looked for before the driver is bothered,
// and a null name gives -1 with stopped left false, so the caller can tell the two apart.
int16_t CDOstrelCmpTableMetaData::RunTableCatalogueCall(
    CQVSQLStmt& stmt, bool& stopped, bool many, const char* function, const char* cat, const char* schem,
    const char* name, const std::function<SQLRETURN(SQLHSTMT, SQLCHAR*, SQLSMALLINT)>& call) {
  stopped = false;
  if (StopRequested()) {
    stopped = true;
    return 4096;
  }
  if (!name) return -1;
  // The name is passed with its length and without copying, so it has to stay valid until the call
  // returns. Unlike the list's patterns, an empty name is not turned into a null pointer.
  return RunCatalogueCall(stmt, stopped, many, function, cat, schem, name, [&](SQLHSTMT h) {
    return call(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(name)), static_cast<SQLSMALLINT>(std::strlen(name)));
  });
}

// Shapes the identity columns for subclasses, which go on numbering from the key and position
// passed by reference. For a single table the three columns say the same on every row and are
// dropped, with both counters untouched.
void CDOstrelCmpTableMetaData::AdjustTableColumns(CQVSQLColumns& columns, CQVTr* tr, bool many, uint64_t cat,
                                                  uint64_t schem, uint64_t table, int16_t& key, int32_t& position) {
  if (!many) {
    for (uint64_t i : {cat, schem, table}) columns.MarkForDelete(i);
    return;
  }
  // The position moves on only for a column that is kept: starting at 1 with catalog and schema,
  // the table gets 3 and the caller continues at 4; with neither, the table gets 1.
  if (tr->IsObjectCatSupported())
    columns.AdjustColumn(cat, tr->GetCatalogTerm(), position++, 0x1);
  else
    columns.MarkForDelete(cat);
  if (tr->IsSchemaNameSupported())
    columns.AdjustColumn(schem, tr->GetSchemaTerm(), position++, 0x1);
  else
    columns.MarkForDelete(schem);
  // Of the three, only the table name is made part of the key here, so rows pair across sides
  // whose catalogs or schemas are named differently.
  columns.AdjustKeySeq(table, key);
  columns.AdjustColumn(table, tr->GetTableTerm(), position++, 0x1);
}

// Binds the identity as parameters rather than pasting it into the text, so a quote inside a name
// cannot change the statement.
int16_t CDOstrelCmpTableMetaData::ExecuteTableSQL(CQVSQLStmt& stmt, const std::string& sql, const char* cat,
                                                  const char* schem, const char* name) {
  // The text names the table's identity as :table_cat, :table_schem and
  // :table_name: each becomes a marker bound to its value (an empty one as
  // NULL), outside quoted text.
  const std::pair<const char*, const char*> names[] = {
      {":table_cat", cat}, {":table_schem", schem}, {":table_name", name}};
  std::string text;
  // Filled in the order of the markers, not of the names: "s = :table_schem AND n = :table_name"
  // becomes "s = ? AND n = ?" with schema, then name. A name used twice gets two markers and two
  // entries.
  std::vector<const char*> values;
  char quote = 0;
  for (size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (quote) {
      // A doubled quote inside a literal closes and at once reopens it, so 'it''s :table_name' is
      // copied through unchanged.
      quote = c == quote ? 0 : quote;
      text += c, ++i;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      text += c, ++i;
      continue;
    }
    bool replaced = false;
    for (const auto& [parm, value] : names) {
      const size_t n = std::strlen(parm);
      // Looks at the character after the match so that a longer word such as :table_name2 is not
      // taken for :table_name. The end of the text counts as a blank.
      const char next = i + n < sql.size() ? sql[i + n] : ' ';
      if (sql.compare(i, n, parm) == 0 && !(std::isalnum(static_cast<unsigned char>(next)) || next == '_')) {
        text += '?';
        values.push_back(value && *value ? value : nullptr);
        i += n;
        replaced = true;
        break;
      }
    }
    if (!replaced) text += c, ++i;
  }
  auto* h = static_cast<SQLHSTMT>(stmt.GetHandle());
  // Sized once, before binding: ODBC keeps the address of each indicator and reads it at
  // execution, so the vector must not grow in between.
  std::vector<SQLLEN> inds(values.size());
  SQLRETURN rc = SQL_SUCCESS;
  // Ends at the first bind that fails; the statement is then not executed and that code is
  // returned.
  for (size_t i = 0; i < values.size() && (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO); ++i) {
    const SQLULEN size = values[i] ? std::strlen(values[i]) : 1;
    inds[i] = values[i] ? SQL_NTS : SQL_NULL_DATA;
    rc = ::SQLBindParameter(h, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                            size ? size : 1, 0, const_cast<char*>(values[i] ? values[i] : ""), 0, &inds[i]);
  }
  if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
    rc = ::SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
  // The values live here: the statement keeps no pointer to them.
  ::SQLFreeStmt(h, SQL_RESET_PARAMS);
  return static_cast<int16_t>(rc);
}
