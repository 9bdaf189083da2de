// A side row store built from column settings rows made in the test: the
// dynamic-column layer with one flag byte per column and, when a connection
// is given, that connection's dialect and driver.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tlymcmp/rowstore/mxqvdodyn.h"
#include "tlymcmp/rowstore/tdostrelcmpdyn.h"
#include "tlymcmp/settings/cmpsettingsbuf.h"

namespace rowtest {

using SettingsRow = tagTDOstrelCmpSettingsBuf;

// A selected column of the given description.
inline SettingsRow Column(const char* name, int16_t sqlType, int64_t size = 0, int64_t octets = 0,
                          int16_t digits = -1, int16_t column = 0) {
  SettingsRow r;
  SettingsRow::Init(r);
  std::snprintf(r.column_name, sizeof r.column_name, "%s", name);
  r.column_name_ind = static_cast<int64_t>(std::strlen(r.column_name));
  r.data_type = sqlType;
  r.data_type_ind = 2;
  r.column_size = size;
  r.column_size_ind = 8;
  r.buffer_length = octets;
  r.buffer_length_ind = 8;
  if (digits >= 0) {
    r.decimal_digits = digits;
    r.decimal_digits_ind = 2;
  }
  r.select_ind = 1;
  r.select_ind_ind = 2;
  if (column > 0) {
    r.rs_column_no = column;
    r.rs_column_no_ind = 2;
  }
  return r;
}

class CDOSettingsStore : public MXQVDoDyn<CDOstrelDo<TDOstrelCmpDyn>, SettingsRow> {
 public:
  explicit CDOSettingsStore(CQVTr* tr = nullptr, uint32_t side = 0) : MXQVDoDyn(nullptr, side, 0) {
    if (tr) SetTransObject(tr);
  }
  ~CDOSettingsStore() override { ClearTransObject(); }

  const char* GetSQLTableName() override { return "settings store"; }
  void IdentifyRow(std::ostream&, const RowT*, int) override {}
  bool IsSetNA() const override { return false; }
  bool IsUpdatesApplicable() override { return m_bUpdates; }
  COstrelDsPoolList* GetDsPoolList() override { return nullptr; }
  uint64_t GetColFlagsBufSize(uint32_t columns) override { return columns; }
  void SetColFlagsOffset(uint64_t offset) override { m_nFlagsOffset = offset; }
  bool AllowResultSetReorder() override { return m_bReorder; }
  // Without a connection the test decides what the driver can.
  bool IsGDAnyColumn() override { return m_bAnyColumn && (!GetTrans() || MXQVDoDyn::IsGDAnyColumn()); }
  void SetSQLSelect(CQVSQLStmt& stmt) override { stmt.SetSQL(m_strSelect.c_str(), STMTTYPE::NONE); }
  void SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) override { SetSQLSelect(stmt); }
  int32_t GetDoColAttr(std::vector<tagDESC>& descs, int16_t& excludedSel, int16_t&) override {
    descs.clear();
    for (size_t i = 0; i < m_rows.size(); ++i) {
      if (m_rows[i].select_ind == 0) {
        ++excludedSel;
        continue;
      }
      descs.push_back({i, &m_rows[i]});
    }
    return 1;
  }
  int64_t AddResultSetColEx(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column, SettingsRow*,
                            uint64_t) override {
    return AddResultSetCol(bca, npa, column, -1);
  }
  using MXQVDoDyn::AddDataObjectCol;
  using MXQVDoDyn::GetDoColAttr;
  using MXQVDoDyn::IsGDAnyColumn;
  // A computed column's value: the row id times ten.
  int32_t TenTimes(uint64_t row, SQLLEN& ind) {
    ind = 4;
    return static_cast<int32_t>(row * 10);
  }

  // Builds the store over `rows`.
  int32_t Build(std::vector<SettingsRow> rows) {
    ClearDataObject();
    m_rows = std::move(rows);
    return SetDataObject();
  }
  int64_t Col(const char* name) const { return GetDataObjectCol(name, true); }
  const tagBoundColAttr& Attr(const char* name) const { return *GetResultSetBCA(Col(name)); }

  std::vector<SettingsRow> m_rows;
  std::string m_strSelect;
  uint64_t m_nFlagsOffset = 0;
  bool m_bUpdates = false;
  bool m_bReorder = false;
  bool m_bAnyColumn = true;  // false: as a driver that reads columns only in order
};

}  // namespace rowtest
