// One side of the column settings comparison: a row per column of the side's
// result set, joining the column's stored compare and update settings
// (ostrel_column_cmp, with ostrel_column's extension) and the column's
// description. Rows of columns that have no stored settings are made here
// with exists_ind 0 and reach the repository only once a setting of theirs
// changes; stored rows of columns the result set no longer has are deleted at
// the next write.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlcolumnsbuf.h"
#include "tlymcmp/engine/ostrelcmpstat.h"
#include "tlymcmp/settings/cmpsettingsbuf.h"
#include "tlymrdo/tables/ostrelcolumn.h"

class COstrelCmpSettings;
class CQVSQLColumns;

class TDOstrelCmpSettings {
 public:
  using tagBUF = tagTDOstrelCmpSettingsBuf;
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
  // The result-set columns by index (also their data-object column index).
  enum tagCol : int64_t {
    colCmpTypeCd, colRsOid, colColumnName, colRsOidOther, colColumnNameOther, colParseTypeCd, colCmpInd,
    colKeySeq, colSelectInd, colVisibleInd, colUpdInd, colUpdRTrimInd, colUpdNillIsNullInd, colUpdZeroIsNullInd,
    colLTrimInd, colRTrimInd, colCaseSensitiveInd, colNillIsNullInd, colZeroIsNullInd, colTolerance,
    colCountUniqueDifInd, colDisplayWidth, colInitialValue, colStampInd, colCtrlInsDtm, colCtrlUpdDtm,
    colCtrlUsrId, colExt, colExistsInd, colPkSeq, colRsKeySeq, colIdentityInd, colDataType, colTypeName,
    colColumnSize, colBufferLength, colDecimalDigits, colNumPrecRadix, colDescUnsigned, colNullable,
    colOrdinalPosition, colOrdinalPositionOther
  };
};

class CDOstrelCmpSettings : public TDOstrelCmpSettings, public CDOstrelCmpStat<TDOstrelCmpSettings> {
 public:
  using Buf = tagTDOstrelCmpSettingsBuf;
  using RowT = Buf;
  static constexpr uint32_t BoundColCount = 44;
  static constexpr uint32_t ParmCount = 26;
  static constexpr int32_t RepositoryColCount = 29;
  static const char* const szSelect;

  struct OP_ROWID {
    int32_t m_nOrdinal;
    uint32_t m_nRowID;
  };

  CDOstrelCmpSettings(COstrelCmpSettings* owner, uint32_t side);
  ~CDOstrelCmpSettings() override;

  COstrelCmpSettings* GetCmpSettings() const { return m_pOwner; }
  const std::vector<OP_ROWID>& GetOPSort() const { return m_vOPSort; }
  bool HasExistingKey() const { return m_bHasExistingKey; }
  bool isUserSetting(int64_t col) const { return m_setUser.count(col) != 0; }
  bool isUserUpdateSetting(int64_t col) const { return m_setUpd.count(col) != 0; }
  int32_t GetRepositoryColCount() const { return RepositoryColCount; }

  // Column accessors (result-set column indexes).
  int64_t GetColColumnName() const { return colColumnName; }
  int64_t GetRSCOLcolumn_name() const { return colColumnName; }
  int64_t GetColColumnNameOther() const { return colColumnNameOther; }
  int64_t GetColCpParseTypeSQL() const { return colParseTypeCd; }
  int64_t GetColCpIgnore() const { return colCmpInd; }
  int64_t GetColCpKey() const { return colKeySeq; }
  int64_t GetColCpExcludeSelect() const { return colSelectInd; }
  int64_t GetColSetHide() const { return colVisibleInd; }
  int64_t GetColUpExcludeUpdate() const { return colUpdInd; }
  int64_t GetColExt() const { return colExt; }
  int64_t GetColCpClearParseType() const { return colParseTypeCd; }
  int64_t GetColCpParseTypeText() const { return colParseTypeCd; }
  int64_t GetColUpRightTrim() const { return colUpdRTrimInd; }
  int64_t GetColUpNillIsNull() const { return colUpdNillIsNullInd; }
  int64_t GetColUpZeroIsNull() const { return colUpdZeroIsNullInd; }
  int64_t GetColCpLeftTrim() const { return colLTrimInd; }
  int64_t GetColCpRightTrim() const { return colRTrimInd; }
  int64_t GetColCpCaseInsensitive() const { return colCaseSensitiveInd; }
  int64_t GetColCpNillIsNull() const { return colNillIsNullInd; }
  int64_t GetColCpZeroIsNull() const { return colZeroIsNullInd; }
  int64_t GetColCountUniqueDif() const { return colCountUniqueDifInd; }
  int64_t GetColUpInitialValue() const { return colInitialValue; }
  int64_t GetColUpStamp() const { return colStampInd; }
  int64_t GetRSCOLext() const { return colExt; }
  int64_t GetRSCOLidentify_ind() const { return colIdentityInd; }
  int64_t GetRSCOLdata_type() const { return colDataType; }
  int64_t GetRSCOLtype_name() const { return colTypeName; }
  int64_t GetRSCOLnullable_ind() const { return colNullable; }

  // ---- the row store ----------------------------------------------------------------------
  const char* GetSQLTableName() override { return "ostrel_column_cmp"; }
  void IdentifyRow(std::ostream& os, const RowT* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, RowT* row) override;
  void InitRow(RowT* row) override { Buf::Init(*row); }
  bool IsSetNA() const override;
  bool AllowDisplayNull() const override { return false; }
  // A modified row is inserted when it was never stored, else updated.
  void SetModified(RowT* row, bool modified) override;
  void OnResetUpdate(RowT* row, uint8_t status) override;
  void ResetData(uint32_t flags) override;

  // Reads the side's stored settings and merges them with the side's
  // described columns: 0, 1 or 100 done; -1 no repository connection or no
  // row could be added; another failure's code.
  int16_t Retrieve(uint64_t& count) override;
  // The merge of the fetched rows with the described columns, then the
  // sort for comparing (unless noSort).
  int16_t OnRetrieve(uint64_t count, bool noSort);
  void OnPostProcessRetrieve() override { SetPreviousMatchPositions(); }
  // The cell as the settings list shows it: settings that do not apply to
  // the row (not selected, not updated, not compared) show blank.
  const char* GetItemTextFromRowID(int64_t id, int64_t col, GETTEXT& gt, const tagBoundColAttr* other) override;
  void CopyColSQLInfo(RowT* row, const tagQVSQLColumnsRow& desc);

  // Orders two rows (of either side) so that the rows of one column pair
  // meet: <0, 0, >0. aSide / bSide are the rows' sides.
  static int32_t CompareKeyEx(const RowT* a, uint32_t aSide, const RowT* b, uint32_t bSide);
  bool CompareKey(uint64_t a, uint64_t b) const;
  bool OrdinalPositionSort(uint64_t a, uint64_t b) const;
  void SetPreviousMatchPositions();

  int16_t GetMaxKeySeq() const;
  // Closes the gap a removed key position leaves: the number of rows changed.
  uint32_t RemoveKeySeq(int16_t position);
  size_t GetPKColumns(std::vector<std::string>& out) const;
  size_t GetRsKey(std::vector<std::string>& out) const;
  // 0 for an unknown row; else the row's image and 1.
  int32_t GetRowImageInfo(int64_t rowID, uint32_t& image) const override;
  void OnColumnResize(int64_t rowID, double width);
  // Stores a column's file-name extension in its own repository
  // transaction: 0 stored, -1 no connection or failed.
  int32_t UpdateExt(const char* cmpTypeCd, int32_t rsOid, const char* columnName, const char* ext);

 private:
  void DefineColumns();
  void InstallValueMaps();
  void ReportRetrieveError(int16_t rc, const char* code, int32_t rsOid, int32_t rsOidOther);
  template <class Getter>
  size_t CollectNames(std::vector<std::string>& out, Getter seq, bool selectedOnly) const;

  COstrelCmpSettings* m_pOwner;
  tagBoundColAttr m_bca[BoundColCount];
  NAMEDPARMATTR m_parm[ParmCount];
  std::set<int64_t> m_setUser;
  std::set<int64_t> m_setUpd;
  std::vector<OP_ROWID> m_vOPSort;
  bool m_bHasExistingKey = false;
  CDOstrelColumn m_doColumn;
};
