// Rows of a comparison written as SQL statements for a target product:
// insert, update and delete statements framed by a comment title, the
// product's pre-script, begin and commit at the commit interval and the
// statement separator. Values are written as literals, each through the one
// escaping function of the converter (GETTEXT::WriteSQLLiteral) with the
// target's literal form; names through the target connection's quoting.
//
// Layout: no statement ends with its own line end; a count of line ends is
// left pending on the stream (osflag::needendl) and written before the next
// output, so statements are separated by one blank line and a script has no
// final line end.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tlymcmp/saveas/iostrelsaveas.h"
#include "tlymcmp/saveas/sqlsaveasopt.h"

class CQVTr;

// The literal prefix and suffix of one output column.
struct tagLiteralDelim {
  std::string m_strPrefix;
  std::string m_strSuffix;
  bool m_bNumber = false;  // written bare when the text is a plain number
  bool m_bNumberText = false;  // a number written as text for a text column
  // Without the zeros that end a fraction of seconds: SQLite keeps the text.
  bool m_bTrimFraction = false;
};

class COstrelScriptAs;
class BREAKFKTYPE;
class SCRIPTAS_TYPE;

// The framing every SQL output shares: title widths and separator lines,
// transactions, the target's pre-script and the scripts that break and
// restore a foreign key around the data statements.
class IOstrelSaveAsSQLCom {
 public:
  static constexpr size_t cchTitleLabel = 20;
  static constexpr size_t cchTitleInfo = 54;
  static constexpr size_t cchTitle = 74;
  // The separator line of each comment style (line, then multi-line), so
  // that the commented line is 80 characters.
  static const char* const SEPLINE[2];

  virtual ~IOstrelSaveAsSQLCom() = default;

  static int32_t SaveAsSQLBeginTran(std::ostream& os, const SAVEAS_SQL_BASE& options, bool& begun);
  static int32_t SaveAsSQLEndTran(std::ostream& os, const SAVEAS_SQL_BASE& options, int16_t result);
  static int32_t SaveAsSQLWritePreScript(std::ostream& os, const SAVEAS_SQL_BASE& options);
  // The script of `kind` of every engine, under a comment that names it, in
  // a transaction of its own when the target takes schema statements in
  // transactions (`ds` the target's connection, or none): 0, or -1 when
  // the stream failed (reported).
  static int32_t WriteScript(std::ostream& os, const SAVEAS_SQL_BASE& options,
                             const std::vector<const COstrelScriptAs*>& engines, const CQVTr* ds,
                             const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason);
  static int32_t WriteScript(std::ostream& os, const SAVEAS_SQL_BASE& options, const COstrelScriptAs& engine,
                             const CQVTr* ds, const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason) {
    return WriteScript(os, options, std::vector<const COstrelScriptAs*>{&engine}, ds, kind, reason);
  }
  // The dialect's begin text; the MySQL family's when its dialect has none.
  static const char* GetBeginTranText(const DBMSTYPE& dbms);
  // "--", a blank and 77 hyphens, or "/*", 76 hyphens and "*/" when written as a comment.
  static const char* SepLine(const COMMENTSTYLE& style) { return SEPLINE[style.HasEnd() ? 1 : 0]; }
  // "<comment prefix> " and " <suffix>" (or nothing) around a title line.
  static void TitleLine(std::ostream& os, const COMMENTSTYLE& style, const std::string& label,
                        const std::string& info);
  static void TitleLine(std::ostream& os, const COMMENTSTYLE& style, const std::string& whole);
  static std::string Pad(const std::string& s, size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
  }
};

class IOstrelSaveAsSQL : public virtual IOstrelSaveAs, public virtual IOstrelSaveAsSQLCom {
 public:

  // ---- what the owner answers ----
  // A connection of the options' side for the names; null when none.
  virtual CQVTr* SaveAsSQLAcquireConnection(const SAVEAS_SQL_ANC& options) = 0;
  virtual void SaveAsSQLReleaseConnection(const SAVEAS_SQL_ANC& options, CQVTr*& tr) = 0;
  // One value of the item on `side`; `column` names the options' side's
  // column, which the owner maps when `side` is the other one.
  virtual const char* SaveAsSQLGetText(uint32_t side, uint64_t item, uint32_t column, GETTEXT& gt) = 0;
  // The SQL type of the column's values on `side` (column as above).
  virtual int16_t SaveAsSQLGetColDataType(uint32_t side, uint32_t column) = 0;
  // The unquoted column name on the options' side.
  virtual const char* SaveAsSQLGetColName(std::string& out, uint32_t side, uint32_t column) = 0;
  virtual bool IsSaveAsSQLIdentityCol(uint32_t side, uint32_t column) { return false; }
  // The column belongs in this row's set list (update scripts).
  virtual bool IsSaveAsSQLUpdateListCol(uint64_t item, uint32_t column, uint32_t side) { return true; }
  // The literal form of a value of SQL type `type` for the target: numbers
  // bare, binary values in the product's hexadecimal form, everything else
  // (characters, dates and times, and any type of unknown form) quoted.
  static tagLiteralDelim GetLiteralDelim(int16_t type, const DBMSTYPE& target, const DTMLITERAL& dtm);

  // ---- the statement writers: 0, 4096 canceled, -1 failed ----
  int32_t SaveAsSQLInsert(std::ostream& os, const SAVEAS_SQL& options);
  int32_t SaveAsSQLUpdate(std::ostream& os, const SAVEAS_SQL& options);
  int32_t SaveAsSQLDelete(std::ostream& os, const SAVEAS_SQL& options);
  // The options' format into an open stream, with the completion log line.
  int32_t SaveAsSQL(std::ostream& os, const SAVEAS_SQL& options, const char* file = nullptr);
  // Into a file, replaced only when the run succeeded.
  int32_t SaveAsSQL(const std::string& file, const SAVEAS_SQL& options);

  // ---- framing ----
  static void SaveAsSQLWriteTitle(std::ostream& os, const SAVEAS_SQL& options, const std::string& table,
                                  uint64_t interval);
  static void SaveAsSQLWriteFooter(std::ostream& os, const SAVEAS_SQL_ANC& options, const UPDTYPE& type,
                                   const tagSaveAsSQLInfo& info);
  static void SaveAsSQLWriteCanceled(std::ostream& os, const SAVEAS_SQL_BASE& options);
  // Ends an open transaction at the end of an output: rollback when
  // canceled, commit when statements were written since the last commit.
  static void ConcludeTran(std::ostream& os, tagSaveAsSQLInfo& info, const SAVEAS_SQL_BASE& options, bool canceled);
  // The script that breaks (before) or restores (after) self references
  // around the data statements, when the options ask for one: 0 or -1.
  int32_t SaveAsSQLWriteSelfRefScript(std::ostream& os, const SAVEAS_SQL_ANC& options, bool after);

  // The name as the options want it written; a name the target cannot read
  // bare is quoted whatever the quoting option. Empty when it cannot be
  // written at all (reported).
  static std::string GetOutputColName(CQVTr& tr, const std::string& name, const SAVEAS_SQL_BASE& options);
  // The converter flags of the options' values.
  static uint32_t GetTextFlags(const SAVEAS_SQL_BASE& options);

  // Starts SaveAsSQL into `file` on the owner's save-as thread with a copy of
  // the options (a running record of its own): 0 started, 1 a save-as of the
  // owner still runs, -1 not started.
  int32_t SaveAsSQLThread(const std::string& file, const SAVEAS_SQL& options);
  // The thread's procedure: the begin hook, the run, the end hook; frees the job.
  static uint32_t SaveAsSQLProc(void* job);

  // The literal prefix and suffix of each column as the options write its
  // values; the count.
  size_t GetColDelimiters(std::vector<tagLiteralDelim>& out, const std::vector<uint32_t>& cols,
                          const SAVEAS_SQL& options);
  // The position in `cols` of the first identity column of `side`, or all ones.
  uint32_t GetIdentityColIndex(const std::vector<uint32_t>& cols, uint32_t side);
  bool HasIdentityCol(const std::vector<uint32_t>& cols, uint32_t side) {
    return GetIdentityColIndex(cols, side) != 0xFFFFFFFFu;
  }
  // The column number of the first identity column in `cols`, or all ones.
  uint32_t GetIdentityCol(const std::vector<uint32_t>& cols, uint32_t side) {
    const uint32_t at = GetIdentityColIndex(cols, side);
    return at == 0xFFFFFFFFu ? at : cols[at];
  }
  // A column of `side` holds wide (national) characters; the X form asks of
  // each column's partner on the other side.
  bool HasUnicodeCol(const std::vector<uint32_t>& cols, uint32_t side);
  bool HasUnicodeColX(const std::vector<uint32_t>& cols, uint32_t side);
  // The candidates that belong in the set list of this row's update: the count.
  size_t SaveAsSQLGetUpdateListCols(uint64_t item, const std::vector<uint32_t>& candidates,
                                    std::vector<uint32_t>& out, uint32_t side);

  // Values still cut after every growth of the converter.
  uint64_t GetTruncatedCount() const { return m_nTruncated; }

 protected:
  struct tagCols;
  // Delimiters, rules and names of a column list; false (reported) when no
  // connection can be had or a name cannot be written.
  bool PrepareCols(tagCols& out, const std::vector<uint32_t>& cols, const SAVEAS_SQL& options, bool insert,
                   bool where);
  // The title, pre-script and transaction of a first call into an output.
  void WriteOpening(std::ostream& os, const SAVEAS_SQL& options);
  // One value, rendered whole and written as a literal: 0 or -1 (reported).
  int32_t WriteValue(std::ostream& os, const SAVEAS_SQL& options, uint32_t side, uint64_t item, uint32_t column,
                     const tagLiteralDelim& delim, const std::string& name, GETTEXT& gt, const char* caption,
                     bool& isNull);
  int32_t WriteWhereClause(std::ostream& os, uint64_t item, const SAVEAS_SQL& options, GETTEXT& gt,
                           const tagCols& cols);
  // The end of a statement writer's run: transaction, result.
  int32_t ConcludeRun(std::ostream& os, const SAVEAS_SQL& options, bool failed, bool canceled);
  int32_t SaveAsSQLUpdDel(std::ostream& os, const SAVEAS_SQL& options, bool update);

  uint64_t m_nTruncated = 0;
};
