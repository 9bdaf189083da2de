/*
 * Writes selected rows and columns of one comparison side as SQL, JSON, XML or text, to a file or
 * the clipboard. SaveOrCopyTextAs drives this: it maps display positions to item IDs and result
 * set columns, fills an options record from the stored options and passes it to the host's writer
 * for the format. An empty file name means copy, which goes through a string stream; otherwise the
 * writer's threaded call gets the file name. The remaining functions build file names and menu
 * texts, remember the last folder and open saved documents.
 */
#include "tlymcmpu/view/cmpsaveas.h"

#include <sstream>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcmp/saveas/iostrelsaveasjson.h"
#include "tlymcmp/saveas/iostrelsaveassql.h"
#include "tlymcmp/saveas/iostrelsaveastext.h"
#include "tlymcmp/saveas/iostrelsaveasxml.h"
#include "tlymcmp/saveas/sqlsaveasopt.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcomu/helpers/saveparams.h"

namespace {

std::string Option(const char* key, const std::string& dflt = {}) {
  return COstrelOption::Get().RestoreOption(key, dflt);
}

// Returns a reference to the entry found or to dflt itself, for an absent as well as an unknown
// code. Callers store the address, so dflt must be a lasting constant and not a temporary.
template <class T>
const T& Coded(const char* key, const T& dflt) {
  const std::string code = Option(key);
  const T* found = code.empty() ? nullptr : T::FindCD(code.c_str());
  return found ? *found : dflt;
}

// The same for the program's own vocabularies: an unknown code is the
// vocabulary's default, no code the option's.
template <class T>
const T& CodedVocab(const char* key, const T& dflt) {
  const std::string code = Option(key);
  return code.empty() ? dflt : T::GetFromCD(code.c_str());
}

// Into the stream for a copy, else on the writer's thread into the file.
template <class Writer>
int32_t Write(Writer* writer, std::ostream& os, const std::string& file, const SAVEAS_TEXT_BASE& options) {
  // A host without a writer for the format gives -1, which the caller treats as failure.
  if (!writer) return -1;
  return file.empty() ? writer->SaveAsText(os, options) : writer->SaveAsTextThread(file, options);
}

}  // namespace

// An empty or unknown code falls back to UTF-8, so the reference is valid for whatever was stored.
const ENCODING& COstrelCmpViewSaveAs::GetEncoding(const std::string& code) {
  const ENCODING* e = code.empty() ? nullptr : ENCODING::FindCD(code.c_str());
  return e ? *e : ENCODING::UTF8;
}

// Turns any name into a single path component: "a/b" becomes "a_b", an empty name "_", ".."
// becomes "__" and "-x" becomes "_x". The leading dash is replaced because command line programs
// would read it as an option.
std::string COstrelCmpViewSaveAs::MakeFileName(const std::string& name) {
  std::string out = name;
  ReplaceInvalidCharacters(out, '_');
  // The cast in the test matters: where char is signed, the bytes of non-ASCII UTF-8 characters
  // are negative and would be replaced as control characters.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == '/') c = '_';
  if (out.empty() || out == "." || out == "..") return std::string(out.empty() ? 1 : out.size(), '_');
  if (out[0] == '-') out[0] = '_';
  return out;
}

bool COstrelCmpViewSaveAs::AllowOpenSavedFile(const std::string& path) {
  return QVClassifyOpenTarget(path).m_kind == QVOpenKind::Document;
}

// Returns how many files were opened, counting only a result of 0. Of three files, one that is no
// document and one whose opener returns 5 leave a count of 1. An empty opener means the shell's.
size_t COstrelCmpViewSaveAs::OpenSavedFiles(const std::vector<std::string>& files,
                                            const std::function<int32_t(const std::string&)>& opener) {
  size_t opened = 0;
  for (const std::string& f : files) {
    if (!AllowOpenSavedFile(f)) continue;
    if ((opener ? opener(f) : QVShellOpen(f)) == 0) ++opened;
  }
  return opened;
}

// Drops the access key mark and the dots from the menu wording, giving "Save Settings As" or "Save
// Comparison As".
std::string COstrelCmpViewSaveAs::GetSaveCmprsnAsTitle(bool settings) {
  std::string text = settings ? "Save Settin&gs As..." : "Save Co&mparison As...";
  std::string out;
  for (char c : text)
    if (c != '.' && c != '&') out += c;
  return out;
}

// Unlike the title this keeps the ampersand, which marks the access key; the tab sets off the
// shortcut.
std::string COstrelCmpViewSaveAs::GetSaveCmprsnAsText(bool settings) {
  return std::string(settings ? "Save Settin&gs As..." : "Save Co&mparison As...") + "\tCtrl+K, Ctrl+M";
}

// Each option owns one bit, so vertical lines plus sparse detail give 1 + 4 = 5.
uint32_t COstrelCmpViewSaveAs::GetHTMLFlags() {
  const COstrelOption& o = COstrelOption::Get();
  return (o.GetSaveAsHTMLLineVertical() ? 1u : 0u) | (o.GetSaveAsHTMLLineHorizontal() ? 2u : 0u) |
         (o.GetSaveAsHTMLSparseDataDetail() ? 4u : 0u);
}

tagSaveAsHTML COstrelCmpViewSaveAs::MakeSaveAsHTML(const std::string& file) {
  return tagSaveAsHTML(file, GetHTMLFlags(), 0xFFFFFFFFu);
}

// Keeps what stands before the last slash: "/data/out/x.sql" stores "/data/out". A bare file name
// stores an empty folder and so replaces the one remembered before.
void COstrelCmpViewSaveAs::RememberFolder(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  COstrelOption::Get().SaveOption(RE_CMPRSN_SAVEAS_PATH, slash == std::string::npos ? std::string() : file.substr(0, slash));
}

std::string COstrelCmpViewSaveAs::GetFolder() { return Option(RE_CMPRSN_SAVEAS_PATH); }

// Both lists are cleared first, so nothing from an earlier request survives. Columns without a
// result set column are dropped: if columns 0, 1, 2 map to 4, -1, 6, the list is 4, 6 and shorter
// than the request. Rows are taken over one for one, in the order requested.
void COstrelCmpViewSaveAs::MapRequest(IOstrelCmpSaveHost& host, const tagSaveAsTextParam& request, int side,
                                  std::vector<uint64_t>& items, std::vector<uint32_t>& columns) {
  items.clear();
  columns.clear();
  for (int row : request.m_vRows) items.push_back(host.GetItemID(side, row));
  for (int col : request.m_vColumns) {
    const int32_t c = host.GetResultSetCol(side, col);
    if (c >= 0) columns.push_back(uint32_t(c));
  }
}

// Delete and update statements have to find their rows, so they need key columns in any case.
// Other formats need them only when trailing spaces are trimmed in just those columns.
bool COstrelCmpViewSaveAs::NeedsWhereClauseCols(const SAVEAS_FORMAT& format, const std::string& rtrimCode) {
  if (format == SAVEAS_FORMAT::SQLDelete || format == SAVEAS_FORMAT::SQLUpdate) return true;
  return RTRIMSPACE::GetFromCD(rtrimCode.c_str()) == RTRIMSPACE::WhereClauseColumns;
}

// The schema prefix needs both the caller's wish and a side that accepts it in DML. With nothing
// stored, statements are not forced onto one line, while trailing zeros are trimmed.
uint32_t COstrelCmpViewSaveAs::GetSQLFlags(IOstrelCmpSaveHost& host, int side, bool copy, bool qualify) {
  uint32_t flags = GetFlags(side, copy);
  if (qualify && host.IsSchemaUsableInDML(side)) flags |= FLAG_SCHEMA_PREFIX;
  if (COstrelOption::Get().RestoreOption(RE_SAS_ONE_LINE_PER_STMT, false)) flags |= FLAG_ONE_LINE;
  if (COstrelOption::Get().RestoreOption(RE_SAS_RTRIM_ZERO, true)) flags |= FLAG_TRIM_ZEROS;
  return flags;
}

void COstrelCmpViewSaveAs::SetSQLOptions(IOstrelCmpSaveHost& host, int side, SAVEAS_SQL& o) {
  o.SetEncoding(GetEncoding(Option(RE_SAVEAS_ENCODING)));
  o.m_pStmtSep = &Coded(RE_SAS_STMTSEP, STMTSEP::SemiColon);
  o.m_pComment = &Coded(RE_SAS_COMMENTSTYLE, COMMENTSTYLE::Dash);
  o.m_pDtmLiteral = &Coded("DtmLiteral", DTMLITERAL::DBMS);
  o.SetRTrimSpace(CodedVocab(RE_SAS_RTRIM_SPACE, RTRIMSPACE::No));
  o.SetNillIsNull(CodedVocab("NillIsNull", NILLISNULL::No));
  o.SetZeroIsNull(CodedVocab("ZeroIsNull", ZEROISNULL::No));
  o.SetInsertNulls(CodedVocab("InsertNulls", INSERTNULLS::Yes));
  // If the side cannot quote identifiers, the stored choice is not applied and the record keeps
  // its initial quoting.
  if (host.CanQuoteIdentifiers(side)) o.m_pQuote = &Coded(RE_SAS_QUOTE_IDENTIFIER, QUOTEIDENTIFIER::IfNecessary);
  o.m_pIdCase = &Coded(RE_SAS_IDENTIFIER_CASE, IDENTIFIERCASE::Original);
}

int32_t COstrelCmpViewSaveAs::SaveOrCopyTextAs(IOstrelCmpSaveHost& host, const tagSaveAsTextParam& request) {
  if (!host.GetCmpBase()) return -1;
  const int side = host.GetRequestSide(request) & 1;
  std::vector<uint64_t> items;
  std::vector<uint32_t> columns;
  MapRequest(host, request, side, items, columns);
  const bool copy = request.m_strFileName.empty();
  // Only a file run starts with a cleared log; a copy leaves the earlier entries in place.
  if (!copy) host.ClearLogTask();
  const ENCODING& encoding = GetEncoding(Option(RE_SAVEAS_ENCODING));
  const SAVEAS_FORMAT& format = request.m_format;
  std::ostringstream os;
  int32_t rc = -1;
  if (format == SAVEAS_FORMAT::SQLDelete || format == SAVEAS_FORMAT::SQLUpdate || format == SAVEAS_FORMAT::SQLInsert) {
    IOstrelSaveAsSQL* writer = host.GetSQLWriter();
    if (!writer) return -1;
    std::vector<uint32_t> where;
    // The list stays empty for an insert that does not trim by these columns, which spares the
    // host the query.
    if (NeedsWhereClauseCols(format, Option(RE_SAS_RTRIM_SPACE))) where = host.GetWhereClauseCols(side);
    // The request's m_bUnshifted serves as the wish for a schema prefix.
    SAVEAS_SQL options(items, columns, where, format, host.GetDBMSType(side),
                       GetSQLFlags(host, side, copy, request.m_bUnshifted));
    SetSQLOptions(host, side, options);
    options.m_strTable = host.GetSQLTableName(side);
    rc = copy ? writer->SaveAsSQL(os, options) : writer->SaveAsSQLThread(request.m_strFileName, options);
  } else if (format == SAVEAS_FORMAT::JSON) {
    SAVEAS_JSON options(items, columns, GetFlags(side, copy));
    options.SetEncoding(encoding);
    rc = Write(host.GetJSONWriter(), os, request.m_strFileName, options);
  } else if (format == SAVEAS_FORMAT::XML) {
    SAVEAS_XML options(items, columns, GetFlags(side, copy));
    options.SetEncoding(encoding);
    rc = Write(host.GetXMLWriter(), os, request.m_strFileName, options);
  } else {
    // Every format not handled above lands here, so the format itself is passed on for the text
    // writer to tell them apart.
    SAVEAS_TEXT options(items, columns, format, GetFlags(side, copy));
    options.SetEncoding(encoding);
    rc = Write(host.GetTextWriter(), os, request.m_strFileName, options);
  }
  // A failed copy leaves the clipboard as it was, rather than replacing it with partial output.
  if (copy && rc >= 0) host.CopyToClipboard(os.str());
  return rc;
}
