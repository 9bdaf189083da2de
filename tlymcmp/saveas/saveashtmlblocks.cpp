// The index page's blocks that several items share: the data-source table,
// counter rows, the search block and object-filter rows.
#include <ostream>

#include "qvcom/base/qvconst.h"
#include "qvcom/base/qvcounter.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcmp/engine/cmprowfilter.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcmp/saveas/saveashtmlimages.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcom/vocab/searchtext.h"

namespace {

// The row filter's bits for a row counter's mask: the counters number the
// four result states differently from the filter; queue and error bits agree.
uint32_t RowFilterBitsOfCounter(uint32_t mask) {
  using O = tagCmpRowFilterOption;
  // For example, a counter mask of 0x5 becomes New0 and Dif. Testing the raw mask against the
  // filter would compare unrelated state bits.
  uint32_t bits = mask & O::QueueMask;
  if (mask & 0x1) bits |= O::New0;
  if (mask & 0x2) bits |= O::New1;
  if (mask & 0x4) bits |= O::Dif;
  if (mask & 0x8) bits |= O::Same;
  return bits;
}

}  // namespace

// Percent-encodes a name for use in a link, byte by byte, so a multi-byte UTF-8 character becomes
// several escapes. The slash stays as it is, which keeps a relative path's folders apart: "a
// b/c#1" becomes "a%20b/c%231".
std::string IOstrelSaveAsHTML::HTMLLink(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  // The byte has to be unsigned: with a signed char, a byte from 0x80 up would be negative and c
  // >> 4 would index before the start of kHex.
  for (unsigned char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// Writes one row per side under nine headings, the first of them blank above the side's number.
// Both sides' values are gathered before any output, because side 0's cells already depend on
// whether side 1 holds the same value.
void IOstrelSaveAsHTML::SaveAsHTMLDataSource(std::ostream& os, tagSaveAsHTML& p, const tagSaveAsHTMLDs ds[2]) {
  static constexpr int kValues = 8;
  static constexpr const char* kHeader[kValues + 1] = {"",       "Name", "Login ID",       "DSN",   "Server",
                                                       "DBMS",   "DBMS Version", "Driver", "Driver Version"};
  // Every text comes from the repository or a driver: all escaped.
  std::string v[2][kValues];
  for (int s : {0, 1}) {
    const CQVTr* tr = ds[s].m_pTr;
    // The order has to match kHeader from its second entry on. A side without a connection still
    // gets its name, login and DSN, and the other five values stay empty.
    const std::string raw[kValues] = {ds[s].m_strName,
                                      ds[s].m_strLogin,
                                      ds[s].m_strDSN,
                                      tr ? tr->GetServerName() : "",
                                      tr ? tr->GetDBMSName() : "",
                                      tr ? tr->GetDBMSVer() : "",
                                      tr ? tr->GetDriverName() : "",
                                      tr ? tr->GetDriverVer() : ""};
    for (int i = 0; i < kValues; ++i) v[s][i] = HTMLText(raw[i]);
  }
  os << "<h2>Data Source</h2>\n<table " << HTML_CLS_MAIN_FILL << ">\n\t<tr>\n";
  for (const char* h : kHeader) os << "\t\t<th>" << h << "</th>\n";
  os << "\t</tr>\n";
  for (int s : {0, 1}) {
    os << "\t<tr>\n\t\t<td>" << s + 1 << "</td>\n";
    for (int i = 0; i < kValues; ++i) {
      // If only the servers differ, the first row has the number and eight cells, seven of them
      // spanning both rows, and the second row has just its number and its server. Writing a
      // spanned cell again would push the second row's later cells out of their columns.
      const bool same = v[0][i] == v[1][i];
      if (s == 1 && same) continue;  // side 0's cell spans both rows
      const char* open = s == 0 && same ? "\t\t<td rowspan=\"2\">" : "\t\t<td>";
      // Only the name cell goes on past this block: it nests a small table that puts the DBMS
      // picture beside the name.
      if (i != 0) {
        os << open << v[s][i] << "</td>\n";
        continue;
      }
      os << open << "\n\t\t\t<table " << HTML_CLS_NESTED << "><tr>\n\t\t\t\t<td>";
      const DBMSTYPE* type = ds[s].m_pTr ? ds[s].m_pTr->GetDBMSTypePtr() : nullptr;
      if (type && type->GetImageID() != 0xFFFFFFFFu) {
        // Registered before it is written, so that the picture can be found under its number even
        // when the program carries none for this DBMS.
        RegisterSaveAsHTMLDbmsImage(type->GetImageID());
        SaveAsHTMLWriteImage(os, p, type->GetImageID(), nullptr);
      }
      os << "</td>\n\t\t\t\t<td>" << v[s][i] << "</td></tr>\n";
      // Both forms close the nested table and the cell; they differ only in line breaks.
      os << (s == 0 && same ? "\t\t\t</table>\n\t\t</td>\n" : "\t\t\t</table></td>\n");
    }
    os << "\t</tr>\n";
  }
  os << "</table>\n";
}

void IOstrelSaveAsHTML::SaveAsHTMLWriteSearch(std::ostream& os, tagSaveAsHTML&, const SEARCHTEXT_ANC& search) {
  // A search that has no effect leaves no block at all, not even the heading.
  if (!search.IsEffective()) return;
  const char* target = search.GetTarget() ? search.GetTarget()->GetLabel() : "";
  os << "<h2>Search</h2>\n<table " << HTML_CLS_MAIN << ">\n\t<tr>\n\t\t<th>" << HTMLText(target) << "</th>\n\t</tr>\n\t<tr>\n"
     << "\t\t<td class=\"searchText\">" << HTMLText(search.GetText()) << "</td>\n\t</tr>\n</table>\n";
}

void IOstrelSaveAsHTML::SaveAsHTMLWriteCounterRow(std::ostream& os, tagSaveAsHTML& p, const std::string& label,
                                                  const std::vector<tagSaveAsHTMLRowCounter>& entries,
                                                  const tagCmpRowFilterOption& filter) {
  // A counter that selects rows is marked when the row filter holds its state.
  auto inFilter = [&filter](const COUNTER_TYPE_ROW* t) {
    // One shared state is enough: a counter with mask 0x4 is marked as soon as the filter holds
    // Dif. An entry without a type is never marked.
    return t && t->IsList() && (filter.m_nFlags & RowFilterBitsOfCounter(t->GetFilterMask())) != 0;
  };
  // The label is written before the values, so all entries are checked first: one marked counter
  // marks the label too.
  bool any = false;
  for (const tagSaveAsHTMLRowCounter& e : entries) any |= inFilter(e.m_pType);
  os << "\t\t\t\t<tr>\n\t\t\t\t\t<td class=\"rowCount label" << (any ? " partfilter" : "") << "\">" << HTMLText(label)
     << "</td>\n";
  for (const tagSaveAsHTMLRowCounter& e : entries) {
    os << "\t\t\t\t\t<td class=\"rowCount value" << (inFilter(e.m_pType) ? " partfilter" : "");
    // The getter is a pointer to a member function of the report's colours, called on p.m_colors.
    // The class attribute is still open here, so the colour becomes one more class of the cell.
    if (e.m_pType && e.m_pType->GetColorGetter()) {
      os << " ";
      p.WriteColorClassName(os, (p.m_colors.*(e.m_pType->GetColorGetter()))(), false);
    }
    // A lone counter takes the width of two value cells, which keeps its row as wide as the rows
    // that show a pair.
    os << "\"" << (entries.size() < 2 ? " colspan=\"2\"" : "") << ">"
       << FormatCounter(e.m_nCount, e.m_nTotal, e.m_bIncomplete ? FC_INCOMPLETE : 0) << "</td>\n";
  }
  os << "\t\t\t\t</tr>\n";
}

void IOstrelSaveAsHTML::SaveAsHTMLWriteCounterCol(std::ostream& os, tagSaveAsHTML& p, const std::string& label,
                                                  const std::vector<tagSaveAsHTMLColCounter>& entries,
                                                  const tagCmpColFilterOption& filter) {
  // A counter that lists columns is marked when the column filter holds its
  // whole mask.
  auto inFilter = [&filter](const COUNTER_TYPE_COL* t) {
    // Stricter than the row counters, where one common bit is enough.
    return t && t->IsList() && IsPartFilter(filter.m_nMask, t->GetMask());
  };
  bool any = false;
  for (const tagSaveAsHTMLColCounter& e : entries) any |= inFilter(e.m_pType);
  // The separating space is written only together with the class name, so an unmarked label's
  // attribute has no trailing blank.
  const char* pf = any ? " " : "";
  os << "\t\t\t\t<tr>\n\t\t\t\t\t<td class=\"colCount label" << pf << (any ? HTML_PART_FILTER_CLS_NAME : "")
     << "\">" << HTMLText(label) << "</td>\n";
  for (const tagSaveAsHTMLColCounter& e : entries) {
    const bool marked = inFilter(e.m_pType);
    os << "\t\t\t\t\t<td class=\"colCount value" << (marked ? " " : "") << (marked ? HTML_PART_FILTER_CLS_NAME : "");
    if (e.m_pType && e.m_pType->GetColorGetter()) {
      os << " ";
      p.WriteColorClassName(os, (p.m_colors.*(e.m_pType->GetColorGetter()))(), false);
    }
    // A negative count is one the comparison does not know.
    const uint64_t count = e.m_nCount < 0 ? UINT64_MAX : static_cast<uint64_t>(e.m_nCount);
    os << "\"" << (entries.size() < 2 ? " colspan=\"2\"" : "") << ">" << FormatCounter(count, UINT64_MAX, 0)
       << "</td>\n";
  }
  os << "\t\t\t\t</tr>\n";
}

// Writes one filter row: the label, then a cell for each value. A single value spans two columns
// as in the counter rows, and an empty list leaves the label alone in its row.
void IOstrelSaveAsHTML::SaveAsHTMLWriteFilterItem(std::ostream& os, const std::string& label,
                                                  const std::vector<std::string>& values) {
  os << "\t\t\t\t<tr>\n\t\t\t\t\t<td class=\"objFilter label\">" << HTMLText(label) << "</td>\n";
  for (const std::string& v : values)
    os << "\t\t\t\t\t<td class=\"objFilter value\"" << (values.size() == 1 ? " colspan=\"2\"" : "") << ">"
       << HTMLText(v) << "</td>\n";
  os << "\t\t\t\t</tr>\n";
}
