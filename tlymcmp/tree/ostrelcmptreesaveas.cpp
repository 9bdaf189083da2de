/*
 * Saves a comparison tree as an HTML report or as text, JSON or XML, through an object that
 * attaches itself to the tree and detaches in its destructor. The two functions at the end create
 * that object for one save and return the writer's result. For the text formats, item ids and
 * column numbers are collected up front, and the GetTree methods turn such a pair into a label, a
 * data type and a cell text. The HTML side consists of blocks for the item, its data sources, the
 * properties table and the paged detail. Counts and the filter mask are read from the live tree
 * when a block is written, while the detail rows come from a list filtered once beforehand.
 */
#include "tlymcmp/tree/ostrelcmptreesaveas.h"

#include <functional>
#include <map>

#include "qvcom/base/qvutf.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcmp/saveas/saveashtmlimages.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/datasource/datasourceentry.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace {

using TreeCounter = std::function<int32_t(const COstrelCmpTree&)>;
using TreeColor = std::function<QVCOLORREF(const tagOstrelColor&)>;

// How a column's cells are coloured.
enum class TreePen { Dflt, New, Dif, Same, Ignore, Error, Status };

// What the report shows of a view column beyond its label: its heading
// picture, the number of items it counts (the header counter), its colour
// and the pen of its cells.
struct TreeColExtra {
  ImageInfo image;
  // Empty for a column that counts nothing; its cell in the second heading row then stays blank.
  TreeCounter counter;
  TreeColor color;
  TreePen pen = TreePen::Dflt;
};

// Wraps the kind's getter, a pointer to a member function, so that it can be called on whichever
// palette the report uses. The pointer is captured by value, so the result does not depend on the
// lifetime of kind. A kind without a getter gives an empty function, which has to be tested before
// it is called.
TreeColor KindColor(const COUNTER_TYPE& kind) {
  const OstrelColorGetter g = kind.GetColorGetter();
  if (!g) return {};
  return [g](const tagOstrelColor& c) { return (c.*g)(); };
}

// Matches the label against the store's column names, first those that exist per side, then the
// ones without a side. A label that matches nothing, such as a plain name column, comes back with
// no picture, counter or colour and with the default pen.
TreeColExtra TreeColExtraOf(const std::string& label) {
  using D = CDOstrelCmpTree;
  using K = COUNTER_TYPE_OBJ;
  using T = COstrelCmpTree;
  TreeColExtra x;
  for (int s = 0; s < 2; ++s) {
    const K& newKind = s ? K::ROW_NEW2 : K::ROW_NEW1;
    if (label == D::szCN_col_count_new[s]) {
      x.image = ImageInfo(16380, 0).setSide(uint32_t(s));
      // The lambda has to capture s by value, because it is called long after this loop has ended.
      x.counter = [s](const T& t) { return t.GetHasColNewCount(s); };
      x.color = KindColor(newKind);
      x.pen = TreePen::New;
    } else if (label == D::szCN_col_count_exclude[s]) {
      x.image = ImageInfo(16200, 0).setSide(uint32_t(s));
      x.counter = [s](const T& t) { return t.GetHasColExcludeCount(s); };
      x.color = [](const tagOstrelColor&) { return QVGetSysWindowTextColor(); };
    } else if (label == D::szCN_row_updates_error_count[s]) {
      x.image = ImageInfo(16395, 0).setSide(uint32_t(s));
      x.counter = [s](const T& t) { return t.GetHasRowUpdatesErrorCount(s); };
      x.color = KindColor(K::ROW_ERROR1);  // both sides, as the view draws them
      x.pen = TreePen::Error;
    } else if (label == D::szCN_row_count_new[s]) {
      x.counter = [s](const T& t) { return t.GetHasRowNewCount(s); };
      x.color = KindColor(newKind);
      x.pen = TreePen::New;
    } else {
      // A match here sets the counter alone, so these columns keep the default pen and an
      // uncoloured heading count. For side 0 and type 1 the counter is set, the loop goes on to
      // side 1, no other name matches, and x is returned at the end with that counter.
      for (int type = 0; type < 3; ++type)
        if (label == D::szCN_row_upd_count[s][type])
          x.counter = [s, type](const T& t) { return t.GetHasRowUpdCount(s, type); };
      continue;
    }
    return x;
  }
  if (label == D::szCN_col_count_ignore) {
    x.image = ImageInfo(16230, 0);
    x.counter = [](const T& t) { return t.GetHasColIgnoreCount(); };
    x.color = [](const tagOstrelColor& c) { return c.GetIgnoreTextColor(); };
    x.pen = TreePen::Ignore;
  } else if (label == D::szCN_row_count_same_dif[0]) {
    x.counter = [](const T& t) { return t.GetHasRowSameDifCount(0); };
    x.color = KindColor(K::ROW_DIF);
    x.pen = TreePen::Dif;
  } else if (label == D::szCN_row_count_same_dif[1]) {
    x.counter = [](const T& t) { return t.GetHasRowSameDifCount(1); };
    x.color = KindColor(K::ROW_SAME);
    x.pen = TreePen::Same;
  } else if (label == D::szCN_status) {
    x.pen = TreePen::Status;
  }
  return x;
}

// A status whose counter type has no colour getter falls back to the system's window text colour,
// so the result can be used without a check.
QVCOLORREF StatusColor(const TASK_STATUS& s, const tagOstrelColor& colors) {
  const OstrelColorGetter g = s.GetCounterType().GetColorGetter();
  return g ? (colors.*g)() : QVGetSysWindowTextColor();
}

// The item's own colours: its status's, or those of same or different
// items once complete.
tagPenAttr ItemPen(const COstrelCmpTree::tagSaveAsCell& cell, const tagOstrelColor& colors) {
  // Fields not set below keep the values of a default tagPenAttr. An incomplete item therefore
  // changes its text colour alone, while a complete one takes both text and background from the
  // palette pair.
  tagPenAttr pen;
  if (!cell.status) return pen;
  if (cell.status->IsComplete()) {
    const tagPenAttr& pair = colors.m_aPen[cell.same ? 7 : 6];
    pen.m_clrText = pair.m_clrText;
    pen.m_clrBk2 = pair.m_clrBk2;
  } else {
    pen.m_clrText = StatusColor(*cell.status, colors);
  }
  return pen;
}

// Chooses a cell's colours from the column's pen and the cell's value. New and Same colour the
// cell whatever it holds. Dif and Ignore do so for a positive count and otherwise hand over to
// ItemPen: a Dif cell with value 3 gets m_aPen[6], one with value 0 gets the colours of its item's
// status.
tagPenAttr CellPen(TreePen kind, const COstrelCmpTree::tagSaveAsCell& cell, const tagOstrelColor& colors) {
  // An ind of -1 marks a cell without a value, as in GetTreeItemText, so value must not be
  // consulted without this test.
  const bool above = cell.ind != -1 && cell.value > 0;
  switch (kind) {
    case TreePen::New:
      return colors.m_aPen[0];
    case TreePen::Same:
      return colors.m_aPen[7];
    case TreePen::Dif:
      return above ? colors.m_aPen[6] : ItemPen(cell, colors);
    case TreePen::Ignore:
      return above ? colors.m_aPen[9] : ItemPen(cell, colors);
    case TreePen::Error:
      // Tests for non-zero rather than positive, so a negative value is shown in the error colour
      // too.
      if (cell.ind != -1 && cell.value != 0) return tagPenAttr(colors.GetTaskErrorColor(), 0, QVGetSysWindowColor());
      return ItemPen(cell, colors);
    // Takes the text colour of the status itself even for a complete item, where ItemPen would
    // switch to the same or different pair.
    case TreePen::Status: {
      tagPenAttr pen;
      if (cell.status) pen.m_clrText = StatusColor(*cell.status, colors);
      return pen;
    }
    case TreePen::Dflt:
      break;
  }
  return ItemPen(cell, colors);
}

// Formats the counts of the headings and the properties table. Detail cells are rendered by the
// tree, and the text formats write plain digits instead.
std::string CounterText(int64_t v) {
  GETTEXT gt(64, 0);
  gt.FormatCounter(v, 4);
  return SaveAsRenderedText(gt);
}

// Every picture of an image info, so that each one the report names exists.
void RegisterImages(const ImageInfo& image) {
  // An image info can name up to three pictures, and None marks an unused slot that must not be
  // registered.
  if (image.getImageID() != ImageInfo::None) RegisterSaveAsHTMLItemImage(image.getImageID());
  if (image.getImageID2() != ImageInfo::None) RegisterSaveAsHTMLItemImage(image.getImageID2());
  if (image.hasExtra()) RegisterSaveAsHTMLItemImage(image.getImageIDExtra());
}

constexpr const char* kTreeHtmlCaption = "Save As HTML";

// A name as UTF-8 the saved files can carry: each byte that starts no
// well-formed character becomes U+FFFD, as on the HTML pages.
std::string ValidUtf8(const std::string& text) {
  std::string out;
  // Just a starting size: a replaced byte grows to three, so the result can be longer than the
  // input.
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    // A length of 0 means that no well-formed character starts here. One byte is then replaced and
    // the scan resumes at the next, which keeps the loop moving and loses no valid text after it.
    // The bytes 41 FF 42 become 41 EF BF BD 42.
    const size_t n = qvutf::ValidUtf8SeqLen(text.data() + at, text.size() - at);
    if (n) {
      out.append(text, at, n);
      at += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++at;
    }
  }
  return out;
}

}  // namespace

// From here until the destructor the tree holds a pointer to this object, and the object holds a
// reference to the tree, so the tree has to outlive it.
COstrelCmpTreeSaveAs::COstrelCmpTreeSaveAs(COstrelCmpTree& tree, CQVLog* log)
    : COstrelTreeSaveAs(static_cast<IOstrelSaveAsTree&>(*this)), m_cmpTree(tree), m_pLog(log) {
  m_cmpTree.SetSaveAs(this);
}

COstrelCmpTreeSaveAs::~COstrelCmpTreeSaveAs() {
  // Stopping comes first: a save thread uses this object and the tree, so it must have ended
  // before the tree drops its pointer and the members are destroyed.
  StopSaveAsWait(true);
  m_cmpTree.SetSaveAs(nullptr);
}

void COstrelCmpTreeSaveAs::OnSaveAsThreadBegin(uint32_t side) {
  IOstrelSaveAs::OnSaveAsThreadBegin(side);
  // The side travels in the first message parameter here and in the end message; the second is 0
  // here and carries the result there.
  m_cmpTree.NotifyParentWindow(WM_SAVEAS_BEGIN, side, 0);
}

void COstrelCmpTreeSaveAs::OnSaveAsThreadEnd(int32_t result, uint32_t side) {
  // There may be no worker thread, for instance when the save runs directly in the caller, so the
  // pointer is tested.
  if (CQVThread* thread = CQVThread::GetWorkerThread()) thread->SetStopTick();
  m_cmpTree.NotifyParentWindow(WM_SAVEAS_END, side, result);
}

// Copies the ids of the visible items in their current order. The signed ids are carried as
// unsigned values, and GetTreeItemText casts them back, so even a negative id survives the round
// trip.
std::vector<uint64_t> COstrelCmpTreeSaveAs::GetViewItems() {
  std::vector<uint64_t> out;
  for (int64_t id : m_cmpTree.GetVisibleList()) out.push_back(uint64_t(id));
  return out;
}

// Translates the view's columns, in view order, into column numbers of the store, which is what
// the other GetTree methods expect. A view position must not be passed to them. Columns whose
// label the store does not know are dropped, so the result can be shorter than the view.
std::vector<uint32_t> COstrelCmpTreeSaveAs::GetViewColumns() {
  std::vector<COstrelCmpTree::tagColInfo> cols;
  m_cmpTree.GetColInfo(cols);
  std::vector<uint32_t> out;
  for (const COstrelCmpTree::tagColInfo& c : cols) {
    const int32_t n = m_cmpTree.GetDo().GetColNum(c.label.c_str());
    if (n >= 0) out.push_back(uint32_t(n));
  }
  return out;
}

// Returns false for a cell that cannot be fetched or has no value, and leaves text untouched then.
// Counters are written as bare digits, in line with the integer type that GetTreeColDataType
// reports for counter columns; other texts are made valid UTF-8.
bool COstrelCmpTreeSaveAs::GetTreeItemText(uint64_t item, uint32_t column, std::string& text) {
  COstrelCmpTree::tagSaveAsCell cell;
  if (!m_cmpTree.GetSaveAsCell(int64_t(item), int32_t(column), cell) || cell.ind == -1) return false;
  text = cell.counter ? std::to_string(cell.value) : ValidUtf8(cell.text);
  return true;
}

std::string COstrelCmpTreeSaveAs::GetTreeColLabel(uint32_t column) {
  const std::vector<std::string>& names = m_cmpTree.GetDo().GetColumnNames();
  // A number past the last column gives an empty label instead of reading outside the list.
  return column < names.size() ? names[column] : std::string();
}

int16_t COstrelCmpTreeSaveAs::GetTreeColDataType(uint32_t column) {
  return m_cmpTree.IsSaveAsCounterColumn(int32_t(column)) ? int16_t(SQL_INTEGER) : int16_t(SQL_VARCHAR);
}

// Empty when the tree has no node. The underscore form is used here, whereas the HTML item heading
// asks for the name with no flags.
std::string COstrelCmpTreeSaveAs::GetTreeName() {
  std::string name;
  if (const NODE* node = m_cmpTree.GetNode()) node->GetDisplayName(name, NODE::DN_UNDERSCORE);
  return name;
}

std::string COstrelCmpTreeSaveAs::GetTreePath() {
  std::string path;
  if (const NODE* node = m_cmpTree.GetNode()) node->GetPath(path, false, nullptr);
  return path;
}

std::string COstrelCmpTreeSaveAs::GetTreeKindLabel() { return m_cmpTree.GetSyncID().GetLabel(); }

void COstrelCmpTreeSaveAs::SaveAsHTMLGetItemInfo(std::string& name, std::string& kind, std::string& info,
                                                 std::string& path, ImageInfo& image) {
  // The outputs are cleared before the node is looked up, so a tree without a node yields empty
  // values and not what the caller had in them.
  name.clear();
  kind.clear();
  info.clear();
  path.clear();
  image.clear();
  const NODE* node = m_cmpTree.GetNode();
  if (!node) return;
  node->GetDisplayName(name, 0);
  kind = GetTreeKindLabel();
  path = GetTreePath();
  // The pictures are registered together with handing out the image info. If the node has none,
  // whatever the failed call left in image is discarded.
  if (node->GetImageInfo(image)) RegisterImages(image);
  else image.clear();
}

// Returns 1 when the tree has no node or the node has no comparison root, and 0 otherwise, even if
// the block was left out for want of a connection.
int32_t COstrelCmpTreeSaveAs::SaveAsHTMLDataSource(std::ostream& os, tagSaveAsHTML& p) {
  const NODE* node = m_cmpTree.GetNode();
  const NODE* root = node ? node->GetParentCmpRoot() : nullptr;
  if (!root) return 1;
  // The root's data sources, each through a connection of its list pool;
  // without both the block is left out. Everything taken is given back.
  COstrelDsPoolList* pools[2] = {};
  COstrelDsList* trs[2] = {};
  tagSaveAsHTMLDs ds[2];
  for (int s : {0, 1}) {
    const int32_t entry = root->GetDsEntry(s);
    // A negative entry means that no data source is set for this side. Its pool and connection
    // stay null, which skips both the block and the release below.
    if (entry < 0) continue;
    pools[s] = COstrelComFcd::Get()->AcquireDsPoolList(unsigned(entry), nullptr);
    trs[s] = pools[s] ? pools[s]->AcquireConnection(0, nullptr) : nullptr;
    tagDataSourceEntry e;
    // The entry's names are filled in when GetEntry returns 0; otherwise they stay empty and the
    // connection is still handed on.
    if (COstrelDsSetup::Get().GetEntry(uint32_t(entry), e) == 0) {
      ds[s].m_strName = e.m_strName;
      ds[s].m_strLogin = e.m_strUser;
      ds[s].m_strDSN = e.m_strDSN;
    }
    ds[s].m_pTr = trs[s];
  }
  if (trs[0] && trs[1]) IOstrelSaveAsHTML::SaveAsHTMLDataSource(os, p, ds);
  // A connection goes back before the list pool it came from, since the pool is needed to release
  // it. One side may have succeeded without the other, hence the separate tests. A return added
  // between acquiring and this loop would leak what was taken.
  for (int s : {0, 1}) {
    if (trs[s]) pools[s]->ReleaseConnection(trs[s], 0);
    if (pools[s]) COstrelComFcd::Get()->ReleaseDsPoolList(pools[s]);
  }
  return 0;
}

// Writes one table row: a label and one value cell for each pair, with two pairs standing for the
// two sides. The label is marked as filtered if at least one of its kinds is selected, while a
// value cell is marked for its own kind alone. With a filter that selects only side 2, the label
// and the second value are marked.
void COstrelCmpTreeSaveAs::SaveAsHTMLWriteCounterObj(std::ostream& os, tagSaveAsHTML& p, const std::string& label,
                                                     const std::vector<tagCounterPair>& pairs, uint32_t filter) {
  auto selected = [filter](const COUNTER_TYPE_OBJ* k) { return k && k->IsList() && (filter & k->GetFilterMask()); };
  bool any = false;
  for (const tagCounterPair& c : pairs) any = any || selected(c.kind);
  os << TAB[4] << "<tr>\n"
     << TAB[5] << "<td class=\"objCount label" << (any ? " partfilter" : "") << "\">" << HTMLText(label) << "</td>\n";
  for (const tagCounterPair& c : pairs) {
    os << TAB[5] << "<td class=\"objCount value" << (selected(c.kind) ? " partfilter" : "");
    if (c.kind && c.kind->GetColorGetter()) {
      os << " ";
      p.WriteColorClassName(os, (p.m_colors.*(c.kind->GetColorGetter()))(), false);
    }
    // A single count spans two columns, so that it lines up with the rows that have a value for
    // each side.
    os << "\"" << (pairs.size() == 1 ? " colspan=\"2\"" : "") << ">" << CounterText(int64_t(c.count)) << "</td>\n";
  }
  os << TAB[4] << "</tr>\n";
}

// Writes a row per task status, taking the totals for ALL and ACTIVE from their own counters and
// the rest from the count per status.
void COstrelCmpTreeSaveAs::SaveAsHTMLWriteStatusRows(std::ostream& os, tagSaveAsHTML& p, uint32_t filter) {
  for (const TASK_STATUS* s : TASK_STATUS::GetValues()) {
    const bool all = s->Is(TASK_STATUS::ALL);
    const int64_t count = all ? int64_t(m_cmpTree.GetAllCount())
                               : int64_t(s->Is(TASK_STATUS::ACTIVE) ? m_cmpTree.GetActiveCount()
                                                                    : m_cmpTree.GetTaskStatusCount(*s));
    const uint32_t bit = cmptreefilter::StatusBit(*s);
    // ALL is left unmarked whatever the filter, because it does not narrow the items down.
    const bool marked = !all && bit && (filter & bit);
    if (s->Is(TASK_STATUS::PAUSED)) continue;
    // Canceled and error rows appear when they count something or when the filter selects them, so
    // an active filter stays visible at a count of 0. The status tested next is hidden at 0 even
    // if the filter selects it.
    if ((s->Is(TASK_STATUS::Canceled) || s->Is(TASK_STATUS::ERR)) && count == 0 && !marked) continue;
    if (s->Is(TASK_STATUS::CompleteInsUpdPass) && count == 0) continue;
    const char* mark = marked ? " partfilter" : "";
    os << TAB[4] << "<tr>\n"
       << TAB[5] << "<td class=\"statusCount label" << mark << "\">" << HTMLText(s->GetCounterType().GetLabel())
       << "</td>\n"
       << TAB[5] << "<td class=\"statusCount value ";
    // WriteColorClassName returns the stream, so the filter mark follows the colour within the
    // same class attribute.
    p.WriteColorClassName(os, StatusColor(*s, p.m_colors), false) << mark << "\">" << CounterText(count) << "</td>\n";
    os << TAB[4] << "</tr>\n";
  }
}

void COstrelCmpTreeSaveAs::SaveAsHTMLWriteComparisons(std::ostream& os) {
  const int16_t code = m_cmpTree.GetPropertiesMaxThreadCount();
  std::string maxActive = std::to_string(code);
  // A virtual code stands for a setting and not for a number, so its name is shown with the count
  // the tree currently works out for it, in the form "name (8)". Other codes are printed as the
  // number itself.
  if (MAX_ACTIVE::IsVirtual(code))
    maxActive = std::string(MAX_ACTIVE::GetFromCode(code).GetName()) + " (" +
                std::to_string(m_cmpTree.GetMaxActiveCount()) + ")";
  const std::string keep = KEEP_CMP_OBJ::GetKeepCmpObj(m_cmpTree.GetPropertiesKeepCmpObjCD().c_str()).GetLabel();
  for (const auto& [label, value] : {std::pair<const char*, std::string>{"Max Active", maxActive}, {"Keep Objects", keep}})
    os << TAB[4] << "<tr>\n"
       << TAB[5] << "<td " << HTML_CLS_PROP_LABEL << ">" << label << "</td>\n"
       << TAB[5] << "<td " << HTML_CLS_PROP_VAL << ">" << HTMLText(value) << "</td>\n"
       << TAB[4] << "</tr>\n";
}

// Writes one outer table with a heading row and a single row of nested tables. The flags columns
// and updates decide on both a heading and its nested table, so the two places must test the same
// flag or the headings shift against their contents.
int32_t COstrelCmpTreeSaveAs::SaveAsHTMLProperties(std::ostream& os, tagSaveAsHTML& p) {
  using K = COUNTER_TYPE_OBJ;
  COstrelCmpTree& t = m_cmpTree;
  const uint32_t filter = t.GetRowFilterMask();
  const bool exclude = t.GetHasColExcludeCount(0) > 0 || t.GetHasColExcludeCount(1) > 0;
  const bool columns = t.GetHasColNewCount(0) > 0 || t.GetHasColNewCount(1) > 0 || exclude || t.GetHasColIgnoreCount() > 0;
  const uint32_t updBits = K::DoneMask[0][0] | K::DoneMask[0][1] | K::DoneMask[0][2] | K::DoneMask[1][0] |
                           K::DoneMask[1][1] | K::DoneMask[1][2] | K::ROW_ERROR1.GetFilterMask() |
                           K::ROW_ERROR2.GetFilterMask();
  // A filter on updates or errors is enough to bring up this block, even while the counts are 0;
  // otherwise the reader could not see which filter is in force. The columns block depends on
  // counts alone.
  bool updates = (filter & updBits) != 0;
  for (int s = 0; s < 2; ++s) {
    updates = updates || t.GetHasRowUpdatesErrorCount(s) > 0;
    for (int type = 0; type < 3; ++type) updates = updates || t.GetHasRowUpdCount(s, type) > 0;
  }

  os << "<h2>Properties</h2>\n<table " << HTML_CLS_MAIN << ">\n" << TAB[1] << "<tr>\n" << TAB[2] << "<th>Items Having Rows";
  if (const uint64_t filtered = t.GetFilteredRowCount()) os << " (filtered " << filtered << ")";
  os << "</th>\n";
  if (columns) os << TAB[2] << "<th>Items Having Columns</th>\n";
  if (updates) os << TAB[2] << "<th>Items Updated Having</th>\n";
  os << TAB[2] << "<th>Status</th>\n" << TAB[2] << "<th>Comparisons</th>\n" << TAB[1] << "</tr>\n" << TAB[1] << "<tr>\n";
  // Each open and close pair produces one cell of the outer row and has to match one heading
  // written above.
  auto open = [&os] { os << TAB[2] << "<td " << HTML_CLS_TOP << ">\n" << TAB[3] << "<table " << HTML_CLS_NESTED << ">\n"; };
  auto close = [&os] { os << TAB[3] << "</table>\n" << TAB[2] << "</td>\n"; };

  open();
  SaveAsHTMLWriteCounterObj(os, p, "New",
                            {{uint64_t(t.GetHasRowNewCount(0)), &K::ROW_NEW1}, {uint64_t(t.GetHasRowNewCount(1)), &K::ROW_NEW2}},
                            filter);
  SaveAsHTMLWriteCounterObj(os, p, K::ROW_DIF.GetLabel(), {{uint64_t(t.GetHasRowSameDifCount(0)), &K::ROW_DIF}}, filter);
  SaveAsHTMLWriteCounterObj(os, p, K::ROW_SAME.GetLabel(), {{uint64_t(t.GetHasRowSameDifCount(1)), &K::ROW_SAME}}, filter);
  SaveAsHTMLWriteCounterObj(os, p, K::ROW_NONE.GetLabel(), {{uint64_t(t.GetHasRowNone()), &K::ROW_NONE}}, filter);
  SaveAsHTMLWriteCounterObj(os, p, K::NOT_COMPARED.GetLabel(), {{uint64_t(t.GetNotComparedCount()), &K::NOT_COMPARED}},
                            filter);
  // Passing 0 as the filter keeps the total from being marked, whatever the real mask contains.
  SaveAsHTMLWriteCounterObj(os, p, K::ALL.GetLabel(), {{t.GetAllCount(), &K::ALL}}, 0);
  close();

  if (columns) {
    open();
    SaveAsHTMLWriteCounterObj(
        os, p, "New", {{uint64_t(t.GetHasColNewCount(0)), &K::COL_NEW1}, {uint64_t(t.GetHasColNewCount(1)), &K::COL_NEW2}},
        filter);
    SaveAsHTMLWriteCounterObj(os, p, K::COL_IGNORE.GetLabel(), {{uint64_t(t.GetHasColIgnoreCount()), &K::COL_IGNORE}},
                              filter);
    if (exclude)
      SaveAsHTMLWriteCounterObj(os, p, COUNTER_TYPE_COL::EXCLUDE_SEL.GetLabel(),
                                {{uint64_t(t.GetHasColExcludeCount(0)), &K::COL_EXCLUDE_SEL1},
                                 {uint64_t(t.GetHasColExcludeCount(1)), &K::COL_EXCLUDE_SEL2}},
                                filter);
    close();
  }

  if (updates) {
    open();
    // The index type has one meaning throughout: 0 deletes, 1 inserts, 2 updates. These labels,
    // the kinds table, the second index of DoneMask and the argument of GetHasRowUpdCount have to
    // keep the same order.
    static constexpr const char* kUpdLabel[3] = {"Deletes", "Inserts", "Updates"};
    const K* kinds[3][2] = {{&K::ROW_DELETED1, &K::ROW_DELETED2},
                            {&K::ROW_INSERTED1, &K::ROW_INSERTED2},
                            {&K::ROW_UPDATED1, &K::ROW_UPDATED2}};
    for (int type = 0; type < 3; ++type) {
      const int32_t c0 = t.GetHasRowUpdCount(0, type), c1 = t.GetHasRowUpdCount(1, type);
      // A row is written if either side has a count or the filter selects this type on either
      // side. With counts 0 and 5 both cells appear, the first showing zero.
      if (c0 > 0 || c1 > 0 || (filter & (K::DoneMask[0][type] | K::DoneMask[1][type])))
        SaveAsHTMLWriteCounterObj(os, p, kUpdLabel[type], {{uint64_t(c0), kinds[type][0]}, {uint64_t(c1), kinds[type][1]}},
                                  filter);
    }
    const int32_t e0 = t.GetHasRowUpdatesErrorCount(0), e1 = t.GetHasRowUpdatesErrorCount(1);
    if (e0 > 0 || e1 > 0 || (filter & 0x60000000u))
      SaveAsHTMLWriteCounterObj(os, p, "Errors", {{uint64_t(e0), &K::ROW_ERROR1}, {uint64_t(e1), &K::ROW_ERROR2}}, filter);
    close();
  }

  open();
  SaveAsHTMLWriteStatusRows(os, p, filter);
  close();
  open();
  SaveAsHTMLWriteComparisons(os);
  close();
  os << TAB[1] << "</tr>\n</table>\n";
  return 0;
}

// A non-zero result from filtering or sorting is reported as canceled, and no detail page is
// written in that case.
int32_t COstrelCmpTreeSaveAs::SaveAsHTMLDetail(std::ostream& os, tagSaveAsHTML& p) {
  CQVThread* thread = CQVThread::GetWorkerThread();
  // The items that pass the filter, in the tree's order, into a list of our
  // own: the tree may change while the pages are written.
  std::vector<int64_t> items;
  std::map<int64_t, int32_t> positions;
  if (m_cmpTree.FilterDataEx(cmptreefilter::tagItemRowFilterOption(m_cmpTree.GetRowFilterMask()), items, positions, 0,
                             thread) != 0)
    return STATUS_CANCELED;
  // Without a sort the items stay in the order in which the filter delivered them.
  if (m_cmpTree.HasSaveAsSort() && m_cmpTree.SortDataEx(items, nullptr) != 0) return STATUS_CANCELED;
  return SaveAsHTMLWriteDetailPages(
      os, p, items.size(),
      [this, &items](std::ostream& ps, tagSaveAsHTML& pp, uint64_t first, uint64_t end, uint32_t page, uint32_t pages) {
        // The callback refers to items in this stack frame, so it can be used only while
        // SaveAsHTMLWriteDetailPages is running.
        return SaveAsHTMLDetailPage(ps, pp, items, first, end, page, pages);
      });
}

// Writes the rows from first up to but not including end, both being indexes into items. Returns
// 0, STATUS_CANCELED after a stop request, or -1 when the stream fails.
int32_t COstrelCmpTreeSaveAs::SaveAsHTMLDetailPage(std::ostream& os, tagSaveAsHTML& p, const std::vector<int64_t>& items,
                                                   uint64_t first, uint64_t end, uint32_t page, uint32_t pages) {
  CQVThread* thread = CQVThread::GetWorkerThread();
  const uint32_t filter = m_cmpTree.GetRowFilterMask();
  std::vector<COstrelCmpTree::tagColInfo> cols;
  m_cmpTree.GetColInfo(cols);
  // Both lists run parallel to cols and are filled once per page, so the loops below can use one
  // index for all three without repeating the label lookups for every row.
  std::vector<TreeColExtra> extra;
  std::vector<int32_t> storeCol;
  for (const COstrelCmpTree::tagColInfo& c : cols) {
    extra.push_back(TreeColExtraOf(c.label));
    storeCol.push_back(m_cmpTree.GetDo().GetColNum(c.label.c_str()));
  }
  // An alignment outside 0 to 2 falls back to the first class name instead of reading past the
  // array.
  auto align = [](int a) { return ALIGN_CLS_NAME[a >= 0 && a <= 2 ? a : 0]; };

  SaveAsHTMLWritetPageNav(os, p, page, pages);
  // The two empty headings stand above the row number and the item's picture, which are written
  // ahead of the view's columns. The second heading row needs the same two.
  os << TAB[1] << "<table " << HTML_CLS_MAIN_FILL << ">\n" << TAB[2] << "<tr>\n" << TAB[3] << "<th></th>\n" << TAB[3] << "<th></th>\n";
  for (size_t i = 0; i < cols.size(); ++i) {
    os << TAB[3] << "<th class=\"" << align(cols[i].alignment)
       << (cols[i].filterBit && (filter & cols[i].filterBit) ? " partfilter" : "") << "\">";
    if (extra[i].image.getImageID() != ImageInfo::None) {
      RegisterImages(extra[i].image);
      SaveAsHTMLWriteImage(os, p, extra[i].image, cols[i].label.c_str());
    }
    os << HTMLText(cols[i].label) << "</th>\n";
  }
  os << TAB[2] << "</tr>\n" << TAB[2] << "<tr>\n" << TAB[3] << "<th></th>\n" << TAB[3] << "<th></th>\n";
  // The second heading row holds the counts. They cover the tree as a whole and not just this
  // page, and a count of 0 leaves the cell blank.
  for (size_t i = 0; i < cols.size(); ++i) {
    os << TAB[3] << "<th class=\"" << align(cols[i].alignment);
    int32_t count = 0;
    if (extra[i].counter) {
      count = extra[i].counter(m_cmpTree);
      if (cols[i].filterBit && (filter & cols[i].filterBit)) os << " partfilter";
      // A column can have a counter without a colour, as the delete, insert and update counts do,
      // and calling an empty std::function would throw.
      if (extra[i].color) {
        os << " ";
        p.WriteColorClassName(os, extra[i].color(p.m_colors), false);
      }
    }
    os << "\">";
    if (count > 0) os << CounterText(count);
    os << "</th>\n";
  }
  os << TAB[2] << "</tr>\n";
  // An empty range still gets its headings and page navigation, with a note in place of rows, and
  // counts as success.
  if (first >= end) {
    os << TAB[2] << "</table>\n<p class=\"noDetail\">" << HTMLText("(no rows)") << "</p>\n";
    SaveAsHTMLWritetPageNavEnd(os, p);
    return 0;
  }

  GETTEXT gt(4097, 0);
  COstrelCmpTree::tagSaveAsCell cell;
  bool canceled = false;
  for (uint64_t i = first; i < end; ++i) {
    // Checked before a row is begun, so a stop leaves no half-written row. Leaving by break lets
    // the code below close the table and the navigation before the canceled note is added.
    if (thread && thread->IsStopSignaled()) {
      canceled = true;
      break;
    }
    const int64_t rowID = items[i];
    // Numbers run on across pages because i indexes the whole list: a page with first = 1000
    // starts at row 1001.
    os << "\n<tr>\n<td>" << i + 1 << "</td>\n<td>";
    ImageInfo image;
    const NODE* node = m_cmpTree.GetDo().GetNode(rowID);
    if (node && node->GetImageInfo(image)) RegisterImages(image);
    else image = ImageInfo(IMAGE_BLANK, 0);
    SaveAsHTMLWriteImage(os, p, image, nullptr);
    os << "</td>\n";
    for (size_t c = 0; c < cols.size(); ++c) {
      const bool have = m_cmpTree.GetSaveAsCell(rowID, storeCol[c], cell);
      // A cell that could not be fetched must not be coloured from the contents of cell, which is
      // shared between iterations, so it gets a default pen.
      const tagPenAttr pen = have ? CellPen(extra[c].pen, cell, p.m_colors) : tagPenAttr();
      // Whole, however long the name: the page is not the place to cut it.
      uint64_t cut = 0;
      RenderWhole([&](GETTEXT& g) { return m_cmpTree.GetDisplayTextFromRowID(rowID, storeCol[c], g); }, gt, cut,
                  kTreeHtmlCaption, cols[c].label);
      os << "<td class=\"";
      p.WriteColorClassName(os, pen.m_clrText, false) << " ";
      p.WriteColorClassName(os, pen.m_clrBk2, true);
      // Alignment 0 adds no class to the cell; the headings, by contrast, do write the class name
      // for 0.
      if (cols[c].alignment == 1 || cols[c].alignment == 2) os << " " << align(cols[c].alignment);
      os << "\">" << HTMLText(SaveAsRenderedText(gt)) << "</td>\n";
    }
    os << "</tr>\n";
    if (thread) thread->IncrementDoneCount();
    // Output to a failed stream is silently dropped, so the state is tested after each row. The
    // page is then abandoned without closing tags, since they could not be written either. The
    // reported row number is counted from 1, like the one on the page.
    if (!os) {
      SaveAsHTMLReportRowError(i + 1, page);
      return -1;
    }
  }
  os << TAB[1] << "</table>\n";
  SaveAsHTMLWritetPageNavEnd(os, p);
  if (canceled) SaveAsHTMLWriteCanceledPage(os, p);
  return canceled ? STATUS_CANCELED : 0;
}

int32_t SaveCmpTreeAsHTML(COstrelCmpTree& tree, const tagSaveAsHTML& options, const std::string& path, CQVLog* log) {
  COstrelCmpTreeSaveAs owner(tree, log);
  // The save works on a copy, so the caller's options stay as they were.
  tagSaveAsHTML p(options);
  return owner.SaveAsHTML(path, p);
}

// Saves the visible items and columns as they stand at the time of the call. The format is
// recognised by its address, so JSON and XML must be passed as the SAVEAS_FORMAT objects
// themselves; a copy of either would end up in the text writer, which handles the remaining
// formats.
int32_t SaveCmpTreeAs(COstrelCmpTree& tree, const SAVEAS_FORMAT& format, const std::string& path,
                      const ENCODING& encoding, CQVLog* log) {
  COstrelCmpTreeSaveAs owner(tree, log);
  std::vector<uint64_t> items = owner.GetViewItems();
  std::vector<uint32_t> cols = owner.GetViewColumns();
  if (&format == &SAVEAS_FORMAT::JSON) {
    SAVEAS_JSON o(std::move(items), std::move(cols));
    o.SetEncoding(encoding);
    // The base class is named explicitly to choose the writer, since each of the three formats has
    // a SaveAsText of its own.
    return owner.IOstrelSaveAsJSON::SaveAsText(path, o);
  }
  if (&format == &SAVEAS_FORMAT::XML) {
    SAVEAS_XML o(std::move(items), std::move(cols));
    o.SetEncoding(encoding);
    return owner.IOstrelSaveAsXML::SaveAsText(path, o);
  }
  SAVEAS_TEXT o(std::move(items), std::move(cols), format);
  o.SetEncoding(encoding);
  return owner.IOstrelSaveAsText::SaveAsText(path, o);
}
