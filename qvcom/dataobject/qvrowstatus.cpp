/*
 * Builds the fixed values for row status, buffers, special rows and key direction, and the tables
 * that look them up. The first call of RowStatusTable creates them all in one object; their
 * constructors register them in the static arrays and lists, and the public references are then
 * bound to its members. Lookups go from a raw byte or id through those tables back to the same
 * objects.
 */
#include "qvcom/dataobject/qvrowstatus.h"

const ROW_STATUS* ROW_STATUS::m_pARowStatus[ROW_STATUS::Count] = {};
const ROW_STATUS* ROW_STATUS::m_pATransition[ROW_STATUS::Count * 2] = {};
// The lists must stay defined above the references further down, whose initialization creates the
// values that are pushed into them.
std::vector<const DO_BUFFER*> DO_BUFFER::m_vValue;
std::vector<const DO_ROW*> DO_ROW::m_vValue;
uint32_t DO_BUFFER::m_cID = 0;
uint32_t DO_ROW::m_cID = 0;
uint32_t FKTYPE::m_cID = 0;

ROW_STATUS::ROW_STATUS(uint8_t val, const char* label, bool modified)
    : m_nVal(val), m_szLabel(label), m_bModified(modified) {
  // The value is the array index and is not checked, so it must be unique and below Count.
  m_pARowStatus[val] = this;
}

DO_BUFFER::DO_BUFFER(const char* label) : m_nID(m_cID++), m_szLabel(label) { m_vValue.push_back(this); }
// Id and list position advance together, which lets GetFromID index the list by id.
DO_ROW::DO_ROW(const char* label) : m_nID(m_cID++), m_szLabel(label) { m_vValue.push_back(this); }
FKTYPE::FKTYPE() : m_nID(m_cID++) {}

// All values live in one object so that they are created together, in order,
// before the references to them are bound.
struct RowStatusValues {
  ROW_STATUS rsNew{0, "New", false};
  ROW_STATUS rsNewModified{1, "Insert", true};
  ROW_STATUS rsNotModified{2, "Not Modified", false};
  ROW_STATUS rsDataModified{3, "Update", true};
  ROW_STATUS rsDelete{4, "Delete", true};
  DO_BUFFER bufPrimary{"Primary"};
  DO_BUFFER bufDelete{"Delete"};
  DO_ROW rowBind{"Bind"};
  DO_ROW rowInit{"Init"};
  FKTYPE fkIn;
  FKTYPE fkOut;

  RowStatusValues() {
    // Two entries per status, for the modified flag cleared and then set. Status 2 (Not Modified)
    // with the flag set reads entry 2 * 2 + 1 = 5, Update; status 3 with it cleared reads entry 6,
    // Not Modified. Delete fills both of its entries, so the flag never moves a row out of it.
    const ROW_STATUS* t[] = {&rsNew,         &rsNewModified,  &rsNew,         &rsNewModified, &rsNotModified,
                             &rsDataModified, &rsNotModified, &rsDataModified, &rsDelete,      &rsDelete};
    for (int i = 0; i < ROW_STATUS::Count * 2; ++i) ROW_STATUS::m_pATransition[i] = t[i];
  }
};

static RowStatusValues& RowStatusTable() {
  static RowStatusValues v;
  return v;
}

const ROW_STATUS& ROW_STATUS::New = RowStatusTable().rsNew;
const ROW_STATUS& ROW_STATUS::NewModified = RowStatusTable().rsNewModified;
const ROW_STATUS& ROW_STATUS::NotModified = RowStatusTable().rsNotModified;
const ROW_STATUS& ROW_STATUS::DataModified = RowStatusTable().rsDataModified;
const ROW_STATUS& ROW_STATUS::Delete = RowStatusTable().rsDelete;
const DO_BUFFER& DO_BUFFER::PRIMARY = RowStatusTable().bufPrimary;
const DO_BUFFER& DO_BUFFER::DELETE = RowStatusTable().bufDelete;
const DO_ROW& DO_ROW::Bind = RowStatusTable().rowBind;
const DO_ROW& DO_ROW::Init = RowStatusTable().rowInit;
const FKTYPE& FKTYPE::In = RowStatusTable().fkIn;
const FKTYPE& FKTYPE::Out = RowStatusTable().fkOut;

const ROW_STATUS& ROW_STATUS::GetFromVal(const uint8_t& val) {
  // Fills the array before it is read, even if this call comes during static initialization.
  RowStatusTable();
  return val < Count ? *m_pARowStatus[val] : New;
}

const ROW_STATUS& ROW_STATUS::Map(uint8_t val, bool modified) {
  RowStatusTable();
  // An unknown byte is treated as New, so 200 with the flag set gives entry 1, Insert.
  if (val >= Count) val = 0;
  return *m_pATransition[val * 2 + (modified ? 1 : 0)];
}

const DO_ROW& DO_ROW::GetFromID(uint32_t id) {
  RowStatusTable();
  // Bind has id 0 and Init id 1, the order of their declaration in RowStatusValues.
  return id < m_vValue.size() ? *m_vValue[id] : Bind;
}
