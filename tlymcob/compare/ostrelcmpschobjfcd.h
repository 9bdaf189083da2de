// The facade of one compared schema object (a table, a procedure, a
// sequence, a folder, a whole database) or one compared list of objects, as
// a node of the workspace tree. It owns a facade data object per side, which
// carries the object's identity and its scripts, and the sub-comparisons of
// the object, registered with the comparison-object facade in the order in
// which they are shown. The concrete facades implement the facade interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcob/compare/iostrelcmpschobjfcd.h"

class CDOstrelCmpSchObjFcd;

class COstrelCmpSchObjFcd : public COstrelCmpObjAncFcd, public virtual IOstrelCmpSchObjFcd {
 public:
  // Posted to a view whose side's inherited script property changed
  // (wParam the side).
  static constexpr uint32_t WM_SCRIPT_UPDATE_PROPERTIES = 34238;

  COstrelCmpSchObjFcd(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpSchObjFcd() override;

  // ---- the facade data objects ----------------------------------------------------------------------
  // Registers the side's facade data object (owned from then on).
  void SetDo(int side, CDOstrelCmpSchObjFcd* store);
  void GetDo(int side, CDOstrelCmpSchObjFcd*& out) const { out = GetDoCmpSchObjFcd(side); }
  CDOstrelCmpSchObjFcd* GetDoCmpSchObjFcd(int side) const;
  using COstrelCmpObjAncFcd::GetDo;
  using COstrelCmpObjAncFcd::SetDo;

  // ---- the compared object ----------------------------------------------------------------------------
  // The node's values of the side; empty when not applicable or without a node.
  std::string GetObjectCat(int side) const;
  std::string GetObjectSchem(int side) const;
  std::string GetObjectSig(int side) const;
  const char* GetSQLSchObjName(std::string& text, int side, uint32_t flags) const;
  // The side's result-set scripts: the facade data object's.
  IOstrelResultSet* GetResultSet(int side) const override;
  // Scripts nothing: 1. The table facade scripts its table.
  int32_t ScriptAsXML(COstrelScriptAs& scriptAs, uint32_t flags) override;

  // ---- file names ------------------------------------------------------------------------------------
  // The default file name of values saved from a comparison of the facade:
  // the side's data source, catalog, schema and object name, the side's
  // where clause for the main comparison or the short label of another
  // kind. Null (empty text) when there is nothing to name.
  virtual const char* GetSaveAsFileName(std::string& text, int side, const COstrelCmpBase* cmp);
  // " - <short label>" of a comparison of another kind than the main one.
  const char* GetSaveAsFileNameAppendCmpType(std::string& text, const COstrelCmpBase* cmp) const;

  // ---- inherited script properties -------------------------------------------------------------------
  // A node at or above the facade's changed a script property of a side.
  void OnScriptUpdateParentPropertyChange(NODE* node, void* changed, int32_t side) override;

  // ---- the facade interface: one object by default --------------------------------------------------
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() override { return this; }

  // The registered sub-comparisons, in the order of registration.
  const std::vector<COstrelCmpBase*>& GetCmpBaseList() const { return m_vCmp; }

 protected:
  // Registers a sub-comparison in its place of the facade's order.
  void AddCmpBase(COstrelCmpBase* child);
  // The sub-comparisons are the concrete facade's: it deletes them first.
  void ClearCmpBase();

 private:
  CDOstrelCmpSchObjFcd* m_pFcdDo[2] = {nullptr, nullptr};
  std::vector<COstrelCmpBase*> m_vCmp;
};
