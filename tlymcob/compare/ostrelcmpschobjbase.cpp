/*
 * Binds a pair of schema objects to its column settings, runs a preparatory step before each
 * retrieve, and writes the pair out as file names and as an HTML summary table. Set stores both
 * sides' ids and result sets, has the settings comparison describe the columns, and hands each
 * side the settings rows its store reads. Those rows belong to the settings comparison, so the
 * stores must be gone before it is destroyed. Retrieve goes ahead only when the preparatory step
 * neither failed nor was canceled, and that step's result is kept in m_nCommonResult.
 */
#include "tlymcob/compare/ostrelcmpschobjbase.h"

#include <strings.h>

#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvimageinfo.h"
#include "qvcom/base/qvtexthelp.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"
#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

// Changes the string in place and returns the same string. The order matters: replacing characters
// and cutting come first, because a cut can leave the name empty, and the checks for empty and
// reserved names must see the final text.
std::string& MakeSafeFileName(std::string& name) {
  ReplaceInvalidCharacters(name, '_');
  // The cast keeps bytes of 0x80 and above, which are negative where char is signed, from being
  // taken for control characters.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  // The limit counts bytes, not characters. If a three-byte UTF-8 character fills bytes 254 to
  // 256, byte 255 is a continuation byte, so n steps back to 254 and the whole character is
  // dropped.
  if (name.size() > 255) {
    // Cut at a character boundary.
    size_t n = 255;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    name.resize(n);
  }
  // An empty name becomes "_", "." becomes "_." and ".." becomes "_..", so the result never names
  // a directory itself and name[0] below exists.
  if (name.empty() || name == "." || name == "..") name.insert(0, "_");
  // A leading dash could be read as an option by command-line tools.
  if (name[0] == '-') name[0] = '_';
  return name;
}

// The settings comparison is created here and lives as long as this object; Set only resets and
// refills it.
COstrelCmpSchObjBase::COstrelCmpSchObjBase(COstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpDBObj(kind, owner), m_pFcd(fcd) {
  m_pSettings = std::make_unique<COstrelCmpSettings>(&GetSettingsSubject());
  SetSettingsCmp(m_pSettings.get());
}

COstrelCmpSchObjBase::~COstrelCmpSchObjBase() {
  // The stores read the settings rows: they and their threads go first.
  StopRetrieveThreadsWait();
  // Threads are stopped before the rows and stores are taken away, since a running one could still
  // be reading them. The settings comparison goes last because the rows come from it.
  StopAndJoinThreads();
  SetSettingsCmp(nullptr);
  for (int s : {0, 1}) SetSettingsRows(s, {});
  DestroyDataObjects();
  m_pSettings.reset();
}

const char* COstrelCmpSchObjBase::GetScriptAsXMLItemName(int) const { return GetSyncID().GetLabel(); }

COstrelBase* COstrelCmpSchObjBase::GetObjectFcd() const { return m_pFcd; }

// The base must receive the store too: GetDoCmpSchObjBase returns the typed pointer kept here only
// while the base still reports the same store.
void COstrelCmpSchObjBase::SetDo(int side, CDOstrelCmpSchObjBase* store) {
  COstrelCmpDBObj::SetDo(side, store);
  m_pDo[side & 1] = store;
}

// Returns null once the base holds another store or none, so a stale typed pointer is not handed
// out.
CDOstrelCmpSchObjBase* COstrelCmpSchObjBase::GetDoCmpSchObjBase(int side) const {
  CDOstrelCmpSchObjBase* d = m_pDo[side & 1];
  return d && GetDoCmpDBObj(side) == d ? d : nullptr;
}

// The result set is the facade's data object for the side, not this comparison's own store.
// Without a facade it is null.
IOstrelResultSet* COstrelCmpSchObjBase::GetResultSet(int side) const {
  CDOstrelCmpSchObjFcd* d = m_pFcd ? m_pFcd->GetDoCmpSchObjFcd(side) : nullptr;
  return d;
}

// Also true while the facade is still setting its node, even if this comparison's own binding is
// not running.
bool COstrelCmpSchObjBase::IsSetActive() const {
  if (COstrelCmpDBObj::IsSetActive()) return true;
  return m_pFcd && m_pFcd->IsSetNodeRunning();
}

// ---- binding and retrieving ------------------------------------------------------------------------

int32_t COstrelCmpSchObjBase::Set(NODE* node, uint32_t flags) {
  COstrelCmpDBObj::Set(node, flags);
  for (int s : {0, 1}) {
    // Unbinding passes through the same calls as binding, with -1 and null in place of the ids and
    // result sets, so nothing of the previous node remains in them.
    SetDoRsOid(s, node ? node->GetRsOid(s) : -1);
    SetResultSet(s, node ? GetResultSet(s) : nullptr);
  }
  SetRsOid(node ? node->GetRsOid(0) : -1, node ? node->GetRsOid(1) : -1);
  // The pair's stored properties (the many indicators among them), when the
  // pair is stored; a pair that is not has the defaults.
  if (node && node->GetRsOid(0) != -1 && node->GetRsOid(1) != -1) OnCmprsnChanging();
  // The column settings are made again from both sides' descriptions.
  m_pSettings->ResetData(0);
  for (int s : {0, 1}) SetSettingsRows(s, {});
  if (!node) {
    m_pSettings->Set(nullptr, 0);
    return 0;
  }
  if (m_pSettings->Set(node, 0) < 0) return -1;
  // Retrieves only when Set has not already done so. On failure the method returns with both
  // sides' settings rows still empty.
  if (!m_pSettings->IsRetrieved() && m_pSettings->Retrieve(node, 0) < 0) return -1;
  const uint64_t items = m_pSettings->GetItemCountBase();
  for (int s : {0, 1}) {
    std::vector<SettingsEntry> entries;
    // An item without a row on this side is skipped, but the others keep their item ids. With
    // three items of which side 1 lacks item 1, side 1 gets entries 0 and 2, which still line up
    // with side 0.
    for (uint64_t i = 0; i < items; ++i)
      if (SettingsRow* r = m_pSettings->GetRowFromItemID(s, i)) entries.emplace_back(i, r);
    SetSettingsRows(s, std::move(entries));
  }
  return 0;
}

// The default has nothing to prepare: it reports success, zero counts and no stop, so the retrieve
// goes straight on.
int32_t COstrelCmpSchObjBase::RetrieveCommon(CQVThread*, uint64_t counts[2], bool& stopped) {
  stopped = false;
  counts[0] = counts[1] = 0;
  return 0;
}

void COstrelCmpSchObjBase::OnPreRetrieve() {
  COstrelCmpDBObj::OnPreRetrieve();
  SetPartialResults(false);
  uint64_t counts[2] = {0, 0};
  bool stopped = false;
  m_nCommonResult = RetrieveCommon(CQVThread::GetWorkerThread(), counts, stopped);
  // The canceled bit is added only to a non-negative result. An error code stays as it is, because
  // setting a bit in it could turn it into another code.
  if (stopped && m_nCommonResult >= 0) m_nCommonResult |= CQVThread::ResultCanceled;
}

int32_t COstrelCmpSchObjBase::Retrieve(NODE* node, uint32_t flags) {
  OnPreRetrieve();
  // The error test comes first because a negative number may have the canceled bit set by chance.
  // Either way the caller gets the preparatory step's result and the base retrieve is not started.
  if (m_nCommonResult < 0 || (m_nCommonResult & CQVThread::ResultCanceled)) return m_nCommonResult;
  return COstrelCmpDBObj::Retrieve(node, flags);
}

// ---- saving ---------------------------------------------------------------------------------------

const char* COstrelCmpSchObjBase::GetSaveAsFileNameFromID(int side, uint64_t itemID, uint32_t column,
                                                          std::string& text, uint32_t flags) const {
  // With bit 1 set the base builds the name and none of the checks below apply.
  if (flags & 0x1) return COstrelCmpDBObj::GetSaveAsFileNameFromID(side, itemID, column, text, flags);
  text.clear();
  NODE* node = GetNode();
  COstrelFcd* fcd = GetFcd();
  // Null means that no name can be built: a negative side, no item, no column, an unavailable set,
  // or no node or facade. text has already been cleared by then.
  if (side < 0 || itemID == NONE64 || column == tagColPair::None || IsSetNA() || !node || !fcd) return nullptr;
  COstrelDsPoolList* pool = fcd->GetDsPoolList(side);
  const CQVTr* tr = pool ? pool->GetDs() : nullptr;
  const CDOstrelCmpSchObjBase* d = GetDoCmpSchObjBase(side);
  if (!tr || !d) return nullptr;
  const NODE* root = node->GetParentCmpRoot();
  const std::string ds = root ? root->GetSideName(side) : std::string();
  // When a source is compared with itself, the side number keeps the two sides' files apart: a
  // source called Sales gives "Sales-1" for side 0 and "Sales-2" for side 1.
  text = root && root->IsCompareToSelfCmpRoot() ? QVFormatMessage("%1!s!-%2!d!", {ds.c_str(), side + 1})
                                                  : QVFormatMessage("%1!s!", {ds.c_str()});
  const char* sep = COstrelOption::SAVEAS_NAME_SEP;
  std::string part;
  // Skips empty parts and adds the separator only between two parts, so a missing catalog or
  // source name leaves no doubled or leading separator.
  auto append = [&](const std::string& value) {
    if (value.empty()) return;
    if (!text.empty()) text += sep;
    text += value;
  };
  // Catalog and schema are asked for only where this side's data source supports them, so the two
  // sides of one item can have names with different numbers of parts.
  if (tr->IsObjectCatSupported()) {
    const std::string cat = dostreldo::Trim(d->GetObjectCatFromID(part, itemID));
    // A catalog that is a file's path is no part of a name.
    if (cat.find(":\\") == std::string::npos) append(cat);
  }
  if (tr->IsSchemaNameSupported()) append(dostreldo::Trim(d->GetObjectSchemFromID(part, itemID)));
  append(dostreldo::Trim(d->GetObjectNameFromID(part, itemID)));
  std::string key;
  GetKeyStringFromID(side, itemID, key, sep);
  append(key);
  std::string name;
  GetDataObjectColName(side, column, name);
  // The column name follows its own separator and is added without the empty check, so this
  // separator is written even for an empty column name.
  text += COstrelOption::SAVEAS_COLUMN_NAME_SEP;
  text += dostreldo::Trim(name);
  // Cleaning runs on the finished name, so the length limit covers all parts together. The
  // returned pointer refers to the caller's text and holds only while that string is unchanged.
  MakeSafeFileName(text);
  return text.c_str();
}

// Returns 1 with nothing written when the facade stands for many objects, and 0 otherwise, also
// when there is no node. The table has two header rows and two data rows, one per side; a cell
// equal on both sides is written once with a rowspan of 2.
int32_t COstrelCmpSchObjBase::SaveAsHTMLItem(std::ostream& os, tagSaveAsHTML& report, const ImageWriter& writeImage) {
  if (m_pFcd && m_pFcd->IsMany()) return 1;
  NODE* node = GetNode();
  if (!node) return 0;
  COstrelFcd* fcd = GetFcd();
  bool cat[2] = {false, false}, schem[2] = {false, false};
  std::string catTerm[2], schemTerm[2];
  for (int s : {0, 1}) {
    COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(s) : nullptr;
    const CQVTr* tr = pool ? pool->GetDs() : nullptr;
    // A side without a connection counts as supporting neither catalog nor schema. The column
    // still appears if the other side supports it.
    if (!tr) continue;
    cat[s] = tr->IsObjectCatSupported();
    schem[s] = tr->IsSchemaNameSupported();
    if (cat[s]) catTerm[s] = tr->GetCatalogTerm();
    if (schem[s]) schemTerm[s] = tr->GetSchemaTerm();
  }
  const bool showCat = cat[0] || cat[1], showSchem = schem[0] || schem[1];
  ImageInfo image[2];
  std::string value[4][2];  // catalog, schema, name, type per side
  for (int s : {0, 1}) {
    node->GetImageInfo(image[s], s);
    const CDOstrelCmpSchObjBase* d = GetDoCmpSchObjBase(s);
    // A side without a store leaves its four texts empty, so its cells are blank and its row is
    // still written.
    if (!d) continue;
    value[0][s] = d->GetObjectCat();
    value[1][s] = d->GetObjectSchem();
    value[2][s] = d->GetObjectName();
    d->GetObjectSubtypeDescription(value[3][s]);
  }
  const char* endl = "\n";
  const std::string span = " rowspan=\"2\"";
  // A header cell of a term: one for both rows when the terms are the same.
  auto termCell = [&](int s, const bool used[2], const std::string terms[2]) {
    if (!used[s]) {
      os << "<th class=\"schemName\"></th>" << endl;
      return;
    }
    const std::string other = used[s ^ 1] ? terms[s ^ 1] : std::string();
    // Terms are compared without regard to case, so "Schema" and "SCHEMA" share one header cell. A
    // term the other side does not use is compared with an empty string.
    const bool same = strcasecmp(terms[s].c_str(), other.c_str()) == 0;
    // The cell written for side 0 already spans this row; another one would push the rest of the
    // row to the right.
    if (same && s == 1) return;
    os << "<th class=\"schemName\"" << (same ? span : "") << ">" << IOstrelSaveAsHTML::HTMLText(terms[s]) << "</th>"
       << endl;
  };
  // A data cell: one for both rows when the sides hold the same text.
  auto valueCell = [&](int s, const char* cls, const std::string v[2]) {
    // Values, unlike terms, are compared exactly: names that differ only in case get a cell each.
    const bool same = v[0] == v[1];
    if (same && s == 1) return;
    os << "<td class=\"" << cls << "\"" << (same ? span : "") << ">" << IOstrelSaveAsHTML::HTMLText(v[s]) << "</td>"
       << endl;
  };
  os << "<table " << "class=\"main sub\">" << endl;
  for (int s : {0, 1}) {
    os << "<tr>" << endl;
    if (s == 0) os << "<th class=\"itemImage\"" << span << "></th>" << endl;
    if (showCat) termCell(s, cat, catTerm);
    if (showSchem) termCell(s, schem, schemTerm);
    if (s == 0) {
      os << "<th class=\"objName\"" << span << ">Name</th>" << endl;
      os << "<th class=\"schemName\"" << span << ">Type</th>" << endl;
    }
    os << "</tr>" << endl;
  }
  // Equal images share one cell in the same way. When the caller gives no image writer the cell is
  // still written, empty, so the columns stay under their headers.
  const bool sameImage = image[0] == image[1];
  for (int s : {0, 1}) {
    os << "<tr>" << endl;
    if (!(sameImage && s == 1)) {
      os << "<td class=\"itemImage\"" << (sameImage ? span : "") << ">";
      if (writeImage) writeImage(os, report, image[s]);
      os << "</td>" << endl;
    }
    // The cells must follow the order of the header rows: image, catalog, schema, name, type.
    // showCat and showSchem govern both parts, so a column is left out of both or of neither.
    if (showCat) valueCell(s, "schemName", value[0]);
    if (showSchem) valueCell(s, "schemName", value[1]);
    valueCell(s, "objName", value[2]);
    valueCell(s, "schemName", value[3]);
    os << "</tr>" << endl;
  }
  os << "</table>" << endl;
  return 0;
}
