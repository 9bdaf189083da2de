#include "tlymcmp/saveas/ostreltreesaveas.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/runtime/qvthread.h"

void COstrelTreeSaveAs::SaveAsHTMLGetDfltFileName(std::string& text) {
  const std::string name = m_tree.GetTreeName();
  text = name.empty() ? std::string() : name + " items";
}

void COstrelTreeSaveAs::SaveAsHTMLGetTitle(std::string& text) {
  const std::string path = m_tree.GetTreePath();
  text = path.empty() ? std::string() : HTMLText(path) + " - " + HTMLText(m_tree.GetTreeKindLabel());
}

void COstrelTreeSaveAs::SaveAsHTMLGetItemInfo(std::string& name, std::string& kind, std::string& info,
                                              std::string& path, ImageInfo& image) {
  image.clear();
  info.clear();
  name = m_tree.GetTreeName();
  kind = name.empty() ? std::string() : m_tree.GetTreeKindLabel();
  path = name.empty() ? std::string() : m_tree.GetTreePath();
}

int32_t COstrelTreeSaveAs::SaveAsHTMLProperties(std::ostream& os, tagSaveAsHTML&) {
  os << "<h2>Properties</h2>\n<table class=\"main\">\n\t<tr>\n\t\t<th>Items Having Rows</th>\n\t</tr>\n\t<tr>\n"
        "\t\t<td class=\"top\">"
     << m_tree.GetTreeItemCount() << "</td>\n\t</tr>\n</table>\n";
  return 0;
}

int32_t COstrelTreeSaveAs::SaveAsHTMLDetail(std::ostream& os, tagSaveAsHTML& p) {
  return SaveAsHTMLWriteDetailPages(
      os, p, m_tree.GetTreeItemCount(),
      [this](std::ostream& ps, tagSaveAsHTML& pp, uint64_t first, uint64_t end, uint32_t page, uint32_t pages) {
        return SaveAsHTMLDetailPage(ps, pp, first, end, page, pages);
      });
}

int32_t COstrelTreeSaveAs::SaveAsHTMLDetailPage(std::ostream& os, tagSaveAsHTML& p, uint64_t first, uint64_t end,
                                                uint32_t page, uint32_t pages) {
  CQVThread* thread = CQVThread::GetWorkerThread();
  const uint32_t cols = m_tree.GetTreeColCount();
  SaveAsHTMLWritetPageNav(os, p, page, pages);
  os << "\t<table class=\"main fill\">\n\t\t<tr>\n\t\t\t<th></th>\n\t\t\t<th></th>\n";
  for (uint32_t c = 0; c < cols; ++c) os << "\t\t\t<th class=\"left\">" << HTMLText(m_tree.GetTreeColLabel(c)) << "</th>\n";
  os << "\t\t</tr>\n\t\t<tr>\n\t\t\t<th></th>\n\t\t\t<th></th>\n";
  for (uint32_t c = 0; c < cols; ++c) os << "\t\t\t<th class=\"left\"></th>\n";
  os << "\t\t</tr>\n";
  if (first >= end) {
    os << "\t\t</table>\n<p class=\"noDetail\">(no rows)</p>\n";
    SaveAsHTMLWritetPageNavEnd(os, p);  // the navigation's table is closed too
    return 0;
  }
  const QVCOLORREF text = QVGetSysWindowTextColor();
  const QVCOLORREF window = QVGetSysWindowColor();
  bool canceled = false;
  std::string cell;
  for (uint64_t i = first; i < end; ++i) {
    if (thread && thread->IsStopSignaled()) {
      canceled = true;
      break;
    }
    os << "\n<tr>\n<td>" << i + 1 << "</td>\n<td>";
    SaveAsHTMLWriteImage(os, p, IMAGE_BLANK, nullptr);
    os << "</td>\n";
    for (uint32_t c = 0; c < cols; ++c) {
      if (!m_tree.GetTreeItemText(i, c, cell)) cell.clear();
      os << "<td class=\"";
      p.WriteColorClassName(os, text, false) << " ";
      p.WriteColorClassName(os, window, true) << "\">" << HTMLText(cell) << "</td>\n";
    }
    os << "</tr>\n";
    if (thread) thread->IncrementDoneCount();
    if (!os) {
      SaveAsHTMLReportRowError(i + 1, page);
      return -1;
    }
  }
  os << "\t</table>\n";
  SaveAsHTMLWritetPageNavEnd(os, p);
  if (canceled) SaveAsHTMLWriteCanceledPage(os, p);
  return canceled ? STATUS_CANCELED : 0;
}
