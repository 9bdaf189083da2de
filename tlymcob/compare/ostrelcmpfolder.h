// The comparison of a folder's items: each child node of the folder gives a
// row on each side where it has a result set, keyed on its position, so the
// engine reports the items found on one side only and those whose name,
// schema, where clause or type differ. The children come from the workspace
// tree; nothing is read from the compared databases. A reset of this
// comparison resets the whole folder facade, and so does a retrieval whose
// reading of the children failed or was stopped.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "tlymcob/compare/ostrelcmpschobjbase.h"

class CDOstrelCmpFolder;

class COstrelCmpFolder : public COstrelCmpSchObjBase {
 public:
  // The owner defaults to the facade.
  explicit COstrelCmpFolder(COstrelCmpSchObjFcd* fcd, COstrel* owner = nullptr);
  ~COstrelCmpFolder() override;

  void SetDo(int side, CDOstrelCmpFolder* store);
  CDOstrelCmpFolder* GetDoCmpFolder(int side) const;
  using COstrelCmpSchObjBase::GetDo;
  using COstrelCmpSchObjBase::SetDo;

  const char* GetColumnNameObjectCat() const override { return "object_cat"; }
  const char* GetColumnNameObjectSchem() const override { return "object_schem"; }
  const char* GetColumnNameObjectName() const override { return "name"; }
  const char* GetColumnNameObjectSig() const override { return "object_sig"; }
  const char* GetColumnNameObjectSubtype() const override { return "subtype_code"; }
  const char* GetScriptAsXMLItemName(int) const override { return "Item"; }
  // The facade's data object of the side: the folder pair's scripts.
  IOstrelResultSet* GetNodeResultSet(int side) const { return GetResultSet(side); }

  // The key of folder rows is fixed.
  bool AllowCpKeyChange() const override { return false; }
  bool AllowExcludeFromSelect() const override { return false; }
  bool IsSharedSettingsApplicable() const override { return true; }
  bool GetSharedSettingsDflt() const override { return true; }
  // A folder inherits from its parent; the comparison root has none.
  bool IsInlineInheritApplicable() const override;
  bool IsSQLCharRTrimInheritApplicable() const override;
  bool IsUpdSQLCharRTrimInheritApplicable() const override;
  bool IsTsPrecInheritApplicable() const override { return IsInlineInheritApplicable(); }
  bool IsUpdateInheritApplicable() const override;
  bool IsGenScriptInheritApplicable() const override;

  // Bound when both sides' result-set ids are the node's (-1 without a
  // node) and both stores have one.
  bool IsEffectivelySet(const NODE* node) const override;
  // A row counter's tool tip names an item by side 0's catalog, schema,
  // name and signature, each where side 0 has the column.
  std::vector<tagColPair> GetRowFilterToolTipCols() const override;
  // Resets the owning facade (every comparison of the folder).
  void ResetData(uint32_t flags) override;
  // The comparison's own reset, without the facade's.
  void ResetDataOwn(uint32_t flags);
  // Nothing while the node is a comparison root that is not open.
  int32_t Retrieve(NODE* node, uint32_t flags) override;
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) override;
  using COstrelCmpSchObjBase::Retrieve;
  // The rows of both sides from the node's children: 0, 4096 stopped, -1
  // without a repository connection.
  int32_t RetrieveCommon(CQVThread* thread, uint64_t counts[2], bool& stopped) override;
  // A retrieval whose children could not be read fails with their failure
  // instead of comparing what little was read.
  int32_t Tallymatch() override;
  // A retrieval on the comparison's thread that stopped while the children
  // were read resets the whole facade.
  void OnCompareEnding(CQVThread* thread, const tagRetParam& param, int32_t rc) override;
  using COstrelCmpSchObjBase::OnCompareEnding;
  // A result holds the node of its item.
  void OnComparisonResultAdding(tagCmpResult& result) override;
  // Children added under the node, or removed: the rows are read again.
  void OnAddNode(NODE* node, NodeList& nodes) override;
  void OnRemoveNode(NodeList& nodes) override;

  // The children of the last retrieve, in tree order.
  std::vector<NODE*> GetChildNodes() const;
  // A comparison root that is not open retrieves nothing.
  static bool IsRootClosed(NODE* node);

 private:
  void ReleaseChildNodes();
  bool IsRootOrNone() const;
  int32_t ReadChildren(CQVThread* thread, uint64_t counts[2], bool& stopped);
  // The whole facade's reset after children that were not read to their end.
  void ResetAfterUnreadChildren();

  CDOstrelCmpFolder* m_pDoFolder[2] = {nullptr, nullptr};
  mutable std::mutex m_lockNodes;
  std::vector<NODE*> m_vNodes;
  // Set by the retrieval's first step: the reset that follows is this
  // comparison's own.
  std::atomic<bool> m_bRetrieveReset{false};
  // The failure (negative) or stop (4096) of the last reading of the
  // children, until the retrieval that read them has dealt with it; else 0.
  std::atomic<int32_t> m_nChildrenFailure{0};
};
