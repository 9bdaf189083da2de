// A node whose two result sets are stored queries is compared as data: the
// rows of the side-0 query against those of the side-1 query. The columns of
// both sides are laid out by the comparison's own column settings, paired
// by name and keyed as the user stored them; a query has no key of its own,
// so without a stored key the rows pair in the order the queries return
// them. The comparison counts as bound only while the node names the same
// two queries and no side's text was edited into another shape of columns;
// the facade stands for it and holds the sides' scripts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tlymcob/compare/ostrelcmpnodedata.h"

class CDOstrelCmpQueryData;
class CDOstrelCmpQueryFcd;
class COstrelCmpQueryFcd;
class COstrelCmpSettings;
class COstrelFcd;
class SAVEAS_SQL_ANC;

class COstrelCmpQueryData : public COstrelCmpNodeData {
 public:
  explicit COstrelCmpQueryData(COstrel* owner);
  ~COstrelCmpQueryData() override;

  CDOstrelCmpQueryData* GetDoQuery(int side) const;
  // The query facade that owns the comparison; null for another owner.
  COstrelBase* GetObjectFcd() const override;
  // The column pairs of the two queries with their stored settings (the
  // user's key among them); null while unbound.
  COstrelCmpSettings* GetSettingsCmp() const { return m_pSettings.get(); }
  // Binds the owning facade first, so that the sides' script holders and
  // row stores follow the same node, and answers at once when that fails
  // or stops; then binds itself, lays out both sides' columns from the
  // queries' descriptions and the stored settings, and records the two
  // queries and the workspace bound to: 0, or -1 when a query cannot be
  // described (reported).
  int32_t Set(NODE* node, uint32_t flags) override;
  // Binds the node again first when it is not effectively set (other
  // queries, or a text edited into another shape), so that the columns
  // follow the texts compared.
  int32_t Retrieve(NODE* node, uint32_t flags) override;
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) override;
  int32_t RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                       uint32_t flags) override;
  using COstrelCmpNodeData::Retrieve;
  // Not while the facade's own set-up binds the pair on its thread: a start
  // then would bind the same comparison on a second thread at once.
  bool AllowRetrieve() const override;
  // The node names the queries bound to, in the same workspace, and no
  // side's edited text changed the shape of its columns.
  bool IsEffectivelySet(const NODE* node) const override;
  // The node now names other queries than those bound (false while busy):
  // the view offers a refresh.
  bool IsRefreshPending() const;
  int32_t GetBoundRsOid(int side) const { return m_nBoundRs[side & 1]; }

  bool IsClearComparisonApplicable() const override { return true; }
  // The select is the query text as stored.
  bool IsPreformattedVirtualSQLSelect() const override { return true; }
  bool IsRefreshResultsetApplicable() const { return true; }
  const char* GetSQLSelectItemLabel(std::string& text) const override { return (text = "Query").c_str(); }
  // The table saved SQL statements name: the query of the options' side,
  // by its name, written as an identifier of that side's data source with
  // the options' quoting and case. Empty without a node or a connection.
  const char* GetSaveAsSQLTableName(std::string& text, const SAVEAS_SQL_ANC& options);

 protected:
  const char* GetFailureText() const override { return "Failed to read the comparison settings of the query pair"; }

 private:
  COstrelCmpQueryFcd* GetQueryFcd() const;
  // The facade's set-up runs on its thread and the caller is the window's.
  bool IsFacadeSetUpRunning() const;
  // Set without the facade.
  int32_t BindSelf(NODE* node, uint32_t flags);
  // The settings rows of both sides from the queries' descriptions and the
  // stored settings: 0, or -1 (reported by the description).
  int32_t LayOutSides(NODE* node);
  // Before a retrieve of node: a node bound to stale columns is bound again
  // (the retrieve thread lays the sides out when it finds it unbound).
  void UnbindWhenStale(NODE* node);

  std::unique_ptr<COstrelCmpSettings> m_pSettings;
  // The sides' columns were laid out for the node bound (false after a
  // failed description: nothing is retrieved until a binding succeeds).
  bool m_bLaidOut = false;
  int32_t m_nBoundRs[2] = {-1, -1};
  const COstrelFcd* m_pBoundFcd = nullptr;
};

// The facade of a query node: it stands for its query comparison, and each
// side's data object holds the scripts of the side's query.
class COstrelCmpQueryFcd : public COstrelCmpDataOnlyFcd<COstrelCmpQueryData> {
 public:
  COstrelCmpQueryFcd(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpQueryFcd() override;

  COstrelCmpQueryData* GetCmpQueryData() const { return GetMain(); }
  CDOstrelCmpQueryFcd* GetDoCmpQueryFcd(int side) const { return m_pQueryDo[side & 1]; }
  // The side's script holder: its data object.
  IOstrelResultSet* GetResultSet(int side) const override;
  // Either entry point binds both, facade first: the comparison does it.
  int32_t Set(NODE* node, uint32_t flags) override { return GetMain()->Set(node, flags); }
  // The facade's own binding, which the comparison runs before its own.
  virtual int32_t BindFacade(NODE* node, uint32_t flags) { return SetFacadeOnly(node, flags); }
  // A query has no schema object to script: 1, nothing written.
  int32_t ScriptAsXML(COstrelScriptAs&, uint32_t) override { return 1; }
  // A script setting changed above the node: nothing of a query's follows
  // it here (its sides read their scripts' settings when they run them).
  void OnScriptUpdateParentPropertyChange(NODE*, void*, int32_t) override {}

 private:
  CDOstrelCmpQueryFcd* m_pQueryDo[2] = {nullptr, nullptr};
};
