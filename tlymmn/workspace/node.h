// One node of the workspace tree: the workspace, a comparison root, a folder,
// an info node, or a result-set item pairing an object, list or query of
// each side. Nodes are shared: the application facade hands them out with a
// use count and destroys one when its last use goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/dialect/qvdbobject.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/schemobject.h"

// Keeps what the tree knows about one item in a single type: its kind, its place, its use count
// and, once for each of the two compared sides, its result set, type and names. Which fields mean
// something depends on the node type and on the virtual flag, so callers ask the predicates before
// reading the rest. Virtual nodes stand for list members; their parent collects them in an ordered
// set and marks separately when that set has been filled. Links to other nodes are plain pointers
// that take no use. The inline accessors take no lock, so code that shares a node between threads
// brackets its work with Lock and Unlock.
class COstrelFcd;
class SYNCID;
class VIEWID;
class NODE;

// One virtual folder of an object-list node (objects only on one side):
// its stored comparison and result set per side (-1 when none), and, once
// shown, its folder node and item count.
struct tagVirtualFolderInfo {
  NODE* m_pFolder = nullptr;
  int64_t m_nCount = 0;
  int32_t m_nCmprsnOid = -1;
  // Each side has its own value, so one side can be known while the other is still -1.
  int32_t m_nRsOid[2] = {-1, -1};
};

// Orders virtual nodes by what makes them the same member of a list.
struct VirtualNodePtrLess {
  // A std::set keeps one pointer per key: inserting a second node that compares equal leaves the
  // set unchanged, and the caller still holds that node. What the comparison reads must not change
  // while a node is in a set, or later lookups miss it.
  bool operator()(const NODE* a, const NODE* b) const;
};
using NodeSet = std::set<NODE*, VirtualNodePtrLess>;
using NodeList = std::list<NODE*>;

class NODE : public IDBOSrc {
 public:
  using HTREEITEM = void*;

  // Flags of GetDisplayName.
  static constexpr uint32_t DN_ACTIVITY = 0x1;
  // The flags are single bits and combine with |, so DN_SCHEMA | DN_BACKSLASH is 0x30. They share
  // values with the PATH flags below (0x1 is both DN_ACTIVITY and PATH_TOP_DOWN), so one family
  // must not be passed where the other is expected.
  static constexpr uint32_t DN_NO_SCHEMA = 0x2;
  static constexpr uint32_t DN_SCHEMA = 0x10;
  static constexpr uint32_t DN_BACKSLASH = 0x20;
  static constexpr uint32_t DN_UNDERSCORE = 0x40;
  // Flags of GetPath.
  static constexpr uint32_t PATH_TOP_DOWN = 0x1;
  static constexpr uint32_t PATH_TO_ROOT = 0x2;
  static constexpr uint32_t PATH_NO_SELF = 0x4;
  static constexpr uint32_t PATH_WITH_STOP = 0x8;

  NODE();
  explicit NODE(const NODETYPE& kind);
  // A virtual result-set node for a member of an object list.
  NODE(int side, const tagDBObject& obj, const char* subtype, const RSTYPE& rsType);
  // The atomic use count cannot be copied, so the compiler could not supply copying by itself and
  // it is written by hand, as is the assignment.
  NODE(const NODE& o);
  explicit NODE(const NODE* o);
  NODE& operator=(const NODE& o);
  ~NODE() override;

  // Copies what makes the node the same node; use counts stay each node's own.
  void Copy(const NODE& o);
  void InitCmpDBObjLs(int32_t nodeNo, const char* name, int32_t parentNo, const int32_t rsOid[2],
                      const tagVirtualFolderInfo folders[2], const char* const catalogs[2],
                      const char* const schemas[2], const char* const names[2], const RSTYPE& rsType,
                      COstrelFcd* fcd);
  void SetInitInfo(int32_t parentNo, const int32_t rsOid[2], const uint8_t ignore[2]);

  // ---- uses and locking
  void Acquire() { ++m_nRef; }
  // 1 when the last use went and the node was destroyed.
  int32_t Release(uint32_t flags = 0);
  // A snapshot only: another thread may change the count before the caller acts on it, so it must
  // not decide whether the node can be destroyed.
  int64_t GetRefCount() const { return m_nRef.load(); }
  void Lock();
  bool TryLock();
  void Unlock();
  // The application facade's side of the use count.
  bool DecrementRef();
  // Gives back the count it replaced, in one atomic step, so no use taken in between is lost
  // unseen.
  int64_t ExchangeRef(int64_t v) { return m_nRef.exchange(v); }

  void AcquireFcd(COstrelFcd* fcd);
  void ReleaseFcd();
  void ClearFcd();
  // Hands out the bare pointer without taking a use of the facade, and null when the node has
  // none.
  COstrelFcd* GetFcd() const { return m_pFcd; }
  void AcquireNewFolders();
  void ReleaseNewFolders();
  void SetNodeNo(int32_t nodeNo);
  void ClearNodeNo();

  // A missing type is answered with the NONE constant, so callers can compare without a null
  // check. GetRsType and GetNodeType work the same way.
  const NODEACTIVETYPE& GetActiveType() const { return m_pActive ? *m_pActive : NODEACTIVETYPE::NONE; }
  void SetActiveType(const NODEACTIVETYPE& type);
  void ClearActiveType();

  // ---- fields
  uint32_t GetID() const { return m_nID; }
  int32_t GetNodeNo() const { return m_nNodeNo; }
  // Changes only the field. The host's index of node numbers hears nothing of it, unlike what
  // INodeHost::SetNodeNo is there for.
  void SetNodeNoField(int32_t no) { m_nNodeNo = no; }
  int32_t GetParentNodeNo() const { return m_nParentNodeNo; }
  void SetParentNodeNo(int32_t no) { m_nParentNodeNo = no; }
  // Side accessors mask the index with 1, so no value can run past the two-element arrays: 0 and 2
  // give the first side, 1 and -1 the second.
  int32_t GetRsOid(int side) const { return m_nRsOid[side & 1]; }
  void SetRsOid(int side, int32_t v) { m_nRsOid[side & 1] = v; }
  // The stored comparison of the node's result-set pair (-1: none known).
  int32_t GetCmprsnOid() const { return m_nCmprsnOid; }
  void SetCmprsnOid(int32_t v) { m_nCmprsnOid = v; }
  int32_t GetWclOid(int side) const { return m_nWclOid[side & 1]; }
  void SetWclOid(int side, int32_t v) { m_nWclOid[side & 1] = v; }
  const RSTYPE& GetRsType(int side) const { return m_pRsType[side & 1] ? *m_pRsType[side & 1] : RSTYPE::NONE; }
  // Stores the address of the argument, not a copy. Pass one of the lasting type constants; a
  // temporary would leave the pointer dangling after the call.
  void SetRsType(int side, const RSTYPE& t) { m_pRsType[side & 1] = &t; }
  const NODETYPE& GetNodeType() const { return m_pNodeType ? *m_pNodeType : NODETYPE::NONE; }
  // Keeps the address, so the type must outlive the node, as with SetRsType.
  void SetNodeType(const NODETYPE& t) { m_pNodeType = &t; }
  const std::string& GetNodeName() const { return m_strName; }
  void SetNodeName(const std::string& s) { m_strName = s; }
  const std::string& GetSideName(int side) const { return m_strSideName[side & 1]; }
  void SetSideName(int side, const std::string& s) { m_strSideName[side & 1] = s; }
  NODE* GetParentNode() const { return m_pParent; }
  // Takes no use of the parent and does not release the previous one. Whoever builds the tree must
  // keep the parent alive for as long as this pointer is followed.
  void SetParentNode(NODE* p) { m_pParent = p; }
  NODE* GetSrcNode() const { return m_pSrcNode; }
  // Like the parent link, this does not count as a use of the other node.
  void SetSrcNode(NODE* p) { m_pSrcNode = p; }
  const tagSchemObject& GetSchemObject(int side) const { return m_schemObject[side & 1]; }
  void SetSchemObject(int side, const tagSchemObject& o) { m_schemObject[side & 1] = o; }
  const std::string& GetSubtype(int side) const { return m_strSubtype[side & 1]; }
  void SetSubtype(int side, const std::string& s) { m_strSubtype[side & 1] = s; }
  uint8_t GetIgnoreMark(int side) const { return m_nIgnore[side & 1]; }
  void SetIgnoreMark(int side, uint8_t v) { m_nIgnore[side & 1] = v; }
  HTREEITEM GetHandleItem() const { return m_hItem; }
  void SetHandleItem(HTREEITEM h) { m_hItem = h; }
  uint32_t GetImageID() const { return m_nImageID; }
  // Works the image out from the node's present state and stores it. GetImageID() returns that
  // stored value, so this has to be called again after a change that affects the image.
  void SetImageID() { m_nImageID = DetermineImageID(); }
  bool IsVirtualFlag() const { return m_bVirtual; }
  void SetVirtual(bool v) { m_bVirtual = v; }
  int32_t GetVirtualFolderIndex() const { return m_nVirtualFolder; }
  void SetVirtualFolderIndex(int32_t v) { m_nVirtualFolder = v; }
  const tagVirtualFolderInfo& GetVirtualFolderInfo(int side) const { return m_folder[side & 1]; }
  // Copies the whole structure, including the folder pointer, for which no use is taken.
  void SetVirtualFolderInfo(int side, const tagVirtualFolderInfo& f) { m_folder[side & 1] = f; }
  bool HasVirtualChildren() const { return m_bHasVirtualChildren; }
  void SetHasVirtualChildren(bool v) { m_bHasVirtualChildren = v; }
  bool IsVirtualChildrenPopulated() const { return m_bVirtualChildrenPopulated; }
  // Independent of the set itself: a set can exist and still be empty because nothing has filled
  // it yet, so this flag and not the pointer tells whether the children were built.
  void SetVirtualChildrenPopulated(bool v) { m_bVirtualChildrenPopulated = v; }
  NodeSet* GetVirtualChildren() const { return m_pVirtualChildren; }
  // Creates the set when asked and none exists; drops it (not its nodes) when not.
  void SetVirtualChildrenSet(bool create);
  int32_t GetDsEntry(int side) const { return m_nDsEntry[side & 1]; }
  void SetDsEntry(int side, int32_t v) { m_nDsEntry[side & 1] = v; }
  int32_t GetNormalizedDsEntry(int side) const;
  // Reads this node's own flag, which SetCommandLineRun sets on comparison roots only; on other
  // nodes it stays false unless it was copied in.
  bool IsCommandLineRunFlag() const { return m_bCommandLineRun; }

  // ---- predicates
  bool IsCmpRoot() const { return GetNodeType().Is(NODETYPE::COMPARISON_ROOT); }
  bool IsWorkSpace() const { return GetNodeType().Is(NODETYPE::WORKSPACE); }
  bool IsSentinel() const { return GetNodeType().Is(NODETYPE::Sentinel); }
  bool IsDataItem() const { return GetNodeType().Is(NODETYPE::RESULTSET); }
  bool IsFolder() const { return GetNodeType().IsFolder(); }
  bool IsInfoNode() const { return GetNodeType().IsInfoNode(); }
  bool IsRetrieveItem() const { return GetNodeType().AllowRetrieve(); }
  // The type alone does not settle it: the workspace is excluded by type and virtual folders by
  // their flag, which leaves the folders that are stored as nodes.
  bool IsUserFolder() const { return IsFolder() && !IsWorkSpace() && !IsVirtual(); }
  bool IsVirtual() const { return m_bVirtual; }
  // Both conditions count. A virtual node with index -1 is a list member, one with index 0 is
  // already a folder, and an index on a node that is not virtual is ignored.
  bool IsVirtualFolder() const { return m_bVirtual && m_nVirtualFolder != -1; }
  bool IsVirtualChildrenParent() const;
  // True while the children still have to be built; it turns false as soon as the populated flag
  // is set, even if no child was found.
  bool IsNotPopulatedVirtualParent() const { return IsVirtualChildrenParent() && !m_bVirtualChildrenPopulated; }
  bool IsVirtualInitialized() const;
  bool IsVirtualUninitialized() const;
  // One known side is enough, so {5, -1} passes and only {-1, -1} fails.
  bool HasValidResultset() const { return m_nRsOid[0] != -1 || m_nRsOid[1] != -1; }
  // Two unknown sides also compare equal: {-1, -1} gives true. Combine it with HasValidResultset
  // when a real shared result set is meant.
  bool IsSameRsOid() const { return m_nRsOid[0] == m_nRsOid[1]; }
  // A side whose type was never set reads as NONE and therefore counts as missing.
  bool IsMissingSide(int side) const { return GetRsType(side).Is(RSTYPE::NONE); }
  bool IsSchemaObject(int side) const { return GetRsType(side).IsObject(); }
  bool IsSchemaObject() const { return IsSchemaObject(0) || IsSchemaObject(1); }
  // Differs from IsSchemaObject() in that objects on both sides give false; exactly one side must
  // be an object.
  bool IsOneSideObject() const { return IsSchemaObject(0) != IsSchemaObject(1); }
  bool IsObjectIgnore(int side) const;
  bool IsObjectIgnore() const { return IsObjectIgnore(0) || IsObjectIgnore(1); }
  bool IsObjectCatApplicable(int side) const;
  bool IsObjectSchemApplicable(int side) const;
  bool IsQueryNode() const;
  bool IsSynchronizeDataItem() const;
  bool IsCmpTreeItem() const;
  bool IsCmpTreeRoot() const;
  bool IsOpen() const;
  bool IsCmpRootOpen() const;
  bool IsCmpRootOpening() const;
  bool IsFcdClosing() const;
  bool IsCompareToSelfCmpRoot() const;
  bool IsScheduleApplicable() const;
  bool IsCommandLineRun() const;
  bool IsChildNode(const NODE* node) const;
  // The same test as IsChildNode with the roles exchanged; a null node is nobody's child and gives
  // false.
  bool IsParentNode(const NODE* node) const { return node && node->IsChildNode(this); }

  // ---- permissions
  bool AllowCopy() const;
  bool AllowDelete() const;
  bool AllowRename() const;
  bool AllowClearContentsSettings() const;

  // ---- names and paths
  const std::string& SetName();
  const std::string& GetName() const { return m_strName; }
  std::string GetNameBase(int side) const;
  std::string GetName(int side) const;
  // The side name is returned only while the side has a stored clause number. With -1 the result
  // is empty even if a side name is set.
  std::string GetWclName(int side) const { return m_nWclOid[side & 1] != -1 ? m_strSideName[side & 1] : std::string(); }
  const char* GetDisplayName(std::string& name, std::string& sep, uint32_t flags) const;
  const char* GetDisplayName(std::string& name, uint32_t flags) const;
  const char* GetNormalizedName(std::string& name) const { return GetDisplayName(name, DN_SCHEMA); }
  size_t GetPath(std::vector<const NODE*>& path, uint32_t flags, const NODE* stop) const;
  const char* GetPath(std::string& out, bool skipFirst, const NODE* stop) const;
  const NODE* GetParentCmpRoot() const;
  // The root's data-source names, each marked read-only while the root is open.
  const char* GetCmpRootTitle(std::string& title) const;
  size_t GetVirtualNodeParent(std::vector<const NODE*>& path) const;
  int32_t GetVirtualNodeParent() const;
  const char* GetNameAsLink(std::string& out, const char* label) override;
  const char* GetNameAsLink(std::string& out, const char* label) const;
  const char* GetSQLSchObjName(std::string& out, int side, uint32_t flags) const;
  const char* GetSQLSchObjNameAsLink(std::string& out, int side, uint32_t flags) const;
  tagDBObject& GetDBObj(tagDBObject& obj, int side);
  const TABLETYPE& GetTableType(int side) const;
  const OBJECTTYPE& GetObjectType(int side, uint32_t flags) const;
  const char* GetSubtypeDescription(std::string& out, int side) const;
  const char* GetTypeDescription(int side, std::string& out) const;
  long InitVirtualNode();

  // ---- images
  uint32_t DetermineImageID() const;
  uint32_t GetImageID(int side, bool second) const;
  bool GetImageInfo(ImageInfo& info) const;
  bool GetImageInfo(ImageInfo& info, int side) const;

  // ---- ordering
  int AlphaCmp(const NODE& o) const;
  // A null counts as smaller than any node, hence 1. The other pointer overloads follow the same
  // rule, so mixed lists sort nulls first.
  int AlphaCmp(const NODE* o) const { return o ? AlphaCmp(*o) : 1; }
  int ResultSetCmp(const NODE& o) const;
  int ResultSetCmp(const NODE* o) const { return o ? ResultSetCmp(*o) : 1; }
  int AlphaResultSetCmp(const NODE& o) const;
  int AlphaResultSetCmp(const NODE* o) const { return o ? AlphaResultSetCmp(*o) : 1; }
  int64_t ResultSetHash() const;

  const SYNCID& GetSyncID(const VIEWID& view) const;
  int SwapCmpRootSides();
  void SetCommandLineRun(bool on) {
    // On a node of another type the call does nothing, so the flag is kept at the root alone.
    if (IsCmpRoot()) m_bCommandLineRun = on;
  }

  bool IsExpanded() const { return m_bExpanded; }
  void SetExpanded(bool v) { m_bExpanded = v; }
  bool IsReopen() const { return m_bReopen; }
  void SetReopen(bool v) { m_bReopen = v; }
  int32_t GetLastOpenResult() const { return m_nLastOpenResult; }
  void SetLastOpenResult(int32_t v) { m_nLastOpenResult = v; }
  int32_t GetWorkSpaceEntry() const { return m_nWorkSpaceEntry; }
  void SetWorkSpaceEntry(int32_t v) { m_nWorkSpaceEntry = v; }
  // Returns the list itself, so changes made through the reference change the node.
  std::list<std::string>& GetVirtualPath() { return m_listVirtualPath; }

  // Shared by all nodes and atomic, so numbers can be drawn from several threads at once.
  static std::atomic<uint32_t> cID;

 private:
  void Init();

  int32_t m_nNodeNo = -1;
  int32_t m_nParentNodeNo = -1;
  int32_t m_nCmprsnOid = -1;
  int32_t m_nRsOid[2] = {-1, -1};
  int32_t m_nWclOid[2] = {-1, -1};
  const RSTYPE* m_pRsType[2] = {nullptr, nullptr};
  const NODETYPE* m_pNodeType = nullptr;
  std::string m_strName;
  std::string m_strSideName[2];
  NODE* m_pParent = nullptr;
  NODE* m_pSrcNode = nullptr;
  tagSchemObject m_schemObject[2];
  std::string m_strSubtype[2];
  uint8_t m_nIgnore[2] = {0, 0};
  HTREEITEM m_hItem = nullptr;
  // The largest unsigned value marks an image that has not been determined yet.
  uint32_t m_nImageID = static_cast<uint32_t>(-1);
  uint32_t m_nStateImage = 0;
  uint32_t m_nBusyStep = 0;
  ImageInfo m_image[2];
  bool m_bVirtual = false;
  int32_t m_nVirtualFolder = -1;
  tagVirtualFolderInfo m_folder[2];
  bool m_bHasVirtualChildren = false;
  bool m_bVirtualChildrenPopulated = false;
  // Null until a set is asked for. Its elements are bare pointers, so deleting the set leaves the
  // nodes and their use counts alone.
  NodeSet* m_pVirtualChildren = nullptr;
  std::list<std::string> m_listVirtualPath;
  std::list<std::string> m_listRecords;
  bool m_bExpanded = false;
  // The entry number under the workspace's profile section. COstrelWorkSpace::WriteWorkSpace links
  // only roots whose number is 0 or more, so a root left at -1 is not written to the stored order.
  int32_t m_nWorkSpaceEntry = -1;
  int32_t m_nDsEntry[2] = {-1, -1};
  int32_t m_nLastOpenResult = 0;
  bool m_bReopen = false;
  // Has no default value, unlike its neighbours, so every constructor must set it.
  uint32_t m_nID;
  const NODEACTIVETYPE* m_pActive = nullptr;
  COstrelFcd* m_pFcd = nullptr;
  // A new node has no uses; its first holder has to call Acquire before anything calls Release.
  // Being atomic protects this count alone, not the fields around it.
  std::atomic<int64_t> m_nRef{0};
  bool m_bCommandLineRun = false;
};
