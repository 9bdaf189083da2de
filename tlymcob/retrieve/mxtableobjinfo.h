// What the catalogue does not give the key and index kinds (primary keys,
// foreign keys, indexes), in two layers between the table metadata base and
// each kind:
// - MXMapTableObjSeqRow groups the rows by the object they describe (table
//   and constraint or index name) and orders each group by key sequence;
// - MXTableAdditionalInfo adds the columns of the additional-information
//   query the repository may hold for the DBMS and kind, copies that query's
//   one row into every row of the object, and exposes the "status" column
//   (0: the object is disabled).
#pragma once

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcob/retrieve/dostrelcmptablemetadata.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/dataobject/dostreltableinfo.h"

// The tags that pick the instances of the two layers.
struct mapTableObjSeqRowFKAncTYPE {};
struct mapTableObjSeqRowIdxTYPE {};
struct mapTableObjSeqRowPKTYPE {};
struct tableFKAddInfoTYPE {};
struct tableIdxAddInfoTYPE {};
struct tablePKAddInfoTYPE {};

template <class T>
class MXMapTableObjSeqRow : public CDOstrelCmpTableMetaData {
 public:
  using SeqRows = std::map<int16_t, uint64_t>;
  using TableObjectMap = std::map<tagTableObject, SeqRows>;

  MXMapTableObjSeqRow(COstrelCmpTableMetaData* cmp, uint32_t side) : CDOstrelCmpTableMetaData(cmp, side) {}

  // The sequence column of the kind.
  virtual int64_t GetColNumObjSeq() const = 0;

  // Builds the map from the rows: again only with flag bit 1 when built.
  void BuildTableObjectMap(uint32_t flags) {
    if (!GetBaseCount() || (!m_mapTableObj.empty() && !(flags & 1))) return;
    m_mapTableObj.clear();
    for (uint64_t i = 0; i < GetBaseCount(); ++i) {
      const uint64_t id = GetRowID(i);
      tagTableObject object;
      GetTableObject(object, static_cast<int64_t>(id));
      const int16_t seq = GetItemShort(GetRowFromIDChecked(static_cast<int64_t>(id)), GetColNumObjSeq());
      SeqRows& rows = m_mapTableObj[object];
      if (rows.emplace(seq, id).second) continue;
      // The first row stays; every row is still in the store.
      if (IsMany()) {
        std::string table;
        CQVTr* tr = GetTrans();
        tagDBObject db;
        static_cast<const tagSchemObject&>(object).CopyTo(db);
        if (tr) tr->GetSQLSchObjName(table, db, 0, nullptr);
        CQVMsg::Get().LogWarning(
            QVFormatMessage("Multiple rows were found for item '%1!s!' key "
                            "sequence %2!d!, table %3!s!",
                            {object.m_strObjectName.c_str(), static_cast<int64_t>(seq), table.c_str()})
                .c_str());
      } else {
        CQVMsg::Get().LogWarning(QVFormatMessage("Multiple rows were found for item '%1!s!' key sequence %2!d!",
                                                 {object.m_strObjectName.c_str(), static_cast<int64_t>(seq)})
                                     .c_str());
      }
    }
  }
  const TableObjectMap& GetTableObjectMap() const { return m_mapTableObj; }

  void ResetData(uint32_t flags) override {
    CDOstrelCmpTableMetaData::ResetData(flags);
    m_mapTableObj.clear();
  }
  int32_t OnRetrieve(uint64_t rows, uint32_t flags) override {
    m_mapTableObj.clear();
    return CDOstrelCmpTableMetaData::OnRetrieve(rows, flags);
  }

 protected:
  TableObjectMap m_mapTableObj;
};

// The additional-information query: its parameters can be set for a
// description as well as for a retrieve.
class CTableObjectInfoQuery : public CDOstrelTableObjectInfo {
 public:
  using CDOstrelTableInfoBase::SetParms;
  using CDOstrelTableObjectInfo::CDOstrelTableObjectInfo;
  // Every row of the query of a whole schema (no table or object named):
  // the fetch result.
  int16_t RetrieveSchema(const char* catalog, const char* schema, bool& canceled) {
    canceled = false;
    ResetRows(false);
    if (!SetParms({catalog, schema, nullptr, nullptr})) return -1;
    uint64_t rows = 0;
    return RetrieveAll(rows, canceled);
  }
};

template <class T>
class MXTableAdditionalInfo : public MXMapTableObjSeqRow<T> {
  using Base = MXMapTableObjSeqRow<T>;

 public:
  MXTableAdditionalInfo(COstrelCmpTableMetaData* cmp, uint32_t side, const OBJECTTYPE& kind, const SQLRSTYPE& infoKind)
      : Base(cmp, side),
        m_pKind(&kind),
        m_pInfoKind(&infoKind),
        m_info(std::make_unique<CTableObjectInfoQuery>(kind, SQLTYPE::AdditionalInfo)) {}

  const SQLRSTYPE& GetAdditionanIfoSQLRSType() const { return *m_pInfoKind; }
  // A many-table read takes its objects' information from one query per
  // schema where the repository holds one (on by default).
  void SetSchemaInfoQuery(bool on) { m_bSchemaInfoOn = on; }
  bool IsSchemaInfoQuery() const { return m_bSchemaInfoOn; }
  const OBJECTTYPE& GetObjectType() const override { return *m_pKind; }
  int64_t GetColNumStatus() const { return m_nColStatus; }
  int64_t GetColNumFirstAdditional() const { return m_nColFirstInfo; }
  // The row's object is disabled: a status of 0.
  bool IsDisabled(int64_t rowID) const {
    if (m_nColStatus < 0) return false;
    SQLLEN ind = SQL_NULL_DATA;
    const int32_t v = this->GetItemLong(this->GetRowFromIDChecked(rowID), m_nColStatus, &ind);
    return ind != SQL_NULL_DATA && v == 0;
  }

  // Appends the additional-information columns after the kind's own.
  int32_t AppendAdditionalColumns(CQVSQLColumns& columns, CQVTr* tr) {
    COstrelComFcd* com = COstrelComFcd::Get();
    COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
    if (!rep || !tr || !rep->HasObjectSQL(tr, *m_pKind, SQLTYPE::AdditionalInfo)) return 0;
    COstrelDsPoolList* pool = this->GetDsPoolList();
    CQVSQLColumns info;
    long code = 0;
    if (!pool || !pool->GetResultSetInfo(info, *m_pInfoKind, false, code)) {
      CTableObjectInfoQuery query(*m_pKind, SQLTYPE::AdditionalInfo);
      query.SetTransObject(tr);
      const std::string cat = this->GetEffectiveObjectCat(tr), schem = this->GetEffectiveObjectSchem(tr),
                        name = this->GetEffectiveObjectName(tr);
      int32_t rc =
          query.SetParms({cat.c_str(), schem.c_str(), name.c_str(), "dummy"}) ? query.GetResultSetInfo(info) : -1;
      query.ClearTransObject();
      if (rc < 0 || (rc & 0x1000)) info.ResetRows(false);
      if (pool) {
        pool->SetResultSetInfo(info, *m_pInfoKind, false, rc);
        pool->SetResultSetInfo(info, *m_pInfoKind, true, rc);
      }
    }
    for (uint64_t i = 0; i < info.GetRowCount(); ++i)
      if (const tagQVSQLColumnsRow* r = info.GetRow(i)) this->AddResultSetInfoRow(columns, *r, 0);
    return 0;
  }

  void OnSetDataObject() override {
    Base::OnSetDataObject();
    m_nColStatus = m_nColFirstInfo = -1;
    CQVTr* tr = this->GetTrans();
    if (!this->GetCmpDyn() || !this->GetCmpDyn()->GetFcd() || this->IsSetNA()) return;
    m_nColStatus = this->GetResultSetCol("status", true);
    std::string first;
    if (COstrelDsPoolList* pool = this->GetDsPoolList())
      pool->GetResultSetFirstColumnName(*m_pInfoKind, this->IsMany(), first);
    m_nColFirstInfo = first.empty() ? -1 : this->GetResultSetCol(first.c_str(), true);
    if (m_nColFirstInfo < 0) return;
    this->SetValueMaps2(this->GetDsPoolList(), *m_pKind, SQLTYPE::AdditionalInfo, m_nColStatus);
    if (!tr) {
      m_nColStatus = m_nColFirstInfo = -1;
    }
  }
  void OnResetDataObject() override {
    Base::OnResetDataObject();
    m_nColStatus = m_nColFirstInfo = -1;
  }

  // Copies the one information row of each object into its rows: the
  // last `fetched` rows of the store, on the store's connection.
  int16_t OnRetrieveEnding(uint64_t fetched, int16_t rc, bool& stopped) override {
    if (rc >= 2 || rc < 0 || stopped || m_nColFirstInfo < 0 || !fetched) return rc;
    // The connection the rows came on, never the pool's describing one.
    CQVTr* tr = this->GetTransObject();
    if (!tr) return rc;
    m_info->SetTransObject(tr);
    const uint64_t count = this->GetBaseCount(), start = fetched > count ? 0 : count - fetched;
    tagTableObject previous;
    bool havePrevious = false, haveInfo = false;
    // The information of every object of the rows' schema, read once.
    const OBJECTTYPE* schemaKind = this->IsMany() && m_bSchemaInfoOn ? GetSchemaInfoKind() : nullptr;
    if (schemaKind) {
      COstrelComFcd* com = COstrelComFcd::Get();
      COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
      if (!rep || !rep->HasObjectSQL(tr, *schemaKind, SQLTYPE::AdditionalInfo)) schemaKind = nullptr;
    }
    const CTableObjectInfoQuery* from = nullptr;
    uint64_t fromRow = 0;
    for (uint64_t i = start; i < count; ++i) {
      const int64_t id = static_cast<int64_t>(this->GetRowID(i));
      tagTableObject object;
      this->GetTableObject(object, id);
      if (object.m_strName.empty()) {
        havePrevious = false;
        continue;
      }
      if (!havePrevious || object != previous) {
        previous = object;
        havePrevious = true;
        haveInfo = false;
        if (!HasNoAdditionalInfo(object, *tr)) {
          bool ask = true;
          if (schemaKind) {
            const tagSchemaInfo* known = GetSchemaInfo(*schemaKind, object, *tr, stopped);
            if (stopped) break;
            if (known) {
              auto it = known->m_mapRows.find(InfoKey(object.m_strName, object.m_strObjectName, *tr));
              const size_t n = it == known->m_mapRows.end() ? 0 : it->second.size();
              // More than one row: the object's own query tells which is its.
              if (n <= 1) ask = false;
              if (n == 1) {
                from = known->m_pRows.get();
                fromRow = it->second.front();
                haveInfo = true;
              } else if (n == 0) {
                CQVMsg::Get().Log(
                    LOGTYPE::WARNING,
                    QVFormatMessage("Expected to retrieve one row of additional info for %1!s! '%2!s!'. Number of "
                                    "rows retrieved: %3!d!",
                                    {LowerText(m_pKind->GetLabel()), object.m_strObjectName.c_str(), int64_t{0}})
                        .c_str());
              }
            }
          }
          if (ask) {
            int32_t status = -1;
            bool canceled = false;
            const int16_t qrc =
                m_info->Retrieve(object.m_strCatalog.c_str(), object.m_strSchema.c_str(), object.m_strName.c_str(),
                                 object.m_strObjectName.c_str(), status, canceled);
            if (canceled) {
              stopped = true;
              break;
            }
            haveInfo = (qrc == 0 || qrc == 1) && m_info->GetBaseCount() == 1;
            from = m_info.get();
            fromRow = 0;
          }
        }
      }
      if (haveInfo) CopyInfoRow(id, *from, fromRow);
    }
    m_info->ClearTransObject();
    return rc;
  }

  // An object the catalogue lists that the product keeps no information
  // about: it is taken as it is (enabled) without asking.
  virtual bool HasNoAdditionalInfo(const tagTableObject& /*object*/, CQVTr& /*tr*/) const { return false; }
  // The kind whose object SQL (ADDINFO) reads the information of every
  // object of this kind in a schema, each row with its table's name
  // ("table_name") and object's name ("object_name"); null: none.
  virtual const OBJECTTYPE* GetSchemaInfoKind() const { return nullptr; }

  // A single table's rows get their information once all are fetched, on
  // the connection the retrieve took.
  int32_t Retrieve(uint64_t& count) override {
    // Each retrieve reads the schemas' information afresh.
    m_mapSchemaInfo.clear();
    const int32_t rc = Base::Retrieve(count);
    if (rc != 0 || this->IsMany() || !count || m_nColFirstInfo < 0) return rc;
    bool taken = false;
    CQVTr* tr = this->TakeConnection(DSPOOL::Whole, taken);
    if (!tr) return rc;
    bool stopped = false;
    OnRetrieveEnding(this->GetBaseCount(), 0, stopped);
    if (taken) this->GiveBackConnection(tr, DSPOOL::Whole);
    return stopped ? CDOstrelCmpDyn::RETRIEVE_STOPPED : rc;
  }

 private:
  // The information rows of one schema, by table and object name.
  struct tagSchemaInfo {
    std::unique_ptr<CTableObjectInfoQuery> m_pRows;
    std::unordered_map<std::string, std::vector<uint64_t>> m_mapRows;
    bool m_bFailed = false;
  };

  static std::string LowerText(const char* s) {
    std::string t = s ? s : "";
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  }
  // The MySQL group compares the catalogue's names without case and
  // trailing blanks: its rows are found the way its query finds them.
  static std::string InfoKey(const std::string& table, const std::string& object, CQVTr& tr) {
    std::string key;
    if (!tr.GetDBMSType().GetGroup().Is(DBMSGroup::MySQL)) {
      key.reserve(table.size() + object.size() + 1);
      return key.append(table).append(1, '\0').append(object);
    }
    auto fold = [](const std::string& s) {
      std::string t = LowerText(s.c_str());
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return t;
    };
    return fold(table).append(1, '\0').append(fold(object));
  }

  // The information of every object of the object's schema, read on tr the
  // first time the schema is met; null when its query failed (said, and the
  // objects are asked one at a time).
  const tagSchemaInfo* GetSchemaInfo(const OBJECTTYPE& kind, const tagTableObject& object, CQVTr& tr,
                                     bool& stopped) {
    tagSchemaInfo& info = m_mapSchemaInfo[{object.m_strCatalog, object.m_strSchema}];
    if (info.m_bFailed) return nullptr;
    if (info.m_pRows) return &info;
    auto rows = std::make_unique<CTableObjectInfoQuery>(kind, SQLTYPE::AdditionalInfo);
    rows->SetTransObject(&tr);
    bool canceled = false;
    const int16_t rc = rows->RetrieveSchema(object.m_strCatalog.c_str(), object.m_strSchema.c_str(), canceled);
    rows->ClearTransObject();
    if (canceled || this->StopRequested()) {
      stopped = true;
      return nullptr;
    }
    const int64_t tableCol = rows->GetDataObjectCol("table_name", false),
                  objectCol = rows->GetDataObjectCol("object_name", false);
    if ((rc != 0 && rc != 1 && rc != SQL_NO_DATA) || tableCol < 0 || objectCol < 0) {
      CQVMsg::Get().Log(LOGTYPE::WARNING,
                        QVFormatMessage("Failed to read the additional info of the %1!s! of %2!s!; it is read one "
                                        "object at a time",
                                        {LowerText(m_pKind->GetListLabel()),
                                         (object.m_strSchema.empty() ? object.m_strCatalog : object.m_strSchema)})
                            .c_str());
      info.m_bFailed = true;
      return nullptr;
    }
    std::string table, name;
    for (uint64_t r = 0; r < rows->GetBaseCount(); ++r) {
      const auto* row = rows->GetRow(r);
      if (!row || rows->IsNull(row, tableCol) || rows->IsNull(row, objectCol)) continue;
      rows->GetItemStringT(table, row, tableCol);
      rows->GetItemStringT(name, row, objectCol);
      info.m_mapRows[InfoKey(table, name, tr)].push_back(r);
    }
    info.m_pRows = std::move(rows);
    return &info;
  }

  void CopyInfoRow(int64_t id, const CTableObjectInfoQuery& from, uint64_t fromRow) {
    auto* row = this->GetRowFromIDChecked(id);
    if (!row) return;
    const auto* src = from.GetRow(fromRow);
    if (!src) return;
    std::string text;
    for (uint32_t c = 0; c < from.GetDataObjectColCount(); ++c) {
      const char* name = from.GetResultSetColName(c);
      // A schema's rows name their table and object: the rows here carry those.
      if (name && (strcasecmp(name, "table_name") == 0 || strcasecmp(name, "object_name") == 0)) continue;
      const int64_t col = name ? this->GetResultSetCol(name, true) : -1;
      if (col < 0) continue;
      SQLLEN ind = SQL_NULL_DATA;
      from.GetItemStringT(text, src, c, &ind);
      if (ind == SQL_NULL_DATA) {
        this->SetItemNull(row, col);
        continue;
      }
      if (CopyFixedValue(row, col, from, src, c)) continue;
      switch (this->GetResultSetDataType(col)) {
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
          this->SetItemInteger(row, col, from.GetItemLong(src, c), sizeof(int32_t));
          break;
        default:
          this->SetItem(row, col, text);
      }
    }
  }

  // A value of a fixed-size type (a number, a date, a time) bound alike on
  // both sides (the columns were described from the same query): its bytes
  // are the value. Read as text they are no text, and would come out cut.
  template <class Row, class Source>
  bool CopyFixedValue(Row* row, int64_t col, const CTableObjectInfoQuery& info, const Source* src, uint32_t c) {
    const tagBoundColAttr* to = this->GetResultSetBCA(col);
    const tagBoundColAttr* from = info.GetResultSetBCA(c);
    if (!to || !from || to->m_bDynBuf || from->m_bDynBuf || to->m_nCType != from->m_nCType) return false;
    switch (to->m_nCType) {
      case SQL_C_CHAR:
      case SQL_C_WCHAR:
      case SQL_C_BINARY:
        return false;
      default:
        break;
    }
    if (to->m_cbBufLen <= 0 || to->m_cbBufLen != from->m_cbBufLen) return false;
    std::memcpy(this->GetValPtrDyn(row, *to), info.GetValPtrDyn(src, *from), static_cast<size_t>(to->m_cbBufLen));
    *this->GetINDPtr(row, *to) = info.GetIND(src, *from);
    return true;
  }

  const OBJECTTYPE* m_pKind;
  const SQLRSTYPE* m_pInfoKind;
  std::unique_ptr<CTableObjectInfoQuery> m_info;
  int64_t m_nColStatus = -1;
  int64_t m_nColFirstInfo = -1;
  bool m_bSchemaInfoOn = true;
  // The schemas' information read in this retrieve, by catalog and schema.
  std::map<std::pair<std::string, std::string>, tagSchemaInfo> m_mapSchemaInfo;
};
