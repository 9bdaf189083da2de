// The row store of one side of a query comparison: it runs the side's stored
// query text exactly as stored, tests an edited text by preparing and
// describing it (never running it), and tells its comparison when an edited
// text no longer returns the columns retrieved so far.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcmp/engine/dostrelcmpdyn.h"

class COstrelCmpQueryData;

class CDOstrelCmpQueryData : public CDOstrelCmpDyn {
 public:
  CDOstrelCmpQueryData(COstrelCmpQueryData* cmp, uint32_t side);

  COstrelCmpQueryData* GetCmpQueryData() const { return m_pCmpQuery; }
  int GetSideIndex() const { return static_cast<int>(GetSide()); }

  // A query has no table, and its rows are never written back.
  const char* GetSQLTableName() override { return "N/A"; }
  // The side has no query to run (the node's result set holds no select).
  bool IsSetNA() const override { return GetQueryText().empty(); }
  // The stored text is more than one statement (the reason is the last
  // message, naming the node): it is never run.
  bool IsSelectRefused() const override;
  // Nothing is described of a refused text.
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override;
  bool IsUpdatesApplicable() override { return false; }
  // The side's stored query text, and below it the order by of an inline
  // comparison unless the side's order-by setting is No; empty while the
  // side is not set.
  const char* GetVirtualSQLSelect(std::string& text, uint32_t columnsPerLine) override;
  void SetSQLSelect(CQVSQLStmt& stmt) override;
  // The base of the names of files saved from the side: the comparison
  // root's name of the side, the separator, "Data", a blank and the query's
  // name, made safe as a file name. Empty while the side is not set.
  const char* GetSaveAsFileName(std::string& text);
  // The result set is described by preparing the query itself: without the
  // order by, whose key columns an edited text may no longer return.
  void SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) override;
  // Records the shape of the columns laid out, against which an edited
  // text is measured (the comparison does it when it is bound).
  void RecordShape(CQVSQLColumns& columns) { m_vShape = Shape(columns); }

  // Prepares and describes text (with the order by on a line of its own):
  // 0 usable, -1 not ("Resultset does not have any columns" for a text
  // that returns none, or the statement's or the validation's messages).
  int32_t TestQuery(const std::string& text, const std::string& orderBy);
  // The stored text was changed: the side's retrieval is stopped, the new
  // text described, and the side marked refresh-pending when its columns
  // differ from those the side is laid out with (order, type, size, digits,
  // sign, a name's letters, the bound length or whether the value is read
  // as long data).
  void OnQueryTextChanged();

 private:
  struct tagColShape {
    std::string m_strName;
    int16_t m_nType = 0;
    uint64_t m_nSize = 0;
    int16_t m_nDigits = 0;
    int16_t m_nSign = 0;
    int64_t m_nBufLen = 0;  // as the store binds it on the side's connection; 0 for long data
    bool m_bLong = false;   // read into a buffer of its own
    bool operator==(const tagColShape&) const = default;
  };
  // Each described column as the store lays it out on the side's
  // connection. The layout is recorded in the order of the description:
  // the store itself may move long columns to the end.
  std::vector<tagColShape> Shape(CQVSQLColumns& columns);
  // Prepares text on a connection of the side and describes it, never
  // executing it: the statement's code (100 for no columns), -1 without a
  // connection.
  int16_t Describe(const std::string& text, CQVSQLColumns& columns);
  // The stored text alone; empty while the side is not set.
  std::string GetQueryText() const;

  COstrelCmpQueryData* m_pCmpQuery;
  std::vector<tagColShape> m_vShape;
};
