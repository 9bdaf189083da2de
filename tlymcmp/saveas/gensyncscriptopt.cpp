/*
 * Compares, copies, loads and stores the options of a sync script, and works out the default
 * folder for its work files. A database row holds a value and an indicator for each column, and
 * small helpers translate between that pair and the plain members of the options object. Loading
 * also narrows the options to what the target reports it can do, while storing writes the object
 * as it stands. The defaults are written into a row, not an object, so they take effect once that
 * row is loaded. Coded options are held as pointers to shared vocabulary entries, so copying one
 * copies an address and comparing two compares addresses.
 */
#include "tlymcmp/saveas/gensyncscriptopt.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <strings.h>
#include <system_error>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/syncvocab.h"

// The sync script flag is added to whatever the caller passes, so the base sees it even with the
// default flags of 0.
GENSYNCSCRIPT::GENSYNCSCRIPT(const DBMSTYPE& dbms, uint32_t flags) : SAVEAS_SQL_BASE(dbms, flags | FLAG_SYNC_SCRIPT) {}

const char* GENSYNCSCRIPT::GetFormatLabel() const { return UPDATESTYPE::SyncScript.GetLabel(); }

namespace {

// Update-type ids: delete, insert, update.
constexpr int kGenSyncDel = 0, kGenSyncIns = 1, kGenSyncUpd = 2;

// Walks one option: compares it and, unless only comparing, copies it.
struct GenSyncApplyWalk {
  // Selects between two walks: true stops at the first difference and changes nothing, false runs
  // to the end and copies as it goes.
  bool compareOnly;
  // Stays set once a difference was met, because after a copy the two sides are equal again and
  // could no longer tell.
  bool differs = false;
  // The result means "carry on", not "equal": it is false just for a difference found while only
  // comparing. A caller that wants to know about equality has to read differs after the walk.
  template <typename T>
  bool Step(T& mine, const T& theirs) {
    if (mine == theirs) return true;
    differs = true;
    if (compareOnly) return false;
    mine = theirs;
    return true;
  }
  // Options the base keeps behind accessors.
  template <typename T, typename Set>
  bool StepVia(const T& mine, const T& theirs, Set set) {
    // Identity stands for equality here, so both accessors must return references to the shared
    // vocabulary entries; two equal copies at different addresses would count as a difference.
    if (&mine == &theirs) return true;
    differs = true;
    if (compareOnly) return false;
    set(theirs);
    return true;
  }
  // Paths that differ only in letter case count as equal, so "/Work/A" against "/work/a" is no
  // difference and the copy keeps its own spelling. The sizes are compared first because
  // strncasecmp looks at no more than the given length: without that check "/work" would match
  // "/work/a".
  bool StepPath(const std::string& mine, const std::string& theirs, const std::function<void(const std::string&)>& set) {
    if (mine.size() == theirs.size() && strncasecmp(mine.c_str(), theirs.c_str(), mine.size()) == 0) return true;
    differs = true;
    if (compareOnly) return false;
    set(theirs);
    return true;
  }
};

bool GenSyncIsNull(SQLLEN ind) { return ind == SQL_NULL_DATA; }

// Gives NULL and the empty code the same form, an empty string, so callers need just one test on
// the first character. The buffer is not read when the indicator says NULL, as it may hold
// anything then. The pointer leads into the row, which must outlive its use.
template <size_t N>
const char* GenSyncCode(SQLLEN ind, const char (&cd)[N]) {
  return GenSyncIsNull(ind) ? "" : cd;
}

// NULL reads as off, and any non-zero number as on, so both 1 and -1 switch the option on.
bool GenSyncSwitch(SQLLEN ind, int16_t v) { return !GenSyncIsNull(ind) && v != 0; }

// A null pointer is stored as an empty string, not as NULL. Text that does not fit is cut to N - 1
// characters plus the terminator: with N = 4, "ABCDE" becomes "ABC". SQL_NTS tells the driver to
// find the length by that terminator.
template <size_t N>
void GenSyncSetCode(SQLLEN& ind, char (&cd)[N], const char* value) {
  std::snprintf(cd, N, "%s", value ? value : "");
  ind = SQL_NTS;
}

template <size_t N>
void GenSyncSetText(SQLLEN& ind, char (&buf)[N], const std::string& value) {
  std::snprintf(buf, N, "%s", value.c_str());
  ind = SQL_NTS;
}

// A zero indicator just marks the value as not NULL; a fixed-size number needs no length.
void GenSyncSetSwitch(SQLLEN& ind, int16_t& v, bool on) {
  v = on ? 1 : 0;
  ind = 0;
}

// A negative count means "not set" and becomes NULL, with the buffer zeroed so that no old number
// stays behind. Zero is a real value and is stored as such.
void GenSyncSetCount(SQLLEN& ind, int32_t& v, int64_t value) {
  if (value < 0) {
    v = 0;
    ind = SQL_NULL_DATA;
  } else {
    v = static_cast<int32_t>(value);
    ind = 0;
  }
}

}  // namespace

// The go flag chains the steps: once one returns false, the later ones are not evaluated. That
// happens only in a compare-only call, so a copying call visits the whole chain even after
// differences.
int GENSYNCSCRIPT::Apply(const GENSYNCSCRIPT& o, uint32_t flags) {
  GenSyncApplyWalk w{(flags & APPLY_COMPARE_ONLY) != 0};
  bool go = true;
  for (int i = 0; i < 3 && go; ++i) go = w.Step(m_bUpd[i], o.m_bUpd[i]);
  go = go && w.Step(m_nRowsPerInsert, o.m_nRowsPerInsert);
  go = go && w.StepVia(GetEncoding(), o.GetEncoding(), [&](const ENCODING& v) { SetEncoding(v); });
  go = go && w.Step(m_pStmtSep, o.m_pStmtSep);
  go = go && w.Step(m_pComment, o.m_pComment);
  go = go && w.StepVia(GetRTrimSpace(), o.GetRTrimSpace(), [&](const RTRIMSPACE& v) { SetRTrimSpace(v); });
  go = go && w.StepVia(GetNillIsNull(), o.GetNillIsNull(), [&](const NILLISNULL& v) { SetNillIsNull(v); });
  go = go && w.StepVia(GetZeroIsNull(), o.GetZeroIsNull(), [&](const ZEROISNULL& v) { SetZeroIsNull(v); });
  go = go && w.StepVia(GetInsertNulls(), o.GetInsertNulls(), [&](const INSERTNULLS& v) { SetInsertNulls(v); });
  go = go && w.Step(m_pQuote, o.m_pQuote);
  go = go && w.Step(m_pIdCase, o.m_pIdCase);
  go = go && w.Step(m_pFK, o.m_pFK);
  // The key choice matters only to statements that look up existing rows. If `o` generates inserts
  // alone, a different key is neither reported nor copied.
  if (go && (o.m_bUpd[kGenSyncDel] || o.m_bUpd[kGenSyncUpd])) go = w.Step(m_pWclKey, o.m_pWclKey);
  go = go && w.Step(m_bOneLine, o.m_bOneLine);
  go = go && w.Step(m_bTrimZeros, o.m_bTrimZeros);
  go = go && w.Step(m_bSchemaPrefix, o.m_bSchemaPrefix);
  go = go && w.Step(m_bTran, o.m_bTran);
  // The interval has no meaning without transactions. With m_bTran off in `o`, intervals of 100
  // and 500 count as equal, and a copying call leaves this object at 100.
  if (go && o.m_bTran) go = w.Step(m_nCommitInterval, o.m_nCommitInterval);
  go = go && w.Step(m_bKeepWorkFiles, o.m_bKeepWorkFiles);
  go = go && w.StepPath(GetOutputFolder(), o.GetOutputFolder(), [&](const std::string& v) { SetOutputFolder(v); });
  go = go && w.StepPath(m_strOutputPath, o.m_strOutputPath, [&](const std::string& v) { m_strOutputPath = v; });
  return w.differs ? 0 : 1;
}

void LoadGenSyncScriptRow(const tagGenSyncScriptRow& r, const tagGenSyncTargetFacts& facts, GENSYNCSCRIPT& o) {
  o.m_bUpd[kGenSyncDel] = GenSyncSwitch(r.ind_gen_delete_ind, r.gen_delete_ind);
  o.m_bUpd[kGenSyncIns] = GenSyncSwitch(r.ind_gen_insert_ind, r.gen_insert_ind);
  o.m_bUpd[kGenSyncUpd] = GenSyncSwitch(r.ind_gen_update_ind, r.gen_update_ind);
  // A NULL count means "no limit": the all-ones value, never what the buffer
  // happened to hold.
  o.m_nRowsPerInsert = GenSyncIsNull(r.ind_rows_per_insert_stmt) ? static_cast<uint64_t>(-1)
                                                                 : static_cast<uint64_t>(static_cast<int64_t>(r.rows_per_insert_stmt));
  // The code pointers taken from here on are tested for an empty first character, so NULL and an
  // empty column both lead to the fallback named on the same line.
  const char* enc = GenSyncCode(r.ind_encoding_cd, r.encoding_cd);
  o.SetEncoding(*enc ? ENCODING::GetFromCD(enc) : ENCODING::UTF8);
  o.m_pEndl = &ENDL::GetFromCD(GenSyncCode(r.ind_endl_cd, r.endl_cd));
  o.m_bOneLine = GenSyncSwitch(r.ind_one_line_per_stmt_ind, r.one_line_per_stmt_ind);
  const char* sep = GenSyncCode(r.ind_stmtsep_cd, r.stmtsep_cd);
  o.m_pStmtSep = *sep ? &STMTSEP::GetFromCD(sep) : &STMTSEP::SemiColon;
  const char* cs = GenSyncCode(r.ind_comment_style_cd, r.comment_style_cd);
  o.m_pComment = *cs ? &COMMENTSTYLE::GetFromCD(cs) : &COMMENTSTYLE::Dash;
  const char* dtm = GenSyncCode(r.ind_dtmliteral_cd, r.dtmliteral_cd);
  o.m_pDtmLiteral = *dtm ? &DTMLITERAL::GetFromCD(dtm) : &DTMLITERAL::Character;
  o.m_bTrimZeros = GenSyncSwitch(r.ind_rtrim_insig_zero_ind, r.rtrim_insig_zero_ind);
  const char* rt = GenSyncCode(r.ind_rtrimspace_cd, r.rtrimspace_cd);
  // Unset, blanks go only where the comparison ignores them: a script then
  // leaves the target as a direct synchronise does.
  o.SetRTrimSpace(*rt ? RTRIMSPACE::GetFromCD(rt) : RTRIMSPACE::ComparisonSetting);
  o.SetNillIsNull(NILLISNULL::GetFromCD(GenSyncCode(r.ind_nillisnull_cd, r.nillisnull_cd)));
  o.SetZeroIsNull(ZEROISNULL::GetFromCD(GenSyncCode(r.ind_zeroisnull_cd, r.zeroisnull_cd)));
  const char* in = GenSyncCode(r.ind_insertnulls_cd, r.insertnulls_cd);
  o.SetInsertNulls(*in ? INSERTNULLS::GetFromCD(in) : INSERTNULLS::Yes);
  // A stored "on" has no effect when the target does not allow schema names in such statements.
  o.SetSchemaPrefix(facts.schemaInDml && GenSyncSwitch(r.ind_schem_prefix_ind, r.schem_prefix_ind));
  const char* q = GenSyncCode(r.ind_quoteident_cd, r.quoteident_cd);
  // A stored quoting style needs a quote character to work with; if the target reports none, the
  // choice falls back to IfNecessary.
  o.m_pQuote = (facts.identQuoteChar && *q) ? &QUOTEIDENTIFIER::GetFromCD(q) : &QUOTEIDENTIFIER::IfNecessary;
  const char* ic = GenSyncCode(r.ind_identcase_cd, r.identcase_cd);
  o.m_pIdCase = *ic ? &IDENTIFIERCASE::GetFromCD(ic) : &IDENTIFIERCASE::Lower;
  o.m_pFK = &FKCONSTRAINT::GetFromCD(GenSyncCode(r.ind_fk_constraint_cd, r.fk_constraint_cd));
  const UPD_WCL_KEY& key = UPD_WCL_KEY::GetFromCD(GenSyncCode(r.ind_upd_wcl_key_cd, r.upd_wcl_key_cd));
  // NONE is not kept as a key choice: it is replaced by the comparison key, so m_pWclKey points to
  // a usable entry after loading.
  o.m_pWclKey = key == UPD_WCL_KEY::NONE ? &UPD_WCL_KEY::CMPKEY : &key;
  // Without transaction support both settings are dropped, whatever the row holds. Storing the
  // object afterwards therefore writes the switch as off and the interval as NULL.
  o.m_bTran = facts.transactions && GenSyncSwitch(r.ind_tran_ind, r.tran_ind);
  o.m_nCommitInterval = (facts.transactions && !GenSyncIsNull(r.ind_commit_interval)) ? r.commit_interval : -1;
  o.m_bKeepWorkFiles = GenSyncSwitch(r.ind_keep_work_file_ind, r.keep_work_file_ind);
  // A NULL path leaves the object's current path untouched, unlike the options above, which are
  // overwritten in either case.
  if (!GenSyncIsNull(r.ind_work_folder_path)) o.SetOutputFolder(r.work_folder_path);
  if (!GenSyncIsNull(r.ind_output_file_path)) o.m_strOutputPath = r.output_file_path;
}

// Codes are read through the option pointers without a check, so none of them may be null.
void StoreGenSyncScriptRow(const GENSYNCSCRIPT& o, tagGenSyncScriptRow& r) {
  GenSyncSetSwitch(r.ind_gen_delete_ind, r.gen_delete_ind, o.m_bUpd[kGenSyncDel]);
  GenSyncSetSwitch(r.ind_gen_insert_ind, r.gen_insert_ind, o.m_bUpd[kGenSyncIns]);
  GenSyncSetSwitch(r.ind_gen_update_ind, r.gen_update_ind, o.m_bUpd[kGenSyncUpd]);
  // The unlimited value is all ones and does not fit the 32-bit column. Anything above INT32_MAX
  // is passed on as -1 and so stored as NULL, which loading turns back into all ones; a count of
  // 500 is stored unchanged.
  GenSyncSetCount(r.ind_rows_per_insert_stmt, r.rows_per_insert_stmt,
                  o.m_nRowsPerInsert > static_cast<uint64_t>(INT32_MAX) ? -1 : static_cast<int64_t>(o.m_nRowsPerInsert));
  GenSyncSetCode(r.ind_encoding_cd, r.encoding_cd, o.GetEncoding().GetCD());
  GenSyncSetCode(r.ind_endl_cd, r.endl_cd, o.m_pEndl->GetCD());
  GenSyncSetSwitch(r.ind_one_line_per_stmt_ind, r.one_line_per_stmt_ind, o.m_bOneLine);
  GenSyncSetCode(r.ind_stmtsep_cd, r.stmtsep_cd, o.m_pStmtSep->GetCD());
  GenSyncSetCode(r.ind_comment_style_cd, r.comment_style_cd, o.m_pComment->GetCD());
  GenSyncSetCode(r.ind_dtmliteral_cd, r.dtmliteral_cd, o.m_pDtmLiteral->GetCD());
  GenSyncSetSwitch(r.ind_rtrim_insig_zero_ind, r.rtrim_insig_zero_ind, o.m_bTrimZeros);
  GenSyncSetCode(r.ind_rtrimspace_cd, r.rtrimspace_cd, o.GetRTrimSpace().GetCD());
  GenSyncSetCode(r.ind_nillisnull_cd, r.nillisnull_cd, o.GetNillIsNull().GetCD());
  GenSyncSetCode(r.ind_zeroisnull_cd, r.zeroisnull_cd, o.GetZeroIsNull().GetCD());
  GenSyncSetCode(r.ind_insertnulls_cd, r.insertnulls_cd, o.GetInsertNulls().GetCD());
  GenSyncSetSwitch(r.ind_schem_prefix_ind, r.schem_prefix_ind, o.IsSchemaPrefix());
  GenSyncSetCode(r.ind_quoteident_cd, r.quoteident_cd, o.m_pQuote->GetCD());
  GenSyncSetCode(r.ind_identcase_cd, r.identcase_cd, o.m_pIdCase->GetCD());
  GenSyncSetCode(r.ind_fk_constraint_cd, r.fk_constraint_cd, o.m_pFK->GetCD());
  GenSyncSetCode(r.ind_upd_wcl_key_cd, r.upd_wcl_key_cd, o.m_pWclKey->GetCD());
  GenSyncSetSwitch(r.ind_tran_ind, r.tran_ind, o.m_bTran);
  // An interval too large for the column is stored as NULL, the same as a negative one, rather
  // than being cut to its low 32 bits.
  GenSyncSetCount(r.ind_commit_interval, r.commit_interval,
                  o.m_nCommitInterval > INT32_MAX ? -1 : o.m_nCommitInterval);
  GenSyncSetSwitch(r.ind_keep_work_file_ind, r.keep_work_file_ind, o.m_bKeepWorkFiles);
  GenSyncSetText(r.ind_work_folder_path, r.work_folder_path, o.GetOutputFolder());
  GenSyncSetText(r.ind_output_file_path, r.output_file_path, o.m_strOutputPath);
}

// These starting values differ in places from what loading puts in for a NULL column: comments
// start as MultiLine here but fall back to Dash there, and the key starts as PKIFAVAIL but falls
// back to CMPKEY.
void FillDefaultGenSyncScriptRow(tagGenSyncScriptRow& r, int64_t commitInterval, const std::string& workFolder,
                                 const std::string& outputPath) {
  GenSyncSetSwitch(r.ind_gen_delete_ind, r.gen_delete_ind, true);
  GenSyncSetSwitch(r.ind_gen_insert_ind, r.gen_insert_ind, true);
  GenSyncSetSwitch(r.ind_gen_update_ind, r.gen_update_ind, true);
  GenSyncSetCount(r.ind_rows_per_insert_stmt, r.rows_per_insert_stmt, 1);
  GenSyncSetCode(r.ind_encoding_cd, r.encoding_cd, ENCODING::UTF8.GetCD());
  GenSyncSetCode(r.ind_endl_cd, r.endl_cd, ENDL::GetDefault().GetCD());
  GenSyncSetSwitch(r.ind_one_line_per_stmt_ind, r.one_line_per_stmt_ind, false);
  GenSyncSetCode(r.ind_stmtsep_cd, r.stmtsep_cd, STMTSEP::SemiColon.GetCD());
  GenSyncSetCode(r.ind_comment_style_cd, r.comment_style_cd, COMMENTSTYLE::MultiLine.GetCD());
  GenSyncSetCode(r.ind_dtmliteral_cd, r.dtmliteral_cd, DTMLITERAL::Character.GetCD());
  GenSyncSetSwitch(r.ind_rtrim_insig_zero_ind, r.rtrim_insig_zero_ind, true);
  GenSyncSetCode(r.ind_rtrimspace_cd, r.rtrimspace_cd, RTRIMSPACE::ComparisonSetting.GetCD());
  GenSyncSetCode(r.ind_nillisnull_cd, r.nillisnull_cd, NILLISNULL::No.GetCD());
  GenSyncSetCode(r.ind_zeroisnull_cd, r.zeroisnull_cd, ZEROISNULL::No.GetCD());
  // Setting the indicator is enough to leave a code unset, since loading ignores the buffer then;
  // this one is loaded as INSERTNULLS::Yes.
  r.ind_insertnulls_cd = SQL_NULL_DATA;
  GenSyncSetSwitch(r.ind_schem_prefix_ind, r.schem_prefix_ind, false);
  GenSyncSetCode(r.ind_quoteident_cd, r.quoteident_cd, QUOTEIDENTIFIER::IfNecessary.GetCD());
  GenSyncSetCode(r.ind_identcase_cd, r.identcase_cd, IDENTIFIERCASE::Lower.GetCD());
  r.ind_fk_constraint_cd = SQL_NULL_DATA;
  GenSyncSetCode(r.ind_upd_wcl_key_cd, r.upd_wcl_key_cd, UPD_WCL_KEY::PKIFAVAIL.GetCD());
  GenSyncSetSwitch(r.ind_tran_ind, r.tran_ind, false);
  GenSyncSetCount(r.ind_commit_interval, r.commit_interval, commitInterval);
  GenSyncSetSwitch(r.ind_keep_work_file_ind, r.keep_work_file_ind, false);
  GenSyncSetText(r.ind_work_folder_path, r.work_folder_path, workFolder);
  GenSyncSetText(r.ind_output_file_path, r.output_file_path, outputPath);
}

std::string GenSyncFolderName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  // strchr also finds the terminating zero of its list, hence the extra test on c; a zero byte is
  // still replaced, by the control character test. The unsigned type keeps bytes from 0x80 up out
  // of that test, so UTF-8 text passes unchanged: "a/b:c" becomes "a_b_c".
  for (unsigned char c : name) out += (std::strchr("\\/:*?\"<>|", c) && c) || c < 0x20 ? '_' : static_cast<char>(c);
  // Dots alone would name this folder or its parent; a leading "-" reads as an
  // option to the tools a user may run on the path.
  if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "_" + out;
  // Runs after the prefix step, when the string has at least one character, so out[0] exists. "-x"
  // becomes "_x", and ".." has already become "_..".
  if (out[0] == '-') out[0] = '_';
  return out;
}

// Builds the path one level at a time, parents first, because create_directory makes a single
// folder and needs its parent to exist. A failed level is reported and the walk goes on, so the
// caller gets a path that may not exist.
std::string GetDefaultSyncWorkFolder(const std::string& documents, const std::string& dataSource,
                                     const std::string& node, bool create) {
  namespace fs = std::filesystem;
  fs::path p(documents);
  auto level = [&](const std::string& part, bool make) {
    p /= part;
    std::error_code ec;
    // The path has already grown by this point, so a level that is not to be created still appears
    // in the result.
    if (!make || fs::is_directory(p, ec)) return;
    // create_directory also returns false when the folder exists already, for instance because
    // another process made it since the test above. Only a path that is still no folder counts as
    // a failure.
    if (!fs::create_directory(p, ec) && !fs::is_directory(p)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Faild to create folder %1!s!", {p.string()}) + ": " +
                                                     ec.message(),
                                   "Create Folder", 2, "GetDefaultWorkFolderPath");
    }
  };
  // An empty part stands for the documents folder itself, which is created when missing. It leaves
  // a trailing separator at most, and the next level follows that directly.
  level("", true);
  level("Tallymatch", true);
  level("SyncScript", true);
  // Cleaning the name matters for the path too: appending a part that starts with "/" would
  // replace everything built so far, and ".." would climb out of the folder.
  level(GenSyncFolderName(dataSource), create);
  level(GenSyncFolderName(node), create);
  return p.lexically_normal().string();
}
