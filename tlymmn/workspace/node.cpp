#include "tlymmn/workspace/node.h"

#include <strings.h>

#include <algorithm>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvloglink.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/combinenames.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/workspace/nodehost.h"
#include "tlymmn/workspace/ostrelfcd.h"

std::atomic<uint32_t> NODE::cID{0};

namespace {
int Sign(int64_t d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }
int CaseCmp(const std::string& a, const std::string& b) { return Sign(strcasecmp(a.c_str(), b.c_str())); }
}  // namespace

NODE::NODE() : m_nID(cID++) {}

NODE::NODE(const NODETYPE& kind) : NODE() { m_pNodeType = &kind; }

NODE::NODE(int side, const tagDBObject& obj, const char* subtype, const RSTYPE& rsType) : NODE() {
  side &= 1;
  m_schemObject[side] = obj;
  m_strSubtype[side] = subtype ? subtype : "";
  m_pRsType[side] = &rsType;
  m_pNodeType = &NODETYPE::RESULTSET;
  m_bVirtual = true;
}

NODE::NODE(const NODE& o) : IDBOSrc(o), m_nID(cID++) { Copy(o); }

NODE::NODE(const NODE* o) : NODE() {
  if (o) Copy(*o);
}

NODE& NODE::operator=(const NODE& o) {
  Copy(o);
  return *this;
}

NODE::~NODE() {
  ReleaseFcd();
  delete m_pVirtualChildren;
}

void NODE::Copy(const NODE& o) {
  if (this == &o) return;
  const bool other = true;
  m_nNodeNo = o.m_nNodeNo;
  m_nParentNodeNo = o.m_nParentNodeNo;
  m_nCmprsnOid = o.m_nCmprsnOid;
  for (int side = 0; side < 2; ++side) {
    m_nRsOid[side] = o.m_nRsOid[side];
    m_nWclOid[side] = o.m_nWclOid[side];
    m_folder[side] = o.m_folder[side];
    m_pRsType[side] = o.m_pRsType[side];
    m_strSideName[side] = o.m_strSideName[side];
    if (other) m_image[side] = o.m_image[side];
  }
  m_pNodeType = o.m_pNodeType;
  m_pActive = o.m_pActive;
  AcquireFcd(o.m_pFcd);
  // The use count is not copied: it counts the holders of this node, and a
  // copy has none of the source's holders.
  m_pParent = o.m_pParent;
  m_pSrcNode = o.m_pSrcNode ? o.m_pSrcNode : const_cast<NODE*>(&o);
  m_hItem = o.m_hItem;
  m_nImageID = o.m_nImageID;
  m_nStateImage = o.m_nStateImage;
  m_nBusyStep = o.m_nBusyStep;
  m_strName = o.m_strName;
  m_bVirtual = o.m_bVirtual;
  m_nVirtualFolder = o.m_nVirtualFolder;
  m_bHasVirtualChildren = o.m_bHasVirtualChildren;
  m_bVirtualChildrenPopulated = o.m_bVirtualChildrenPopulated;
  m_listVirtualPath = o.m_listVirtualPath;
  delete m_pVirtualChildren;
  m_pVirtualChildren = o.m_pVirtualChildren ? new NodeSet(*o.m_pVirtualChildren) : nullptr;
  m_bExpanded = o.m_bExpanded;
  m_nWorkSpaceEntry = o.m_nWorkSpaceEntry;
  m_nDsEntry[0] = o.m_nDsEntry[0];
  m_nDsEntry[1] = o.m_nDsEntry[1];
  m_nLastOpenResult = o.m_nLastOpenResult;
  for (int side = 0; side < 2; ++side) {
    m_schemObject[side] = o.m_schemObject[side];
    m_strSubtype[side] = o.m_strSubtype[side];
    m_nIgnore[side] = o.m_nIgnore[side];
  }
  m_bCommandLineRun = o.m_bCommandLineRun;
  m_bReopen = o.m_bReopen;
}

void NODE::InitCmpDBObjLs(int32_t nodeNo, const char* name, int32_t parentNo, const int32_t rsOid[2],
                          const tagVirtualFolderInfo folders[2], const char* const catalogs[2],
                          const char* const schemas[2], const char* const names[2], const RSTYPE& rsType,
                          COstrelFcd* fcd) {
  m_nNodeNo = nodeNo;
  m_strName = name ? name : "";
  m_nParentNodeNo = parentNo;
  for (int side = 0; side < 2; ++side) {
    m_schemObject[side] = tagSchemObject(catalogs[side] ? catalogs[side] : "", schemas[side] ? schemas[side] : "",
                                         names[side] ? names[side] : "");
    m_strSubtype[side].clear();
    m_pRsType[side] = &rsType;
    m_nRsOid[side] = rsOid[side];
    m_folder[side] = folders[side];
  }
  m_pNodeType = &NODETYPE::RESULTSET;
  AcquireFcd(fcd);
}

void NODE::SetInitInfo(int32_t parentNo, const int32_t rsOid[2], const uint8_t ignore[2]) {
  if (parentNo >= 0) m_nParentNodeNo = parentNo;
  for (int side = 0; side < 2; ++side) {
    if (!m_pRsType[side]) continue;
    m_nRsOid[side] = rsOid[side];
    m_nIgnore[side] = ignore[side];
  }
}

// ---- uses and locking

int32_t NODE::Release(uint32_t flags) {
  if (INodeHost::Get()->ReleaseNode(this)) return 1;
  if (flags & 1) m_hItem = nullptr;
  return 0;
}

bool NODE::DecrementRef() {
  int64_t cur = m_nRef.load();
  while (cur > 0)
    if (m_nRef.compare_exchange_weak(cur, cur - 1)) return cur == 1;
  return false;
}

void NODE::Lock() { INodeHost::Get()->LockNode(this); }
bool NODE::TryLock() { return INodeHost::Get()->TryLockNode(this); }
void NODE::Unlock() { INodeHost::Get()->UnlockNode(this); }

void NODE::AcquireFcd(COstrelFcd* fcd) {
  if (fcd == m_pFcd) return;
  if (m_pFcd) INodeHost::Get()->ReleaseFcd(m_pFcd);
  if (fcd) INodeHost::Get()->AcquireFcd(fcd);
  m_pFcd = fcd;
}

void NODE::ReleaseFcd() {
  if (m_pFcd) INodeHost::Get()->ReleaseFcd(m_pFcd);
  m_pFcd = nullptr;
}

void NODE::ClearFcd() {
  m_pFcd = nullptr;
  ClearActiveType();
}

void NODE::AcquireNewFolders() {
  for (auto& f : m_folder)
    if (f.m_pFolder) f.m_pFolder->Acquire();
}

void NODE::ReleaseNewFolders() {
  for (auto& f : m_folder)
    if (f.m_pFolder) f.m_pFolder->Release(0);
}

void NODE::SetNodeNo(int32_t nodeNo) { INodeHost::Get()->SetNodeNo(this, nodeNo); }
void NODE::ClearNodeNo() { INodeHost::Get()->ClearNodeNo(this); }

void NODE::SetVirtualChildrenSet(bool create) {
  if (create) {
    if (!m_pVirtualChildren) m_pVirtualChildren = new NodeSet;
  } else {
    delete m_pVirtualChildren;
    m_pVirtualChildren = nullptr;
  }
}

void NODE::SetActiveType(const NODEACTIVETYPE& type) {
  m_pActive = &type;
  INodeHost::Get()->RefreshNodeItem(this);
}

void NODE::ClearActiveType() {
  if (GetActiveType().Is(NODEACTIVETYPE::NONE)) return;
  m_pActive = &NODEACTIVETYPE::NONE;
  INodeHost::Get()->RefreshNodeItem(this);
}

int32_t NODE::GetNormalizedDsEntry(int side) const {
  int32_t lo = std::min(m_nDsEntry[0], m_nDsEntry[1]);
  int32_t hi = std::max(m_nDsEntry[0], m_nDsEntry[1]);
  return side ? hi : lo;
}

// ---- predicates

bool NODE::IsVirtualChildrenParent() const {
  return m_pFcd && m_pRsType[0] && m_pRsType[1] && m_pRsType[0]->IsVirtualChildren();
}

bool NODE::IsVirtualInitialized() const {
  if (!m_bVirtual) return false;
  for (int side = 0; side < 2; ++side)
    if (GetRsType(side).IsNot(RSTYPE::NONE) && m_nRsOid[side] == -1) return false;
  return true;
}

bool NODE::IsVirtualUninitialized() const { return m_bVirtual && !IsVirtualInitialized(); }

bool NODE::IsObjectIgnore(int side) const {
  if (!IsSchemaObject(side)) return false;
  if (m_bVirtual && m_nRsOid[side & 1] == -1) {
    COstrelDsPoolList* pool = m_pFcd ? m_pFcd->GetDsPoolList(side) : nullptr;
    return pool && pool->IsObjectIgnore(m_schemObject[side & 1]);
  }
  return m_nIgnore[side & 1] != 0;
}

bool NODE::IsObjectCatApplicable(int side) const {
  if (GetRsType(side).Is(RSTYPE::QUERY) || !m_pFcd) return false;
  CQVTr* tr = m_pFcd->GetTr(side);
  return tr && tr->IsObjectCatSupported();
}

bool NODE::IsObjectSchemApplicable(int side) const {
  if (GetRsType(side).Is(RSTYPE::QUERY) || !m_pFcd) return false;
  CQVTr* tr = m_pFcd->GetTr(side);
  return tr && tr->IsSchemaNameSupported();
}

bool NODE::IsQueryNode() const {
  return IsDataItem() && (GetRsType(0).Is(RSTYPE::QUERY) || GetRsType(1).Is(RSTYPE::QUERY));
}

bool NODE::IsSynchronizeDataItem() const {
  return GetRsType(0).Is(RSTYPE::TBLVIEW) && GetRsType(1).Is(RSTYPE::TBLVIEW) && m_nRsOid[0] != m_nRsOid[1];
}

bool NODE::IsCmpTreeItem() const {
  if (IsObjectIgnore()) return false;
  const RSTYPE& rs0 = GetRsType(0);
  if (rs0.Is(RSTYPE::PROC) || rs0.Is(RSTYPE::PROCLS)) {
    // Procedures compare only where the repository knows how to read their
    // result sets on both sides.
    COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
    if (!rep || !m_pFcd) return false;
    for (int side = 0; side < 2; ++side) {
      CQVTr* tr = m_pFcd->GetTr(side);
      if (!tr || !rep->HasObjectSQL(tr, OBJECTTYPE::PROCEDURE, SQLTYPE::RS)) return false;
    }
  }
  if (!IsDataItem()) return false;
  if (m_nRsOid[0] == -1 || m_nRsOid[1] == -1) {
    if (!m_bVirtual || GetRsType(0).Is(RSTYPE::NONE) || GetRsType(1).Is(RSTYPE::NONE)) return false;
  }
  return !(m_bHasVirtualChildren && m_bVirtualChildrenPopulated);
}

bool NODE::IsCmpTreeRoot() const {
  return m_pFcd && !m_bVirtual && !IsVirtualFolder() && m_nRsOid[0] >= 0 && m_nRsOid[1] >= 0;
}

bool NODE::IsOpen() const { return m_pFcd && !GetActiveType().IsActive() && m_pFcd->IsConnected(); }

bool NODE::IsCmpRootOpen() const {
  return IsCmpRoot() && m_pFcd && !GetActiveType().IsActive() && !m_pFcd->IsOpening() && m_pFcd->IsConnected();
}

bool NODE::IsCmpRootOpening() const { return IsCmpRoot() && m_pFcd && m_pFcd->IsOpening(); }

bool NODE::IsFcdClosing() const { return m_pFcd && m_pFcd->IsClosing(); }

bool NODE::IsCompareToSelfCmpRoot() const {
  if (!IsCmpRoot()) return false;
  if (m_nDsEntry[0] == m_nDsEntry[1]) return true;
  return IsCmpRootOpen() && m_pFcd->GetDsID(0) == m_pFcd->GetDsID(1);
}

bool NODE::IsScheduleApplicable() const { return !m_bVirtual && m_pFcd && m_pFcd->IsConnected(); }

bool NODE::IsCommandLineRun() const {
  if (IsCmpRoot()) return m_bCommandLineRun;
  if (!m_pFcd) return m_bCommandLineRun;
  NODE* root = m_pFcd->GetCmpRoot();
  return root ? root->m_bCommandLineRun : m_bCommandLineRun;
}

bool NODE::IsChildNode(const NODE* node) const {
  if (!node) return false;
  for (const NODE* p = m_pParent; p; p = p->m_pParent) {
    if (p == node) return true;
    if (p->IsCmpRoot()) return false;
  }
  return false;
}

// ---- permissions

bool NODE::AllowCopy() const { return !IsWorkSpace() && !IsCmpRoot() && !IsInfoNode() && !IsFcdClosing(); }

bool NODE::AllowDelete() const {
  if (IsCmpRoot()) return m_hItem && !IsCmpRootOpen();
  return !m_bVirtual && m_pFcd && m_hItem && m_pFcd->IsConnected() && !IsWorkSpace() && !IsInfoNode();
}

bool NODE::AllowRename() const {
  if (IsCmpRoot() || IsVirtualFolder()) return false;
  if (IsWorkSpace()) return true;
  if (GetNodeType().Is(NODETYPE::COMPARISON_FOLDER)) return m_pFcd && m_pFcd->IsConnected();
  if (GetRsType(0).Is(RSTYPE::NONE) && GetRsType(1).Is(RSTYPE::NONE)) return false;
  return !GetRsType(0).IsCalculatedNodeName() && !GetRsType(1).IsCalculatedNodeName();
}

// ---- names

const std::string& NODE::SetName() {
  if (m_strName.empty() && !GetRsType(0).IsCalculatedNodeName() && !GetRsType(1).IsCalculatedNodeName() &&
      (!m_strSideName[0].empty() || !m_strSideName[1].empty()) && !IsCmpRoot())
    CombineNames(m_strName, m_strSideName, 0);
  return m_strName;
}

std::string NODE::GetNameBase(int side) const {
  side &= 1;
  if (GetRsType(side).Is(RSTYPE::QUERY) || IsCmpRoot()) return m_strSideName[side];
  if (AllowRename()) return m_strName;
  return m_schemObject[side].m_strName;
}

std::string NODE::GetName(int side) const {
  std::string out = GetNameBase(side);
  if (m_nWclOid[side & 1] != -1) out += " (" + m_strSideName[side & 1] + ")";
  return out;
}

const char* NODE::GetDisplayName(std::string& name, std::string& sepOut, uint32_t flags) const {
  name.clear();
  sepOut.clear();
  const char* sep = (flags & DN_BACKSLASH) ? "\\" : ((flags & DN_UNDERSCORE) ? "_" : ".");
  if (!m_strName.empty()) {
    name = m_strName;
  } else if (!IsSchemaObject()) {
    if (IsDataItem()) {
      if (IsQueryNode()) CombineNames(name, m_strSideName, 0);
      else name = "New Query";
    } else if (IsCmpRoot()) {
      CombineNames(name, m_strSideName, 0);
      if (IsCompareToSelfCmpRoot()) name += " (self)";
    }
  } else {
    const COstrelOption& opt = COstrelOption::Get();
    if (IsOneSideObject()) {
      int side = IsSchemaObject(0) ? 0 : 1;
      const tagSchemObject& o = m_schemObject[side];
      if (!(flags & DN_NO_SCHEMA) && !o.m_strSchema.empty() && ((flags & DN_SCHEMA) || opt.GetSchemCmpObjNew()))
        name = o.m_strSchema + sep;
      name += o.m_strName;
    } else {
      std::string names[2] = {m_schemObject[0].m_strName, m_schemObject[1].m_strName};
      std::string joined;
      CombineNames(joined, names, 1);
      if (!(flags & DN_NO_SCHEMA)) {
        std::string schemas[2] = {m_schemObject[0].m_strSchema, m_schemObject[1].m_strSchema};
        std::string schem;
        bool differ = false;
        CombineNames(schem, differ, schemas, 1);
        bool use = (flags & DN_SCHEMA) || (differ && opt.GetSchemCmpObjSchemDif()) ||
                   (!differ && opt.GetSchemCmpObjSchemSame());
        if (use && !schem.empty()) {
          sepOut = differ ? " " : sep;
          name = schem + sep;
        }
      }
      name += joined;
    }
    if (m_nWclOid[0] != -1 || m_nWclOid[1] != -1) {
      std::string w;
      CombineNames(w, m_strSideName, 1);
      name += " (" + w + ")";
    }
  }
  if ((flags & DN_ACTIVITY) && GetActiveType().IsActive()) {
    bool canceling = IsCmpRoot() && m_pFcd && m_pFcd->IsCanceling();
    name += std::string(" (") + (canceling ? "canceling" : GetActiveType().GetLabel()) + ")";
  }
  return name.c_str();
}

const char* NODE::GetDisplayName(std::string& name, uint32_t flags) const {
  std::string sep;
  return GetDisplayName(name, sep, flags);
}

size_t NODE::GetPath(std::vector<const NODE*>& path, uint32_t flags, const NODE* stop) const {
  path.clear();
  const NODE* p = this;
  if (flags & PATH_NO_SELF) p = m_pParent;
  bool reachedStop = false;
  for (; p; p = p->m_pParent) {
    if (stop && p == stop) {
      reachedStop = true;
      break;
    }
    path.push_back(p);
    if ((flags & PATH_TO_ROOT) && p->IsCmpRoot()) break;
  }
  if (reachedStop && (flags & PATH_WITH_STOP)) path.push_back(stop);
  if (flags & PATH_TOP_DOWN) std::reverse(path.begin(), path.end());
  return path.size();
}

const char* NODE::GetPath(std::string& out, bool skipFirst, const NODE* stop) const {
  out.clear();
  std::vector<const NODE*> path;
  GetPath(path, PATH_TOP_DOWN, stop);
  std::string name;
  for (size_t i = skipFirst ? 1 : 0; i < path.size(); ++i) {
    if (!out.empty()) out += " > ";
    out += path[i]->GetDisplayName(name, 0);
  }
  return out.c_str();
}

const char* NODE::GetCmpRootTitle(std::string& title) const {
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  std::string names[2];
  bool readOnly[2];
  for (int side = 0; side < 2; ++side) {
    setup.GetName(names[side], static_cast<uint32_t>(m_nDsEntry[side]));
    readOnly[side] = setup.IsReadOnly(static_cast<uint32_t>(m_nDsEntry[side]));
  }
  const bool open = IsCmpRootOpen();
  title = names[0];
  if (open && readOnly[0]) title += " (ReadOnly)";
  if (names[0] != names[1] || readOnly[0] != readOnly[1]) {
    title += " / " + names[1];
    if (open && readOnly[1]) title += " (ReadOnly)";
  }
  return title.c_str();
}

const NODE* NODE::GetParentCmpRoot() const {
  std::vector<const NODE*> path;
  GetPath(path, PATH_TOP_DOWN, nullptr);
  for (const NODE* n : path)
    if (n->IsCmpRoot()) return n;
  return nullptr;
}

size_t NODE::GetVirtualNodeParent(std::vector<const NODE*>& path) const {
  path.clear();
  if (!m_bVirtual) return 0;
  for (const NODE* p = this; p; p = p->m_pParent) {
    path.push_back(p);
    if (!p->m_bVirtual) break;
  }
  std::reverse(path.begin(), path.end());
  return path.size();
}

int32_t NODE::GetVirtualNodeParent() const {
  std::vector<const NODE*> path;
  return GetVirtualNodeParent(path) ? path.front()->m_nNodeNo : -1;
}

const char* NODE::GetNameAsLink(std::string& out, const char* label) {
  return static_cast<const NODE*>(this)->GetNameAsLink(out, label);
}

const char* NODE::GetNameAsLink(std::string& out, const char* label) const {
  if (m_pSrcNode) return m_pSrcNode->GetNameAsLink(out, label);
  std::string text;
  if (label && *label) text = label;
  else GetDisplayName(text, 0);
  // A pointer link is resolved only through the facade's allocated-node set
  // together with the unique id, never by the address alone.
  if (m_bVirtual || IsCmpRoot() || IsWorkSpace()) {
    char ref[32];
    std::snprintf(ref, sizeof ref, "%p", static_cast<const void*>(this));
    out = QVFormatMessage("<%1!s! %2!s!=%3!s! %4!s!=%5!s! %6!s!=%7!d!>%8!s!</%1!s!>",
                          {"link", LOGTAG::ATTR_type, "nodeptr", LOGTAG::ATTR_ref, ref, LOGTAG::ATTR_id, m_nID,
                           QVEscapeLogMarkup(text)});
  } else {
    out = QVFormatMessage("<%1!s! %2!s!=%3!s! %4!s!=%5!d! %6!s!=%7!d!>%8!s!</%1!s!>",
                          {"link", LOGTAG::ATTR_type, "nodeno", LOGTAG::ATTR_ref, m_nNodeNo, LOGTAG::ATTR_id, m_nID,
                           QVEscapeLogMarkup(text)});
  }
  return out.c_str();
}

const char* NODE::GetSQLSchObjName(std::string& out, int side, uint32_t flags) const {
  out = GetName(side);
  CQVTr* tr = m_pFcd ? m_pFcd->GetTr(side) : nullptr;
  if (tr) {
    tagDBObject obj;
    m_schemObject[side & 1].CopyTo(obj);
    std::string wcl = GetWclName(side);
    tr->GetSQLSchObjName(out, obj, flags, wcl.empty() ? nullptr : wcl.c_str());
  }
  return out.c_str();
}

const char* NODE::GetSQLSchObjNameAsLink(std::string& out, int side, uint32_t flags) const {
  std::string text;
  GetSQLSchObjName(text, side, flags);
  return GetNameAsLink(out, text.c_str());
}

tagDBObject& NODE::GetDBObj(tagDBObject& obj, int side) {
  m_schemObject[side & 1].CopyTo(obj);
  obj.m_pSrc = this;
  return obj;
}

const TABLETYPE& NODE::GetTableType(int side) const {
  if (GetRsType(side).IsNot(RSTYPE::TBLVIEW)) return TABLETYPE::NONE;
  return TABLETYPE::GetFromCD(m_strSubtype[side & 1].c_str());
}

const OBJECTTYPE& NODE::GetObjectType(int side, uint32_t flags) const {
  const OBJECTTYPE& o = GetRsType(side).GetObjectType();
  if ((flags & 1) && o.Is(OBJECTTYPE::TABLEVIEW)) return GetTableType(side).GetObjectType();
  return o;
}

const char* NODE::GetSubtypeDescription(std::string& out, int side) const {
  out.clear();
  side &= 1;
  const RSTYPE& rs = GetRsType(side);
  if (rs.Is(RSTYPE::TBLVIEW)) {
    out = GetTableType(side).GetLabel();
  } else if (rs.IsObject() && !m_strSubtype[side].empty()) {
    if (COstrelDsPoolList* pool = m_pFcd ? m_pFcd->GetDsPoolList(side) : nullptr)
      pool->GetSubtypeDescription(rs.GetObjectType(), m_strSubtype[side].c_str(), out);
  } else if (rs.Is(RSTYPE::QUERY) || rs.Is(RSTYPE::SEQ) || rs.Is(RSTYPE::PROC)) {
    out = rs.GetLabel();
  }
  if (out.empty()) out = m_strSubtype[side];
  return out.c_str();
}

const char* NODE::GetTypeDescription(int side, std::string& out) const {
  out.clear();
  const RSTYPE& rs = GetRsType(side);
  if (IsSchemaObject()) return GetSubtypeDescription(out, side);
  if (rs.Is(RSTYPE::QUERY) || rs.Is(RSTYPE::FOLDER)) out = rs.GetLabel();
  else out = rs.IsVirtualChildren() ? rs.GetObjectType().GetListLabel() : rs.GetObjectType().GetLabel();
  return out.c_str();
}

long NODE::InitVirtualNode() { return m_pFcd ? m_pFcd->InitVirtualNode(this) : -1; }

// ---- images

uint32_t NODE::DetermineImageID() const {
  if (GetNodeType().Is(NODETYPE::COMPARISON_FOLDER)) return 15540;
  if (IsVirtualFolder()) return 15555;
  if (IsWorkSpace()) return 15525;
  return 8000;
}

uint32_t NODE::GetImageID(int side, bool second) const {
  side &= 1;
  constexpr uint32_t NONE = static_cast<uint32_t>(-1);
  if (IsCmpRoot()) {
    CQVTr* tr = m_pFcd && m_pFcd->IsConnected() ? m_pFcd->GetTr(side) : nullptr;
    return tr ? tr->GetDBMSType().GetImageID() : 15495;
  }
  if (!IsDataItem()) return m_nImageID;
  if (second && m_image[side].isValid()) return m_image[side].getImageID() + 15;
  const RSTYPE& rs = GetRsType(side);
  if (rs.IsObject() && !m_strSubtype[side].empty()) {
    if (COstrelDsPoolList* pool = m_pFcd ? m_pFcd->GetDsPoolList(side) : nullptr) {
      uint32_t id = pool->GetSubtypeImageID(rs.GetObjectType(), m_strSubtype[side].c_str(), second);
      if (id != NONE) return id;
    }
  }
  if (rs.GetImageID(second) != NONE) return rs.GetImageID(second);
  const TABLETYPE& tt = GetTableType(side);
  if (tt.IsNot(TABLETYPE::NONE)) return tt.GetImageID(second);
  return rs.GetObjectType().GetImageID(second);
}

bool NODE::GetImageInfo(ImageInfo& info) const {
  if (IsCmpRoot()) {
    if (IsCmpRootOpen()) {
      uint32_t ids[2];
      for (int side = 0; side < 2; ++side) {
        CQVTr* tr = m_pFcd->GetTr(side);
        ids[side] = tr ? tr->GetDBMSType().GetImageID() + 15 : 15495;
      }
      info.setComposite(ids[0], ids[1]);
    } else {
      info.setComposite(15510, 15510);
    }
  } else if (GetRsType(0).Is(RSTYPE::TABLELS) || GetRsType(0).Is(RSTYPE::PROCLS) ||
             GetRsType(0).Is(RSTYPE::SEQLS)) {
    info.setNormSmall(15780, GetRsType(0).GetObjectType().GetImageID(true));
  } else if (IsDataItem() && m_nImageID == 8000) {
    if (!m_bVirtual && !HasValidResultset()) info.setComposite(8000, 8000);
    else info.setComposite(GetImageID(0, true), GetImageID(1, true));
  } else {
    info.set(m_nImageID, 0);
  }
  return true;
}

bool NODE::GetImageInfo(ImageInfo& info, int side) const {
  side &= 1;
  if (IsCmpRoot()) {
    CQVTr* tr = IsCmpRootOpen() ? m_pFcd->GetTr(side) : nullptr;
    info.set(tr ? tr->GetDBMSType().GetImageID() : 15495, 0);
    return true;
  }
  const RSTYPE& rs = GetRsType(side);
  if (rs.Is(RSTYPE::NONE)) return false;
  if (rs.IsObject() && !m_strSubtype[side].empty()) {
    COstrelDsPoolList* pool = m_pFcd ? m_pFcd->GetDsPoolList(side) : nullptr;
    uint32_t id = pool ? pool->GetSubtypeImageID(rs.GetObjectType(), m_strSubtype[side].c_str(), false)
                       : static_cast<uint32_t>(-1);
    if (id != static_cast<uint32_t>(-1)) {
      info.set(id, 0);
      return true;
    }
    const TABLETYPE& tt = GetTableType(side);
    if (tt.IsNot(TABLETYPE::NONE)) {
      info.set(tt.GetImageID(false), 0);
      return true;
    }
  }
  return rs.GetImageInfo(info);
}

// ---- ordering

int NODE::AlphaCmp(const NODE& o) const {
  if (IsCmpRoot()) {
    for (int side = 0; side < 2; ++side)
      if (int c = CaseCmp(GetNameBase(side), o.GetNameBase(side))) return c;
    return 0;
  }
  for (int side = 0; side < 2; ++side) {
    if (int c = Sign(int64_t(GetRsType(side).GetID()) - int64_t(o.GetRsType(side).GetID()))) return c;
    if (int c = CaseCmp(m_strSubtype[side], o.m_strSubtype[side])) return c;
    if (int c = CaseCmp(GetNameBase(side), o.GetNameBase(side))) return c;
    if (int c = CaseCmp(m_schemObject[side].m_strSignature, o.m_schemObject[side].m_strSignature)) return c;
    if (int c = CaseCmp(GetWclName(side), o.GetWclName(side))) return c;
    if (int c = CaseCmp(m_schemObject[side].m_strCatalog, o.m_schemObject[side].m_strCatalog)) return c;
    if (int c = CaseCmp(m_schemObject[side].m_strSchema, o.m_schemObject[side].m_strSchema)) return c;
  }
  return 0;
}

int NODE::ResultSetCmp(const NODE& o) const {
  for (int side = 0; side < 2; ++side)
    if (int c = Sign(int64_t(m_nRsOid[side]) - o.m_nRsOid[side])) return c;
  for (int side = 0; side < 2; ++side)
    if (int c = Sign(int64_t(m_nWclOid[side]) - o.m_nWclOid[side])) return c;
  return 0;
}

int NODE::AlphaResultSetCmp(const NODE& o) const {
  if (int c = AlphaCmp(o)) return c;
  return ResultSetCmp(o);
}

int64_t NODE::ResultSetHash() const {
  int64_t h = 0;
  for (int32_t v : {m_nRsOid[0], m_nRsOid[1], m_nWclOid[0], m_nWclOid[1]})
    if (v != -1) h += v;
  return h;
}

int NODE::SwapCmpRootSides() {
  std::swap(m_nDsEntry[0], m_nDsEntry[1]);
  std::swap(m_strSideName[0], m_strSideName[1]);
  return 1;
}

bool VirtualNodePtrLess::operator()(const NODE* a, const NODE* b) const {
  if (a->GetNodeType().GetID() != b->GetNodeType().GetID())
    return a->GetNodeType().GetID() < b->GetNodeType().GetID();
  for (int side = 0; side < 2; ++side) {
    if (a->GetRsType(side).GetID() != b->GetRsType(side).GetID())
      return a->GetRsType(side).GetID() < b->GetRsType(side).GetID();
    if (a->GetVirtualFolderIndex() != b->GetVirtualFolderIndex())
      return a->GetVirtualFolderIndex() < b->GetVirtualFolderIndex();
    if (a->GetSchemObject(side) != b->GetSchemObject(side)) return a->GetSchemObject(side) < b->GetSchemObject(side);
  }
  return false;
}
