// What the two tables that attach a schedule to a task of a workspace node
// share (the node's task as a whole, the node's task toward one side): the
// row from node_no through sched_oid with the node's comparison document
// after the audit columns, its statements, and the lookups by document,
// schedule and schedule name. A table names its SQL parts and the integer
// columns its key holds between node_no and sync_cd.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "tlymrdo/base/ostreltable.h"

template <class T>
class CDOstrelNodeTaskSchedule : public CDOstrelTable<T> {
 public:
  using RowT = typename T::tagBUF;
  using Table = CDOstrelTable<T>;

  static constexpr const char* szCN_node_no = "node_no";
  static constexpr const char* szCN_sync_cd = "sync_cd";
  static constexpr const char* szCN_task_type_cd = "task_type_cd";
  static constexpr const char* szCN_sched_oid = "sched_oid";
  static constexpr const char* szCN_cmp_oid = "cmp_oid";
  static constexpr const char* szCN_sched_name = "sched_name";

  // The SQL and the messages in which the tables differ.
  struct tagParts {
    const char* table;
    const char* alias;  // of the table in joins
    const char* key;    // the where clause of the whole key
    // The from clause of the one row per existing node and task, attached or
    // not: node_no from osn, sync_cd and task_type_cd from osstt, the rest
    // from the table under its alias.
    const char* fromOuterJoin;
    // The from clause of the lookup by schedule name (oss, osn and the alias).
    const char* fromSchedName;
    const char* errorByCmpOid;
    const char* errorBySchedOid;
    const char* errorBySchedName;
  };
  // An integer column of the key between node_no and sync_cd.
  struct tagKeyCol {
    tagBoundColAttr* bca;
    NAMEDPARMATTR* parm;
    const char* name;
    SQLLEN RowT::*ind;
    int32_t RowT::*value;
    // Where the outer join reads it: the alias and the column (null: its own).
    const char* joinAlias;
    const char* joinColumn;
  };

  const char* GetSQLTableName() override { return m_parts.table; }

  void IdentifyRow(std::ostream& os, const RowT* row, int) override {
    Table::IdentifyCol(os, "\nnode_no: ", row->ind_node_no, row->node_no, "NULL");
    for (const tagKeyCol& c : m_vSideCols)
      Table::IdentifyCol(os, (std::string(", ") + c.name + ": ").c_str(), row->*c.ind, row->*c.value, "NULL");
    Table::IdentifyCol(os, ", sync_cd: ", row->ind_sync_cd, row->sync_cd, "NULL");
    Table::IdentifyCol(os, ", task_type_cd: ", row->ind_task_type_cd, row->task_type_cd, "NULL");
  }

  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, RowT*) override {
    switch (id) {
      case T::SelectID:
        AddRowCols(stmt, nullptr);
        return this->FinishSelect(stmt, (std::string("from ") + m_parts.table + " " + m_parts.key).c_str());
      case T::SelectOuterJoinID:
        stmt.AddResultSetCol("osn", m_bcaNodeNo);
        for (const tagKeyCol& c : m_vSideCols) stmt.AddResultSetCol(c.joinAlias, *c.bca, c.joinColumn);
        stmt.AddResultSetCol("osstt", m_bcaSyncCd);
        stmt.AddResultSetCol("osstt", m_bcaTaskTypeCd);
        AddScheduleCols(stmt, m_parts.alias);
        return this->FinishSelect(stmt, m_parts.fromOuterJoin);
      case T::SelectByCmpOidID:
        AddRowCols(stmt, m_parts.alias);
        return this->FinishSelect(stmt, (std::string("from ") + m_parts.table + " " + m_parts.alias +
                                         ", ostrel_node osn where " + m_parts.alias +
                                         ".node_no = osn.node_no and osn.cmp_oid = :cmp_oid")
                                            .c_str());
      case T::SelectBySchedOidID:
        AddRowCols(stmt, nullptr);
        return this->FinishSelect(stmt,
                                  (std::string("from ") + m_parts.table + " where sched_oid = :sched_oid").c_str());
      case T::SelectBySchedNameID:
        AddRowCols(stmt, m_parts.alias);
        stmt.AddResultSetCol("osn", m_bcaCmpOid);
        return this->FinishSelect(stmt, m_parts.fromSchedName);
      case T::InsertID: {
        for (const NAMEDPARMATTR* p : m_vKeyParms) stmt.AddParm(*p, nullptr);
        return this->BuildInsert(stmt, {&m_parmSchedOid}, OstrelAudit::ServerAll);
      }
      case T::DeleteID:
        return this->BuildDelete(stmt, m_parts.key);
      case T::DeleteByNodeNoID:
        return this->BuildDelete(stmt, "where node_no = :node_no");
      case T::UpdateID:
        return this->BuildUpdate(stmt, {&m_parmSchedOid}, m_parts.key);
      default:
        return 0;
    }
  }

  // The attachments of every node of a comparison document.
  int16_t RetrieveByCmpOid(int32_t cmpOid, uint64_t& count) {
    return this->RetrieveByKey(T::SelectByCmpOidID, &RowT::ind_cmp_oid, &RowT::cmp_oid, cmpOid, count,
                               m_parts.errorByCmpOid, "RetrieveByCmpOid");
  }
  // The attachments that use a schedule (callers read RowCount).
  int16_t RetrieveBySchedOid(int32_t schedOid) {
    uint64_t count = 0;
    return this->RetrieveByKey(T::SelectBySchedOidID, &RowT::ind_sched_oid, &RowT::sched_oid, schedOid, count,
                               m_parts.errorBySchedOid, "RetrieveBySchedOid");
  }
  // The attachments of the schedule with that name, with their node's document.
  int16_t RetrieveBySchedName(const char* schedName) {
    SetBuf(m_szSchedName, sizeof m_szSchedName, &m_indSchedName, schedName);
    std::string name = schedName ? schedName : "";
    uint64_t count = 0;
    bool canceled = false;
    return this->RetrieveRowsText(
        T::SelectBySchedNameID, count, canceled, [&] { return QVFormatMessage(m_parts.errorBySchedName, {name}); },
        "RetrieveBySchedName");
  }
  // Deletes every attachment of a node; 100 (no message) when it has none.
  int16_t DeleteByNodeNo(int32_t nodeNo, int64_t& deleted) {
    return this->DeleteByKey(T::DeleteByNodeNoID, &RowT::ind_node_no, &RowT::node_no, nodeNo, deleted);
  }

  tagBoundColAttr m_bcaNodeNo, m_bcaSyncCd, m_bcaTaskTypeCd, m_bcaSchedOid, m_bcaCmpOid;
  NAMEDPARMATTR m_parmNodeNo, m_parmSyncCd, m_parmTaskTypeCd, m_parmSchedOid, m_parmCmpOid;
  // The schedule name a lookup by name looks for; no column of the rows.
  NAMEDPARMATTR m_parmSchedName;
  SQLLEN m_indSchedName = SQL_NULL_DATA;
  char m_szSchedName[256 * 4 + 1] = {0};  // 256 characters of UTF-8

 protected:
  CDOstrelNodeTaskSchedule(CQVTr* tr, const tagParts& parts) : Table(tr), m_parts(parts) {}

  // Defines the row (the table's constructor calls it, once its own columns
  // exist): node_no, the side columns, sync_cd, task_type_cd, sched_oid, the
  // audit columns, then the node's document.
  void DefineRow(std::initializer_list<tagKeyCol> sideCols) {
    using K = OstrelColKind;
    m_vSideCols = sideCols;
    this->template DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &RowT::ind_node_no,
                                            &RowT::node_no);
    m_vKeyCols = {&m_bcaNodeNo};
    m_vKeyParms = {&m_parmNodeNo};
    for (const tagKeyCol& c : m_vSideCols) {
      this->template DefineColumn<K::Integer>(*c.bca, c.parm, c.name, c.ind, c.value);
      m_vKeyCols.push_back(c.bca);
      m_vKeyParms.push_back(c.parm);
    }
    this->template DefineColumn<K::Char>(m_bcaSyncCd, &m_parmSyncCd, szCN_sync_cd, &RowT::ind_sync_cd,
                                         &RowT::sync_cd);
    this->template DefineColumn<K::Char>(m_bcaTaskTypeCd, &m_parmTaskTypeCd, szCN_task_type_cd,
                                         &RowT::ind_task_type_cd, &RowT::task_type_cd);
    m_vKeyCols.insert(m_vKeyCols.end(), {&m_bcaSyncCd, &m_bcaTaskTypeCd});
    m_vKeyParms.insert(m_vKeyParms.end(), {&m_parmSyncCd, &m_parmTaskTypeCd});
    this->template DefineColumn<K::Integer>(m_bcaSchedOid, &m_parmSchedOid, szCN_sched_oid, &RowT::ind_sched_oid,
                                            &RowT::sched_oid);
    this->FinishColumns();
    // The node's document follows the audit columns in the row.
    this->template DefineColumn<K::Integer>(m_bcaCmpOid, &m_parmCmpOid, szCN_cmp_oid, &RowT::ind_cmp_oid,
                                            &RowT::cmp_oid);
    this->InitSpecialRows();
    ostreltable::DefineTextParm(m_parmSchedName, szCN_sched_name, m_szSchedName, sizeof m_szSchedName,
                                &m_indSchedName);
    this->DefineParm(&m_parmSchedName);
  }

 private:
  // sched_oid and the audit columns, of the table under that alias.
  void AddScheduleCols(CQVSQLStmt& stmt, const char* alias) {
    for (const tagBoundColAttr* c : {&m_bcaSchedOid, &this->m_bcaCtrlInsDtm, &this->m_bcaCtrlUpdDtm,
                                     &this->m_bcaCtrlUsrId})
      stmt.AddResultSetCol(alias, *c);
  }
  // The row's columns but the document: the key, sched_oid, the audit.
  void AddRowCols(CQVSQLStmt& stmt, const char* alias) {
    for (const tagBoundColAttr* c : m_vKeyCols) stmt.AddResultSetCol(alias, *c);
    AddScheduleCols(stmt, alias);
  }

  tagParts m_parts;
  std::vector<tagKeyCol> m_vSideCols;
  std::vector<const tagBoundColAttr*> m_vKeyCols;
  std::vector<const NAMEDPARMATTR*> m_vKeyParms;
};
