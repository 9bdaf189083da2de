#include "tlymrdo/tables/ostreldbmsobjecttype.h"

#include <string>

const char* const CDOstrelDBMSObjectType::szCN_dbms_cd = "dbms_cd";
const char* const CDOstrelDBMSObjectType::szCN_object_type_cd = "object_type_cd";
const char* const CDOstrelDBMSObjectType::szCN_object_label = "object_label";
const char* const CDOstrelDBMSObjectType::szCN_cmprsn_description = "cmprsn_description";
const char* const CDOstrelDBMSObjectType::szCN_image_id = "image_id";
const char* const CDOstrelDBMSObjectType::szCN_image_id_small = "image_id_small";

CDOstrelDBMSObjectType::CDOstrelDBMSObjectType(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaDbmsCd, &m_parmDbmsCd, szCN_dbms_cd, &tagBUF::ind_dbms_cd, &tagBUF::dbms_cd);
  DefineColumn<K::Char>(m_bcaObjectTypeCd, &m_parmObjectTypeCd, szCN_object_type_cd, &tagBUF::ind_object_type_cd,
                        &tagBUF::object_type_cd);
  DefineColumn<K::VarChar>(m_bcaObjectLabel, nullptr, szCN_object_label, &tagBUF::ind_object_label,
                           &tagBUF::object_label);
  DefineColumn<K::VarChar>(m_bcaCmprsnDescription, nullptr, szCN_cmprsn_description,
                           &tagBUF::ind_cmprsn_description, &tagBUF::cmprsn_description);
  DefineColumn<K::VarChar>(m_bcaImageId, nullptr, szCN_image_id, &tagBUF::ind_image_id, &tagBUF::image_id);
  DefineColumn<K::VarChar>(m_bcaImageIdSmall, nullptr, szCN_image_id_small, &tagBUF::ind_image_id_small,
                           &tagBUF::image_id_small);
  FinishColumns();
  if (tr) SetTransObject(tr);
}

void CDOstrelDBMSObjectType::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\ndbms_cd: ", row->ind_dbms_cd, row->dbms_cd);
  IdentifyCol(os, ", object_type_cd: ", row->ind_object_type_cd, row->object_type_cd);
}

int16_t CDOstrelDBMSObjectType::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectID) return 0;
  return BuildSelectAll(stmt,
                        "from ostrel_dbms_object_type where dbms_cd = :dbms_cd and object_type_cd = :object_type_cd");
}

int16_t CDOstrelDBMSObjectType::Retrieve(const char* dbmsCd, const char* objectTypeCd, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_dbms_cd, b->dbms_cd, dbmsCd);
  SetCol(b->ind_object_type_cd, b->object_type_cd, objectTypeCd);
  bool canceled = false;
  std::string tail = std::string(" for dbms_cd '") + (dbmsCd ? dbmsCd : "") + "', object_type_cd '" +
                     (objectTypeCd ? objectTypeCd : "") + "'";
  return RetrieveRows(SelectID, count, canceled, [&] { return tail; });
}
