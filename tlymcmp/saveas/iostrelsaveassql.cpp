/*
 * Writes selected rows as a script of insert, update or delete statements for a target DBMS, to a
 * stream or a file. A statement writer prepares its columns, enters the write semaphore, writes
 * the opening if nothing has been written so far, loops over the items and ends in ConcludeRun,
 * which releases the semaphore. The record behind o.Info() holds the rows written, the rows since
 * the last commit, the open transaction and the open insert statement, so a later inline call can
 * carry on the same script. Line ends are mostly owed rather than written: one piece notes them on
 * the stream and the next one settles them.
 */
#include "tlymcmp/saveas/iostrelsaveassql.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "qvcom/base/qvdatetime.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/saveas/saveasfile.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

namespace {

// A bit in a positive status. Negative values are errors, and -1 has this bit set as well, so the
// sign has to be tested before the bit.
constexpr int32_t kSqlCanceled = 4096;

// A run with no worker thread has a null pointer here and cannot be stopped.
bool SqlStopped(CQVThread* t) { return t && t->IsStopSignaled(); }

// A literal a number column may carry bare: digits, one point, an exponent.
bool IsPlainNumber(const std::string& t) {
  // The scan takes as much as the grammar allows and the last line asks whether that was the whole
  // text: "-.5", "5." and "1.5e+3" pass, while "1,5" stops at the comma and "NaN" at its first
  // letter.
  size_t i = 0, n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  // Digits before and after the point share one count, so either side may be empty but not both:
  // "." and "-" fail.
  size_t digits = 0;
  while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (!digits) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    // An exponent needs digits of its own: "1e" and "1e+" are refused.
    size_t e = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++e;
    if (!e) return false;
  }
  return i == n;
}

const char* SqlStmtDesc(const SAVEAS_FORMAT& f) { return f.GetShortDesc(); }

// Enters the write semaphore of a run on the current worker: 0 entered, else
// the status the run returns at once.
int32_t SqlEnterRun(const SAVEAS_SQL& o, CQVThread*& thread) {
  // The caller gets the thread through the reference, and it can be null.
  thread = CQVThread::GetWorkerThread();
  const int32_t entered = o.EnterSemaphore(thread);
  // A run turned away here has not entered, so callers return at once and skip ConcludeRun, which
  // would release the semaphore. Other positive results count as entered.
  if (entered < 0 || (entered > 0 && (entered & kSqlCanceled))) return entered;
  errno = 0;  // a write error reports the system error: none from before
  return 0;
}

}  // namespace

// Per-column facts of one statement writer's run, built once.
struct IOstrelSaveAsSQL::tagCols {
  // The lists run in parallel: index k is the position in m_vCols, not the column number. Code
  // that adds a column has to add to each of them.
  std::vector<uint32_t> m_vCols;
  std::vector<std::string> m_vNames;  // as written
  std::vector<std::string> m_vPlain;  // unquoted, for messages
  std::vector<tagLiteralDelim> m_vDelim;
  std::vector<tagValueFlag> m_vRules;
  // True where an insert names the column even if the row's value is null.
  std::vector<bool> m_vInsertNull;
};

// ---- framing --------------------------------------------------------------------------------------

// The dash line begins with a blank: MySQL reads "--" as a comment only
// before a blank or a control character.
const char* const IOstrelSaveAsSQLCom::SEPLINE[2] = {
    " -----------------------------------------------------------------------------",
    "----------------------------------------------------------------------------"};

// Label and text are padded to fixed widths so that the end marks of block comments line up.
// Styles that run to the line end have no end mark, and none is written.
void IOstrelSaveAsSQLCom::TitleLine(std::ostream& os, const COMMENTSTYLE& style, const std::string& label,
                                 const std::string& info) {
  os << style.GetStart() << ' ' << Pad(label, cchTitleLabel) << Pad(info, cchTitleInfo);
  if (style.HasEnd()) os << ' ' << style.GetEnd();
  os << myendl;
}

void IOstrelSaveAsSQLCom::TitleLine(std::ostream& os, const COMMENTSTYLE& style, const std::string& whole) {
  os << style.GetStart() << ' ' << Pad(whole, cchTitle);
  if (style.HasEnd()) os << ' ' << style.GetEnd();
  os << myendl;
}

void IOstrelSaveAsSQL::SaveAsSQLWriteTitle(std::ostream& os, const SAVEAS_SQL& o, const std::string& table,
                                           uint64_t interval) {
  const COMMENTSTYLE& cs = o.GetCommentStyle();
  // Two line ends leave an empty line above the title. At the top of a stream nothing is owed and
  // the title starts on the first line.
  if (os.iword(osflag::needendl)) os << myendl << myendl;
  os << SQLCOMMENT(cs, SepLine(cs), false) << myendl;
  if (!o.IsCombinedMultiUpdType() && !o.IsFolderLevel())
    TitleLine(os, cs, "Database Name:", o.GetDBMS().GetShortName());
  TitleLine(os, cs, "Table:", table);
  const char* desc = SqlStmtDesc(o.GetFormat());
  // The two counts differ when the run is limited: 500 selected items with 100 effective ones give
  // "first 100 of 500".
  const uint64_t count = o.GetItemCount(), eff = o.GetEffectiveItemCount();
  std::string start;
  if (o.IsInline() && o.IsCombinedMultiUpdType())
    start = QVFormatMessage("Start of %1!s! (first %2!d! of %3!d!)", {desc, eff, count});
  else if (o.IsInline())
    start = QVFormatMessage("Start of %1!s! (inline)", {desc});
  else if (count == eff)
    start = QVFormatMessage("Start of %1!s! (%2!d!)", {desc, eff});
  else
    start = QVFormatMessage("Start of %1!s! (first %2!d! of %3!d!)", {desc, eff, count});
  TitleLine(os, cs, start);
  // Interval 0 means no commits in between, so the whole run is one transaction, shown as "All".
  if (o.IsTran()) TitleLine(os, cs, "Commit Interval:", interval ? std::to_string(interval) : std::string("All"));
  if (!o.IsFolderLevel()) TitleLine(os, cs, "Created on:", CQVDateTime().GetText('c'));
  // The last separator has no line end of its own. WriteOpening notes the owed ones right after
  // the title.
  os << SQLCOMMENT(cs, SepLine(cs), false);
}

// The number shown is m_nWritten, which also counts update rows that had no column to set and so
// produced no statement.
void IOstrelSaveAsSQL::SaveAsSQLWriteFooter(std::ostream& os, const SAVEAS_SQL_ANC& o, const UPDTYPE& type,
                                            const tagSaveAsSQLInfo& info) {
  const COMMENTSTYLE& cs = o.GetCommentStyle();
  if (os.iword(osflag::needendl)) os << myendl;
  os << SQLCOMMENT(cs, SepLine(cs), false) << myendl;
  TitleLine(os, cs, "Table:", o.m_strTable);
  const char* desc = type.GetSQLStmtTypeDesc();
  TitleLine(os, cs,
            info.m_nWritten ? QVFormatMessage("End of %1!s! (%2!d!)", {desc, static_cast<uint64_t>(info.m_nWritten)})
                            : QVFormatMessage("End of %1!s! (None)", {desc}));
  os << SQLCOMMENT(cs, SepLine(cs), false);
}

void IOstrelSaveAsSQL::SaveAsSQLWriteCanceled(std::ostream& os, const SAVEAS_SQL_BASE& o) {
  os << SQLCOMMENT(o.GetCommentStyle(), "Task was canceled by user", true);
}

// The result is never null. An empty text means the target has no statement to begin a
// transaction.
const char* IOstrelSaveAsSQLCom::GetBeginTranText(const DBMSTYPE& dbms) {
  const char* t = dbms.GetBeginTran();
  // Without a begin every statement of the family commits on its own.
  if ((!t || !*t) && dbms.GetGroup().Is(DBMSGroup::MySQL)) return "start transaction";
  return t ? t : "";
}

// Callers pass m_bTranOpen as begun, so the record follows what was really written. A target
// without a begin text is no error: the result is 0 and begun stays false.
int32_t IOstrelSaveAsSQLCom::SaveAsSQLBeginTran(std::ostream& os, const SAVEAS_SQL_BASE& o, bool& begun) {
  begun = false;
  const char* text = GetBeginTranText(o.GetDBMS());
  if (!*text) return 0;
  begun = true;
  os << tagWriteEndl{-1, *o.m_pEndl} << text << *o.m_pStmtSep << tagSetNeedEndl{2};
  return 0;
}

// A finished batch passes 0 as the result; ConcludeTran passes -1 after a cancel.
int32_t IOstrelSaveAsSQLCom::SaveAsSQLEndTran(std::ostream& os, const SAVEAS_SQL_BASE& o, int16_t result) {
  os << tagWriteEndl{2, *o.m_pEndl} << o.GetDBMS().GetEndTran(result) << *o.m_pStmtSep << tagSetNeedEndl{2};
  return 0;
}

namespace {

template <class Engine>
int32_t WriteScriptOf(std::ostream& os, const SAVEAS_SQL_BASE& o, const std::vector<Engine*>& engines,
                      const CQVTr* ds, const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason) {
  // The reason is recognised by its address, so callers must pass the shared BREAKFKTYPE objects;
  // a copy of Cycle would be treated as a self reference.
  const bool cycle = &reason == &BREAKFKTYPE::Cycle;
  const char* what = kind.IsRestore() ? (cycle ? "Restore foreign key constraint cycles" : "Restore self reference")
                                      : (cycle ? "Break foreign key constraint cycles" : "Break self reference");
  os << tagWriteEndl{2, *o.m_pEndl} << SQLCOMMENT(o.GetCommentStyle(), what, true);
  // Schema statements go in a transaction only where the target keeps them
  // in one with the data.
  bool begun = false;
  // SQL_TC_ALL is ODBC's answer for drivers whose transactions may mix schema and data statements.
  // Without a connection the question cannot be asked and the script goes without a transaction.
  if (o.IsTran() && ds && ds->GetSQLTxnCapable() == SQL_TC_ALL) {
    // Lowering the owed line ends to one puts the begin statement directly below the comment. If
    // the target has no begin text, the earlier number is put back so that the layout stays as it
    // was.
    const long pending = os.iword(osflag::needendl);
    if (pending) os.iword(osflag::needendl) = 1;
    IOstrelSaveAsSQLCom::SaveAsSQLBeginTran(os, o, begun);
    if (!begun) os.iword(osflag::needendl) = pending;
  }
  for (Engine* e : engines) {
    // Null entries in the list are skipped.
    if (!e) continue;
    // The script's own last line end is left to the layout: one empty line
    // after the section, none between the engines' statements.
    std::string text = e->GetScriptText(kind);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    os << tagWriteEndl{-1, *o.m_pEndl} << text << tagSetNeedEndl{1};
  }
  os << tagSetNeedEndl{2};
  int32_t r = 0;
  // The stream is checked once after all engines, as a stream that has failed stays failed.
  if (!os.good()) {
    CQVMsg::Get().GetLastError(QVFormatMessage("Error writing %1!s! script", {what}).c_str(), nullptr, 0,
                               "WriteScript");
    r = -1;
  }
  // The end statement is also attempted after a write error, so each begin written here is paired.
  if (begun) IOstrelSaveAsSQLCom::SaveAsSQLEndTran(os, o, 0);
  return r;
}

}  // namespace

int32_t IOstrelSaveAsSQLCom::WriteScript(std::ostream& os, const SAVEAS_SQL_BASE& o,
                                         const std::vector<const COstrelScriptAs*>& engines, const CQVTr* ds,
                                         const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason) {
  return WriteScriptOf(os, o, engines, ds, kind, reason);
}

int32_t IOstrelSaveAsSQL::SaveAsSQLWriteSelfRefScript(std::ostream& os, const SAVEAS_SQL_ANC& o, bool after) {
  // Nothing to break or restore counts as success, so WriteOpening and ConcludeRun can call this
  // without asking first.
  if (!o.IsSelfRefScriptApplicable()) return 0;
  // The connection only serves to decide about a transaction. It may be null: the script is still
  // written, and there is nothing to release.
  CQVTr* tr = SaveAsSQLAcquireConnection(o);
  const int32_t r = WriteScript(os, o, *o.GetScriptAs(), tr, o.m_pFKConstraint->GetScriptAsType(after ? 1 : 0),
                                BREAKFKTYPE::SelfReference);
  if (tr) SaveAsSQLReleaseConnection(o, tr);
  return r;
}

void IOstrelSaveAsSQL::ConcludeTran(std::ostream& os, tagSaveAsSQLInfo& info, const SAVEAS_SQL_BASE& o,
                                    bool canceled) {
  // A transaction begun with nothing in it yet is closed too: a script
  // never ends inside a transaction of its own making.
  if (info.m_nSinceCommit > 0 || info.m_bTranOpen) SaveAsSQLEndTran(os, o, canceled ? -1 : 0);
  // Both fields are cleared together, so a second call finds nothing open and writes nothing. The
  // same holds right after a commit at the interval: no empty transaction is closed.
  info.m_nSinceCommit = 0;
  info.m_bTranOpen = false;
}

// Sets up the session that the later statements count on, so it has to come before them. Targets
// outside the groups tested here get no pre-script.
int32_t IOstrelSaveAsSQLCom::SaveAsSQLWritePreScript(std::ostream& os, const SAVEAS_SQL_BASE& o) {
  const DBMSTYPE& d = o.GetDBMS();
  // The empty line is written only when something stands above, so a pre-script at the top of a
  // stream starts on its first line.
  auto blank = [&] {
    if (os.iword(osflag::needendl)) os << myendl << myendl;
  };
  if (d.GetGroup().Is(DBMSGroup::SQLServer) || d.Is(DBMSTYPE::ASE)) {
    if (o.m_pQuote == &QUOTEIDENTIFIER::No) return 0;
    blank();
    // With this setting off the server reads text in double quotes as a string and not as a name.
    os << "set quoted_identifier on" << *o.m_pStmtSep << tagSetNeedEndl{2};
  } else if (d.GetGroup().Is(DBMSGroup::MySQL)) {
    // A UTF-8 script says so whatever the client's own character set: with
    // its default (utf8mb3) the first character of four bytes would stop the
    // script part way.
    if (&o.GetEncoding() != &ENCODING::UTF16LE) {
      blank();
      os << "set names utf8mb4" << *o.m_pStmtSep << tagSetNeedEndl{2};
    }
    // Added to the session's mode rather than replacing it: strict mode
    // stays, and backslashes in literals are plain characters.
    blank();
    // concat_ws skips nulls, and nullif makes an empty mode null: an empty mode becomes
    // 'NO_BACKSLASH_ESCAPES' with no leading comma, and 'ANSI_QUOTES' becomes
    // 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES'. The value writers rely on this line when they choose
    // their literal flags.
    os << "set session sql_mode = concat_ws(',', nullif(@@session.sql_mode, ''), 'NO_BACKSLASH_ESCAPES')"
       << *o.m_pStmtSep << tagSetNeedEndl{2};
  }
  return 0;
}

// ---- columns and values ------------------------------------------------------------------------------

tagLiteralDelim IOstrelSaveAsSQL::GetLiteralDelim(int16_t type, const DBMSTYPE& target, const DTMLITERAL& dtm) {
  tagLiteralDelim d;
  // Binary types are settled first, each in the target's own form. The bytes 0A FF become '\x0AFF'
  // for PostgreSQL, 0x0AFF for SQL Server and X'0AFF' elsewhere. The text itself must come without
  // a prefix, which GetTextFlags asks for.
  if (IsBinary(type)) {
    if (target.GetGroup().Is(DBMSGroup::Postgres)) {
      d.m_strPrefix = "'\\x";
      d.m_strSuffix = "'";
    } else if (target.GetGroup().Is(DBMSGroup::SQLServer)) {
      d.m_strPrefix = "0x";
    } else {
      d.m_strPrefix = "X'";
      d.m_strSuffix = "'";
    }
    return d;
  }
  // SQLite has no timestamp type and compares stored texts character by character, so
  // '10:00:00.500' and '10:00:00.5' would not be equal. Both the ODBC 3 and the ODBC 2 type code
  // are tested.
  d.m_bTrimFraction = target.Is(DBMSTYPE::SQLite) && (type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP);
  // Bits are left out and get quotes: PostgreSQL takes '1' for a boolean but refuses a bare 1.
  // Types that are both number and date interval are quoted only when date literals are to be
  // written as characters.
  if (IsNumber(type) && type != SQL_BIT && !(IsDateTimeInterval(type) && dtm.Is(DTMLITERAL::Character))) {
    d.m_bNumber = true;
    return d;
  }
  d.m_strPrefix = d.m_strSuffix = "'";
  return d;
}

uint32_t IOstrelSaveAsSQL::GetTextFlags(const SAVEAS_SQL_BASE& o) {
  // Quotes inside a value are counted because the text will stand in a quoted literal. Binary text
  // comes without a prefix because GetLiteralDelim supplies it.
  uint32_t f = GETTEXT::NO_FORMAT | GETTEXT::COUNT_SINGLE_QUOTE | GETTEXT::USE_VALUE_MAP | GETTEXT::BINARY_NO_PREFIX;
  if (o.m_bTrimZeros) f |= GETTEXT::RTRIM_ZERO;
  if (o.GetFlags() & SAVEAS_ANC::FLAG_SYNC_SCRIPT) f |= GETTEXT::SYNC_SCRIPT;
  return f;
}

std::string IOstrelSaveAsSQL::GetOutputColName(CQVTr& tr, const std::string& name, const SAVEAS_SQL_BASE& o) {
  const DBMSTYPE& d = tr.GetDBMSType();
  // A plain name can stand unquoted: it is regular, no keyword, and not on the dialect's list of
  // names that need quotes. A column called "select" fails the keyword test and is quoted even
  // with the option set to No.
  const bool plain = !name.empty() && d.IsRegularIdentifier(name) && !tr.IsKeyWord(name.c_str()) &&
                     !qvdialect::IsMustQuoteIdentifier(tr.GetDBMSTypePtr(), name.c_str());
  // A name the target cannot read bare is quoted whatever the option says.
  const QUOTEIDENTIFIER& q = (!plain && o.m_pQuote == &QUOTEIDENTIFIER::No) ? QUOTEIDENTIFIER::IfNecessary : *o.m_pQuote;
  std::string out;
  tr.GetIdentifierName(out, name.c_str(), q, *o.m_pIdCase);
  // A name that needed quotes and came back unchanged was not quoted at all.
  if (!plain && !out.empty() && out == name) {
    // The target has no identifier quote: the name cannot be written.
    out.clear();
  }
  if (out.empty() || out.size() < name.size() || std::memchr(name.data(), 0, name.size()))
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Column name " + name + " cannot be written as an identifier",
                                 "SQL Identifier", 0, "GetOutputColName");
  // An empty string is the sign of failure. PrepareCols then refuses the run, while WriteOpening
  // goes on as if there were no identity column.
  return out.size() < name.size() ? std::string() : out;
}

size_t IOstrelSaveAsSQL::GetColDelimiters(std::vector<tagLiteralDelim>& out, const std::vector<uint32_t>& cols,
                                          const SAVEAS_SQL& o) {
  out.clear();
  // Two sides are in play: GetID() is the side whose columns the statement names, GetValueSide()
  // the side the values are read from. The literal form follows the type of the value first and is
  // then corrected for the column that receives it.
  const uint32_t side = o.GetID();
  for (uint32_t c : cols) {
    tagLiteralDelim d = GetLiteralDelim(SaveAsSQLGetColDataType(o.GetValueSide(), c), o.GetDBMS(), *o.m_pDtmLiteral);
    // A number bound for a text column is written as text: SQLite would
    // keep it as a number of 15 digits, PostgreSQL refuses an integer for
    // its booleans (which its driver describes as text).
    if (d.m_bNumber && side != o.GetValueSide() && IsChar(SaveAsSQLGetColDataType(side, c))) {
      // With different sides, an integer 42 meant for a text column is written as '42'.
      // m_bNumberText keeps the origin, so that the SQLite flag can still be chosen when the value
      // is written.
      d.m_bNumber = false;
      d.m_bNumberText = true;
      d.m_strPrefix = d.m_strSuffix = "'";
    }
    out.push_back(std::move(d));
  }
  return out.size();
}

// The result is a position in cols, not a column number; 0xFFFFFFFF means that none is an identity
// column.
uint32_t IOstrelSaveAsSQL::GetIdentityColIndex(const std::vector<uint32_t>& cols, uint32_t side) {
  for (size_t i = 0; i < cols.size(); ++i)
    if (IsSaveAsSQLIdentityCol(side, cols[i])) return static_cast<uint32_t>(i);
  return 0xFFFFFFFFu;
}

bool IOstrelSaveAsSQL::HasUnicodeCol(const std::vector<uint32_t>& cols, uint32_t side) {
  return std::any_of(cols.begin(), cols.end(), [&](uint32_t c) { return IsWideChar(SaveAsGetColDataType(side, c)); });
}

bool IOstrelSaveAsSQL::HasUnicodeColX(const std::vector<uint32_t>& cols, uint32_t side) {
  // The owner maps a column of the options' side to its partner when asked
  // for the other side's type.
  return std::any_of(cols.begin(), cols.end(),
                     [&](uint32_t c) { return IsWideChar(SaveAsSQLGetColDataType(side ^ 1, c)); });
}

// The output keeps the order of the candidates. SaveAsSQLUpdDel depends on that when it matches
// the two lists in one pass.
size_t IOstrelSaveAsSQL::SaveAsSQLGetUpdateListCols(uint64_t item, const std::vector<uint32_t>& candidates,
                                                    std::vector<uint32_t>& out, uint32_t side) {
  out.clear();
  for (uint32_t c : candidates)
    if (IsSaveAsSQLUpdateListCol(item, c, side)) out.push_back(c);
  return out.size();
}

// Runs before the semaphore is entered and before any output, so a column name that cannot be
// written stops the run with nothing written. False means no connection or at least one such name.
bool IOstrelSaveAsSQL::PrepareCols(tagCols& out, const std::vector<uint32_t>& cols, const SAVEAS_SQL& o, bool insert,
                                   bool where) {
  out = tagCols();
  out.m_vCols = cols;
  // The rules have to be filled before the loop below, which changes them by index.
  GetColValueFlag(out.m_vRules, cols, o);
  const uint32_t side = o.GetID();
  GetColDelimiters(out.m_vDelim, cols, o);
  for (size_t i = 0; i < cols.size(); ++i) {
    // Right trimming for where clause columns is switched on for the where list only; the same
    // column in a set list keeps its own rule.
    if (where) {
      const RTRIMSPACE& rt = o.GetRTrimSpace();
      if (rt.Is(RTRIMSPACE::WhereClauseColumns)) out.m_vRules[i].m_bRTrimSpace = true;
    }
    // Yes keeps nulls for each column, No for none, and other settings ask the column itself. For
    // updates and deletes the entry is false.
    const INSERTNULLS& in = o.GetInsertNulls();
    out.m_vInsertNull.push_back(insert && (in.Is(INSERTNULLS::Yes) ||
                                           (!in.Is(INSERTNULLS::No) && SaveAsGetInsertNullsIfSetting(side, cols[i]))));
  }
  CQVTr* tr = SaveAsSQLAcquireConnection(o);
  if (!tr) return false;
  bool ok = true;
  for (uint32_t c : cols) {
    std::string plain;
    SaveAsSQLGetColName(plain, side, c);
    std::string name = GetOutputColName(*tr, plain, o);
    // The loop goes on after a bad name, so each one is reported and the lists stay equally long.
    ok = ok && !name.empty();
    out.m_vPlain.push_back(plain);
    out.m_vNames.push_back(name);
  }
  // The connection is given back on success and on failure alike.
  SaveAsSQLReleaseConnection(o, tr);
  return ok;
}

int32_t IOstrelSaveAsSQL::WriteValue(std::ostream& os, const SAVEAS_SQL& o, uint32_t side, uint64_t item,
                                     uint32_t column, const tagLiteralDelim& delim, const std::string& name,
                                     GETTEXT& gt, const char* caption, bool& isNull) {
  // The buffer is shared by the columns of a row, so the setting is made anew for each value;
  // otherwise one column's trimming would carry over to the next.
  gt.SetRTrimZero(o.m_bTrimZeros || delim.m_bTrimFraction);
  if (RenderWhole([&](GETTEXT& g) { return SaveAsSQLGetText(side, item, column, g); }, gt, m_nTruncated, caption,
                  name) != 0)
    return -1;  // a value is never written cut
  isNull = gt.IsNULL();
  // These point into the caller's delim, which outlives the call. In a number column 12.5 is
  // written bare, while a text such as NaN gets quotes, since bare it would be read as a name.
  const char* prefix = delim.m_strPrefix.c_str();
  const char* suffix = delim.m_strSuffix.c_str();
  // A number column's value that is not a plain number is written as text.
  if (delim.m_bNumber && !isNull && !IsPlainNumber(SaveAsRenderedText(gt))) prefix = suffix = "'";
  // The session reads backslashes as characters (the MySQL pre-script says so).
  uint32_t flags = GETTEXT::GetSQLLiteralFlags(o.GetDBMS(), false);
  // SQLite's text column of numeric affinity reads the text as a number.
  if (delim.m_bNumberText && (flags & GETTEXT::SQL_LITERAL_SQLITE_REAL)) flags |= GETTEXT::SQL_LITERAL_SQLITE_NUMBER_TEXT;
  return gt.WriteSQLLiteral(os, prefix, suffix, flags);
}

// Ties the statement to one item by joining a test for each where column with "and". The caller
// has already written the word "where" and made sure that the list is not empty.
int32_t IOstrelSaveAsSQL::WriteWhereClause(std::ostream& os, uint64_t item, const SAVEAS_SQL& o, GETTEXT& gt,
                                           const tagCols& cols) {
  const char* caption = o.IsCopyAs() ? "Copy as SQL Where Clause Write Error" : "Save as SQL Where Clause Write Error";
  const std::string sep = o.GetSEP();
  for (size_t i = 0; i < cols.m_vCols.size(); ++i) {
    if (i) os << " and" << sep;
    // A fresh rule takes over right trimming and nothing else. The column's other value rules are
    // left out of the comparison.
    tagValueFlag rule;
    rule.m_bRTrimSpace = cols.m_vRules[i].m_bRTrimSpace;
    gt.SetValueFlags(rule);
    gt.SetRTrimZero(o.m_bTrimZeros || cols.m_vDelim[i].m_bTrimFraction);
    if (RenderWhole([&](GETTEXT& g) { return SaveAsSQLGetText(o.GetValueSide(), item, cols.m_vCols[i], g); }, gt,
                    m_nTruncated, caption, cols.m_vPlain[i]) != 0)
      return -1;
    // In SQL "= null" is never true, so a null needs "is null" to match its row.
    if (gt.IsNULL()) {
      os << cols.m_vNames[i] << " is null";
      continue;
    }
    os << cols.m_vNames[i] << " = ";
    const tagLiteralDelim& d = cols.m_vDelim[i];
    const char* prefix = d.m_strPrefix.c_str();
    const char* suffix = d.m_strSuffix.c_str();
    // The same choice as in WriteValue: a number column's text that is no plain number is quoted.
    // Keep the two in step, or set lists and where clauses would write one value in two ways.
    if (d.m_bNumber && !IsPlainNumber(SaveAsRenderedText(gt))) prefix = suffix = "'";
    uint32_t flags = GETTEXT::GetSQLLiteralFlags(o.GetDBMS(), false);
    if (d.m_bNumberText && (flags & GETTEXT::SQL_LITERAL_SQLITE_REAL)) flags |= GETTEXT::SQL_LITERAL_SQLITE_NUMBER_TEXT;
    // Both the writer's result and the stream are asked, so a failed write ends the run at this
    // column.
    if (gt.WriteSQLLiteral(os, prefix, suffix, flags) != 0 || !os.good()) {
      SaveAsReportWriteError(caption,
                             QVFormatMessage("Error writing column %1!s!, itemID %2!d!", {cols.m_vPlain[i], item}),
                             "SaveAsSQLWriteWhereClause");
      return -1;
    }
  }
  return 0;
}

// ---- statement writers ------------------------------------------------------------------------------

void IOstrelSaveAsSQL::WriteOpening(std::ostream& os, const SAVEAS_SQL& o) {
  // The order matters: title, session settings, breaking the self reference, identity insert on,
  // and the row transaction last. ConcludeRun undoes these steps in reverse.
  tagSaveAsSQLInfo& info = o.Info();
  SaveAsSQLWriteTitle(os, o, o.m_strTable.empty() ? std::string("<table_name>") : o.m_strTable,
                      o.GetEffectiveCommitInterval());
  os << tagSetNeedEndl{2};
  // A combined output of several statement types does not repeat the session settings and the self
  // reference script for each type.
  if (!o.IsCombinedMultiUpdType()) {
    if (!o.IsFolderLevel()) SaveAsSQLWritePreScript(os, o);
    SaveAsSQLWriteSelfRefScript(os, o, false);
    // An inline run restores it only when its output ends.
    info.m_bSelfRefBroken = o.IsSelfRefScriptApplicable();
  }
  if (o.GetFormat().Is(SAVEAS_FORMAT::SQLInsert)) {
    // The record can outlive a run, so an old name is cleared first. ConcludeRun takes a name left
    // here as the sign that identity insert may have to be switched off.
    info.m_strIdentityCol.clear();
    if (HasIdentityCol(o.m_vColumns, o.GetID())) {
      // Without a connection the name stays empty, and neither the statement to switch identity
      // insert on nor the one to switch it off is written.
      if (CQVTr* tr = SaveAsSQLAcquireConnection(o)) {
        std::string plain;
        SaveAsSQLGetColName(plain, o.GetID(), GetIdentityCol(o.m_vColumns, o.GetID()));
        info.m_strIdentityCol = GetOutputColName(*tr, plain, o);
        SaveAsSQLReleaseConnection(o, tr);
      }
    }
    if (!info.m_strIdentityCol.empty() && o.GetDBMS().IsIdentityInsertInit()) {
      std::string sql;
      o.GetDBMS().GetIdentityInsertSQL(sql, o.m_strTable.c_str(), info.m_strIdentityCol.c_str(), true);
      os << tagWriteEndl{-1, *o.m_pEndl} << sql << *o.m_pStmtSep << tagSetNeedEndl{2};
    }
  }
  if (o.IsTran()) SaveAsSQLBeginTran(os, o, info.m_bTranOpen);
  os << tagWriteEndl{-1, *o.m_pEndl};
}

int32_t IOstrelSaveAsSQL::ConcludeRun(std::ostream& os, const SAVEAS_SQL& o, bool failed, bool canceled) {
  tagSaveAsSQLInfo& info = o.Info();
  // An inline run leaves the transaction, the identity setting and the broken self reference open,
  // because a later call may add rows to the same script.
  if (!o.IsInline()) {
    // The transaction is closed before the statements below, so they stand outside it.
    if (o.IsTran()) ConcludeTran(os, info, o, canceled);
    if (o.GetFormat().Is(SAVEAS_FORMAT::SQLInsert) && !info.m_strIdentityCol.empty() &&
        o.GetDBMS().IsIdentityInsertConclude()) {
      std::string sql;
      o.GetDBMS().GetIdentityInsertSQL(sql, o.m_strTable.c_str(), info.m_strIdentityCol.c_str(), false);
      os << tagWriteEndl{2, *o.m_pEndl} << sql << *o.m_pStmtSep << tagSetNeedEndl{2};
    }
    // What the opening broke is restored, unless the combined output does it
    // once for every type.
    if (!o.IsCombinedMultiUpdType() && SaveAsSQLWriteSelfRefScript(os, o, true) != 0) failed = true;
    info.m_bSelfRefBroken = false;
  }
  // Each path that entered the semaphore has to come through here. That is why the writers leave
  // their loops with break and do not return.
  o.ReleaseSemaphore();
  // Failure outranks cancellation: a run that was canceled and also failed reports -1.
  if (failed) return -1;
  if (!os.good()) {
    CQVMsg::Get().GetLastError(o.GetCaption().c_str(), nullptr, 0, "SaveAsSQL");
    return -1;
  }
  return canceled ? kSqlCanceled : 0;
}

int32_t IOstrelSaveAsSQL::SaveAsSQLUpdDel(std::ostream& os, const SAVEAS_SQL& o, bool update) {
  const char* routine = update ? "SaveAsSQLUpdate" : "SaveAsSQLDelete";
  const std::string caption = o.GetCaption();
  // Without a where clause each statement would hit the whole table, so the run is refused before
  // anything is written.
  if (o.m_vWhereCols.empty()) {
    const char* kind = update ? "update" : "delete";
    std::string text =
        o.IsFolderLevel()
            ? QVFormatMessage(std::string("No where clause column was found for %2!s!. Where clause columns are "
                                          "required for %1!s! as SQL ") + kind + " statements",
                              {o.GetActionDescription(), o.GetTableNameAsLink()})
            : QVFormatMessage(std::string("No where clause column was found. Where clause columns are required for "
                                          "%1!s! as SQL ") + kind + " statements",
                              {o.GetActionDescription()});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, caption.c_str(), 0, routine);
    return -1;
  }
  std::vector<uint32_t> candidates;
  if (update) {
    const bool script = o.GetFlags() & SAVEAS_ANC::FLAG_SYNC_SCRIPT;
    // A column that identifies the row is normally not set as well. A sync script keeps all
    // columns as candidates, because its set list is chosen row by row further down.
    for (uint32_t c : o.m_vColumns)
      if (script || std::find(o.m_vWhereCols.begin(), o.m_vWhereCols.end(), c) == o.m_vWhereCols.end())
        candidates.push_back(c);
    if (candidates.empty()) {
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::ERR,
          QVFormatMessage("No update column. At least one update column in addition to the update where clause "
                          "column(s) is required for %1!s! as an SQL update statement",
                          {o.GetActionDescription()}),
          caption.c_str(), 0, routine);
      return -1;
    }
  }
  // Comes before any output, since later pieces end their lines with the stream's own setting.
  SetStreamEndl(os, *o.m_pEndl);
  tagCols where, set;
  if (!PrepareCols(where, o.m_vWhereCols, o, false, true)) return -1;
  if (update && !PrepareCols(set, candidates, o, false, false)) return -1;
  const std::string sep = o.GetSEP();
  const std::string endl = o.m_pEndl->GetText();
  const std::string table = o.m_strTable.empty() ? std::string("<table_name>") : o.m_strTable;
  // The part that is the same for each statement is built once. A delete's head already ends in
  // "where", while an update's ends in "set" and gets its "where" after the set list.
  const std::string head = update ? "update " + table + endl + "set" + sep : "delete from " + table + endl + "where" + sep;

  CQVThread* thread = nullptr;
  if (const int32_t entered = SqlEnterRun(o, thread)) return entered;
  tagSaveAsSQLInfo& info = o.Info();
  const uint64_t interval = o.GetEffectiveCommitInterval();
  const uint64_t count = o.GetEffectiveItemCount();
  // No rows written yet marks the start of a script; an inline call that follows earlier rows
  // skips the opening and goes to the other branch.
  if (info.m_nWritten == 0) {
    WriteOpening(os, o);
  } else {
    os << tagWriteEndl{o.m_bOneLine && info.m_nSinceCommit ? 1 : 2, *o.m_pEndl};
    // The previous call opens no new transaction after its last row, so a call that continues the
    // script at a batch border begins one here, provided it has rows to write.
    if (o.IsTran() && info.m_nSinceCommit == 0 && interval && count && !info.m_bTranOpen)
      SaveAsSQLBeginTran(os, o, info.m_bTranOpen);
  }
  GETTEXT gt(8192, GetTextFlags(o));
  bool failed = false, canceled = false;
  const bool script = o.GetFlags() & SAVEAS_ANC::FLAG_SYNC_SCRIPT;
  std::vector<uint32_t> setCols;
  for (uint64_t i = 0; i < count && i < o.m_vItems.size(); ++i) {
    // The stop signal is looked at between items only, so a cancel never cuts a statement in two.
    if (SqlStopped(thread)) {
      canceled = true;
      if (!o.IsInline()) SaveAsSQLWriteCanceled(os, o);
      break;
    }
    const uint64_t item = o.m_vItems[i];
    // Holds positions in candidates, which are also the positions in the lists of set. For a
    // delete it stays empty and the set loop below does not run.
    std::vector<size_t> setIdx;
    if (update) {
      if (script) {
        SaveAsSQLGetUpdateListCols(item, candidates, setCols, o.GetID());
        // One pass is enough because both lists have the same order: candidates 2, 5, 7 with 5, 7
        // to set give the positions 1, 2.
        for (size_t k = 0, n = 0; k < candidates.size() && n < setCols.size(); ++k)
          if (candidates[k] == setCols[n]) setIdx.push_back(k), ++n;
      } else {
        for (size_t k = 0; k < candidates.size(); ++k) setIdx.push_back(k);
      }
      if (setIdx.empty()) {
        // The since-commit count stays as it is, because no statement was added to the
        // transaction.
        ++info.m_nWritten;  // nothing of this row to set: counted, not written
        continue;
      }
    }
    os << tagWriteEndl{2, *o.m_pEndl} << head;
    for (size_t n = 0; n < setIdx.size() && !failed; ++n) {
      const size_t k = setIdx[n];
      if (n) os << "," << sep;
      os << set.m_vNames[k] << " = ";
      gt.SetValueFlags(set.m_vRules[k]);
      bool isNull = false;
      if (WriteValue(os, o, o.GetValueSide(), item, set.m_vCols[k], set.m_vDelim[k], set.m_vPlain[k], gt,
                     caption.c_str(), isNull) != 0 ||
          !os.good()) {
        SaveAsReportWriteError(caption.c_str(),
                               "Error writing column " + set.m_vPlain[k] + " for item " + std::to_string(item), routine);
        failed = true;
      }
    }
    // Leaves only the item loop, so that ConcludeRun still releases the semaphore.
    if (failed) break;
    if (update) os << endl << "where" << sep;
    if (WriteWhereClause(os, item, o, gt, where) != 0) {
      failed = true;
      break;
    }
    os << *o.m_pStmtSep;
    ++info.m_nSinceCommit;
    ++info.m_nWritten;
    // With interval 100 and 250 rows, commits follow rows 100 and 200, and ConcludeRun closes the
    // last 50. Interval 0 never commits here.
    if (o.IsTran() && interval && static_cast<uint64_t>(info.m_nSinceCommit) >= interval) {
      SaveAsSQLEndTran(os, o, 0);
      info.m_nSinceCommit = 0;
      info.m_bTranOpen = false;
      // No new transaction after the last row: 200 rows at interval 100 end with the second commit
      // and not with an empty transaction.
      if (i + 1 < count) SaveAsSQLBeginTran(os, o, info.m_bTranOpen);
    }
    if (thread && !o.IsInline()) thread->IncrementDoneCount();
  }
  return ConcludeRun(os, o, failed, canceled);
}

int32_t IOstrelSaveAsSQL::SaveAsSQLUpdate(std::ostream& os, const SAVEAS_SQL& o) { return SaveAsSQLUpdDel(os, o, true); }
int32_t IOstrelSaveAsSQL::SaveAsSQLDelete(std::ostream& os, const SAVEAS_SQL& o) {
  return SaveAsSQLUpdDel(os, o, false);
}

// Packs rows into statements of up to GetRowsPerInsert() rows. The rows of one statement share a
// column list, so unless all nulls are written, a row with other null columns starts a new
// statement.
int32_t IOstrelSaveAsSQL::SaveAsSQLInsert(std::ostream& os, const SAVEAS_SQL& o) {
  SetStreamEndl(os, *o.m_pEndl);
  tagCols cols;
  if (!PrepareCols(cols, o.m_vColumns, o, true, false)) return -1;
  const std::string caption = o.GetCaption();
  const std::string sep = o.GetSEP();
  const std::string endl = o.m_pEndl->GetText();
  const std::string table = o.m_strTable.empty() ? std::string("<table_name>") : o.m_strTable;
  const uint64_t perStmt = o.GetRowsPerInsert();
  const bool nullsYes = o.GetInsertNulls().Is(INSERTNULLS::Yes);
  // A null mask names all columns; otherwise only the marked ones are named, in the order in which
  // the values follow.
  auto headOf = [&](const std::vector<bool>* mask) {
    std::string h = "insert into " + table + endl + "(";
    bool any = false;
    for (size_t k = 0; k < cols.m_vNames.size(); ++k) {
      if (mask && !(*mask)[k]) continue;
      h += (any ? "," + sep : std::string()) + cols.m_vNames[k];
      any = true;
    }
    // A row with no column left still needs a valid list, so the first column is named. It pairs
    // with the single NULL written for such a row below.
    if (!any && !cols.m_vNames.empty()) h += cols.m_vNames[0];
    return h + ")" + endl + "values" + endl;
  };
  // Good for each statement when all nulls are written; otherwise the head is built from the mask
  // of the row that opens the statement.
  const std::string fixedHead = headOf(nullptr);

  CQVThread* thread = nullptr;
  if (const int32_t entered = SqlEnterRun(o, thread)) return entered;
  tagSaveAsSQLInfo& info = o.Info();
  const uint64_t interval = o.GetEffectiveCommitInterval();
  const uint64_t count = o.GetEffectiveItemCount();
  if (info.m_nWritten == 0) WriteOpening(os, o);
  // The probe is only asked whether a value is null, so its small buffer does not matter when a
  // text is longer.
  GETTEXT gt(8192, GetTextFlags(o)), probe(96, GetTextFlags(o));
  std::vector<bool> mask(cols.m_vCols.size(), true), prevMask;
  bool failed = false, canceled = false;
  for (uint64_t i = 0; i < count && i < o.m_vItems.size(); ++i) {
    const uint64_t item = o.m_vItems[i];
    if (SqlStopped(thread)) {
      canceled = true;
      // A statement still open is ended first, so the cancel comment does not land inside a list
      // of rows.
      if (info.m_nRowsInStmt) os << *o.m_pStmtSep;
      info.m_nRowsInStmt = 0;
      if (!o.IsInline()) SaveAsSQLWriteCanceled(os, o);
      break;
    }
    if (!nullsYes) {
      for (size_t k = 0; k < cols.m_vCols.size(); ++k) {
        probe.SetValueFlags(cols.m_vRules[k]);
        SaveAsSQLGetText(o.GetValueSide(), item, cols.m_vCols[k], probe);
        // With columns a, b, c, a null in b leaves the mask at a and c, unless b is set to insert
        // its nulls.
        mask[k] = !probe.IsNULL() || cols.m_vInsertNull[k];
      }
    }
    if (info.m_nRowsInStmt) {
      // With 2 rows per statement, 5 rows of equal shape make statements of 2, 2 and 1. A changed
      // mask closes a statement early, because its column list would no longer fit the values.
      if (static_cast<uint64_t>(info.m_nRowsInStmt) >= perStmt || (!nullsYes && mask != prevMask)) {
        info.m_nRowsInStmt = 0;
        os << *o.m_pStmtSep << tagSetNeedEndl{2};
      } else {
        os << "," << tagSetNeedEndl{1};
      }
      os << tagWriteEndl{-1, *o.m_pEndl};
    }
    // Not an else of the block above, which may just have closed a full statement and set the
    // count to 0.
    if (!info.m_nRowsInStmt) {
      // The next transaction begins only when a further row has arrived, so none is left empty at
      // the end. The very first row is excluded by m_nWritten, as WriteOpening has begun its
      // transaction.
      if (o.IsTran() && info.m_nSinceCommit == 0 && interval && info.m_nWritten > 0 && !info.m_bTranOpen)
        SaveAsSQLBeginTran(os, o, info.m_bTranOpen);
      os << tagWriteEndl{2, *o.m_pEndl} << (nullsYes ? fixedHead : headOf(&mask));
    }
    os << "(";
    bool any = false;
    for (size_t k = 0; k < cols.m_vCols.size() && !failed; ++k) {
      // Skips the same columns as headOf, which keeps names and values paired.
      if (!mask[k]) continue;
      if (any) os << "," << sep;
      any = true;
      gt.SetValueFlags(cols.m_vRules[k]);
      bool isNull = false;
      if (WriteValue(os, o, o.GetValueSide(), item, cols.m_vCols[k], cols.m_vDelim[k], cols.m_vPlain[k], gt,
                     caption.c_str(), isNull) != 0 ||
          !os.good()) {
        SaveAsReportWriteError(caption.c_str(),
                               QVFormatMessage("Error writing column %1!s!, itemID %2!d!", {cols.m_vPlain[k], item}),
                               "SaveAsSQLInsert");
        failed = true;
      }
    }
    if (failed) break;
    if (!any) {
      os << "NULL";
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::WARNING,
          "NULL values for row. Generating an insert NULL row for ItemID " + std::to_string(item) + ".", nullptr, 0,
          "SaveAsSQLInsert");
    }
    os << ")";
    ++info.m_nSinceCommit;
    ++info.m_nRowsInStmt;
    ++info.m_nWritten;
    // The next row is compared with this one to see whether it fits the open statement.
    prevMask = mask;
    // A commit ends the open statement even if it is not full: 50 rows per statement and interval
    // 120 give statements of 50, 50 and 20 rows before the commit.
    if (o.IsTran() && interval && static_cast<uint64_t>(info.m_nSinceCommit) >= interval) {
      info.m_nRowsInStmt = 0;
      os << *o.m_pStmtSep;
      SaveAsSQLEndTran(os, o, 0);
      info.m_nSinceCommit = 0;
      info.m_bTranOpen = false;
    }
    if (thread && !o.IsInline()) thread->IncrementDoneCount();
  }
  // An inline run leaves the statement open on purpose: the next call finds m_nRowsInStmt above 0
  // and goes on with a comma.
  if (!o.IsInline() && info.m_nRowsInStmt) {
    info.m_nRowsInStmt = 0;
    os << *o.m_pStmtSep;
  }
  return ConcludeRun(os, o, failed, canceled);
}

// ---- whole runs ----------------------------------------------------------------------------------------

int32_t IOstrelSaveAsSQL::SaveAsSQL(std::ostream& os, const SAVEAS_SQL& o, const char* file) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  // Pushed and popped in the same call. There must be no return in between, or the worker would
  // keep this run's progress entry.
  if (worker) worker->PushProgressInfo(o.GetEffectiveItemCount(), 0);
  int32_t r;
  if (o.GetFormat().Is(SAVEAS_FORMAT::SQLDelete)) {
    r = SaveAsSQLDelete(os, o);
  } else if (o.GetFormat().Is(SAVEAS_FORMAT::SQLUpdate)) {
    r = SaveAsSQLUpdate(os, o);
  } else if (o.GetFormat().Is(SAVEAS_FORMAT::SQLInsert)) {
    r = SaveAsSQLInsert(os, o);
  } else {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 QVFormatMessage("Save as format %1!s! is not implemented", {o.GetFormatLabel()}),
                                 "Format Error", 0, "SaveAsSQL");
    r = -1;
  }
  if (worker) worker->PopProgressInfo();
  const bool canceled = r > 0 && (r & kSqlCanceled);
  // Each outcome is logged, errors and cancels included, and before the status is reduced to -1,
  // canceled or 0.
  LogSaveAsOutcome(o, r, file, static_cast<uint64_t>(o.Info().m_nWritten));
  if (r < 0) return -1;
  return canceled ? kSqlCanceled : 0;
}

namespace {
// What the save-as thread of one SQL run owns.
struct tagSaveAsSQLJob {
  // Only borrowed: deleting the job does not delete the owner, which has to live until the thread
  // is done.
  IOstrelSaveAsSQL* m_pOwner;
  std::string m_strFile;
  SAVEAS_SQL m_options;
  uint32_t Side() const { return m_options.GetID(); }
};
}  // namespace

int32_t IOstrelSaveAsSQL::SaveAsSQLThread(const std::string& file, const SAVEAS_SQL& o) {
  // The copy keeps a running record of its own.
  auto* job = new tagSaveAsSQLJob{this, file, SAVEAS_SQL(o)};
  // The shared record is let go before the clear below; the other way round the clear would wipe
  // the caller's counts.
  job->m_options.SetInfo(nullptr);
  job->m_options.Info().Clear();
  // The job is handed over together with the function that deletes it, so it must not be used here
  // afterwards.
  return StartSaveAsProc(&SaveAsSQLProc, job, [](void* j) { delete static_cast<tagSaveAsSQLJob*>(j); },
                         "SaveAsSQLThread");
}

uint32_t IOstrelSaveAsSQL::SaveAsSQLProc(void* param) {
  // Calls the version that takes a file name, so the file is opened, written and committed on the
  // save-as thread.
  return RunSaveAsProc<tagSaveAsSQLJob>(
      param, [](tagSaveAsSQLJob& job) { return job.m_pOwner->SaveAsSQL(job.m_strFile, job.m_options); });
}

int32_t IOstrelSaveAsSQL::SaveAsSQL(const std::string& file, const SAVEAS_SQL& o) {
  CSaveAsFile out;
  if (!out.Open(file, o.GetEncoding())) {
    // The system's error is fetched before the message that names the file is added.
    CQVMsg::Get().GetLastError("File Error", nullptr, 0, "SaveAsSQL");
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error opening %1!s! for writing", {file}),
                                 "File Error", 0, "SaveAsSQL");
    return -1;
  }
  const int32_t r = SaveAsSQL(out.Stream(), o, file.c_str());
  // A cancel counts here as well as an error: in both cases the output is abandoned and not
  // committed, and the caller gets the status unchanged.
  if (r != 0) {
    out.Abandon();
    return r;
  }
  // Writing can still fail at this last step, so success is reported only after the commit.
  if (!out.Commit()) {
    CQVMsg::Get().GetLastError("File Error", nullptr, 0, "SaveAsSQL");
    return -1;
  }
  return 0;
}
