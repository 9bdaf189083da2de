// Text a database holds that is not valid UTF-8 (SQLite keeps whatever bytes
// it is given), saved in a format declared UTF-8: every bad sequence is
// written as U+FFFD, so the file is UTF-8 through and through, and each
// column that held any is named in one warning.
#include <fstream>

#include "qvcom/base/qvutf.h"
#include "tlymcmp/tests/saveas/saveasfixture.h"

using namespace saveastest;

namespace {

bool IsUtf8(const std::string& s) { return qvutf::IsValidUtf8(s.data(), s.size()); }

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct InvalidUtf8Format {
  const SAVEAS_FORMAT* format;
  const char* name;
};
const InvalidUtf8Format kFormats[] = {{&SAVEAS_FORMAT::Text, "Text"},
                                      {&SAVEAS_FORMAT::TextWithHeaders, "TextWithHeaders"},
                                      {&SAVEAS_FORMAT::CSV, "CSV"},
                                      {&SAVEAS_FORMAT::JSON, "JSON"}};

class InvalidUtf8SaveTest : public cmptest::CmpTest {
 protected:
  void TearDown() override {
    m_owner.reset();
    m_cmp.reset();
    for (auto& tr : m_tr) tr.reset();
    CQVMsg::Get().RemoveLogs();
    cmptest::CmpTest::TearDown();
  }
  tlytest::TestServer m_server{tlytest::ServerKind::SQLite};
  tlytest::OdbcConn m_db;
  std::unique_ptr<CQVTr> m_tr[2];
  std::unique_ptr<twoside::PairCmp> m_cmp;
  std::unique_ptr<COstrelCmpSaveAs<TDOstrelCmpDyn>> m_owner;
  tlytest::LogCapture m_log;
};

TEST_F(InvalidUtf8SaveTest, EveryUtf8FormatReplacesBadBytesAndWarnsOncePerColumn) {
  ASSERT_TRUE(m_db.Connect(m_server.ConnString()));
  // Column a: a lone lead byte before a quote, a cut sequence, a byte that
  // is never UTF-8; column b: valid text; column c: an encoded surrogate.
  ASSERT_TRUE(m_db.Exec("create table t (k integer, a text, b text, c text)"));
  ASSERT_TRUE(m_db.Exec("insert into t values (1, cast(X'61C3223B' as text), 'caf\xC3\xA9', 'ok'), "
                        "(2, cast(X'E282' as text), 'x', cast(X'EDA080' as text)), "
                        "(3, cast(X'FF2C0A' as text), 'y', 'z')"));
  m_cmp = std::make_unique<twoside::PairCmp>();
  for (int s : {0, 1}) {
    m_tr[s] = std::make_unique<CQVTr>();
    ASSERT_EQ(m_tr[s]->Connect(m_server.ConnString().c_str()), 0);
    auto* store = new twoside::SideStore(m_cmp.get(), static_cast<uint32_t>(s), m_tr[s].get());
    m_cmp->SetDo(s, store);
    store->m_strSelect = "select * from t";
    twoside::ColSet key;
    key.cp.m_nKeySeq = 1;
    store->m_settings["k"] = key;
  }
  ASSERT_EQ(m_cmp->Run(), 0);
  m_owner = std::make_unique<COstrelCmpSaveAs<TDOstrelCmpDyn>>(*m_cmp, &m_log);
  tlytest::TempDir dir;
  for (const InvalidUtf8Format& f : kFormats) {
    for (const ENCODING* e : {&ENCODING::UTF8, &ENCODING::UTF8WithBOM}) {
      SCOPED_TRACE(std::string(f.name) + " " + e->GetCD());
      tlytest::HubCapture hub;
      const std::string file = dir.File(std::string(f.name) + e->GetCD());
      int32_t rc;
      if (f.format == &SAVEAS_FORMAT::JSON) {
        SAVEAS_JSON opts(Items(3), Cols(4));
        opts.SetEncoding(*e);
        rc = m_owner->IOstrelSaveAsJSON::SaveAsText(file, opts);
      } else {
        SAVEAS_TEXT opts(Items(3), Cols(4), *f.format);
        opts.SetEncoding(*e);
        rc = m_owner->IOstrelSaveAsText::SaveAsText(file, opts);
      }
      ASSERT_EQ(rc, 0);
      const std::string bytes = ReadBytes(file);
      EXPECT_TRUE(IsUtf8(bytes)) << ::testing::PrintToString(bytes);
      EXPECT_NE(bytes.find("\xEF\xBF\xBD"), std::string::npos);
      EXPECT_NE(bytes.find("caf\xC3\xA9"), std::string::npos);
      std::vector<std::string> warned;
      for (const auto& r : hub.Records())
        if (r.kind == "msg" && r.code == MSGTYPE::WARNING.GetCD() && r.text.rfind("Column ", 0) == 0)
          warned.push_back(r.text);
      EXPECT_EQ(warned, (std::vector<std::string>{
                            "Column a holds text that is not valid UTF-8: 4 byte sequence(s) written as U+FFFD",
                            "Column c holds text that is not valid UTF-8: 3 byte sequence(s) written as U+FFFD"}))
          << hub.Dump();
    }
  }
}

}  // namespace
