// ostrel_dbms_object_include and ostrel_dbms_include_include: which parts of
// the catalogue's stylesheets (rows of ostrel_dbms_include) a definition
// includes, and which parts an included part includes in turn, each with the
// included part's stylesheet read through the join.
#pragma once

#include "tlymrdo/base/ostreltable.h"

// The shape both tables share, as two distinct row types.
#define TLY_OSTREL_DBMS_INCLUDE_ROW \
  tagRowCtrl ctrl;                  \
  SQLLEN ind_dbms_cd;               \
  char dbms_cd[9];                  \
  SQLLEN ind_object_type_cd;        \
  char object_type_cd[9];           \
  SQLLEN ind_sql_type_cd;           \
  char sql_type_cd[9];              \
  SQLLEN ind_include_dbms_cd;       \
  char include_dbms_cd[9];          \
  SQLLEN ind_include_object_type_cd; \
  char include_object_type_cd[9];   \
  SQLLEN ind_include_sql_type_cd;   \
  char include_sql_type_cd[9];      \
  tagOstrelAudit audit;             \
  SQLLEN ind_object_script;         \
  char* object_script;

class TDOstrelDBMSObjectInclude {
 public:
  struct tagOstrelDBMSObject {
    TLY_OSTREL_DBMS_INCLUDE_ROW
  };
  using tagBUF = tagOstrelDBMSObject;
  // Catalogue rows are never written: 2 to 4 build nothing.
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
};

class TDOstrelDBMIncludeInclude {
 public:
  struct tagOstrelDBMSObject {
    TLY_OSTREL_DBMS_INCLUDE_ROW
  };
  using tagBUF = tagOstrelDBMSObject;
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
};

// What the two classes share: columns, key, row identification and retrieve.
template <class TD>
class CDOstrelDBMSIncludeBase : public TD, public CDOstrelTable<TD> {
 public:
  using tagBUF = typename TD::tagBUF;
  using Table = CDOstrelTable<TD>;

  static constexpr const char* szCN_dbms_cd = "dbms_cd";
  static constexpr const char* szCN_object_type_cd = "object_type_cd";
  static constexpr const char* szCN_sql_type_cd = "sql_type_cd";
  static constexpr const char* szCN_include_dbms_cd = "include_dbms_cd";
  static constexpr const char* szCN_include_object_type_cd = "include_object_type_cd";
  static constexpr const char* szCN_include_sql_type_cd = "include_sql_type_cd";
  static constexpr const char* szCN_object_script = "object_script";

  void IdentifyRow(std::ostream& os, const tagBUF* row, int) override {
    Table::IdentifyCol(os, "\ndbms_cd: ", row->ind_dbms_cd, row->dbms_cd);
    Table::IdentifyCol(os, ", object_type_cd: ", row->ind_object_type_cd, row->object_type_cd);
    Table::IdentifyCol(os, ", sql_type_cd: ", row->ind_sql_type_cd, row->sql_type_cd);
  }

  // The parts that the key includes: 100 when it includes none.
  int16_t Retrieve(const char* dbmsCd, const char* objectTypeCd, const char* sqlTypeCd, uint64_t& count,
                   bool& canceled) {
    tagBUF* b = this->GetBindRow();
    if (!b) return -1;
    Table::SetCol(b->ind_dbms_cd, b->dbms_cd, dbmsCd);
    Table::SetCol(b->ind_object_type_cd, b->object_type_cd, objectTypeCd);
    Table::SetCol(b->ind_sql_type_cd, b->sql_type_cd, sqlTypeCd);
    std::string tail = std::string(" for dbms_cd '") + (dbmsCd ? dbmsCd : "") + "', object_type_cd '" +
                       (objectTypeCd ? objectTypeCd : "") + "', sql_type_cd '" + (sqlTypeCd ? sqlTypeCd : "") + "'";
    return this->RetrieveRows(TD::SelectID, count, canceled, [&] { return tail; });
  }

  tagBoundColAttr m_bcaDbmsCd, m_bcaObjectTypeCd, m_bcaSqlTypeCd, m_bcaIncludeDbmsCd, m_bcaIncludeObjectTypeCd,
      m_bcaIncludeSqlTypeCd, m_bcaObjectScript;
  NAMEDPARMATTR m_parmDbmsCd, m_parmObjectTypeCd, m_parmSqlTypeCd, m_parmIncludeDbmsCd, m_parmIncludeObjectTypeCd,
      m_parmIncludeSqlTypeCd;

 protected:
  explicit CDOstrelDBMSIncludeBase(CQVTr* tr) {
    using K = OstrelColKind;
    using R = tagBUF;
    this->template DefineColumn<K::Char>(m_bcaDbmsCd, &m_parmDbmsCd, szCN_dbms_cd, &R::ind_dbms_cd, &R::dbms_cd);
    this->template DefineColumn<K::Char>(m_bcaObjectTypeCd, &m_parmObjectTypeCd, szCN_object_type_cd,
                                         &R::ind_object_type_cd, &R::object_type_cd);
    this->template DefineColumn<K::Char>(m_bcaSqlTypeCd, &m_parmSqlTypeCd, szCN_sql_type_cd, &R::ind_sql_type_cd,
                                         &R::sql_type_cd);
    this->template DefineColumn<K::Char>(m_bcaIncludeDbmsCd, &m_parmIncludeDbmsCd, szCN_include_dbms_cd,
                                         &R::ind_include_dbms_cd, &R::include_dbms_cd);
    this->template DefineColumn<K::Char>(m_bcaIncludeObjectTypeCd, &m_parmIncludeObjectTypeCd,
                                         szCN_include_object_type_cd, &R::ind_include_object_type_cd,
                                         &R::include_object_type_cd);
    this->template DefineColumn<K::Char>(m_bcaIncludeSqlTypeCd, &m_parmIncludeSqlTypeCd, szCN_include_sql_type_cd,
                                         &R::ind_include_sql_type_cd, &R::include_sql_type_cd);
    this->template DefineColumn<K::LongText>(m_bcaObjectScript, nullptr, szCN_object_script, &R::ind_object_script,
                                             &R::object_script);
    this->FinishColumns();
    if (tr) this->SetTransObject(tr);
  }

  // The select of the including table under its alias, joined to the parts.
  int16_t BuildIncludeSelect(CQVSQLStmt& stmt, const char* alias, const char* from) {
    for (const tagBoundColAttr* c : {&m_bcaDbmsCd, &m_bcaObjectTypeCd, &m_bcaSqlTypeCd, &m_bcaIncludeDbmsCd,
                                     &m_bcaIncludeObjectTypeCd, &m_bcaIncludeSqlTypeCd, &this->m_bcaCtrlInsDtm,
                                     &this->m_bcaCtrlUpdDtm, &this->m_bcaCtrlUsrId})
      stmt.AddResultSetCol(alias, *c);
    stmt.AddResultSetCol("osdi", m_bcaObjectScript);
    return this->FinishSelect(stmt, from);
  }
};

class CDOstrelDBMSObjectInclude : public CDOstrelDBMSIncludeBase<TDOstrelDBMSObjectInclude> {
 public:
  explicit CDOstrelDBMSObjectInclude(CQVTr* tr = nullptr) : CDOstrelDBMSIncludeBase(tr) {}
  const char* GetSQLTableName() override { return "ostrel_dbms_object_include"; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
};

class CDOstrelDBMSIncludeInclude : public CDOstrelDBMSIncludeBase<TDOstrelDBMIncludeInclude> {
 public:
  explicit CDOstrelDBMSIncludeInclude(CQVTr* tr = nullptr) : CDOstrelDBMSIncludeBase(tr) {}
  const char* GetSQLTableName() override { return "ostrel_dbms_include_include"; }
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
};
