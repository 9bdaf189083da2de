/*
 * Stands for one side of a schema-object comparison without fetching rows of its own: it tells the
 * compared object's identity and carries the scripts shown for it. Nearly every answer is
 * forwarded to the comparison facade together with this object's side index, so the two sides
 * differ only in that index. The facade pointer may be null, and each method that uses it has a
 * fallback for that. Scripts follow the result set id: a change of id or a switch to "not
 * available" drops them, and only a real id loads new ones.
 */
#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"

#include "qvcom/dialect/qvdbobject.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlympt/qvsqltext.h"

CDOstrelCmpSchObjFcd::CDOstrelCmpSchObjFcd(COstrelCmpSchObjFcd* fcd, uint32_t side)
    : CDOstrelCmpSchObjAnc(fcd, side), IOstrelResultSet(static_cast<int>(side)), m_pFcd(fcd) {}

CDOstrelCmpSchObjFcd::~CDOstrelCmpSchObjFcd() = default;

// ---- the compared object ----------------------------------------------------------------------------

std::string CDOstrelCmpSchObjFcd::GetObjectCat() const {
  return m_pFcd ? m_pFcd->GetObjectCat(GetSideIndex()) : std::string();
}
std::string CDOstrelCmpSchObjFcd::GetObjectSchem() const {
  return m_pFcd ? m_pFcd->GetObjectSchem(GetSideIndex()) : std::string();
}
std::string CDOstrelCmpSchObjFcd::GetObjectSig() const {
  return m_pFcd ? m_pFcd->GetObjectSig(GetSideIndex()) : std::string();
}
std::string CDOstrelCmpSchObjFcd::GetObjectName() const {
  return m_pFcd ? m_pFcd->GetObjectName(GetSideIndex()) : std::string();
}
std::string CDOstrelCmpSchObjFcd::GetObjectSubtype() const {
  return m_pFcd ? m_pFcd->GetObjectSubtype(GetSideIndex()) : std::string();
}
const char* CDOstrelCmpSchObjFcd::GetObjectSubtypeDescription(std::string& text) const {
  text.clear();
  if (m_pFcd) m_pFcd->GetObjectSubtypeDescription(text, GetSideIndex());
  return text.c_str();
}
// Returns a reference, so the fallback is the shared NONE constant and not a temporary.
const OBJECTTYPE& CDOstrelCmpSchObjFcd::GetDBObjectType() const {
  return m_pFcd ? m_pFcd->GetDBObjectType(GetSideIndex()) : OBJECTTYPE::NONE;
}

const char* CDOstrelCmpSchObjFcd::GetSQLSchObjName(std::string& text, uint32_t flags) {
  text.clear();
  // The transaction is asked for only once the facade has its own COstrelFcd; otherwise the name
  // stays empty.
  CQVTr* tr = m_pFcd && m_pFcd->GetFcd() ? GetTrans() : nullptr;
  if (!tr) return text.c_str();
  tagDBObject obj;
  // Only catalog, schema and name go into the SQL name; signature and subtype are left out.
  obj.m_strCatalog = GetObjectCat();
  obj.m_strSchema = GetObjectSchem();
  obj.m_strName = GetObjectName();
  return tr->GetSQLSchObjName(text, obj, flags, nullptr);
}

// Unlike GetSQLSchObjName, the text is not cleared: it goes to the transaction as the caller
// filled it, and comes back unchanged when there is none.
const char* CDOstrelCmpSchObjFcd::GetSQLObjectName(std::string& text, uint32_t flags) {
  CQVTr* tr = m_pFcd && m_pFcd->GetFcd() ? GetTrans() : nullptr;
  return tr ? tr->GetSQLObjectName(text, flags) : text.c_str();
}

// The member keeps the text alive after the return. Each call rebuilds it, so don't hold an
// earlier pointer across calls.
const char* CDOstrelCmpSchObjFcd::GetSQLTableName() { return GetSQLSchObjName(m_strSQLTableName, 0); }

bool CDOstrelCmpSchObjFcd::IsMany() const { return m_pFcd && m_pFcd->IsMany(); }

// ---- no rows -----------------------------------------------------------------------------------------

const SQLRSTYPE& CDOstrelCmpSchObjFcd::GetSQLRSType() const { return SQLRSTYPE::None; }

// The empty statement goes with SQLRSTYPE::None above: there is nothing to retrieve.
void CDOstrelCmpSchObjFcd::SetSQLSelect(CQVSQLStmt& stmt) { stmt.SetSQL("", STMTTYPE::SELECT); }

// The qualified call names the base implementation directly, bypassing virtual dispatch.
int32_t CDOstrelCmpSchObjFcd::SetDataObject() { return CDOstrelDo<TDOstrelCmpDyn>::SetDataObject(); }

// No facade counts as not available, which also makes both script update checks below answer
// false.
bool CDOstrelCmpSchObjFcd::IsSetNA() const { return !m_pFcd || m_pFcd->IsSetNA(); }

bool CDOstrelCmpSchObjFcd::IsReadOnly() const { return m_pFcd && m_pFcd->IsReadOnly(GetSideIndex()); }

void CDOstrelCmpSchObjFcd::OnSetNA() { ClearScripts(); }

CQVLog* CDOstrelCmpSchObjFcd::GetLog() const { return m_pFcd; }

// ---- scripts -------------------------------------------------------------------------------------------

int32_t CDOstrelCmpSchObjFcd::OnRsOidChanging(int32_t rsOid) {
  // Clearing comes first, so that scripts of the previous id never remain; with -1 the list simply
  // stays empty.
  ClearScripts();
  if (rsOid != -1) RefreshScripts(rsOid);
  return 0;
}

COstrelFcd* CDOstrelCmpSchObjFcd::GetFcd() const { return m_pFcd ? m_pFcd->GetFcd() : nullptr; }

NODE* CDOstrelCmpSchObjFcd::GetNode() const { return m_pFcd ? m_pFcd->GetNode() : nullptr; }

// Without a facade the result is null, not an empty string, so callers must check the pointer.
const char* CDOstrelCmpSchObjFcd::GetScriptSaveAsBaseName(std::string& text) {
  text.clear();
  return m_pFcd ? m_pFcd->GetSaveAsFileName(text, GetSideIndex(), m_pFcd) : nullptr;
}

bool CDOstrelCmpSchObjFcd::IsScriptNode() const {
  NODE* node = GetNode();
  // A missing side matters per side: an object found only on side 0 is a script node there but not
  // on side 1.
  return node && !node->IsVirtualFolder() && node->IsRetrieveItem() && !node->IsMissingSide(GetSideIndex());
}

bool CDOstrelCmpSchObjFcd::IsHideScriptsView() const {
  if (!IsScriptNode()) return true;
  // The second view of one object compared with itself would repeat the first.
  return GetSideIndex() == 0 && m_pFcd && m_pFcd->IsSameDo();
}

int32_t CDOstrelCmpSchObjFcd::GetNewScriptDsOid() const {
  COstrelFcd* fcd = GetFcd();
  return fcd ? fcd->GetDsID(GetSideIndex()) : -1;
}

int32_t CDOstrelCmpSchObjFcd::GetNewScriptRsOid() const { return CDOstrelCmpSchObjAnc::GetRsOid(); }

const char* CDOstrelCmpSchObjFcd::GetNewScriptTypeCD() const { return SCRIPT_TYPE::SQL.GetCD(); }

bool CDOstrelCmpSchObjFcd::IsScriptUpdateInheritApplicable() const {
  NODE* node = GetNode();
  return !IsSetNA() && node && !node->IsCmpRoot();
}

bool CDOstrelCmpSchObjFcd::IsScriptUpdatePropertyApplicable() const { return !IsSetNA() && !IsReadOnly(); }

