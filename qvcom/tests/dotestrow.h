// Row types for tests of the data-object frame: a small row with a dynamic
// column, and rows of a chosen size for the chunk rules.
#pragma once

#include <cstring>
#include <string>

#include "qvcom/dataobject/qvdataobject.h"

// Supplies rows with known contents and rows of an exact byte size to tests of CQVDataObject. The
// CDOTestRow constructor binds columns to the fields of the bind row, defines them, then
// initialises the special rows. Add fills a new row together with its length indicators, and Note
// and Ids read rows back in a form that is easy to compare. CDOSized binds no columns, since only
// its row size matters.
class TTestRow {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN ind_id;
    int32_t id;
    SQLLEN ind_name;
    char name[32];
    SQLLEN ind_note;
    char* note;  // dynamic
  };
};

class CDOTestRow : public TTestRow, public CQVDataObject<TTestRow> {
 public:
  explicit CDOTestRow(uint32_t options = 0, bool dynamic = true) : CQVDataObject<TTestRow>(options) {
    tagBUF* b = GetBindRow();
    Bind(m_colID, "id", SQL_C_SLONG, SQL_INTEGER, b, &b->id, 4, &b->ind_id, 1);
    Bind(m_colName, "name", SQL_C_CHAR, SQL_VARCHAR, b, b->name, sizeof b->name, &b->ind_name);
    DefineCol(&m_colID);
    DefineCol(&m_colName);
    if (dynamic) {
      Bind(m_colNote, "note", SQL_C_CHAR, SQL_LONGVARCHAR, b, &b->note, sizeof(char*), &b->ind_note, -1, true);
      DefineCol(&m_colNote);
    }
    InitSpecialRows();
  }
  // Rows are reset here because the column members still exist; they are destroyed before the base
  // destructor runs.
  ~CDOTestRow() override { ResetRows(false); }
  const char* GetSQLTableName() override { return "test_rows"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int) override { os << " id " << row->id; }
  int16_t SetStmtAttr(CQVSQLStmt&, int, tagBUF*) override { return 0; }

  // A new row with the given values; a null note stays NULL.
  tagBUF* Add(int32_t id, const char* name, const char* note = nullptr) {
    tagBUF* r = AddRow();
    if (!r) return nullptr;
    r->id = id;
    r->ind_id = 4;
    if (name) {
      // At most 31 bytes are copied and the last byte is not written, so the terminator of a
      // longer name must already be in the row.
      std::strncpy(r->name, name, sizeof r->name - 1);
      r->ind_name = static_cast<SQLLEN>(std::strlen(r->name));
    }
    if (note && HasDynColumns()) {
      void* p = nullptr;
      CopyDynBufVal(p, m_colNote, note, std::strlen(note));
      // An empty note gets a one-byte buffer with length 0, so Note returns an empty string for it
      // and not <null>.
      if (!*note) p = DynAlloc(1);
      SetDynBuf(m_colNote, r, p, static_cast<SQLLEN>(std::strlen(note)));
    }
    return r;
  }
  std::string Note(const tagBUF* r) const {
    return r->ind_note == SQL_NULL_DATA ? std::string("<null>") : std::string(r->note, r->ind_note);
  }
  std::vector<int32_t> Ids(const DO_BUFFER& buf = DO_BUFFER::PRIMARY) const {
    std::vector<int32_t> v;
    for (uint64_t i = 0; i < RowCount(buf); ++i) v.push_back(GetRow(i, buf)->id);
    return v;
  }

  using CQVDataObject<TTestRow>::m_pFree;
  tagBoundColAttr m_colID, m_colName, m_colNote;
};

template <size_t N>
class TSized {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    char pad[N - sizeof(tagRowCtrl)];
  };
  // Fails the build when alignment rounds the struct up, as with N = 101 and a control block
  // aligned to 8, which would give 104.
  static_assert(sizeof(tagBUF) == N);
};

template <size_t N>
class CDOSized : public TSized<N>, public CQVDataObject<TSized<N>> {
 public:
  using Base = CQVDataObject<TSized<N>>;
  explicit CDOSized(uint32_t options = 0) : Base(options) {}
  const char* GetSQLTableName() override { return "sized"; }
  void IdentifyRow(std::ostream&, const typename TSized<N>::tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt&, int, typename TSized<N>::tagBUF*) override { return 0; }
  using Base::m_pBuf;
};
