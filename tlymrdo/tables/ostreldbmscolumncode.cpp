#include "tlymrdo/tables/ostreldbmscolumncode.h"

#include <string>

const char* const CDOstrelDBMSColumnCode::szCN_dbms_cd = "dbms_cd";
const char* const CDOstrelDBMSColumnCode::szCN_object_type_cd = "object_type_cd";
const char* const CDOstrelDBMSColumnCode::szCN_sql_type_cd = "sql_type_cd";
const char* const CDOstrelDBMSColumnCode::szCN_column_name = "column_name";
const char* const CDOstrelDBMSColumnCode::szCN_code = "code";
const char* const CDOstrelDBMSColumnCode::szCN_description = "description";
const char* const CDOstrelDBMSColumnCode::szCN_image_id = "image_id";
const char* const CDOstrelDBMSColumnCode::szCN_image_id_small = "image_id_small";

CDOstrelDBMSColumnCode::CDOstrelDBMSColumnCode(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaDbmsCd, &m_parmDbmsCd, szCN_dbms_cd, &tagBUF::ind_dbms_cd, &tagBUF::dbms_cd);
  DefineColumn<K::Char>(m_bcaObjectTypeCd, &m_parmObjectTypeCd, szCN_object_type_cd, &tagBUF::ind_object_type_cd,
                        &tagBUF::object_type_cd);
  DefineColumn<K::Char>(m_bcaSqlTypeCd, &m_parmSqlTypeCd, szCN_sql_type_cd, &tagBUF::ind_sql_type_cd,
                        &tagBUF::sql_type_cd);
  DefineColumn<K::VarChar>(m_bcaColumnName, &m_parmColumnName, szCN_column_name, &tagBUF::ind_column_name,
                           &tagBUF::column_name);
  DefineColumn<K::VarChar>(m_bcaCode, nullptr, szCN_code, &tagBUF::ind_code, &tagBUF::code);
  DefineColumn<K::VarChar>(m_bcaDescription, nullptr, szCN_description, &tagBUF::ind_description,
                           &tagBUF::description);
  DefineColumn<K::VarChar>(m_bcaImageId, nullptr, szCN_image_id, &tagBUF::ind_image_id, &tagBUF::image_id);
  DefineColumn<K::VarChar>(m_bcaImageIdSmall, nullptr, szCN_image_id_small, &tagBUF::ind_image_id_small,
                           &tagBUF::image_id_small);
  FinishColumns();
  if (tr) SetTransObject(tr);
}

void CDOstrelDBMSColumnCode::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ndbms_cd: ", row->ind_dbms_cd, row->dbms_cd);
  IdentifyCol(os, ", object_type_cd: ", row->ind_object_type_cd, row->object_type_cd);
  IdentifyCol(os, ", sql_type_cd: ", row->ind_sql_type_cd, row->sql_type_cd);
  IdentifyCol(os, ", column_name: ", row->ind_column_name, row->column_name);
}

int16_t CDOstrelDBMSColumnCode::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectID) return 0;
  return BuildSelectAll(stmt,
                        "from ostrel_dbms_column_code where dbms_cd = :dbms_cd and object_type_cd = :object_type_cd "
                        "and sql_type_cd = :sql_type_cd and column_name like :column_name order by 1,2,3,4");
}

int16_t CDOstrelDBMSColumnCode::Retrieve(const char* dbmsCd, const char* objectTypeCd, const char* sqlTypeCd,
                                         const char* columnNamePattern, uint64_t& count, bool& canceled) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_dbms_cd, b->dbms_cd, dbmsCd);
  SetCol(b->ind_object_type_cd, b->object_type_cd, objectTypeCd);
  SetCol(b->ind_sql_type_cd, b->sql_type_cd, sqlTypeCd);
  SetCol(b->ind_column_name, b->column_name, columnNamePattern);
  std::string tail = std::string(" for dbms_cd '") + (dbmsCd ? dbmsCd : "") + "', object_type_cd '" +
                     (objectTypeCd ? objectTypeCd : "") + "', sql_type_cd '" + (sqlTypeCd ? sqlTypeCd : "") +
                     "', column_name '" + (columnNamePattern ? columnNamePattern : "") + "'";
  return RetrieveRows(SelectID, count, canceled, [&] { return tail; });
}
