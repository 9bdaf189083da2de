// The folder sync script's options and their stored row, and the script that
// joins the items' work files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/saveas/ostreltreesyncscript.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "testsupport/tempfiles.h"

namespace {

// A row as read when the listed columns are all NULL. The loader has to decide by the indicators:
// the values are zero, or 77 for the rows per insert, and would pass for stored settings if read
// without them.
tagGenSyncScriptRow NullGenSyncRow() {
  tagGenSyncScriptRow r{};
  for (SQLLEN* ind : {&r.ind_gen_delete_ind, &r.ind_gen_insert_ind, &r.ind_gen_update_ind, &r.ind_rows_per_insert_stmt,
                      &r.ind_encoding_cd, &r.ind_endl_cd, &r.ind_one_line_per_stmt_ind, &r.ind_stmtsep_cd,
                      &r.ind_comment_style_cd, &r.ind_dtmliteral_cd, &r.ind_rtrim_insig_zero_ind, &r.ind_rtrimspace_cd,
                      &r.ind_nillisnull_cd, &r.ind_zeroisnull_cd, &r.ind_insertnulls_cd, &r.ind_schem_prefix_ind,
                      &r.ind_quoteident_cd, &r.ind_identcase_cd, &r.ind_fk_constraint_cd, &r.ind_upd_wcl_key_cd,
                      &r.ind_tran_ind, &r.ind_commit_interval, &r.ind_keep_work_file_ind, &r.ind_work_folder_path,
                      &r.ind_output_file_path})
    *ind = SQL_NULL_DATA;
  r.rows_per_insert_stmt = 77;  // what the buffer held before: never loaded
  return r;
}

// The connection allows everything, so a load with these facts shows what the row holds without
// any switch being held back.
const tagGenSyncTargetFacts kAllFacts{true, true, true};

TEST(GenSyncScriptOptions, NullColumnsLoadAsTheDocumentedDefaults) {
  GENSYNCSCRIPT o(DBMSTYPE::Postgres);
  // Both paths are set before the load because they behave unlike the other options checked here:
  // a NULL path column leaves the present value standing, while a NULL option column sets its
  // default.
  o.SetOutputFolder("/keep/folder");
  o.m_strOutputPath = "keep.sql";
  LoadGenSyncScriptRow(NullGenSyncRow(), kAllFacts, o);
  EXPECT_FALSE(o.m_bUpd[0] || o.m_bUpd[1] || o.m_bUpd[2]);
  // The buffer holds 77 under a NULL indicator. The result has to be the largest uint64_t, which
  // stands for no limit, and not 77.
  EXPECT_EQ(o.m_nRowsPerInsert, static_cast<uint64_t>(-1));
  EXPECT_EQ(&o.GetEncoding(), &ENCODING::UTF8);
  EXPECT_EQ(o.m_pEndl, &ENDL::GetDefault());
  EXPECT_EQ(o.m_pStmtSep, &STMTSEP::SemiColon);
  EXPECT_EQ(o.m_pComment, &COMMENTSTYLE::Dash);
  EXPECT_EQ(o.m_pDtmLiteral, &DTMLITERAL::Character);
  // Blanks are removed only where the comparison ignores them.
  EXPECT_EQ(&o.GetRTrimSpace(), &RTRIMSPACE::ComparisonSetting);
  EXPECT_EQ(&o.GetNillIsNull(), &NILLISNULL::No);
  EXPECT_EQ(&o.GetZeroIsNull(), &ZEROISNULL::No);
  EXPECT_EQ(&o.GetInsertNulls(), &INSERTNULLS::Yes);
  EXPECT_FALSE(o.IsSchemaPrefix());
  EXPECT_EQ(o.m_pQuote, &QUOTEIDENTIFIER::IfNecessary);
  EXPECT_EQ(o.m_pIdCase, &IDENTIFIERCASE::Lower);
  EXPECT_EQ(o.m_pFK, &FKCONSTRAINT::None);
  EXPECT_EQ(o.m_pWclKey, &UPD_WCL_KEY::CMPKEY);
  EXPECT_FALSE(o.m_bTran);
  EXPECT_EQ(o.m_nCommitInterval, -1);
  EXPECT_FALSE(o.m_bKeepWorkFiles);
  EXPECT_EQ(o.GetOutputFolder(), "/keep/folder");
  EXPECT_EQ(o.m_strOutputPath, "keep.sql");
}

// One stored row is loaded under different connection facts. A switch the connection can't honour
// falls back to its default in the loaded options, while the row keeps what was stored.
TEST(GenSyncScriptOptions, ConnectionFactsGateStoredSwitches) {
  tagGenSyncScriptRow r = NullGenSyncRow();
  GENSYNCSCRIPT stored(DBMSTYPE::Postgres);
  stored.SetSchemaPrefix(true);
  stored.m_pQuote = &QUOTEIDENTIFIER::Yes;
  stored.m_bTran = true;
  stored.m_nCommitInterval = 25;
  stored.m_pWclKey = &UPD_WCL_KEY::NONE;
  // The row starts with NULL indicators, so storing has to set the indicator along with the value;
  // otherwise the loads below would see defaults even with all facts true.
  StoreGenSyncScriptRow(stored, r);
  // Each case pairs the facts with the options they should give. In the third, the middle fact
  // alone is false: quoting drops from Yes to IfNecessary, while the prefix, the transaction
  // switch and the interval 25 stay. With all three false the interval becomes -1 too, not just
  // the switch.
  struct Case {
    tagGenSyncTargetFacts facts;
    bool prefix;
    const QUOTEIDENTIFIER* quote;
    bool tran;
    int64_t interval;
  } cases[] = {
      {{true, true, true}, true, &QUOTEIDENTIFIER::Yes, true, 25},
      {{false, false, false}, false, &QUOTEIDENTIFIER::IfNecessary, false, -1},
      {{true, false, true}, true, &QUOTEIDENTIFIER::IfNecessary, true, 25},
  };
  for (const Case& c : cases) {
    // A fresh set for each case, so a value left from the previous load can't pass for the
    // expected one.
    GENSYNCSCRIPT o(DBMSTYPE::Postgres);
    LoadGenSyncScriptRow(r, c.facts, o);
    EXPECT_EQ(o.IsSchemaPrefix(), c.prefix);
    EXPECT_EQ(o.m_pQuote, c.quote);
    EXPECT_EQ(o.m_bTran, c.tran);
    EXPECT_EQ(o.m_nCommitInterval, c.interval);
    EXPECT_EQ(o.m_pWclKey, &UPD_WCL_KEY::CMPKEY) << "a stored NONE loads as the comparison key";
  }
  // The interval is read with transaction support even when the switch is off.
  r.tran_ind = 0;
  GENSYNCSCRIPT o(DBMSTYPE::Postgres);
  LoadGenSyncScriptRow(r, kAllFacts, o);
  EXPECT_FALSE(o.m_bTran);
  EXPECT_EQ(o.m_nCommitInterval, 25);
}

// The default row is not the same as a row of NULLs: it turns on all three statement kinds, one
// row per insert, multi-line comments and the primary key where available. The second half changes
// options, stores them and loads them into another set.
TEST(GenSyncScriptOptions, DefaultRowAndStoredRowRoundTrip) {
  tagGenSyncScriptRow r = NullGenSyncRow();
  // An interval of -1 is stored as NULL and comes back as -1 on loading, so no interval at all
  // stays distinct from the stored value 0 used further down.
  FillDefaultGenSyncScriptRow(r, -1, "/w/f", "Sales.sql");
  EXPECT_EQ(r.ind_commit_interval, SQL_NULL_DATA);
  EXPECT_EQ(r.ind_insertnulls_cd, SQL_NULL_DATA);
  GENSYNCSCRIPT o(DBMSTYPE::Postgres);
  LoadGenSyncScriptRow(r, kAllFacts, o);
  EXPECT_TRUE(o.m_bUpd[0] && o.m_bUpd[1] && o.m_bUpd[2]);
  EXPECT_EQ(o.m_nRowsPerInsert, 1u);
  EXPECT_EQ(o.m_pComment, &COMMENTSTYLE::MultiLine);
  EXPECT_EQ(o.m_pWclKey, &UPD_WCL_KEY::PKIFAVAIL);
  EXPECT_EQ(o.m_pIdCase, &IDENTIFIERCASE::Lower);
  EXPECT_EQ(&o.GetInsertNulls(), &INSERTNULLS::Yes);
  EXPECT_EQ(o.m_pFK, &FKCONSTRAINT::None);
  EXPECT_TRUE(o.m_bTrimZeros);
  // A script leaves trailing blanks as a direct synchronise does, but where
  // the comparison ignores them.
  EXPECT_EQ(&o.GetRTrimSpace(), &RTRIMSPACE::ComparisonSetting);
  EXPECT_EQ(o.m_nCommitInterval, -1);
  EXPECT_EQ(o.GetOutputFolder(), "/w/f");
  EXPECT_EQ(o.m_strOutputPath, "Sales.sql");

  // Every option survives a store and a load; "no limit" rows per insert is NULL.
  o.m_nRowsPerInsert = static_cast<uint64_t>(-1);
  o.SetEncoding(ENCODING::UTF16LE);
  o.m_pEndl = &ENDL::LF;
  o.m_pFK = &FKCONSTRAINT::DropIfNecessary;
  o.SetInsertNulls(INSERTNULLS::No);
  o.m_bTran = true;
  // Zero is a real setting here, shown in the script's title as a commit interval of All, so it
  // must be stored as a value and not as NULL.
  o.m_nCommitInterval = 0;
  o.m_bKeepWorkFiles = true;
  StoreGenSyncScriptRow(o, r);
  EXPECT_EQ(r.ind_rows_per_insert_stmt, SQL_NULL_DATA);
  GENSYNCSCRIPT back(DBMSTYPE::Postgres);
  LoadGenSyncScriptRow(r, kAllFacts, back);
  // Apply in compare mode returns 1 when the sets agree. It does not look at the line end, so that
  // option needs the check of its own on the next line.
  EXPECT_EQ(back.Apply(o, GENSYNCSCRIPT::APPLY_COMPARE_ONLY), 1);
  EXPECT_EQ(back.m_pEndl, &ENDL::LF);
  EXPECT_EQ(back.m_nRowsPerInsert, static_cast<uint64_t>(-1));
}

// Apply returns 1 for equal sets and 0 for different ones. Without the compare-only flag it also
// copies, but still returns the outcome of the comparison made before the copy.
TEST(GenSyncScriptOptions, ApplyComparesThenCopies) {
  GENSYNCSCRIPT a(DBMSTYPE::Postgres), b(DBMSTYPE::Postgres);
  // The two folders differ in case alone and count as the same folder in this comparison.
  a.SetOutputFolder("/Work/X");
  b.SetOutputFolder("/work/x");
  b.m_bTran = false;
  b.m_nCommitInterval = 9;  // not compared while the other set's transactions are off
  b.m_pEndl = &ENDL::LF;   // never compared
  EXPECT_EQ(a.Apply(b, GENSYNCSCRIPT::APPLY_COMPARE_ONLY), 1);
  b.m_pFK = &FKCONSTRAINT::DisableIfNecessary;
  b.m_bKeepWorkFiles = !a.m_bKeepWorkFiles;
  EXPECT_EQ(a.Apply(b, GENSYNCSCRIPT::APPLY_COMPARE_ONLY), 0);
  EXPECT_EQ(a.m_pFK, &FKCONSTRAINT::None) << "comparing copies nothing";
  // The return value is 0 because the sets differed on entry, although they agree once the call is
  // done; the same call repeated at the end therefore returns 1.
  EXPECT_EQ(a.Apply(b, 0), 0);
  EXPECT_EQ(a.m_pFK, &FKCONSTRAINT::DisableIfNecessary);
  EXPECT_EQ(a.m_bKeepWorkFiles, b.m_bKeepWorkFiles);
  EXPECT_EQ(a.Apply(b, 0), 1);
}

// Separators, colons, wildcards and control characters each become one underscore, so <a|b>?*"
// with its eight characters gives _a_b____. A name that is just dots gets an underscore in front,
// a leading dash is replaced, and an empty name becomes a single underscore so that it still names
// a folder. Bytes of UTF-8 letters pass unchanged.
TEST(GenSyncScriptOptions, FolderNamesNeverClimbOut) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Sales", "Sales"},     {"..", "_.."},          {".", "_."},      {"", "_"},
      {"a/../b", "a_.._b"},   {"-rf", "_rf"},         {"C:\\x", "C__x"}, {"<a|b>?*\"", "_a_b____"},
      {"t\nx", "t_x"},        {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(GenSyncFolderName(c.in), c.out) << c.in;

  tlytest::TempDir docs;
  namespace fs = std::filesystem;
  // The last argument asks for the folder to be created. Whatever the two hostile names turn into,
  // each must become exactly one level, so two steps up from the result lead back to the base.
  const std::string p = GetDefaultSyncWorkFolder(docs.Path(), "../..", "/etc", true);
  const fs::path base = fs::path(docs.Path()) / "Tallymatch" / "SyncScript";
  EXPECT_EQ(fs::path(p).parent_path().parent_path(), base.lexically_normal());
  EXPECT_TRUE(fs::is_directory(p));
  // With false the path is just worked out; nothing may appear on disk.
  const std::string q = GetDefaultSyncWorkFolder(docs.Path(), "ds", "node", false);
  EXPECT_EQ(q, (base / "ds" / "node").lexically_normal().string());
  EXPECT_FALSE(fs::exists(q));
}

// ---- the joined script ------------------------------------------------------------------------------

class TreeSyncScriptTest : public ::testing::Test {
 protected:
  // Fixed comment style and LF line ends make the output comparable byte by byte. The script and
  // the work files share one temporary folder, and the work files are kept.
  TreeSyncScriptTest() : m_o(DBMSTYPE::Postgres) {
    m_o.m_pComment = &COMMENTSTYLE::Dash;
    m_o.m_pEndl = &ENDL::LF;
    m_o.SetOutputFolder(m_dir.Path());
    m_o.m_strOutputPath = "out.sql";
    m_o.m_bKeepWorkFiles = true;
  }
  // Fills slot 1, the inserts, and writes the body as that slot's work file. The count is
  // independent of the body: the summary prints the number given here and does not count
  // statements, so a body of P; can go with a count of 3.
  tagSyncScriptResult Result(const std::string& table, uint64_t ins, const std::string& body) {
    tagSyncScriptResult r;
    r.table = r.sortName = table;
    r.count[1] = ins;
    r.file[1] = m_dir.Write(table + "_ins.sql", body);
    return r;
  }
  // The second argument is an index into the results passed to Write; -1 means that the item has
  // no result.
  static tagSyncScriptSection Section(const std::string& name, int32_t result) {
    return {name, &SyncOp(), result, false};
  }
  static const SYNCDATAOP& SyncOp() { return SYNCDATAOP::InsUpd; }
  std::string Read(const std::string& name) { return m_dir.Read(name); }

  tlytest::TempDir m_dir;
  GENSYNCSCRIPT m_o;
};

const char* const kSep = "-- -----------------------------------------------------------------------------";

TEST_F(TreeSyncScriptTest, JoinsWorkFilesInTheGivenOrderWithTitleAndSummary) {
  std::vector<tagSyncScriptResult> results = {Result("c", 1, "insert into c values (1);"),
                                              Result("g", 2, "insert into g values (1);\ninsert into g values (2);"),
                                              Result("p", 3, "P;")};
  std::vector<tagSyncScriptSection> order = {Section("g", 1), Section("p", 2), Section("c", 0)};
  COstrelTreeSyncScript w(m_o);
  ASSERT_EQ(w.Write(order, results, "Thu 17 Dec 2026 00:00:00"), 0);
  // The subtraction is unsigned, so a text longer than its column would wrap to a huge length and
  // throw; the texts given to pad and rpad have to fit.
  auto pad = [](std::string s, size_t n) { return s + std::string(n - s.size(), ' '); };
  auto rpad = [](std::string s) { return std::string(10 - s.size(), ' ') + s; };
  // The body follows the sections, g, p, c, while the summary lists c, g, p. Each copied file is
  // followed by one empty line though the files end without a line end. A table row is 43
  // characters of name, three counts of 10 and one blank, 74 in all; a zero count prints as blank,
  // and 2 + 3 + 1 gives the total 6.
  const std::string expected =
      std::string(kSep) + "\n" + "-- " + pad("Generated Sync Script", 74) + "\n" + "-- " + pad("Database Name:", 20) +
      pad(DBMSTYPE::Postgres.GetShortName(), 54) + "\n" + "-- " + pad("Trailing blanks:", 20) + pad("kept", 54) +
      "\n" + "-- " + pad("Created on:", 20) +
      pad("Thu 17 Dec 2026 00:00:00", 54) + "\n" + kSep + "\n\n" +
      "insert into g values (1);\ninsert into g values (2);\n\n" + "P;\n\n" + "insert into c values (1);\n\n" + kSep +
      "\n" + "-- " + pad("Generated Sync Script Summary", 74) + "\n" + "-- " + std::string(74, ' ') + "\n" + "-- " +
      pad("Table", 43) + rpad("Delete") + rpad("Insert") + rpad("Update") + " \n" + kSep + "\n" + "-- " +
      pad("c", 43) + rpad(" ") + rpad("1") + rpad(" ") + " \n" + "-- " + pad("g", 43) + rpad(" ") + rpad("2") +
      rpad(" ") + " \n" + "-- " + pad("p", 43) + rpad(" ") + rpad("3") + rpad(" ") + " \n" + kSep + "\n" + "-- " +
      pad("Total 3", 43) + rpad(" ") + rpad("6") + rpad(" ") + " \n" + kSep;
  EXPECT_EQ(Read("out.sql"), expected);
  // The script is built in out.tmp, which is gone once out.sql holds the result.
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.tmp")));
}

// One item that failed (a text key against integer keys) takes nothing
// from the others: the script is written with every other item's
// statements, the failed one's placeholder names its error, and the run
// fails.
TEST_F(TreeSyncScriptTest, AFailedItemGetsAPlaceholderNamingItsErrorAndTheOthersAreWritten) {
  // An earlier output exists, and the new script has to take its place even though the run returns
  // -1.
  m_dir.Write("out.sql", "previous");
  m_o.m_pComment = &COMMENTSTYLE::MultiLine;
  m_o.m_bTran = true;
  m_o.m_nCommitInterval = 0;
  std::vector<tagSyncScriptResult> results = {Result("g", 1, "G;"), Result("p", 1, "P;")};
  // The work file of p exists and could be copied, but its failed result keeps P; out of the
  // script.
  results[1].result = -1;
  // The text holds a comment end and a line break. In the script the first is split into * / and
  // the second becomes a blank, so the whole error stays inside its one-line comment.
  results[1].error = "Key value 'x1' is not a number */ drop table g;\nsecond line";
  // This item reports success with one insert, so the failure comes up only when its work file is
  // to be copied.
  tagSyncScriptResult gone = Result("c", 1, "C;");
  gone.file[1] = m_dir.File("missing_ins.sql");
  results.push_back(gone);
  std::vector<tagSyncScriptSection> order = {Section("g", 0), Section("p", 1), Section("c", 2), Section("x", -1)};
  COstrelTreeSyncScript w(m_o);
  EXPECT_EQ(w.Write(order, results, "now"), -1);
  EXPECT_TRUE(w.HasErrors());
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.tmp")));
  const std::string tmp = Read("out.sql");
  EXPECT_NE(tmp.find("/* Error:              Key value 'x1' is not a number * / drop table g; second line */"),
            std::string::npos)
      << tmp;
  EXPECT_EQ(tmp.find("P;"), std::string::npos) << tmp;
  EXPECT_NE(tmp.find("G;"), std::string::npos) << "the item that did not fail";
  const std::string sep = "/*" + std::string(76, '-') + "*/";
  EXPECT_NE(tmp.find("/* Commit Interval:    All"), std::string::npos) << tmp;
  EXPECT_NE(tmp.find("\n\n" + sep + "\n/* Place Holder for:   p" + std::string(53, ' ') + " */\n/* Statements Type:    insert/update"),
            std::string::npos)
      << tmp;
  EXPECT_NE(tmp.find("Statements Type:    Insert statements"), std::string::npos) << "the missing work file";
  EXPECT_NE(tmp.find("Place Holder for:   x"), std::string::npos) << "no result at all";
  // The failure text takes the place of the three count columns, 30 characters wide, so the frame
  // on the right stays aligned.
  EXPECT_NE(tmp.find("/* p" + std::string(42, ' ') + "failed" + std::string(24, ' ') + "  */"), std::string::npos) << tmp;
  EXPECT_NE(tmp.find("/* c" + std::string(42, ' ') + "failed to copy workfile       "), std::string::npos);
  // The total covers the three results, of which p and c failed. The section x has no result and
  // is in neither number.
  EXPECT_NE(tmp.find("Total 3 (2 failed)"), std::string::npos);
  EXPECT_LT(tmp.find("G;"), tmp.find("Place Holder for:   p"));
}

TEST_F(TreeSyncScriptTest, ByteOrderMarksAndEncodings) {
  m_o.SetEncoding(ENCODING::UTF8WithBOM);
  const std::string bom = "\xEF\xBB\xBF";
  // BB; is three bytes long, just like the mark. Skipping three bytes without looking at them
  // first would lose the whole statement.
  std::vector<tagSyncScriptResult> results = {Result("a", 1, bom + "A;"), Result("b", 1, "BB;")};
  COstrelTreeSyncScript w(m_o);
  ASSERT_EQ(w.Write({Section("a", 0), Section("b", 1)}, results, "now"), 0);
  const std::string out = Read("out.sql");
  EXPECT_EQ(out.rfind(bom, 0), 0u);
  EXPECT_EQ(out.find(bom, 1), std::string::npos) << "one mark, at the start";
  EXPECT_NE(out.find("\n\nA;\n\nBB;\n\n"), std::string::npos) << "a work file without a mark loses nothing";

  // UTF-16: the framing is written in the output's encoding, not as 8-bit text.
  GENSYNCSCRIPT wide = m_o;
  wide.SetEncoding(ENCODING::UTF16LE);
  const std::string wbom = "\xFF\xFE";
  // The length is passed because the literal holds zero bytes, at the first of which a plain C
  // string would end.
  std::vector<tagSyncScriptResult> wr = {Result("w", 1, wbom + std::string("W\0;\0", 4))};
  COstrelTreeSyncScript ww(wide);
  ASSERT_EQ(ww.Write({Section("w", 0)}, wr, "now"), 0);
  const std::string wout = Read("out.sql");
  EXPECT_EQ(wout.rfind(wbom + std::string("-\0-\0", 4), 0), 0u);
  // The work file's own mark is gone and the line ends around the statement take two bytes each. A
  // single-byte line end would shift all text after it, which the even size checked next also
  // guards against.
  EXPECT_NE(wout.find(std::string("\n\0\n\0W\0;\0\n\0\n\0", 12)), std::string::npos);
  EXPECT_EQ(wout.size() % 2, 0u);
}

// A work file that is also the file being written would be read while it grows, so Write refuses
// it with -1 and leaves no out.tmp behind. The same writer then succeeds, so a failed run doesn't
// carry over into the next.
TEST_F(TreeSyncScriptTest, RefusesAWorkFileThatIsTheOutputAndHonoursAStop) {
  std::vector<tagSyncScriptResult> results = {Result("a", 1, "A;")};
  results[0].file[1] = m_dir.File("out.tmp");
  COstrelTreeSyncScript w(m_o);
  EXPECT_EQ(w.Write({Section("a", 0)}, results, "now"), -1);
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.tmp")));
  // Exact comparison: a name differing in case is another file on this system.
  results[0].file[1] = m_dir.Write("OUT.tmp", "A;");
  EXPECT_EQ(w.Write({Section("a", 0)}, results, "now"), 0);

  std::vector<tagSyncScriptResult> two = {Result("a", 1, "A;"), Result("b", 1, "B;")};
  int asked = 0;
  // The stop says yes from the third question on: the first comes before section a, the second
  // during the copy of A; and the third before section b, so B; is not written. The canceled
  // script stays in out.tmp, with a closing note and no summary.
  EXPECT_EQ(w.Write({Section("a", 0), Section("b", 1)}, two, "now", [&] { return ++asked > 2; }),
            COstrelTreeSyncScript::CANCELED);
  const std::string tmp = Read("out.tmp");
  EXPECT_NE(tmp.find("\n\n-- Generate sync script canceled by user"), std::string::npos) << tmp;
  EXPECT_EQ(tmp.find("Summary"), std::string::npos);
  EXPECT_EQ(tmp.find("B;"), std::string::npos);
}

// The scripts of one key broken for a cycle, as its engine hands them out.
class KeyScripts : public COstrelScriptAs {
 public:
  explicit KeyScripts(const std::string& table) : m_strTable(table) {}
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return 0; }
  // The text depends on the kind alone, so one engine serves for both ends of the script: for
  // table b it gives a drop of b_fk at the break and an add at the restore.
  std::string GetScriptText(const SCRIPTAS_TYPE& kind) const override {
    return "alter table " + m_strTable + (kind.IsRestore() ? " add" : " drop") + " constraint " + m_strTable +
           "_fk;\n";
  }

 private:
  std::string m_strTable;
};

// Keys broken for a cycle frame the items: their break statements after the
// title, their restore statements after the last item, one empty line
// around each section. A run canceled part way restores them all the same:
// the script never leaves a key broken.
TEST_F(TreeSyncScriptTest, BrokenKeysFrameTheItemsAndAreRestoredAfterACancel) {
  KeyScripts b("b"), c("c");
  tagSyncScriptKeyBreak keys;
  // The engines are held by address, so b and c have to outlive the calls to Write.
  keys.engines = {&b, &c};
  keys.breakKind = &FKCONSTRAINT::DropIfNecessary.GetScriptAsType(0);
  keys.restoreKind = &FKCONSTRAINT::DropIfNecessary.GetScriptAsType(1);
  // Starts at the separator that closes the title, so the match also proves that nothing stands
  // between the title and the break statements.
  const std::string broken =
      std::string(kSep) + "\n\n-- Break foreign key constraint cycles\nalter table b drop constraint b_fk;\n"
      "alter table c drop constraint c_fk;\n\nA;\n\n";
  const std::string restored =
      "-- Restore foreign key constraint cycles\nalter table b add constraint b_fk;\n"
      "alter table c add constraint c_fk;";
  struct Case {
    const char* what;
    int stopAt;  // the stop answers yes from this question on; 0 never
    int32_t rc;
    std::string after;  // what follows the items
    const char* file;
  } cases[] = {
      {"whole run", 0, 0, "B;\n\n" + restored + "\n\n" + kSep, "out.sql"},
      // Asked before each section and each chunk of a copy: the third ask is b's section.
      {"canceled", 3, COstrelTreeSyncScript::CANCELED, restored + "\n\n-- Generate sync script canceled by user",
       "out.tmp"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<tagSyncScriptResult> results = {Result("a", 1, "A;"), Result("b", 1, "B;")};
    int asked = 0;
    COstrelTreeSyncScript w(m_o);
    // With stopAt 0 the && ends early: nothing is counted and the answer stays no. Otherwise the
    // answer remains yes once the limit is reached, however often Write asks again.
    EXPECT_EQ(w.Write({Section("a", 0), Section("b", 1)}, results, "now",
                      [&] { return k.stopAt && ++asked >= k.stopAt; }, &keys),
              k.rc);
    const std::string out = Read(k.file);
    EXPECT_NE(out.find(broken + k.after), std::string::npos) << out;
    // Looks for a second restore heading after the first, since a cancel must not add the restore
    // section on top of the regular one.
    EXPECT_EQ(out.find("-- Restore", out.find("-- Restore") + 1), std::string::npos) << "restored once: " << out;
  }
}

// A table is ambiguous when its short name belongs to more than one full name. Here t stands for
// a.t and b.t; u appears twice with the same full name and is one table, and T is a different name
// because case counts.
TEST(TreeSyncScriptAmbiguity, SameNamedTablesInTwoSchemasAreListed) {
  const std::vector<std::pair<std::string, std::string>> objects = {
      {"t", "a.t"}, {"t", "b.t"}, {"u", "a.u"}, {"T", "c.T"}, {"u", "a.u"}};
  const std::vector<std::string> amb = COstrelTreeSyncScript::FindAmbiguousTables(objects);
  ASSERT_EQ(amb, (std::vector<std::string>{"a.t", "b.t"}));
  const std::string msg = COstrelTreeSyncScript::AmbiguousTablesMessage(amb);
  EXPECT_NE(msg.find("List of 2 ambiguious items:\na.t\nb.t"), std::string::npos) << msg;
  EXPECT_TRUE(COstrelTreeSyncScript::FindAmbiguousTables({{"t", "a.t"}, {"T", "b.T"}}).empty());
}

}  // namespace
