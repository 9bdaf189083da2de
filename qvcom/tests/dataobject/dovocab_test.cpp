/*
 * Checks the constant tables that data objects share and the key that names a database object,
 * without opening a connection. The table-driven tests hold references to the shared constants:
 * comparing addresses proves that a lookup returns the constant itself, while plain equality
 * compares values. The raw status byte kept in a row header is turned into such a constant, and a
 * modified flag then moves it to the next status. The key tests cover ordering, equality,
 * assignment and text output.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <sstream>

#include "qvcom/dialect/qvdbobject.h"
#include "qvcom/dataobject/qvdostatus.h"
#include "qvcom/dataobject/qvrowstatus.h"

TEST(RowStatus, ValuesLabelsAndTransitions) {
  struct {
    const ROW_STATUS& s;
    uint8_t val;
    const char* label;
    bool modified;
  } values[] = {{ROW_STATUS::New, 0, "New", false},
                {ROW_STATUS::NewModified, 1, "Insert", true},
                {ROW_STATUS::NotModified, 2, "Not Modified", false},
                {ROW_STATUS::DataModified, 3, "Update", true},
                {ROW_STATUS::Delete, 4, "Delete", true}};
  for (const auto& v : values) {
    EXPECT_EQ(v.s.Val(), v.val);
    EXPECT_STREQ(v.s.GetLabel(), v.label);
    EXPECT_EQ(v.s.IsPendingUpdate(), v.modified);
    EXPECT_EQ(&ROW_STATUS::GetFromVal(v.val), &v.s);
  }
  // The flag says whether the row is to count as modified: New (0) with true becomes NewModified
  // (1), and NotModified (2) with true becomes DataModified (3). False takes each of these steps
  // back, and Delete ignores the flag.
  struct {
    const ROW_STATUS& from;
    bool flag;
    const ROW_STATUS& to;
  } moves[] = {{ROW_STATUS::New, true, ROW_STATUS::NewModified},
               {ROW_STATUS::New, false, ROW_STATUS::New},
               {ROW_STATUS::NewModified, false, ROW_STATUS::New},
               {ROW_STATUS::NewModified, true, ROW_STATUS::NewModified},
               {ROW_STATUS::NotModified, true, ROW_STATUS::DataModified},
               {ROW_STATUS::NotModified, false, ROW_STATUS::NotModified},
               {ROW_STATUS::DataModified, false, ROW_STATUS::NotModified},
               {ROW_STATUS::DataModified, true, ROW_STATUS::DataModified},
               {ROW_STATUS::Delete, false, ROW_STATUS::Delete},
               {ROW_STATUS::Delete, true, ROW_STATUS::Delete}};
  for (const auto& m : moves) EXPECT_EQ(ROW_STATUS::Map(m.from.Val(), m.flag), m.to) << m.from.GetLabel() << m.flag;
  // Raw header bytes outside the table read as New.
  for (uint8_t b : {uint8_t(7), uint8_t(200), uint8_t(255)}) {
    EXPECT_EQ(ROW_STATUS::GetFromVal(b), ROW_STATUS::New);
    // An unknown byte also follows the transitions of New, so 7 with true gives NewModified.
    EXPECT_EQ(ROW_STATUS::Map(b, true), ROW_STATUS::NewModified);
    EXPECT_EQ(ROW_STATUS::Map(b, false), ROW_STATUS::New);
  }
}

TEST(DataObjectVocabulary, BuffersRowsAndForeignKeyDirections) {
  EXPECT_EQ(DO_BUFFER::PRIMARY.GetID(), 0u);
  EXPECT_EQ(DO_BUFFER::DELETE.GetID(), 1u);
  EXPECT_STREQ(DO_BUFFER::DELETE.GetLabel(), "Delete");
  ASSERT_EQ(DO_BUFFER::GetValues().size(), 2u);
  EXPECT_EQ(DO_BUFFER::GetValues()[0], &DO_BUFFER::PRIMARY);
  EXPECT_EQ(DO_ROW::Bind.GetID(), 0u);
  EXPECT_EQ(DO_ROW::Init.GetID(), 1u);
  EXPECT_STREQ(DO_ROW::Init.GetLabel(), "Init");
  EXPECT_EQ(&DO_ROW::GetFromID(1), &DO_ROW::Init);
  // Id 2 belongs to neither constant and falls back to Bind, whose own id is 0.
  EXPECT_EQ(&DO_ROW::GetFromID(2), &DO_ROW::Bind);
  EXPECT_EQ(FKTYPE::In.GetID(), 0u);
  EXPECT_EQ(FKTYPE::GetOther(FKTYPE::Out), FKTYPE::In);
  EXPECT_EQ(FKTYPE::GetOther(FKTYPE::In), FKTYPE::Out);
  // A direction held by a key is turned by value, not by the object it names.
  FKTYPE held = FKTYPE::In;
  // This overwrites the copy, which now holds Out at an address that is not that of FKTYPE::Out. A
  // GetOther that compared addresses would go wrong on the next line.
  held = FKTYPE::GetOther(held);
  EXPECT_EQ(&FKTYPE::GetOther(held), &FKTYPE::In);
  EXPECT_TRUE(held.Is(FKTYPE::Out));
  EXPECT_TRUE(held.IsNot(FKTYPE::In));
  EXPECT_EQ(FKTYPE::In.GetID(), 0u);  // the shared value is untouched
}

TEST(DataObjectVocabulary, ObjectStatusesInIdOrder) {
  // The position in this table is the expected id, so a status inserted in the middle shifts the
  // id of each one after it.
  struct {
    const DO_STATUS& s;
    bool autoPop, marquee;
  } values[] = {{DO_STATUS::None, true, false},
                {DO_STATUS::BUSY, true, true},
                {DO_STATUS::CONNECTING, true, true},
                {DO_STATUS::ERR, true, false},
                {DO_STATUS::CANCEL_FAILED, true, false},
                {DO_STATUS::EXECUTING, false, true},
                {DO_STATUS::FETCHING, false, false},
                {DO_STATUS::CANCELING_EXECUTION, false, false},
                {DO_STATUS::EXECUTION_CANCELED, true, false},
                {DO_STATUS::FETCH_CANCELED, true, false},
                {DO_STATUS::Initializing, true, true},
                {DO_STATUS::ReservingRows, false, true},
                {DO_STATUS::ReservingItems, false, true},
                {DO_STATUS::SORTING, false, true},
                {DO_STATUS::SORT_CANCELED, true, false},
                {DO_STATUS::INSERTING, false, false},
                {DO_STATUS::UPDATING, false, false},
                {DO_STATUS::DELETING, false, false}};
  // Shown in the status bar: every status but None has a caption, no two alike.
  uint32_t id = 0;
  std::set<std::string> captions;
  for (const auto& v : values) {
    SCOPED_TRACE(id);
    EXPECT_EQ(v.s.GetID(), id);
    EXPECT_EQ(*v.s.GetCaption() != '\0', id != 0);
    // The set stores strings, so equal texts collide even when they are separate literals. The
    // empty caption of None takes part too.
    EXPECT_TRUE(captions.insert(v.s.GetCaption()).second) << v.s.GetCaption();
    EXPECT_EQ(v.s.IsAutoPop(), v.autoPop);
    EXPECT_EQ(v.s.IsMarquee(), v.marquee);
    ++id;
  }
  // Fails when a status is added without a row in the table above.
  EXPECT_EQ(DO_STATUS::GetCount(), 18u);
  EXPECT_TRUE(DO_STATUS::ERR != DO_STATUS::CANCEL_FAILED);
  EXPECT_TRUE(DO_STATUS::ERR.IsNot(DO_STATUS::None));
}

namespace {
// A source whose address is all the key tests use. The returned pointer points into the caller's
// string, so it lasts only until that string changes.
class Src : public IDBOSrc {
 public:
  const char* GetNameAsLink(std::string& out, const char* label) override {
    out = label && *label ? label : "src";
    return out.c_str();
  }
};
std::string Text(const tagDBObject& o) {
  std::ostringstream os;
  os << o;
  return os.str();
}
}  // namespace

TEST(DatabaseObjectKey, OrderEqualityAndText) {
  tagDBObject none(nullptr, nullptr, nullptr);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none, tagDBObject());

  // The catalog is compared first: an empty one sorts before "a", whatever schema and name hold.
  EXPECT_LT(tagDBObject("", "dbo", "T1"), tagDBObject("a", "", ""));
  // Case counts, and 'T' sorts before 't'.
  EXPECT_LT(tagDBObject("c", "s", "T1"), tagDBObject("c", "s", "t1"));
  EXPECT_NE(tagDBObject("c", "s", "T1"), tagDBObject("c", "s", "t1"));

  Src a, b;
  tagDBObject x("c", "s", "n"), y("c", "s", "n");
  // The source pointer takes no part in equality or order. In the map below, y therefore finds the
  // entry of x and overwrites its value, while the stored key keeps pointing at a.
  x.m_pSrc = &a;
  y.m_pSrc = &b;
  EXPECT_EQ(x, y);
  EXPECT_FALSE(x < y);
  EXPECT_FALSE(y < x);
  std::map<tagDBObject, int> m{{x, 1}};
  m[y] = 2;
  EXPECT_EQ(m.size(), 1u);

  // A source alone does not make a key non-empty.
  tagDBObject onlySrc;
  onlySrc.m_pSrc = &a;
  EXPECT_TRUE(onlySrc.IsEmpty());

  tagDBObject copy;
  copy = x;
  // Assignment does carry the source, although comparison ignores it.
  EXPECT_EQ(copy.m_pSrc, &a);
  const auto& itself = copy;
  copy = itself;
  EXPECT_EQ(copy.m_strName, "n");
  copy.Clear();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(copy.m_pSrc, nullptr);

  // Empty parts are left out together with their label and separator, so a missing catalog leaves
  // no leading comma.
  EXPECT_EQ(Text(tagDBObject(nullptr, "s", "n")), "schem: s, name: n");
  EXPECT_EQ(Text(tagDBObject("c", "s", "n")), "cat: c, schem: s, name: n");
  EXPECT_EQ(Text(tagDBObject("c", nullptr, nullptr)), "cat: c");
  EXPECT_EQ(Text(tagDBObject()), "");
}
