// A data comparison's HTML report: its title, item information, the SQL of
// both sides and the detail pages, two rows per result (side 0 over side 1)
// with a placeholder where a side has no row or no column. With sparse data a
// value equal on both sides of a matched row is written once, over both rows.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmprowfilter.h"
#include "tlymcmp/engine/ostrelcmp.h"
#include "tlymcmp/saveas/cmpvaluepen.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcmp/settings/cmpcolinfo.h"
#include "tlymcom/options/ostreloption.h"

// Supplies the parts of the report that depend on the comparison, reading them through m_cmpHtml,
// while page and counter writing is left to the base class. ColumnPairs fixes the column layout
// that the counters, the list of differing columns and the detail pages share. The name, data
// sources and filters are plain settings, so they have to be set before the report is written.
template <class T>
class COstrelCmpSaveAsHTML : public IOstrelSaveAsHTML {
 public:
  using DoT = typename COstrelCmp<T>::DoT;
  // Keeps a reference, so the comparison must outlive this object.
  explicit COstrelCmpSaveAsHTML(COstrelCmp<T>& cmp) : m_cmpHtml(cmp) {}

  // The name shown as the report's item (the comparison's node name where it
  // has one); data, so escaped wherever written.
  void SetSaveAsHTMLName(std::string name) { m_strHtmlName = std::move(name); }
  // The configured data-source entry of a side (name, login id, DSN), as the
  // workspace holds it; without one there is no data-source block.
  void SetSaveAsHTMLDataSource(int side, std::string name, std::string login, std::string dsn) {
    // The mask keeps the index at 0 or 1. One flag serves both sides, so setting a single side
    // already turns on the block for both, the other with its default entry.
    tagSaveAsHTMLDs& ds = m_aHtmlDs[side & 1];
    ds.m_strName = std::move(name);
    ds.m_strLogin = std::move(login);
    ds.m_strDSN = std::move(dsn);
    m_bHtmlDs = true;
  }
  // The row filter the report's counters and search block show.
  void SetSaveAsHTMLRowFilter(const tagCmpRowFilterOption& filter) { m_htmlFilter = filter; }

  void SaveAsHTMLGetDfltFileName(std::string& text) override {
    // Plain text, as this becomes a file name: name "Orders" and kind label "Data" would give
    // "Orders - data comparison". Without a name the result is empty.
    text = m_strHtmlName.empty() ? std::string() : m_strHtmlName + " - " + Lower(KindLabel()) + " comparison";
  }
  using IOstrelSaveAsHTML::SaveAsHTMLGetTitle;
  void SaveAsHTMLGetTitle(std::string& text) override {
    // Unlike the default file name and the item information, the title is returned with its parts
    // already escaped.
    text = m_strHtmlName.empty() ? std::string() : HTMLText(m_strHtmlName) + " - " + HTMLText(KindLabel()) + " Comparison";
  }
  void SaveAsHTMLGetItemInfo(std::string& name, std::string& kind, std::string& info, std::string& path,
                             ImageInfo& image) override {
    image.clear();
    // Name and path are the same text here. Without a name the kind and info are emptied too, so
    // no half-filled item is reported.
    name = m_strHtmlName;
    path = m_strHtmlName;
    kind = name.empty() ? std::string() : KindLabel();
    info = name.empty() ? std::string() : "Comparison";
  }
  // Without a configured data-source record there is nothing to show; the
  // driver facts come from each side's connection.
  int32_t SaveAsHTMLDataSource(std::ostream& os, tagSaveAsHTML& p) override {
    if (!m_bHtmlDs) return 0;
    // Works on copies, so the connection pointers are looked up afresh for each report and do not
    // stay behind in the members.
    tagSaveAsHTMLDs ds[2] = {m_aHtmlDs[0], m_aHtmlDs[1]};
    for (int s : {0, 1})
      if (const DoT* d = m_cmpHtml.GetDo(s)) ds[s].m_pTr = d->GetTransObject();
    IOstrelSaveAsHTML::SaveAsHTMLDataSource(os, p, ds);
    return 0;
  }
  // The column filter the report's column counters mark.
  void SetSaveAsHTMLColFilter(const tagCmpColFilterOption& filter) { m_htmlColFilter = filter; }

  int32_t SaveAsHTMLProperties(std::ostream& os, tagSaveAsHTML& p) override {
    os << "<h2>Properties</h2>\n<table " << HTML_CLS_MAIN << ">\n\t<tr>\n\t\t<th style=\"width: 11em;\">Rows";
    if (uint64_t f = m_cmpHtml.GetFilteredRowCount()) os << " (filtered " << f << ")";
    os << "</th>\n\t\t<th style=\"width: 10em;\">Columns</th>\n";
    // Worked out before the heading is finished, because the heading and the cell further down
    // must agree on whether the third column exists.
    const std::vector<Pair> difs = DifColumns();
    if (!difs.empty()) os << "\t\t<th>Differences per Column</th>\n";
    os << "\t</tr>\n\t<tr>\n\t\t<td " << HTML_CLS_TOP << ">\n\t\t\t<table " << HTML_CLS_NESTED_FILL << ">\n";
    using C = COUNTER_TYPE_ROW;
    const tagCmpRowFilterOption& f = m_htmlFilter;
    SaveAsHTMLWriteCounterRow(
        os, p, "New",
        {{m_cmpHtml.GetRowNewEffectiveCount(0), m_cmpHtml.GetRowNewEffectiveCountAvail(0), &C::NEW1, false},
         {m_cmpHtml.GetRowNewEffectiveCount(1), m_cmpHtml.GetRowNewEffectiveCountAvail(1), &C::NEW2, false}},
        f);
    // Index 0 asks for the differing results and 1 for the same ones; the label and counter type
    // are chosen to match.
    for (int kind : {0, 1}) {
      const C& type = kind ? C::SAME : C::DIF;
      SaveAsHTMLWriteCounterRow(os, p, type.GetLabel(),
                                {{m_cmpHtml.GetRowSameDifEffectiveCount(kind),
                                  m_cmpHtml.GetRowSameDifEffectiveCountAvail(kind), &type, false}},
                                f);
    }
    uint64_t total = 0;
    // This call also fills total, so it has to be finished before the row below reads both
    // numbers.
    const uint64_t all = m_cmpHtml.GetRowAllEffectiveCount(total);
    // An empty filter is passed on purpose of this row: the total does not depend on m_htmlFilter.
    SaveAsHTMLWriteCounterRow(os, p, C::RESULT.GetLabel(), {{all, total, &C::RESULT, m_cmpHtml.IsPartialResults()}},
                              tagCmpRowFilterOption());
    os << "\t\t\t</table>\n\t\t</td>\n";
    SaveAsHTMLColumnCounters(os, p);
    if (!difs.empty()) {
      os << "\t\t<td " << HTML_CLS_TOP << ">\n";
      SaveAsHTMLDifColumns(os, p, difs);
      os << "\t\t</td>\n";
    }
    os << "\t</tr>\n</table>\n";
    SaveAsHTMLWriteSearch(os, p, m_htmlFilter.m_search);
    return 0;
  }
  // Each side's select as the user sees it, under the name of what it
  // selects from (a where clause, a query) when a side names one. The
  // statements and names come from the databases and the workspace, so they
  // are written as text, a preformatted query text included.
  int32_t SaveAsHTMLSQL(std::ostream& os, tagSaveAsHTML&) override {
    std::string sql[2];
    for (int s : {0, 1}) m_cmpHtml.GetVirtualSQLSelect(s, sql[s], 4);
    // Returns 1 with nothing written when neither side has a statement; one statement is enough
    // for the whole table, the other cell then being empty.
    if (sql[0].empty() && sql[1].empty()) return 1;
    os << "\t\t<h2>SQL</h2>\n\t\t<table " << HTML_CLS_MAIN_FILL << ">\n";
    std::string item[2];
    for (int s : {0, 1}) m_cmpHtml.GetSQLSelectItemName(s, item[s]);
    // When just one side has a name, both cells are still written, which keeps the two halves
    // aligned with the statements below.
    if (!item[0].empty() || !item[1].empty()) {
      std::string label;
      m_cmpHtml.GetSQLSelectItemLabel(label);
      os << "\t\t\t<tr>\n\t\t\t\t<th colspan=\"2\">" << HTMLText(label) << "</th>\n\t\t\t</tr>\n\t\t\t<tr>\n";
      for (int s : {0, 1}) os << "\t\t\t\t<td class=\"half\">" << HTMLText(item[s]) << "</td>\n";
      os << "\t\t\t</tr>\n";
    }
    os << "\t\t\t<tr>\n\t\t\t\t<th colspan=\"2\">Resultset</th>\n\t\t\t</tr>\n\t\t\t<tr>\n";
    const bool pre = m_cmpHtml.IsPreformattedVirtualSQLSelect();
    for (int s : {0, 1}) {
      // The line break directly after an opening pre tag is dropped by HTML parsers, so it adds no
      // blank line to the statement.
      os << "\t\t\t\t<td class=\"top half\">" << (pre ? "<pre>" : "") << "\n" << HTMLText(sql[s]);
      os << (pre ? "</pre>" : "") << "\n\t\t\t\t</td>\n";
    }
    os << "\t\t\t</tr>\n\t\t</table>\n";
    return 0;
  }

  int32_t SaveAsHTMLDetail(std::ostream& os, tagSaveAsHTML& p) override {
    CQVThread* thread = CQVThread::GetWorkerThread();
    // The results that pass the row filter: the visible ones, in order.
    std::vector<uint64_t> selected;
    const uint64_t n = m_cmpHtml.GetItemCount();
    selected.reserve(n);
    // The shown results, narrowed by the report's own row filter when it
    // has one.
    const bool filtered = m_htmlFilter.HasFilter();
    // Built once outside the loop, so the filter's working data is shared by all the items tested.
    tagCmpRowFilterWork work(m_htmlFilter);
    for (uint64_t i = 0; i < n; ++i) {
      // A stop during selection returns before any detail page has been started.
      if (thread && thread->IsStopSignaled()) return STATUS_CANCELED;
      const uint64_t id = m_cmpHtml.GetItemID(i);
      if (!filtered || m_cmpHtml.IsPassRowFilter(id, m_htmlFilter, work)) selected.push_back(id);
    }
    const auto pairs = ColumnPairs();
    // The callback refers to the local pairs and selected, so it is valid just for the duration of
    // this call. Its first and end are positions in selected, not item positions of the
    // comparison.
    return SaveAsHTMLWriteDetailPages(
        os, p, selected.size(),
        [&](std::ostream& ps, tagSaveAsHTML& pp, uint64_t first, uint64_t end, uint32_t page, uint32_t pages) {
          return SaveAsHTMLDetailPage(ps, pp, pairs, selected, first, end, page, pages);
        });
  }

 protected:
  using Pair = std::pair<int64_t, int64_t>;  // a column per side, -1 for none

  // The matched column pairs whose values differ in some result.
  std::vector<Pair> DifColumns() const {
    std::vector<Pair> out;
    // Columns are picked by GetColDifCount, whereas the number printed beside them comes from
    // GetColEffectiveDifCount.
    for (const Pair& pr : ColumnPairs())
      if (pr.first >= 0 && pr.second >= 0 && m_cmpHtml.GetColDifCount(0, pr.first) > 0) out.push_back(pr);
    return out;
  }
  // The differing columns with their counts, eight to a group; a column of
  // the row filter is marked. Names come from the databases: escaped.
  void SaveAsHTMLDifColumns(std::ostream& os, tagSaveAsHTML& p, const std::vector<Pair>& difs) {
    // The class text is the same for every label, so it is composed once up front.
    std::ostringstream labelClass;
    labelClass << "diffCol label ";
    p.WriteColorClassName(labelClass, p.m_colors.GetSameButRowDifTextColor(), false);
    os << "\t\t\t<table " << HTML_CLS_NESTED << ">\n\t\t\t\t<tr>\n";
    std::string name[2];
    // Groups stand side by side as cells of one table row: 20 columns give groups starting at 0, 8
    // and 16 with 8, 8 and 4 entries. Groups after the first get the indent class.
    for (size_t g = 0; g < difs.size(); g += 8) {
      os << "\t\t\t\t\t<td class=\"" << HTML_TOP_CLS_NAME << (g ? " " : "") << (g ? HTML_INDENT_CLS_NAME : "") << "\">\n\t\t\t\t\t\t<table " << HTML_CLS_NESTED_FILL << ">\n";
      for (size_t i = g; i < difs.size() && i < g + 8; ++i) {
        const Pair& pr = difs[i];
        bool inFilter = false;
        // A column counts as filtered when both of its numbers match a filter pair. The casts to
        // unsigned hold because DifColumns lists no pair with a -1.
        for (const tagColPair& f : m_htmlFilter.m_vPairs)
          inFilter |= f.m_aCol[0] == static_cast<uint32_t>(pr.first) && f.m_aCol[1] == static_cast<uint32_t>(pr.second);
        const char* pf = inFilter ? "partfilter " : "";
        ColLabel(0, pr.first, name[0]);
        ColLabel(1, pr.second, name[1]);
        // Compared with case, unlike the detail heading: "Id" and "ID" appear here as "Id / ID".
        const std::string shown = name[0] == name[1] ? name[0] : name[0] + " / " + name[1];
        os << "\t\t\t\t\t\t\t<tr>\n\t\t\t\t\t\t\t\t<td class=\"" << pf << labelClass.str() << "\">" << HTMLText(shown)
           << "</td>\n\t\t\t\t\t\t\t\t<td class=\"" << pf << "diffCol value\">"
           << m_cmpHtml.GetColEffectiveDifCount(0, pr.first);
        if (uint64_t u = m_cmpHtml.GetColEffectiveUniqueDifCount(0, pr.first)) os << UNIQUE_DIF_PRE << u;
        os << "</td>\n\t\t\t\t\t\t\t</tr>\n";
      }
      os << "\t\t\t\t\t\t</table>\n\t\t\t\t\t</td>\n";
    }
    os << "\t\t\t\t</tr>\n\t\t\t</table>\n";
  }

  // The Columns cell: new (unpaired) columns per side, different and same
  // pairs, matched pairs, the key and what is outside it, excluded columns
  // where there are any, and all columns per side.
  void SaveAsHTMLColumnCounters(std::ostream& os, tagSaveAsHTML& p) {
    using C = COUNTER_TYPE_COL;
    const tagCmpColFilterOption& f = m_htmlColFilter;
    int16_t fresh[2] = {0, 0}, matched = 0;
    // ColumnPairs yields no pair with -1 on both sides, so an unmatched pair belongs to exactly
    // one side. Pairs (0,0), (1,-1) and (-1,1) give 1 matched and 1 new on either side.
    for (const Pair& pr : ColumnPairs()) {
      if (pr.first >= 0 && pr.second >= 0)
        ++matched;
      else
        ++fresh[pr.first >= 0 ? 0 : 1];
    }
    os << "\t\t<td " << HTML_CLS_TOP << ">\n\t\t\t<table " << HTML_CLS_NESTED_FILL << ">\n";
    SaveAsHTMLWriteCounterCol(os, p, "New", fresh[0], C::NEW1, fresh[1], C::NEW2, f);
    SaveAsHTMLWriteCounterCol(os, p, static_cast<int16_t>(m_cmpHtml.GetColSameDifCount(0)), C::DIF, f);
    SaveAsHTMLWriteCounterCol(os, p, static_cast<int16_t>(m_cmpHtml.GetColSameDifCount(1)), C::SAME, f);
    SaveAsHTMLWriteCounterCol(os, p, matched, C::MATCHED, f);
    SaveAsHTMLWriteCounterCol(os, p, static_cast<int16_t>(m_cmpHtml.GetColKeyCount()), C::KEY, f);
    SaveAsHTMLWriteCounterCol(os, p, C::NONKEY.GetLabel(), m_cmpHtml.GetColNonKeyCount(0), C::NONKEY1,
                              m_cmpHtml.GetColNonKeyCount(1), C::NONKEY2, f);
    const int16_t sel[2] = {m_cmpHtml.GetColExcludeSelCount(0), m_cmpHtml.GetColExcludeSelCount(1)};
    // The row appears as soon as one side has excluded columns, and then shows both counts, a zero
    // included.
    if (sel[0] > 0 || sel[1] > 0)
      SaveAsHTMLWriteCounterCol(os, p, C::EXCLUDE_SEL.GetLabel(), sel[0], C::EXCLUDE_SEL1, sel[1], C::EXCLUDE_SEL2,
                                f);
    const int16_t upd[2] = {m_cmpHtml.GetColExcludeUpdCount(0), m_cmpHtml.GetColExcludeUpdCount(1)};
    if (upd[0] > 0 || upd[1] > 0)
      SaveAsHTMLWriteCounterCol(os, p, "Exclude Upd", upd[0], C::EXCLUDE_UPD1, upd[1], C::EXCLUDE_UPD2, f);
    SaveAsHTMLWriteCounterCol(os, p, C::ALL.GetLabel(), static_cast<int16_t>(m_cmpHtml.GetResultSetColCount(0)),
                              C::ALL1, static_cast<int16_t>(m_cmpHtml.GetResultSetColCount(1)), C::ALL2, f);
    os << "\t\t\t</table>\n\t\t</td>\n";
  }

  // Side 0's columns with their matches, then side 1's unmatched columns.
  std::vector<Pair> ColumnPairs() const {
    std::vector<Pair> pairs;
    const DoT* d0 = m_cmpHtml.GetDo(0);
    const DoT* d1 = m_cmpHtml.GetDo(1);
    // With columns A, B on side 0 and B, C on side 1, where the Bs match, this loop gives (0,-1)
    // and (1,0), and the next adds (-1,1). A side without a data object adds nothing, and matched
    // columns of side 1 are not listed twice.
    if (d0)
      for (uint32_t c = 0; c < d0->GetDataObjectColCount(); ++c) pairs.emplace_back(c, m_cmpHtml.GetColX(0, c));
    if (d1)
      for (uint32_t c = 0; c < d1->GetDataObjectColCount(); ++c)
        if (m_cmpHtml.GetColX(1, c) < 0) pairs.emplace_back(-1, c);
    return pairs;
  }

  // Writes one page: two heading rows, a row of difference counts, then two table rows per result
  // from first up to end. Each result starts with a number cell and an image cell, followed by a
  // cell per column pair. Cells merged over two rows are written in the side 0 row and left out of
  // the side 1 row, so both rows must reach the same decision. Returns 0, STATUS_CANCELED, or -1
  // when the stream fails.
  int32_t SaveAsHTMLDetailPage(std::ostream& os, tagSaveAsHTML& p, const std::vector<Pair>& pairs,
                               const std::vector<uint64_t>& selected, uint64_t first, uint64_t end, uint32_t page,
                               uint32_t pages) {
    CQVThread* thread = CQVThread::GetWorkerThread();
    const bool sparse = (p.m_nFlags & tagSaveAsHTML::SPARSE_DATA) != 0;
    const bool vert = (p.m_nFlags & tagSaveAsHTML::LINE_VERT) != 0;
    if (pages > 0) SaveAsHTMLWritetPageNav(os, p, page, pages);
    os << "\t\t<table " << HTML_CLS_MAIN_FILL << ">\n";
    std::string label[2];
    for (int s : {0, 1}) {
      os << "\t\t\t<tr>\n\t\t\t\t<th></th>\n\t\t\t\t<th></th>\n";
      for (const Pair& pr : pairs) {
        const int64_t col = s ? pr.second : pr.first;
        // The empty heading holds the place of the missing column, so that later headings stay
        // over their values.
        if (col < 0) {
          os << "\t\t\t\t<th></th>\n";
          continue;
        }
        for (int k : {0, 1}) ColLabel(k, k ? pr.second : pr.first, label[k]);
        const bool same = pr.first >= 0 && pr.second >= 0 && EqualNoCase(label[0], label[1]);
        // The heading of the first row already spans this one; a second cell would push the rest
        // of the row to the right.
        if (same && s == 1) continue;
        os << "\t\t\t\t<th" << (same ? " rowspan=\"2\"" : "") << " class=\"left\">" << HTMLText(label[s])
           << "</th>\n";
      }
      os << "\t\t\t</tr>\n";
    }
    // The difference row: the key mark, or how many values of the column differ.
    os << "\t\t\t<tr>\n\t\t\t\t<th></th>\n\t\t\t\t<th></th>\n";
    for (const Pair& pr : pairs) {
      os << "\t\t\t\t<th";
      // The key test comes first, so a key column shows its mark and not a count.
      if (pr.first >= 0 && m_cmpHtml.IsPartOfComparisonKey(0, pr.first)) {
        os << " class=\"left\">";
        SaveAsHTMLWriteImage(os, p, IMAGE_KEY, "Key");
        os << "</th>\n";
      } else if (pr.first < 0 || pr.second < 0 || m_cmpHtml.GetColDifCount(0, pr.first) == 0) {
        os << "></th>\n";
      } else {
        os << " class=\"left\">" << m_cmpHtml.GetColDifCount(0, pr.first) << "</th>\n";
      }
    }
    os << "\t\t\t</tr>\n";
    if (selected.empty() || pairs.empty()) {
      os << "\t\t</table>\n<p class=\"noDetail\">" << (pairs.empty() ? "(no columns)" : "(no rows)") << "</p>\n";
      if (pages > 0) SaveAsHTMLWritetPageNavEnd(os, p);  // the navigation's table is closed too
      return 0;
    }

    const uint32_t flags = GETTEXT::SHOW_NULL_FLAG | GETTEXT::USE_VALUE_MAP;
    // Kept for the whole page, one per side, so a buffer that had to grow for a long value is
    // reused for the cells after it.
    GETTEXT gt[2] = {GETTEXT(16384, flags), GETTEXT(16384, flags)};
    const QVCOLORREF window = QVGetSysWindowColor();
    // Remembers, from the side 0 row of a result to its side 1 row, which cells span both.
    std::vector<bool> spans(pairs.size());
    std::string value[2];
    bool canceled = false;
    for (uint64_t a = first; a < end && a < selected.size(); ++a) {
      if (thread && thread->IsStopSignaled()) {
        canceled = true;
        break;
      }
      const uint64_t item = selected[a];
      // A result without a side 0 row sets no flags, so old ones from the result before would make
      // its side 1 values disappear.
      std::fill(spans.begin(), spans.end(), false);
      int64_t row[2];
      // Both row IDs are needed before the first row is written, because merging cells in the side
      // 0 row depends on side 1.
      for (int s : {0, 1}) row[s] = m_cmpHtml.GetRowIDFromItemID(s, item);
      for (int s : {0, 1}) {
        os << "\n<tr " << HTML_CLS_ROW[s] << ">\n";
        // Numbers run on across pages, as a is a position in the whole selection: a page with
        // first 100 starts at 101.
        if (s == 0) os << "<td class=\"" << HTML_SPARSE_CLS_NAME << "\" rowspan=\"2\">" << a + 1 << "</td>\n";
        if (row[s] < 0 && !vert) {
          // One cell stands for the image and all the pairs, so 5 pairs give a colspan of 6; the
          // number cell is not included, as it already spans both rows. With LINE_VERT set,
          // separate empty cells are written instead.
          os << "<td colspan=\"" << pairs.size() + 1 << "\" class=\"" << HTML_MISSING_ROW_CLS_NAME
             << (s ? " " : "") << (s ? HTML_SPARSE_CLS_NAME : "") << "\">\n</td>\n</tr>\n";
          continue;
        }
        if (row[s] < 0) {
          os << "<td class=\"" << HTML_MISSING_ROW_CLS_NAME << "\"></td>\n";
        } else {
          // The row's own image, blank when its row store keeps none; with
          // sparse data one cell serves both rows when the images agree.
          ImageInfo image[2];
          for (int k : {0, 1}) m_cmpHtml.GetItemIDImageInfo(item, image[k], k);
          // Compared before the blank image is put in below. The other way round, two rows without
          // an image would no longer be equal, since just the current side is replaced.
          const bool shared = sparse && row[0] >= 0 && row[1] >= 0 && image[0] == image[1];
          if (image[s].getImageID() == ImageInfo::None) image[s] = ImageInfo(IMAGE_BLANK, 0);
          if (!(shared && s == 1)) {
            os << "<td class=\"";
            p.WriteColorClassName(os, window, true);
            // Closes the class attribute early and opens rowspan; the quote written next ends
            // whichever attribute is open.
            if (shared) os << " " << HTML_SPARSE_CLS_NAME << "\" rowspan=\"2";
            os << "\">\n";
            SaveAsHTMLWriteImage(os, p, image[s], nullptr);
            os << "</td>\n";
          }
        }
        for (size_t c = 0; c < pairs.size(); ++c) {
          const int64_t col = s ? pairs[c].second : pairs[c].first;
          if (row[s] < 0) {
            os << "<td class=\"" << HTML_MISSING_ROW_CLS_NAME << "\"></td>\n";
            continue;
          }
          if (col < 0) {
            os << "<td class=\"" << HTML_MISSING_COL_CLS_NAME << "\"></td>\n";
            continue;
          }
          // Covered by the spanning cell of the side 0 row.
          if (sparse && s == 1 && spans[c]) continue;
          const bool isNull = !Render(s, row[s], col, gt[s], value[s]);
          const bool differs =
              pairs[c].first >= 0 && row[0] >= 0 && m_cmpHtml.GetDo(0)->IsRowIDColDif(row[0], pairs[c].first);
          const tagPenAttr& pen = cmppen::ValuePen(m_cmpHtml, p.m_colors, s, item, col);
          bool span = false;
          // Merging needs sparse data, a row on side 1, a paired column and no recorded
          // difference. spans[c] then tells the side 1 row to skip the cell.
          if (sparse && s == 0 && row[1] >= 0 && pairs[c].second >= 0 && !differs) {
            const bool otherNull = !Render(1, row[1], pairs[c].second, gt[1], value[1]);
            const tagPenAttr& other = cmppen::ValuePen(m_cmpHtml, p.m_colors, 1, item, pairs[c].second);
            // No recorded difference is not enough, as values the comparison treats as equal can
            // still look different, for example by trailing blanks. The NULL states are compared
            // as well, because a NULL is rendered as the text "NULL" and would otherwise merge
            // with a real value of that text.
            span = otherNull == isNull && value[1] == value[0] && SamePen(pen, other);
          }
          spans[c] = span;
          os << "<td" << (span ? " rowspan=\"2\"" : "") << " class=\"" << DATA_CLS_NAME << " ";
          // The class tells a NULL apart from a value that happens to read "NULL".
          if (isNull) os << NULL_CLS_NAME << " ";
          p.WriteColorClassName(os, pen.m_clrText, false) << " ";
          p.WriteColorClassName(os, pen.m_clrBk2, true) << (span ? " " : "") << (span ? HTML_SPARSE_CLS_NAME : "") << "\">" << HTMLText(value[s])
                                                       << "</td>\n";
        }
        os << "</tr>\n";
      }
      // Progress counts results, not table rows, so it moves once per pair of rows.
      if (thread) thread->IncrementDoneCount();
      // Checked once per result; a failed stream ends the page at once, without the closing tags,
      // as nothing more could be written.
      if (!os) {
        SaveAsHTMLReportRowError(a + 1, page);
        return -1;
      }
    }
    // A canceled page comes through here too, so its table and navigation are closed before the
    // cancel note is added.
    os << "\t\t\t</table>\n";
    if (pages > 0) SaveAsHTMLWritetPageNavEnd(os, p);
    if (canceled) SaveAsHTMLWriteCanceledPage(os, p);
    return canceled ? STATUS_CANCELED : 0;
  }

 private:
  std::string KindLabel() const { return m_cmpHtml.GetCmpType().GetLabel(); }
  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  // Two values may share a cell only if they would be drawn alike, so the override and italic
  // marks count as well as the colors.
  static bool SamePen(const tagPenAttr& a, const tagPenAttr& b) {
    return a.m_clrText == b.m_clrText && a.m_clrBk2 == b.m_clrBk2 && a.m_bOverride == b.m_bOverride &&
           a.m_bItalic == b.m_bItalic;
  }
  static bool EqualNoCase(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }
  void ColLabel(int side, int64_t col, std::string& out) const {
    // Callers reuse their strings, so a missing column has to give an empty label and not the one
    // before.
    out.clear();
    if (col >= 0) m_cmpHtml.GetDataObjectColName(side, static_cast<uint32_t>(col), out);
  }
  // The value's text (whole: the renderer grows); false for NULL.
  bool Render(int side, int64_t row, int64_t col, GETTEXT& gt, std::string& out) {
    DoT* d = m_cmpHtml.GetDo(side);
    out.clear();
    if (!d) return false;
    // Renders again with a larger buffer until the text fits. If the buffer cannot grow, or did
    // not really get larger, the loop ends and the shortened text is used; without the size check
    // it might not end.
    for (;;) {
      // Reset before each attempt, so that repeated rendering of one value does not add up its
      // replaced characters.
      gt.ClearReplacedCount();
      d->GetItemTextFromRowID(row, col, gt, nullptr);
      if (!gt.IsTruncated()) break;
      const uint64_t before = gt.GetBufSize();
      if (!gt.GrowBufForRequired() || gt.GetBufSize() <= before) break;
    }
    if (gt.IsNULL()) {
      // The text is set even though false is returned, because the page writes it into the cell as
      // it stands.
      out = "NULL";
      return false;
    }
    out = SaveAsRenderedText(gt);
    return true;
  }

  COstrelCmp<T>& m_cmpHtml;
  std::string m_strHtmlName;
  tagSaveAsHTMLDs m_aHtmlDs[2];
  bool m_bHtmlDs = false;
  // The report's own copy: it narrows the results the comparison already shows, and changing it
  // leaves the comparison's filter alone.
  tagCmpRowFilterOption m_htmlFilter;
  tagCmpColFilterOption m_htmlColFilter;
};
