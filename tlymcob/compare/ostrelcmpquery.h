// A node whose two result sets are stored queries is compared as data: the
// rows of the side-0 query against those of the side-1 query. The comparison
// counts as bound only while the node names the same two queries and no
// side's text was edited into another shape of columns; the facade stands
// for it and holds the sides' scripts.
#pragma once

#include <cstdint>
#include <string>

#include "tlymcob/facade/ostrelcmpnodedata.h"

class CDOstrelCmpQueryData;
class COstrelFcd;

class COstrelCmpQueryData : public COstrelCmpNodeData {
 public:
  explicit COstrelCmpQueryData(COstrel* owner);

  CDOstrelCmpQueryData* GetDoQuery(int side) const;
  // Binds and records the two queries and the workspace bound to.
  int32_t Set(NODE* node, uint32_t flags) override;
  // The node names the queries bound to, in the same workspace, and no
  // side's edited text changed the shape of its columns.
  bool IsEffectivelySet(const NODE* node) const override;
  // The node now names other queries than those bound (false while busy):
  // the view offers a refresh.
  bool IsRefreshPending() const;
  int32_t GetBoundRsOid(int side) const { return m_nBoundRs[side & 1]; }

  bool IsClearComparisonApplicable() const override { return true; }
  // The select is the query text as stored.
  bool IsPreformattedVirtualSQLSelect() const { return true; }
  bool IsRefreshResultsetApplicable() const { return true; }
  const char* GetSQLSelectItemLabel(std::string& text) const override { return (text = "Query").c_str(); }

 protected:
  const char* GetFailureText() const override { return "Failed to read the comparison settings of the query pair"; }

 private:
  int32_t m_nBoundRs[2] = {-1, -1};
  const COstrelFcd* m_pBoundFcd = nullptr;
};

// The facade of a query node: it stands for its query comparison.
class COstrelCmpQueryFcd : public COstrelCmpDataOnlyFcd<COstrelCmpQueryData> {
 public:
  using COstrelCmpDataOnlyFcd::COstrelCmpDataOnlyFcd;
  COstrelCmpQueryData* GetCmpQueryData() const { return GetMain(); }
  // A query has no schema object to script: 1, nothing written.
  int32_t ScriptAsXML(COstrelScriptAs&, uint32_t) override { return 1; }
};
