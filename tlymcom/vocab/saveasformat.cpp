/*
 * Holds the output formats, their groups and the kinds of update statement as constant tables, and
 * answers questions about format codes and file extensions. User text goes through Trimmed first,
 * so blanks around it and null pointers are handled in one place. The tables are linked by number:
 * a format names its group, and an update kind names the row of its default format.
 */
#include "tlymcom/vocab/saveasformat.h"

#include <algorithm>

#include <strings.h>

constinit const SAVEAS_FORMATGROUP SAVEAS_FORMATGROUP::s_values[2] = {{0, "SAFGTXT", "Text"}, {1, "SAFGSQL", "SQL"}};
constinit const SAVEAS_FORMATGROUP& SAVEAS_FORMATGROUP::Text = s_values[0];
constinit const SAVEAS_FORMATGROUP& SAVEAS_FORMATGROUP::SQL = s_values[1];

// The last column is the group id, and row positions matter twice: the names below and UPDTYPE's
// format numbers both index this table. Extensions repeat, txt twice and sql four times, so an
// extension does not identify a format.
constinit const SAVEAS_FORMAT SAVEAS_FORMAT::s_values[9] = {
    {0, "TXT", "Text", "Text", "text", "txt", 0},
    {1, "TXTWH", "Text with headers", "Text with headers", "text with headers", "txt", 0},
    {2, "CSV", "CSV", "CSV", "csv", "csv", 0},
    {3, "JSON", "JSON", "JSON", "json", "json", 0},
    {4, "XML", "XML", "XML", "xml", "xml", 0},
    {5, "SQL", "SQL statements", "SQL statements", "sql", "sql", 1},
    {6, "SQLDEL", "SQL delete statements", "Delete statements", "sql", "sql", 1},
    {7, "SQLUPD", "SQL update statements", "Update statements", "sql", "sql", 1},
    {8, "SQLINS", "SQL insert statements", "Insert statements", "sql", "sql", 1},
};
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::Text = s_values[0];
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::TextWithHeaders = s_values[1];
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::CSV = s_values[2];
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::JSON = s_values[3];
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::XML = s_values[4];
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::SQL = s_values[5];
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::SQLDelete = s_values[6];
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::SQLUpdate = s_values[7];
constinit const SAVEAS_FORMAT& SAVEAS_FORMAT::SQLInsert = s_values[8];

namespace {
// Null and all-blank input both give an empty string. For " CSV " the first kept position is 1 and
// the last is 3, so three characters are copied.
std::string Trimmed(const char* s) {
  std::string t = s ? s : "";
  const char* ws = " \t\r\n\v\f";
  size_t b = t.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return t.substr(b, t.find_last_not_of(ws) - b + 1);
}
}  // namespace

// Unlike the extension checks, the code comparison is case-sensitive: "csv" does not find CSV.
size_t SAVEAS_FORMAT::Find(const std::vector<const SAVEAS_FORMAT*>& list, const char* cd) {
  std::string code = Trimmed(cd);
  if (code.empty()) return NotFound;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] && code == list[i]->GetCD()) return i;
  }
  return NotFound;
}

// A leading dot is not removed, so ".csv" does not match "csv". Null becomes empty and matches no
// format.
bool SAVEAS_FORMAT::IsSameExtension(const char* ext) const { return strcasecmp(Trimmed(ext).c_str(), m_szExt) == 0; }

// Built once, on the first call, which may come from the initialiser of m_setExt during start-up;
// that works because s_values is constant-initialised and the list is a local static.
const std::vector<std::string>& SAVEAS_FORMAT::GetExtensions() {
  static const std::vector<std::string> exts = [] {
    std::vector<std::string> v;
    for (const SAVEAS_FORMAT& f : s_values) v.emplace_back(f.m_szExt);
    // std::unique drops only neighbouring duplicates, so sorting must come first. The nine formats
    // reduce to csv, json, sql, txt and xml.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  }();
  return exts;
}

bool SAVEAS_FORMAT::IsValidExtension(const char* ext) {
  std::string e = Trimmed(ext);
  // The binary search compares exactly, so the input is lowered to match the table, which must
  // keep its extensions in lower case.
  for (char& c : e) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  const auto& exts = GetExtensions();
  return std::binary_search(exts.begin(), exts.end(), e);
}

// The last number is a row of SAVEAS_FORMAT: Del uses 6, Ins 8, Upd 7, and All the general SQL
// format 5.
constinit const UPDTYPE UPDTYPE::m_vUpdtype[4] = {
    {0, "UTDEL", "Deletes", "Deletes", "del", 6},
    {1, "UTINS", "Inserts", "Inserts", "ins", 8},
    {2, "UTUPD", "Updates", "Updates", "upd", 7},
    {3, "UTALL", "Updates", "File Name", "", 5},
};
constinit const UPDTYPE& UPDTYPE::Del = s_values[0];
constinit const UPDTYPE& UPDTYPE::Ins = s_values[1];
constinit const UPDTYPE& UPDTYPE::Upd = s_values[2];
constinit const UPDTYPE& UPDTYPE::All = s_values[3];

const SAVEAS_FORMAT& UPDTYPE::GetDfltSaveAsFormat() const { return SAVEAS_FORMAT::s_values[m_nFormat]; }

// Each branch must pass the buffer, size and NULL indicator of the same column.
void UPDTYPE::SetGenOutputFile(TDOstrelComparisonRunSide::tagOstrelNodeRunSide* row, const char* fileName) const {
  if (!row) return;
  if (Is(Del))
    SetBuf(row->gen_output_file_del, sizeof row->gen_output_file_del, &row->ind_gen_output_file_del, fileName);
  else if (Is(Ins))
    SetBuf(row->gen_output_file_ins, sizeof row->gen_output_file_ins, &row->ind_gen_output_file_ins, fileName);
  else if (Is(Upd))
    SetBuf(row->gen_output_file_upd, sizeof row->gen_output_file_upd, &row->ind_gen_output_file_upd, fileName);
  else
    SetBuf(row->gen_output_file_all, sizeof row->gen_output_file_all, &row->ind_gen_output_file_all, fileName);
}
