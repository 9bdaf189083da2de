/*
 * Fetches one side's sequences from the repository's SQL, as a list or as the detail of a pair,
 * and then adds the attributes that a product shows only in each sequence's own row. Both Retrieve
 * methods take the same path: the base class fetches the rows, then FillAttributes takes a
 * connection and runs FillSequenceAttributes over the store. One reader object is reused for all
 * rows, and its columns are copied by name through PutSeqValue. The fill has to come last, because
 * it takes each sequence's identity from the rows already fetched.
 */
#include "tlymcob/retrieve/dostrelcmpseq.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvimageinfo.h"
#include "qvcom/dialect/qvdbobject.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/dataobject/dostreltableinfo.h"
#include "tlymmn/workspace/node.h"

// ---- attributes from each sequence's own row ---------------------------------------------------------

namespace {

// Where the additional-info SQL names the sequence whose row it reads.
constexpr std::string_view kSequenceMarker = "{sequence}";

// Null without a facade. Both callers test for it and then go on as if no SQL were kept.
COstrelDsPoolRepository* SeqRepository() {
  COstrelComFcd* com = COstrelComFcd::Get();
  return com ? com->GetRepositoryPool() : nullptr;
}

// The row of one sequence: the repository's additional-info SQL of sequences
// with the sequence's qualified name, each part quoted by the connection, in
// place of the marker. The identity is also bound to the usual named
// parameters, for SQL that wants it as values.
class CDOstrelSeqOwnRow : public CDOstrelTableInfoBase {
 public:
  // Read passes its values to SetParms in this same order: catalog, schema, name.
  CDOstrelSeqOwnRow()
      : CDOstrelTableInfoBase(OBJECTTYPE::SEQUENCE, SQLTYPE::AdditionalInfo, "Sequence attributes",
                              {{"sequence_cat", CDOstrelCmpSchObjBase::CAT_SIZE},
                               {"sequence_schem", CDOstrelCmpSchObjBase::SCHEM_SIZE},
                               {"sequence_name", CDOstrelCmpSchObjBase::NAME_SIZE}}) {}

  // The one row of the sequence: the fetch's result, -1 for a name that
  // cannot be written into SQL or bound.
  int16_t Read(CQVTr& tr, const tagDBObject& sequence, bool& canceled) {
    canceled = false;
    // The reader is reused, so the previous sequence's row has to go first. The caller's check for
    // exactly one row relies on this.
    ResetRows(false);
    // The name has to be built before RetrieveAll, since SetSQLSelect pastes it into the
    // statement.
    tr.GetSQLSchObjName(m_strName, sequence, 0, nullptr);
    if (m_strName.empty() ||
        !SetParms({sequence.m_strCatalog.c_str(), sequence.m_strSchema.c_str(), sequence.m_strName.c_str()}))
      return -1;
    uint64_t rows = 0;
    return RetrieveAll(rows, canceled);
  }

  // Replaces each marker in the repository's SQL. In "SELECT * FROM {sequence}" the marker is
  // found at 14; with the 7-character name "s"."q" in its place the search goes on at 21, just
  // behind the name.
  void SetSQLSelect(CQVSQLStmt& stmt) override {
    std::string sql;
    if (COstrelDsPoolRepository* rep = SeqRepository())
      rep->GetObjectSQL(GetTransObject(), GetObjectType(), GetSQLType(), sql);
    // The name is never scanned again: a sequence named like the marker stays a name.
    for (size_t at = sql.find(kSequenceMarker); at != std::string::npos;
         at = sql.find(kSequenceMarker, at + m_strName.size()))
      sql.replace(at, kSequenceMarker.size(), m_strName);
    for (auto& p : m_vParms) stmt.DefineParm(p->GetAttr());
    stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
  }

  // No column is dropped or made a key here: FillSequenceAttributes matches the columns by name
  // and passes over the identity itself.
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override {
    if (!tr) return -1;
    columns.AdjustColumnDataType();
    return 0;
  }

 private:
  std::string m_strName;  // quoted, qualified
};

// One value, given as text, into a row of the store, as the column binds it.
void PutSeqValue(CDOstrelCmpSchObjBase& store, CDOstrelCmpSchObjBase::RowT* row, int64_t col, const char* text) {
  tagBoundColAttr* a = store.GetResultSetBCA(col);
  if (!a) return;
  if (!text) {
    store.SetItemNull(row, col);
    return;
  }
  // Accepts a text only if all of it was parsed: "12" passes, "12x" fails because end stops at the
  // x, and an empty text fails because end never moves. errno is cleared first since the strto
  // functions set it on overflow but never reset it.
  auto whole = [&](auto parse, auto& value) {
    char* end = nullptr;
    errno = 0;
    value = parse(text, &end);
    return errno == 0 && end != text && *end == 0;
  };
  // Copies the raw bytes into the row's buffer and sets the length indicator. The value's type
  // must therefore have exactly the size of the column's C type, which is why callers pass int64_t
  // or double.
  auto put = [&](const auto& value) {
    std::memcpy(store.GetValPtrDyn(row, *a), &value, sizeof value);
    *store.GetINDPtr(row, *a) = sizeof value;
  };
  bool ok = true;
  // Text columns take the value as it is. Only the numeric branches below can clear ok and end in
  // NULL with a warning.
  if (a->m_bDynBuf || a->m_nCType == SQL_C_CHAR || a->m_nCType == SQL_C_WCHAR) {
    store.SetItem(row, col, text);
  } else if (a->m_nCType == SQL_C_SBIGINT || a->m_nCType == SQL_C_UBIGINT) {
    long long v = 0;
    ok = whole([](const char* t, char** e) { return std::strtoll(t, e, 10); }, v);
    if (ok) put(static_cast<int64_t>(v));
  } else if (a->m_nCType == SQL_C_DOUBLE) {
    double v = 0;
    ok = whole([](const char* t, char** e) { return std::strtod(t, e); }, v);
    if (ok) put(v);
  } else {
    // The remaining types go through 32 bits. The text is parsed wider first so that the range can
    // be checked: 3000000000 parses but exceeds 2147483647, so the column becomes NULL instead of
    // a wrapped number.
    long long v = 0;
    ok = whole([](const char* t, char** e) { return std::strtoll(t, e, 10); }, v) && v >= INT32_MIN && v <= INT32_MAX;
    ok = ok && store.SetItemInteger(row, col, static_cast<int32_t>(v), sizeof(int32_t)) == 0;
  }
  if (ok) return;
  // A value the column cannot hold is not made into another one.
  store.SetItemNull(row, col);
  CQVMsg::Get().Log(LOGTYPE::WARNING, QVFormatMessage("Value %1!s! does not fit column %2!s!",
                                                      {text, a->m_szName ? a->m_szName : ""})
                                          .c_str());
}

}  // namespace

// False for a null connection too, so FillAttributes can ask before it takes one.
bool HasSequenceAttributeSQL(const CQVTr* tr) {
  COstrelDsPoolRepository* rep = SeqRepository();
  return tr && rep && rep->HasObjectSQL(tr, OBJECTTYPE::SEQUENCE, SQLTYPE::AdditionalInfo);
}

// Only a stop gives a nonzero result. A sequence that cannot be read is logged and the loop goes
// on, so 0 does not mean that every row was filled.
int32_t FillSequenceAttributes(CDOstrelCmpSchObjBase& store, CQVTr& tr) {
  CDOstrelSeqOwnRow own;
  own.SetTransObject(&tr);
  // Null outside a worker thread; a stop is then noticed only through the canceled flag of a read.
  CQVThread* worker = CQVThread::GetWorkerThread();
  const int64_t colCat = store.GetColNumObjectCat(), colSchem = store.GetColNumObjectSchem(),
                colName = store.GetColNumObjectName();
  int32_t rc = 0;
  for (uint64_t i = 0; i < store.GetBaseCount(); ++i) {
    if (worker && worker->IsStopSignaled()) {
      rc = CDOstrelCmpDyn::RETRIEVE_STOPPED;
      break;
    }
    CDOstrelCmpSchObjBase::RowT* row = store.GetRow(i);
    // The row's own identity where the store keeps it, else the object's
    // (a single sequence's detail has only its name).
    auto part = [&](int64_t col, std::string fallback) {
      std::string text;
      // The fallback depends on the column being absent, not on its value: an empty value in an
      // existing column is used as it is.
      if (col < 0) return fallback;
      store.GetItemStringT(text, row, col);
      return text;
    };
    tagDBObject sequence;
    sequence.m_strCatalog = part(colCat, store.GetObjectCat());
    sequence.m_strSchema = part(colSchem, store.GetObjectSchem());
    sequence.m_strName = part(colName, store.GetObjectName());
    bool canceled = false;
    const int16_t read = own.Read(tr, sequence, canceled);
    // Tested before the result, so that a stopped read is not logged as a failed sequence.
    if (canceled) {
      rc = CDOstrelCmpDyn::RETRIEVE_STOPPED;
      break;
    }
    // A usable read has result 0 or 1 and exactly one row. No row, or two, counts as a failure,
    // since the values could not be tied to this sequence.
    if (read < 0 || read > 1 || own.GetBaseCount() != 1) {
      CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Failed to read the attributes of sequence '%1!s!'",
                                                      {sequence.m_strName})
                                          .c_str());
      continue;
    }
    const auto* src = own.GetRow(0);
    for (uint32_t c = 0; c < own.GetDataObjectColCount(); ++c) {
      const char* name = own.GetResultSetColName(c);
      // A column the store does not have gives a negative number and is skipped without a message.
      const int64_t col = name ? store.GetResultSetCol(name, false) : -1;
      // The identity is the list's, whatever the row says.
      if (col < 0 || col == colCat || col == colSchem || col == colName) continue;
      // Unformatted text is needed because PutSeqValue parses it: a grouped "1,000" would stop at
      // the comma and end up as NULL.
      GETTEXT gt(64, GETTEXT::NO_FORMAT);
      const char* text = own.IsNull(src, c) ? nullptr
                                             : own.GetItemTextFromRowID(static_cast<int64_t>(own.GetRowID(0)), c, gt,
                                                                        nullptr);
      PutSeqValue(store, row, col, text);
    }
  }
  // The loop is left with break, never return, so the caller's connection is detached on a stop as
  // well.
  own.ClearTransObject();
  return rc;
}

// The template's body is visible only in this source file, where both of its users are defined. A
// class elsewhere built on it would need an explicit instantiation here.
template <class Base>
int32_t MXSeqAttributes<Base>::FillAttributes() {
  if (this->GetBaseCount() == 0 || !HasSequenceAttributeSQL(this->GetTrans())) return 0;
  bool taken = false;
  constexpr unsigned long kFlags = DSPOOL::Whole | DSPOOL::AutoCommit;
  CQVTr* tr = this->TakeConnection(kFlags, taken);
  // The guard gets the same flags and the taken result of TakeConnection, so the two calls have to
  // stay in step.
  typename Base::ConnectionGuard giveBack{this, tr, taken, kFlags};
  const int32_t rc = tr ? FillSequenceAttributes(*this, *tr) : 0;
  if (rc != CDOstrelCmpDyn::RETRIEVE_STOPPED) return rc;
  // A stopped side is never compared with half its attributes.
  this->ResetRows();
  return this->RetrieveStopped();
}

// ---- the detail -------------------------------------------------------------------------------------

CDOstrelCmpSeqMetaData::CDOstrelCmpSeqMetaData(COstrelCmpSeqMetaData* cmp, uint32_t side)
    : CDOstrelCmpSchObjMetaData(cmp, side), m_pCmpSeqMD(cmp) {}

IOstrelCmpSeqFcd* CDOstrelCmpSeqMetaData::GetCmpSeqFcd() const {
  return m_pCmpSeqMD ? m_pCmpSeqMD->GetCmpSeqFcd() : nullptr;
}

const char* CDOstrelCmpSeqMetaData::GetObjectNameTerm() const {
  return m_pCmpSeqMD ? m_pCmpSeqMD->GetColumnNameObjectName() : "sequence_name";
}

bool CDOstrelCmpSeqMetaData::IsMetadataItem(NODE* node) const {
  // The type is asked for this store's side, as the two sides of a node have their own types.
  return node && node->GetRsType(GetSideIndex()).Is(RSTYPE::SEQ);
}

CDOstrelCmpSeqDetail::CDOstrelCmpSeqDetail(COstrelCmpSeqMetaData* cmp, uint32_t side)
    : MXSeqAttributes<CDOstrelCmpSeqMetaData>(cmp, side) {
  // No catalogue call lists sequences: without the repository's SQL the
  // statement says so rather than sending the kind's label as SQL.
  SetCatalogueExecute(true);
}

const OBJECTTYPE& CDOstrelCmpSeqDetail::GetObjectType() const { return OBJECTTYPE::SEQUENCE; }
const SQLRSTYPE& CDOstrelCmpSeqDetail::GetSQLRSType() const { return SQLRSTYPE::SQLSequenceDetail; }

// Allocated with new and handed over as a plain pointer, so the caller has to delete it.
CDOstrelCmpSchObjMetaData* CDOstrelCmpSeqDetail::CreateTempDo() {
  return new CDOstrelCmpSeqDetail(GetCmpSeqMD(), GetSide());
}

int32_t CDOstrelCmpSeqDetail::GetRowImageInfo(int64_t, ImageInfo& info) {
  info.set(IMAGE_SEQUENCE, 0);
  return 1;
}

int32_t CDOstrelCmpSeqDetail::Retrieve(uint64_t& count) {
  count = 0;
  if (!HasObjectSQL()) return 0;
  const int32_t rc = CDOstrelCmpSeqMetaData::Retrieve(count);
  if (rc != 0) return rc;
  // Runs after the base has fetched everything. A stop in here drops the rows, so the count goes
  // back to 0 with them.
  const int32_t filled = FillAttributes();
  if (filled != 0) count = 0;
  return filled;
}

// Columns are only marked at first, which keeps the indexes found valid until DiscardDeletes. With
// catalog, schema and name at 0, 1 and 2, the name is adjusted and made key 1 at index 2, and
// moves to 0 only at the end.
int32_t CDOstrelCmpSeqDetail::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const COstrelCmpSchObjBase* cmp = GetCmpSchObjBase();
  if (!tr || !cmp) return 0;
  uint64_t i = 0;
  if (tr->IsObjectCatSupported() && FindColumn(columns, cmp->GetColumnNameObjectCat(), &i)) columns.MarkForDelete(i);
  if (tr->IsSchemaNameSupported() && FindColumn(columns, cmp->GetColumnNameObjectSchem(), &i))
    columns.MarkForDelete(i);
  if (FindColumn(columns, cmp->GetColumnNameObjectName(), &i)) {
    int16_t k = 1;
    columns.AdjustColumnDataType(i);
    columns.AdjustKeySeq(i, k);
  }
  columns.DiscardDeletes();
  return 0;
}

// ---- the list ---------------------------------------------------------------------------------------

CDOstrelCmpSeqLs::CDOstrelCmpSeqLs(COstrelCmpSeqLs* cmp, uint32_t side)
    : MXSeqAttributes<CDOstrelCmpSchObjLs>(cmp, side), m_pCmpSeqLs(cmp) {
  SetCatalogueExecute(true);
}

const OBJECTTYPE& CDOstrelCmpSeqLs::GetObjectType() const { return OBJECTTYPE::SEQUENCE; }
const SQLRSTYPE& CDOstrelCmpSeqLs::GetSQLRSType() const { return SQLRSTYPE::SQLSequences; }

const char* CDOstrelCmpSeqLs::GetObjectNameTerm() const {
  return m_pCmpSeqLs ? m_pCmpSeqLs->GetColumnNameObjectName() : "sequence_name";
}

int32_t CDOstrelCmpSeqLs::Retrieve(uint64_t& count) {
  count = 0;
  if (!HasObjectSQL()) return 0;
  const int32_t rc = CDOstrelCmpSchObjLs::Retrieve(count);
  if (rc != 0) return rc;
  // The fill needs the complete list, as it reads one sequence for each row the base has fetched.
  const int32_t filled = FillAttributes();
  if (filled != 0) count = 0;
  return filled;
}

int32_t CDOstrelCmpSeqLs::AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const int32_t rc = CDOstrelCmpSchObjLs::AdjustObjectSQLResultSetInfo(columns, tr);
  // Runs after the base has adjusted the columns and does not affect the result, which is the
  // base's own.
  IgnoreListCatalog(*this, tr, "sequence_cat", m_setIgnored);
  return rc;
}
