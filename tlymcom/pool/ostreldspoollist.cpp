#include "tlymcom/pool/ostreldspoollist.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/script/ostrelxslt.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/scriptasoption.h"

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

}  // namespace

long COstrelDsPoolList::OnConnect() {
  {
    std::lock_guard g(m_lockLists);
    m_bCatalogsValid = m_bSchemasValid = m_bTableTypesValid = false;
    m_vCatalogs.clear();
    m_vSchemas.clear();
    m_vTableTypes.clear();
  }
  GetTableTypes();
  return 0;
}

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

template void COstrelDsPoolList::CleanList(std::vector<tagTableSchemBuf>&, bool, const char*, const char*);
template void COstrelDsPoolList::CleanList(std::vector<TABLE_TYPE_BUF>&, bool, const char*, const char*);

const std::vector<tagTableCatBuf>& COstrelDsPoolList::GetCatalogs() {
  std::lock_guard g(m_lockLists);
  if (m_bCatalogsValid) return m_vCatalogs;
  m_vCatalogs.clear();
  if (!IsConnected()) return m_vCatalogs;
  ListUse use(*this);
  if (!use.get()) return m_vCatalogs;
  use.get()->GetCatalogs(m_vCatalogs);
  m_bCatalogsValid = true;
  return m_vCatalogs;
}

const std::vector<tagTableSchemBuf>& COstrelDsPoolList::GetSchemas() {
  std::lock_guard g(m_lockLists);
  if (m_bSchemasValid) return m_vSchemas;
  m_vSchemas.clear();
  if (!IsConnected()) return m_vSchemas;
  ListUse use(*this);
  if (!use.get()) return m_vSchemas;
  use.get()->GetSchemas(m_vSchemas);
  CleanList(m_vSchemas, true, use.get()->GetSchemaTerm(), use.get()->GetName());
  m_bSchemasValid = true;
  return m_vSchemas;
}

const std::vector<TABLE_TYPE_BUF>& COstrelDsPoolList::GetTableTypes() {
  std::lock_guard g(m_lockLists);
  if (m_bTableTypesValid) return m_vTableTypes;
  m_vTableTypes.clear();
  if (!IsConnected()) return m_vTableTypes;
  ListUse use(*this);
  if (!use.get()) return m_vTableTypes;
  use.get()->GetTableTypes(m_vTableTypes);
  CleanList(m_vTableTypes, false, use.get()->GetSchemaTerm(), use.get()->GetName());
  m_bTableTypesValid = true;
  return m_vTableTypes;
}

void COstrelDsPoolList::RefreshCatalogs() {
  std::lock_guard g(m_lockLists);
  m_bCatalogsValid = false;
}
void COstrelDsPoolList::RefreshSchemas() {
  std::lock_guard g(m_lockLists);
  m_bSchemasValid = false;
}

const char* COstrelDsPoolList::GetUserSchema() {
  if (!IsConnected() || !m_pInfo || !m_pInfo->IsSchemaNameSupported()) return nullptr;
  std::lock_guard g(m_lockLists);
  for (const auto& s : GetSchemas())
    if (strcasecmp(s.c_str(), m_pInfo->GetUserID()) == 0) return s.c_str();
  return nullptr;
}

bool COstrelDsPoolList::IsValidTableType(const char* type) {
  if (!type) return false;
  std::lock_guard g(m_lockLists);
  for (const auto& t : GetTableTypes())
    if (strcasecmp(t.c_str(), type) == 0) return true;
  return false;
}

bool COstrelDsPoolList::IsFunctionSupported(unsigned short functionID) {
  std::lock_guard g(m_lockFunctions);
  auto it = m_mapFunctions.find(functionID);
  if (it != m_mapFunctions.end()) return it->second;
  ListUse use(*this);
  if (!use.get()) return false;
  bool answer = use.get()->IsFunctionSupported(functionID);
  m_mapFunctions[functionID] = answer;
  return answer;
}

const char* COstrelDsPoolList::GetKeyWords() {
  std::lock_guard g(m_lockLists);
  if (m_strKeyWords.empty()) {
    ListUse use(*this);
    if (use.get()) {
      use.get()->GetKeyWords(m_strKeyWords, "\t");
      std::transform(m_strKeyWords.begin(), m_strKeyWords.end(), m_strKeyWords.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
  }
  return m_strKeyWords.c_str();
}

long COstrelDsPoolList::ScriptAs(std::ostream& out, const char* xml, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as,
                                 const SCRIPTAS_OPTION& options) {
  CQVMsg& hub = CQVMsg::Get();
  std::string stylesheet;
  COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
  if (rep) rep->GetObjectScript(IsConnected() ? m_pInfo.get() : nullptr, kind, as.GetSQLType(), stylesheet);
  if (stylesheet.empty()) {
    hub.LogError(QVFormatMessage("Template was not found in repository for scripting %1!s! as %2!s!",
                                 {kind.GetLabel(), as.GetLabel()})
                     .c_str());
    return -1;
  }

  std::vector<COstrelXslt::tagParam> params;
  auto text = [&](const char* name, const std::string& value) { params.push_back({name, value, false}); };
  auto mask = [&](const char* name, uint16_t value) { params.push_back({name, std::to_string(value), true}); };
  const STMTSEP& sep = *options.m_pStmtSep;
  std::string sepText = sep.GetTextA();
  for (char& c : sepText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  text("stmtsep", sep.IsAtStartOfLine() ? "\n" + sepText : sepText);
  bool schemaNames = m_pInfo && m_pInfo->IsSchemaNameSupported();
  text("schemprefix", options.IsSchemaPrefix() && schemaNames ? "1" : "");
  text("baseinfo", options.IsBaseInfo() ? "1" : "");
  const SCRIPTTABLE_OPTION& t = options.m_table;
  if (t.IsValid()) {
    text("createTable", t.m_bCreateTable ? "1" : "");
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
    std::string detail = reason ? std::string(reason) : error;
    hub.LogError((detail.empty() ? head : detail + "\n" + head).c_str());
    if (reason && !error.empty()) hub.LogDiag(error.c_str());
    hub.LogDiag(stylesheet.c_str());
    return -1;
  }
  size_t start = output.find_first_not_of(" \t\r\n");
  output.erase(0, start == std::string::npos ? output.size() : start);
  const ENDL& endl = *options.m_pEndl;
  if (&endl != &ENDL::CRLF) {
    std::string adjusted;
    adjusted.reserve(output.size());
    for (size_t i = 0; i < output.size(); ++i) {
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
