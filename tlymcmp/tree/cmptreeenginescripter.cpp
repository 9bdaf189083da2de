/*
 * Finds the foreign keys of one table that reference another and turns them into XML for a
 * script-as engine, which can then break or restore them. BreakCyclesOnSide chooses the scripter
 * and passes it to BreakDependencyCycle. ScriptBreakEdge borrows a connection just for the
 * catalogue read in KeysXML, loads the XML into an engine and wraps that engine in a script
 * object. The script object owns the engine, so it stays usable after the scripter is gone.
 */
#include "tlymcmp/tree/cmptreeenginescripter.h"

#include <sql.h>
#include <sqlext.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbobject.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/cmpscriptas.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/pool/ostrelrepositorysite.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymcmp/saveas/iostrelsaveasxml.h"

namespace {

std::string Escape(const std::string& s) {
  std::string out;
  IOstrelSaveAsXML::EscapeXMLText(s, out);
  return out;
}

// Only the value is escaped. The tag is written as given, so it has to be a valid XML name
// already.
std::string Element(const char* tag, const std::string& value) {
  return std::string("<") + tag + ">" + Escape(value) + "</" + tag + ">";
}

// One column of a result row as text; empty for NULL.
std::string Column(SQLHSTMT h, SQLUSMALLINT col) {
  std::string out;
  char buf[512];
  // SQLGetData hands out a long value in pieces: SQL_SUCCESS_WITH_INFO means more is waiting, and
  // plain SQL_SUCCESS marks the last piece.
  for (;;) {
    SQLLEN ind = SQL_NULL_DATA;
    const SQLRETURN rc = SQLGetData(h, col, SQL_C_CHAR, buf, sizeof buf, &ind);
    if (rc == SQL_NO_DATA || QVSqlFailed(rc) || ind == SQL_NULL_DATA) break;
    // The indicator holds the length left before this call, not the length copied, and a full
    // buffer spends its last byte on the terminator. A value of 600 characters gives 600 first, so
    // 511 are taken, then 89, which are taken whole.
    const size_t got =
        ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf) ? sizeof buf - 1 : static_cast<size_t>(ind);
    out.append(buf, got);
    if (rc != SQL_SUCCESS_WITH_INFO) break;
  }
  return out;
}

// A part given on one side only (a product without catalogs or schemas
// reports none) does not tell the tables apart.
bool SamePart(const std::string& a, const std::string& b) { return a.empty() || b.empty() || a == b; }

// The engine's scripts of one broken key.
class CEngineBreakEdgeScript : public IOstrelBreakEdgeScript {
 public:
  CEngineBreakEdgeScript(std::unique_ptr<COstrelScriptAs> engine, std::string name)
      : m_pEngine(std::move(engine)), m_strName(std::move(name)) {}
  // Scripting has to come first, because the engine executes what it has scripted for the same
  // kind. If scripting stops or fails, nothing is run and both counts stay 0.
  int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, uint32_t flags, int32_t& statements, int32_t& failed) override {
    statements = failed = 0;
    const int32_t scripted = m_pEngine->ScriptAs(kind, COstrelSyncExec::ScriptAsOptions);
    // A stop code goes back unchanged so that the caller can tell it from a failure, which becomes
    // -1.
    if (CQVThread::IsStopOrFail(scripted)) return scripted < 0 ? -1 : scripted;
    int64_t executed = 0, errors = 0;
    // Of the caller's flags only EXECUTE_NO_STOP is passed on; other bits are dropped.
    const int32_t rc = m_pEngine->ExecuteScript(kind, BREAKFKTYPE::Cycle, nullptr, executed, errors,
                                                flags & COstrelScriptAs::EXECUTE_NO_STOP, SYNCDATAOP::None, -1);
    // The counts are handed over even when rc reports a failure, so the caller sees how far the
    // run came.
    statements = static_cast<int32_t>(executed);
    failed = static_cast<int32_t>(errors);
    return rc;
  }
  std::string GetName() const override { return m_strName; }
  // The engine stays owned by this object, so the pointer must not be kept beyond it.
  COstrelScriptAs* GetScriptAs() override { return m_pEngine.get(); }

 private:
  std::unique_ptr<COstrelScriptAs> m_pEngine;
  std::string m_strName;
};

}  // namespace

std::string COstrelEngineBreakEdgeScripter::KeysXML(CQVTr& tr, const tagDBObject& referenced,
                                                    const tagDBObject& referencing, std::string& names,
                                                    bool& failed) {
  names.clear();
  // Set first and cleared only once SQLForeignKeys has succeeded, so each early return reports a
  // failure. An empty result with this flag false means that no matching key was found.
  failed = true;
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (!tr.Gethdbc() || QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr.Gethdbc()), &h))) {
    CQVMsg::Get().LogError("SQLForeignKeys failed: no statement on the connection");
    return {};
  }
  // A null pointer leaves the catalogue or schema out of the search, whereas an empty string would
  // ask for tables that have none.
  auto arg = [](const std::string& s) {
    return s.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str()));
  };
  auto len = [](const std::string& s) { return static_cast<SQLSMALLINT>(s.size()); };
  // The referencing table's own keys (the foreign-key table of the call).
  const SQLRETURN rc =
      SQLForeignKeys(h, nullptr, 0, nullptr, 0, nullptr, 0, arg(referencing.m_strCatalog), len(referencing.m_strCatalog),
                     arg(referencing.m_strSchema), len(referencing.m_strSchema), arg(referencing.m_strName),
                     len(referencing.m_strName));
  struct Key {
    std::string schem, table, refSchem, refTable;
    // Ordered by key sequence, so the columns of a composite key are written in key order whatever
    // order the rows arrive in.
    std::map<int, std::pair<std::string, std::string>> columns;
  };
  // The catalogue reports one row per key column. A key over two columns gives two rows, which
  // meet here under one constraint name with entries 1 and 2.
  std::map<std::string, Key> keys;
  if (!QVSqlOk(rc)) {
    // What the driver said goes with the failure.
    SQLCHAR state[6] = {0}, text[512] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT got = 0;
    if (QVSqlOk(SQLGetDiagRec(SQL_HANDLE_STMT, h, 1, state, &native, text, sizeof text, &got)))
      CQVMsg::Get().LogError(QVFormatMessage("SQLForeignKeys failed: [%1!s!] %2!s!",
                                             {reinterpret_cast<char*>(state), reinterpret_cast<char*>(text)})
                                 .c_str());
  } else {
    failed = false;
    while (QVSqlOk(SQLFetch(h))) {
      const std::string pkCat = Column(h, 1), pkSchem = Column(h, 2), pkTable = Column(h, 3);
      // The call lists the keys of the referencing table to whatever table they lead, so rows for
      // other tables are skipped here. The table name must match exactly, case included.
      if (pkTable != referenced.m_strName || !SamePart(pkSchem, referenced.m_strSchema) ||
          !SamePart(pkCat, referenced.m_strCatalog))
        continue;
      const std::string fkName = Column(h, 12);
      Key& k = keys[fkName];
      k.refSchem = pkSchem;
      k.refTable = pkTable;
      k.schem = Column(h, 6);
      k.table = Column(h, 7);
      // Result column 9 is the position in the key, 8 the referencing column and 4 the referenced
      // one; the pair keeps them in that order.
      k.columns[std::atoi(Column(h, 9).c_str())] = {Column(h, 8), Column(h, 4)};
    }
  }
  // Freed only now, because the diagnostic record above is read from this handle.
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  if (failed || keys.empty()) return {};
  auto id = [&](const std::string& name) {
    std::string out;
    tr.GetIdentifierName(out, name.c_str(), QUOTEIDENTIFIER::IfNecessary, IDENTIFIERCASE::Original);
    return out;
  };
  const char* plural = OBJECTTYPE::FK.GetScriptAsXMLTag(true);
  const char* single = OBJECTTYPE::FK.GetScriptAsXMLTag(false);
  std::string xml = std::string("<") + plural + ">";
  for (const auto& [name, k] : keys) {
    xml += std::string("<") + single + ">" + Element("constraint_name", id(name));
    if (!k.schem.empty()) xml += Element("table_schem", id(k.schem));
    if (!k.refSchem.empty()) xml += Element("ref_table_schem", id(k.refSchem));
    xml += Element("table_name", id(k.table)) + Element("ref_table_name", id(k.refTable));
    for (const auto& [seq, cols] : k.columns)
      xml += "<column>" + Element("key_seq", std::to_string(seq)) + Element("col_name", id(cols.first)) +
             Element("ref_col_name", id(cols.second)) + "</column>";
    xml += std::string("</") + single + ">";
    // The list holds the plain catalogue names, not the quoted identifiers of the XML, such as
    // "orders.fk_a, orders.fk_b".
    names += (names.empty() ? "" : ", ") + k.table + "." + name;
  }
  return xml + "</" + plural + ">";
}

int32_t COstrelEngineBreakEdgeScripter::ScriptBreakEdge(const tagDBObject& referenced, const tagDBObject& referencing,
                                                        const FKCONSTRAINT& handling,
                                                        std::unique_ptr<IOstrelBreakEdgeScript>& out) {
  (void)handling;
  // Cleared up front, so the caller holds no earlier script when the result is 1 or -1.
  out.reset();
  std::unique_ptr<COstrelScriptAs> engine = cmpscriptas::Create(m_pFcd, m_nSide, OBJECTTYPE::FK, SCRIPTAS_TYPE::XML);
  if (!engine || !m_pFcd) return -1;
  CQVTr* tr = m_pFcd->AcquireConnection(m_nSide, 0);
  if (!tr) return -1;
  std::string names;
  bool failed = false;
  const std::string xml = KeysXML(*tr, referenced, referencing, names, failed);
  // Given back before the outcome is looked at, so no return below can keep the connection.
  m_pFcd->ReleaseConnection(m_nSide, tr, 0);
  if (failed) {
    CQVMsg::Get().LogError(QVFormatMessage("Failed to read the foreign keys of %1!s!", {referencing.m_strName}).c_str());
    return -1;
  }
  if (xml.empty()) return 1;
  if (!engine->SetXML(xml)) return -1;
  out = std::make_unique<CEngineBreakEdgeScript>(std::move(engine), names);
  return 0;
}

int32_t BreakCyclesOnSide(IOstrelBreakEdgeScripter* own, COstrelFcd* fcd, int side, FKRelationMap& relations,
                          FKRelationMap& cycles, FKOrderQueue& queue, const FKCONSTRAINT& handling,
                          COstrelCmpTreeScriptList& list, bool& tried) {
  tried = false;
  if (!handling.HasHandling()) return -1;
  // Declared at function level because scripter may point into it until BreakDependencyCycle
  // returns.
  std::unique_ptr<COstrelEngineBreakEdgeScripter> engine;
  if (!own && fcd && cmpscriptas::HasFactory()) engine = std::make_unique<COstrelEngineBreakEdgeScripter>(fcd, side);
  IOstrelBreakEdgeScripter* scripter = own ? own : engine.get();
  if (!scripter) return -1;
  tried = true;
  return BreakDependencyCycle(relations, cycles, queue, handling, *scripter, list);
}

// Either template is enough, since a key can be broken by disabling or by dropping it. Without a
// site, a repository or a connection the answer is false.
bool HasFKBreakTemplates(const CQVTr* tr) {
  IOstrelRepositorySite* site = IOstrelRepositorySite::Get();
  COstrelDsPoolRepository* rep = site ? site->GetRepositoryPool() : nullptr;
  return rep && tr &&
         (rep->HasObjectScript(tr, OBJECTTYPE::FK, SQLTYPE::Disable) ||
          rep->HasObjectScript(tr, OBJECTTYPE::FK, SQLTYPE::Drop));
}
