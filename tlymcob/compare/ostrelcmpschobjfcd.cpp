/*
 * Answers for one compared schema object: its identity, the default names of files saved from it,
 * and the notices sent when its script properties change. Identity values are read from the bound
 * node, while file names combine that node with the data object of the side asked for. Each data
 * object is held both by the base and in a typed slot here, and the typed one is handed out only
 * while the two agree. Sub-comparisons registered through AddCmpBase are kept in order, and a
 * change at another node is passed on to each of them.
 */
#include "tlymcob/compare/ostrelcmpschobjfcd.h"

#include <algorithm>
#include <cctype>

#include "tlymcob/compare/ostrelcmpschobjbase.h"
#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

COstrelCmpSchObjFcd::COstrelCmpSchObjFcd(const SYNCID& kind, COstrel* owner) : COstrelCmpObjAncFcd(kind, owner) {}

COstrelCmpSchObjFcd::~COstrelCmpSchObjFcd() = default;

void COstrelCmpSchObjFcd::SetDo(int side, CDOstrelCmpSchObjFcd* store) {
  COstrelCmpObjAncFcd::SetDo(side, store);
  m_pFcdDo[side & 1] = store;
}

// Checks the typed slot against the object the base holds now, so a data object replaced through
// another SetDo overload gives null here and not a stale pointer.
CDOstrelCmpSchObjFcd* COstrelCmpSchObjFcd::GetDoCmpSchObjFcd(int side) const {
  CDOstrelCmpSchObjFcd* d = m_pFcdDo[side & 1];
  return d && GetDoCmpDBObj(side) == d ? d : nullptr;
}

void COstrelCmpSchObjFcd::AddCmpBase(COstrelCmpBase* child) {
  // Null and repeated children are dropped before either list changes, so a child registered twice
  // still gets one notice per script change.
  if (!child || std::find(m_vCmp.begin(), m_vCmp.end(), child) != m_vCmp.end()) return;
  COstrelCmpObjAncFcd::AddCmpBase(child);
  m_vCmp.push_back(child);
}

void COstrelCmpSchObjFcd::ClearCmpBase() {
  COstrelCmpObjAncFcd::ClearCmpBase();
  m_vCmp.clear();
}

// ---- the compared object ---------------------------------------------------------------------------

std::string COstrelCmpSchObjFcd::GetObjectCat(int side) const {
  NODE* node = GetNode();
  return IsSetNA() || !node ? std::string() : node->GetSchemObject(side).m_strCatalog;
}

std::string COstrelCmpSchObjFcd::GetObjectSchem(int side) const {
  NODE* node = GetNode();
  return IsSetNA() || !node ? std::string() : node->GetSchemObject(side).m_strSchema;
}

std::string COstrelCmpSchObjFcd::GetObjectSig(int side) const {
  NODE* node = GetNode();
  return IsSetNA() || !node ? std::string() : node->GetSchemObject(side).m_strSignature;
}

const char* COstrelCmpSchObjFcd::GetSQLSchObjName(std::string& text, int side, uint32_t flags) const {
  text.clear();
  CDOstrelCmpSchObjFcd* d = GetDoCmpSchObjFcd(side);
  return d ? d->GetSQLSchObjName(text, flags) : text.c_str();
}

IOstrelResultSet* COstrelCmpSchObjFcd::GetResultSet(int side) const { return GetDoCmpSchObjFcd(side); }

int32_t COstrelCmpSchObjFcd::ScriptAsXML(COstrelScriptAs&, uint32_t) { return 1; }

// ---- file names ------------------------------------------------------------------------------------

const char* COstrelCmpSchObjFcd::GetSaveAsFileName(std::string& text, int side, const COstrelCmpBase* cmp) {
  text.clear();
  NODE* node = GetNode();
  COstrelFcd* fcd = GetFcd();
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr;
  const CQVTr* tr = pool ? pool->GetDs() : nullptr;
  CDOstrelCmpSchObjFcd* d = GetDoCmpSchObjFcd(side);
  if (!cmp || cmp->IsSetNA() || !node || !tr || !d) return nullptr;
  const NODE* root = node->GetParentCmpRoot();
  text = root ? root->GetSideName(side) : std::string();
  const char* sep = COstrelOption::SAVEAS_NAME_SEP;
  // Puts the separator only between non-empty parts: side name Src, no catalog, schema dbo and
  // object T1 give three parts and two separators.
  auto append = [&](const std::string& value) {
    if (value.empty()) return;
    if (!text.empty()) text += sep;
    text += value;
  };
  if (tr->IsObjectCatSupported()) {
    const std::string cat = dostreldo::Trim(d->GetObjectCat());
    // A catalog that contains a colon followed by a backslash, as a Windows drive path does, is
    // left out of the name.
    if (cat.find(":\\") == std::string::npos) append(cat);
  }
  if (tr->IsSchemaNameSupported()) append(dostreldo::Trim(d->GetObjectSchem()));
  append(dostreldo::Trim(d->GetObjectName()));
  const COstrelCmpBase* main = GetCmpMain();
  const std::string where = node->GetWclName(side);
  // Kinds are told apart by the address of their SYNCID, not by its content. Only a comparison of
  // the main kind gets the where clause.
  if (main && &cmp->GetSyncID() == &main->GetSyncID() && !where.empty()) text += "_(" + where + ")";
  GetSaveAsFileNameAppendCmpType(text, cmp);
  // Comes after the last append, because the where clause and the label can also bring in
  // characters a file name cannot hold.
  MakeSafeFileName(text);
  return text.c_str();
}

const char* COstrelCmpSchObjFcd::GetSaveAsFileNameAppendCmpType(std::string& text, const COstrelCmpBase* cmp) const {
  const COstrelCmpBase* main = GetCmpMain();
  // Empty text stays empty, so a label never becomes a file name by itself. Without a main
  // comparison, any kind with a short label gets it.
  if (text.empty() || !cmp || (main && &cmp->GetSyncID() == &main->GetSyncID())) return text.c_str();
  std::string label = cmp->GetCmpType().GetShortName() ? cmp->GetCmpType().GetShortName() : "";
  if (label.empty()) return text.c_str();
  std::transform(label.begin(), label.end(), label.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  text += " - " + label;
  return text.c_str();
}

// ---- inherited script properties -------------------------------------------------------------------

void COstrelCmpSchObjFcd::OnScriptUpdateParentPropertyChange(NODE* node, void* changed, int32_t side) {
  CDOstrelCmpSchObjFcd* d = GetDoCmpSchObjFcd(side);
  const bool own = node == GetNode();
  // The data object that made the change is not refreshed again. A change at this node reloads its
  // result-set information; one at another node refreshes only the inherited properties.
  if (d && changed != static_cast<void*>(d)) {
    if (own)
      d->RefreshResultSetInfo();
    else
      d->RefreshScriptInheritedUpdateProperties();
    NotifyParentWindow(WM_SCRIPT_UPDATE_PROPERTIES, static_cast<uintptr_t>(side), 0, true);
  }
  if (!own)
    for (COstrelCmpBase* c : m_vCmp) c->NotifyParentWindow(WM_SCRIPT_UPDATE_PROPERTIES, static_cast<uintptr_t>(side), 0, true);
}
