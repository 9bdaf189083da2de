// The main library's data object for queries whose columns are known only
// when the statement runs (catalogue queries kept in the repository per
// dialect, the identity query of the script-as engine): it describes its
// select, builds one result-set column per selectable description row,
// binds them and fetches rows like any data object. Read-only.
//
// A subclass gives its select (SetSQLSelect, with its named parameters) and
// may correct the description (AdjustResultSetInfo) and look up the columns
// it reads (OnSetDataObject); RetrieveRows does the rest.
#pragma once

#include <cstdint>
#include <string>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "tlymcmp/rowstore/dostreldo.h"
#include "tlymcmp/rowstore/mxqvdodyn.h"

class TDOstrelDyn {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
  };
  enum tagSTMTID : int { SelectID = 1, STMT_COUNT = 2 };
};

class CDOstrelDoDyn : public TDOstrelDyn, public MXQVDoDyn<CDOstrelDo<TDOstrelDyn>, tagQVSQLColumnsRow> {
 public:
  using Base = MXQVDoDyn<CDOstrelDo<TDOstrelDyn>, tagQVSQLColumnsRow>;

  explicit CDOstrelDoDyn(uint32_t flags = 0) : Base(nullptr, 0, flags) {}
  ~CDOstrelDoDyn() override { ClearTransObject(); }

  // The description of the select, as last described.
  const CQVSQLColumns& GetDescription() const { return m_columns; }
  CQVSQLColumns& GetDescription() { return m_columns; }

  // Each subclass brings its own retrieval.
  virtual int16_t Retrieve() { return -1; }
  bool IsUpdatesApplicable() override { return false; }
  bool IsSetNA() const override { return false; }
  COstrelDsPoolList* GetDsPoolList() override { return nullptr; }
  uint64_t GetColFlagsBufSize(uint32_t) override { return 0; }
  void SetColFlagsOffset(uint64_t) override {}
  const char* GetSQLTableName() override { return "Dynamic"; }
  void IdentifyRow(std::ostream&, const RowT*, int) override {}

  // Describes the select into the description: one descriptor per
  // selectable row, the others counted as left out. 0 when the select
  // cannot be described or the worker was stopped.
  int32_t GetDoColAttr(std::vector<tagDESC>& descs, int16_t& excludedSel, int16_t& excludedUpd) override;
  using Base::GetDoColAttr;
  int64_t AddResultSetColEx(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column, tagQVSQLColumnsRow* row,
                            uint64_t rowID) override;
  void SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) override { SetSQLSelect(stmt); }

 protected:
  // Runs the select and fetches every row. The columns are learnt anew
  // unless the last retrieval succeeded with the same select text on the same
  // connection. The data object's result: 0 or 1 success, 100 no data,
  // negative failure.
  int16_t RetrieveRows(uint64_t& rows, bool& canceled);
  // Forgets the layout: the next retrieval describes its select again.
  void ForgetLayout() { m_strLayoutKey.clear(); }

  CQVSQLColumns m_columns;

 private:
  // What the layout was learnt for: the connection and the select text;
  // empty when there is nothing to reuse.
  std::string GetLayoutKey();
  // The executed select has as many columns as its description.
  bool IsResultAsDescribed();
  std::string m_strLayoutKey;
};
