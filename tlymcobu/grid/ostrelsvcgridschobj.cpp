/*
 * Shows each side's compared object as rows in the property grid and, for object lists, offers
 * boxes that filter the list. A refresh runs through UpdateInfo in two steps: rows and boxes are
 * built to suit the side's data source, then filled from the side's data object. A user's choice
 * runs the other way: a handler writes it to the data object, and OnFilterChanged then updates the
 * title and the update grid. The data object holds the state both ways share, so the boxes can be
 * emptied and filled again. The table-list filter extends both steps with a box per table type.
 */
#include "tlymcobu/grid/ostrelsvcgridschobj.h"

#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"
#include "tlymcob/compare/ostrelcmpschobjbase.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Goes in first, at index 0, in the catalog and schema boxes; the change handlers rely on that
// place, not on the text, and store an empty value for it.
const char* const kAll = "(All)";

// Works on its own copy, so the data source's term stays as it was; InitialCap gets the copy's
// buffer.
std::string Capitalised(std::string text) {
  if (text.empty()) return text;
  InitialCap(text.data());
  return text;
}

// tolower is undefined for negative values, hence the unsigned char: a plain char can be negative
// for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Cuts blanks and tabs at the end only, so leading blanks stay part of a name pattern.
std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

COstrelFcd* FcdOf(const COstrelCmpBase* cmp) { return cmp ? cmp->GetFcd() : nullptr; }

}  // namespace

// ---- the object rows ------------------------------------------------------------------------------

COstrelSvcGridSchObj::COstrelSvcGridSchObj(COstrelCmpBase* cmp, CWndOstrelCmpBase* view, CQVWndPropertyGrid* grid)
    : COstrelSvcGrid(grid), m_pCmp(cmp), m_pWnd(view) {}

// Null without a comparison, and also when the comparison is not one of a schema object, since the
// cast then fails.
CDOstrelCmpSchObjBase* COstrelSvcGridSchObj::GetDo(int side) const {
  auto* cmp = dynamic_cast<COstrelCmpSchObjBase*>(m_pCmp);
  return cmp ? cmp->GetDoCmpSchObjBase(side) : nullptr;
}

// Both sides are rebuilt before either is filled, because FillSide writes to the item ids that
// RebuildSide has just stored.
void COstrelSvcGridSchObj::UpdateInfo() {
  COstrelSvcGrid::UpdateInfo();
  CQVWndPropertyGrid* grid = GetGrid();
  if (!grid) return;
  {
    // The locker keeps the grid from repainting while rows come and go. Its block must end before
    // Refresh and Update below, which would otherwise run on a frozen window.
    std::unique_ptr<wxWindowUpdateLocker> lock;
    if (grid->IsCreated() && grid->IsShownOnScreen()) lock = std::make_unique<wxWindowUpdateLocker>(grid);
    for (int s : {0, 1}) RebuildSide(s);
    for (int s : {0, 1}) FillSide(s);
    if (grid->IsCreated()) grid->Recalc(0, 0, true);
  }
  if (grid->IsCreated()) {
    grid->Refresh();
    grid->Update();
  }
}

void COstrelSvcGridSchObj::RebuildSide(int side) {
  CQVWndPropertyGrid* grid = GetGrid();
  const uint32_t cat = m_nCat[side];
  if (cat == NONE) return;
  grid->DeleteItem(cat);
  // The old ids belong to deleted rows. NONE makes FillSide pass over a row that is not inserted
  // again, such as the catalog row of a source without catalogs, or all four when the side has no
  // data source.
  m_nItemCat[side] = m_nItemSchem[side] = m_nItemName[side] = m_nItemType[side] = NONE;
  COstrelFcd* fcd = FcdOf(m_pCmp);
  CQVTr* tr = fcd ? fcd->GetTr(side) : nullptr;
  if (!tr) return;
  if (tr->IsObjectCatSupported()) m_nItemCat[side] = grid->InsertItem(cat, Capitalised(tr->GetCatalogTerm()).c_str(), "");
  if (tr->IsSchemaNameSupported())
    m_nItemSchem[side] = grid->InsertItem(cat, Capitalised(tr->GetSchemaTerm()).c_str(), "");
  m_nItemName[side] = grid->InsertItem(cat, "Name", "");
  m_nItemType[side] = grid->InsertItem(cat, "Type", "");
}

// Without a data object it leaves before ShowCategory, so a category that was added hidden stays
// hidden until its side has an object.
void COstrelSvcGridSchObj::FillSide(int side) {
  CQVWndPropertyGrid* grid = GetGrid();
  const uint32_t cat = m_nCat[side];
  CDOstrelCmpSchObjBase* d = GetDo(side);
  if (cat == NONE || !d) return;
  tagTitleInfo title;
  if (m_pWnd) m_pWnd->GetTitleInfo(unsigned(side), title);
  grid->RenameCategory(cat, title.m_strItem.empty() ? "-" : title.m_strItem.c_str(), title.m_image);
  grid->ShowCategory(cat, true);
  // GetObjectSubtypeDescription writes its text here while the array below is being initialised;
  // when it returns false the row gets an empty value.
  std::string type;
  const struct {
    uint32_t item;
    std::string value;
  } rows[] = {{m_nItemCat[side], d->GetObjectCat()},
              {m_nItemSchem[side], d->GetObjectSchem()},
              {m_nItemName[side], d->GetObjectName()},
              {m_nItemType[side], d->GetObjectSubtypeDescription(type) ? type : std::string()}};
  for (const auto& r : rows)
    if (r.item != NONE) grid->SetVal(cat, r.item, r.value.c_str());
}

std::vector<std::string> COstrelSvcGridSchObj::GetLabels(int side) const {
  std::vector<std::string> out;
  const CQVWndPropertyGrid* grid = GetGrid();
  const CQVWndPropertyGrid::Category* c = grid ? grid->GetCategory(m_nCat[side & 1]) : nullptr;
  if (!c) return out;
  for (const CQVWndPropertyGrid::Item& item : c->m_vItems) out.push_back(item.m_label.m_strText);
  return out;
}

// The first row with the label wins. An empty result can mean a missing category, a missing row or
// a row with an empty value.
std::string COstrelSvcGridSchObj::GetValue(int side, const std::string& label) const {
  const CQVWndPropertyGrid* grid = GetGrid();
  const CQVWndPropertyGrid::Category* c = grid ? grid->GetCategory(m_nCat[side & 1]) : nullptr;
  if (!c) return {};
  for (const CQVWndPropertyGrid::Item& item : c->m_vItems)
    if (item.m_label.m_strText == label) return item.m_value.m_strText;
  return {};
}

// ---- the list filter -----------------------------------------------------------------------------

COstrelSvcGridSchObjLsFilter::COstrelSvcGridSchObjLsFilter(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* view,
                                                           int side)
    : COstrelSvcGridCmp(grid, view), m_nSide(side & 1) {}

// A weak reference turns null when its window is destroyed, so boxes that went with the grid are
// passed over here and not destroyed twice.
COstrelSvcGridSchObjLsFilter::~COstrelSvcGridSchObjLsFilter() {
  for (CQVComboBoxGrid* box : {m_pCat.get(), m_pSchem.get(), m_pName.get()})
    if (box) box->Destroy();
}

CDOstrelCmpSchObjLs* COstrelSvcGridSchObjLsFilter::GetDoLs() const {
  auto* ls = dynamic_cast<COstrelCmpSchObjLs*>(m_pCmp);
  return ls ? ls->GetDoCmpSchObjLs(m_nSide) : nullptr;
}

COstrelDsPoolList* COstrelSvcGridSchObjLsFilter::GetPool() const {
  COstrelFcd* fcd = FcdOf(m_pCmp);
  return fcd ? fcd->GetDsPoolList(m_nSide) : nullptr;
}

CQVTr* COstrelSvcGridSchObjLsFilter::GetTr() const {
  COstrelFcd* fcd = FcdOf(m_pCmp);
  return fcd ? fcd->GetTr(m_nSide) : nullptr;
}

bool COstrelSvcGridSchObjLsFilter::UsesCatalog(const CQVTr* tr) { return tr && tr->IsObjectCatSupported(); }
bool COstrelSvcGridSchObjLsFilter::UsesSchema(const CQVTr* tr) { return tr && tr->IsSchemaNameSupported(); }

// The pool's fixed buffers are copied into strings, so the result does not depend on the pool's
// list staying unchanged.
std::vector<std::string> COstrelSvcGridSchObjLsFilter::GetCatalogNames(COstrelDsPoolList& pool) const {
  std::vector<std::string> out;
  for (const tagTableCatBuf& c : pool.GetCatalogs()) out.emplace_back(c.c_str());
  return out;
}

std::vector<std::string> COstrelSvcGridSchObjLsFilter::GetSchemaNames(COstrelDsPoolList& pool) const {
  std::vector<std::string> out;
  for (const tagTableSchemBuf& s : pool.GetSchemas()) out.emplace_back(s.c_str());
  return out;
}

// CreateFilter empties the catalog and schema boxes, so RefreshFilter has to follow it to bring
// the stored choice back. Both are virtual: a table-list filter runs its own versions from here.
void COstrelSvcGridSchObjLsFilter::UpdateInfo() {
  COstrelSvcGridCmp::UpdateInfo();
  if (!FcdOf(m_pCmp)) return;
  CreateFilter();
  RefreshFilter();
}

// The new box is a child of the grid, which deletes it along with its other children; callers
// therefore keep it in a weak reference only. A box that is not editable offers its list and takes
// no typed text.
CQVComboBoxGrid* COstrelSvcGridSchObjLsFilter::MakeBox(int id, bool editable) {
  auto* box = new CQVComboBoxGrid;
  box->Create(GetGrid(), id, wxDefaultPosition, wxDefaultSize, editable ? 0 : wxCB_READONLY);
  return box;
}

// Can run again at any refresh: boxes and category are made once and reused, while the lists and
// rows are built anew. If the grid, workspace, pool list or data source is missing, it changes
// nothing.
void COstrelSvcGridSchObjLsFilter::CreateFilter() {
  CQVWndPropertyGrid* grid = GetGrid();
  COstrelDsPoolList* pool = GetPool();
  CQVTr* tr = GetTr();
  if (!grid || !FcdOf(m_pCmp) || !pool || !tr) return;
  const bool catalog = UsesCatalog(tr), schema = UsesSchema(tr);
  if (catalog) {
    // Side 0 gets the base id and side 1 the next one, so the catalog boxes are 111 and 112,
    // schema 113 and 114, name 115 and 116. The grid's OnCombo works out side and box from these
    // numbers.
    if (!m_pCat) m_pCat = MakeBox(ID_CATALOG0 + m_nSide, false);
    m_pCat->ResetContent();
    m_pCat->AddItem(kAll, nullptr);
    for (const std::string& c : GetCatalogNames(*pool)) m_pCat->AddItem(c.c_str(), nullptr);
  }
  if (schema) {
    if (!m_pSchem) m_pSchem = MakeBox(ID_SCHEMA0 + m_nSide, true);
    m_pSchem->ResetContent();
    m_pSchem->AddItem(kAll, nullptr);
    for (const std::string& s : GetSchemaNames(*pool)) m_pSchem->AddItem(s.c_str(), nullptr);
  }
  // Only made here; RefreshFilter supplies its entries, since they come from the stored pattern
  // and not from the pool list.
  if (!m_pName) {
    m_pName = MakeBox(ID_NAME0 + m_nSide, true);
    m_pName->SetMaxLength(NAME_LIMIT);
  }
  const uint32_t image = m_nSide ? IMAGE_SIDE1 : IMAGE_SIDE0;
  // The category keeps its id across rebuilds and takes on the current source's name. Its rows are
  // deleted because the source decides which of them are needed.
  if (m_nCat == CQVWndPropertyGrid::NONE) {
    m_nCat = grid->AddCategory(tr->GetName(), image, catOptionDflt);
  } else {
    grid->RenameCategory(m_nCat, tr->GetName(), image);
    grid->DeleteItem(m_nCat);
  }
  m_nItemCat = m_nItemSchem = CQVWndPropertyGrid::NONE;
  // The catalog is the connection's: it is shown, never chosen here.
  if (catalog && m_pCat)
    m_nItemCat = grid->InsertItem(m_nCat, Capitalised(tr->GetCatalogTerm()).c_str(), *m_pCat,
                                  CQVWndPropertyGrid::IIF_SHOW | CQVWndPropertyGrid::IIF_DISABLED);
  // A box made for an earlier source that had catalogs has no row under one that lacks them, so it
  // is hidden; the schema box is treated alike.
  if (m_pCat) m_pCat->Show(catalog);
  if (schema && m_pSchem) m_nItemSchem = grid->InsertItem(m_nCat, Capitalised(tr->GetSchemaTerm()).c_str(), *m_pSchem);
  if (m_pSchem) m_pSchem->Show(schema);
  m_nItemName = grid->InsertItem(m_nCat, (std::string(GetNameLabel()) + " Like").c_str(), *m_pName);
}

// Expects the box to hold its "(All)" entry already, as index 0 stands for an empty value. The
// search compares the start of each entry, with case, and stops at the first match in list order.
void COstrelSvcGridSchObjLsFilter::SelectStored(CQVComboBoxGrid* box, const std::string& value, bool catalog) {
  if (value.empty()) {
    box->SetCurSel(0);
    return;
  }
  for (unsigned i = 0; i < box->GetCount(); ++i)
    if (box->GetItemText(int(i)).rfind(value, 0) == 0) {
      box->SetCurSel(int(i));
      return;
    }
  // The value is added so that the box still shows the filter that is in force. CreateFilter
  // empties the list on each rebuild, so the warning comes again as long as the pool lacks the
  // value.
  box->SetCurSel(box->AddItem(value.c_str(), nullptr));
  CQVTr* tr = GetTr();
  const std::string term = tr ? (catalog ? tr->GetCatalogTerm() : tr->GetSchemaTerm()) : "";
  std::string link;
  if (NODE* node = m_pCmp ? m_pCmp->GetNode() : nullptr) node->GetNameAsLink(link, nullptr);
  const std::string text = Capitalised(term) + " " + value + (catalog ? " was not found in " : " was not found ") +
                           (tr ? tr->GetName() : "") + " " + link + " " + Lower(term) + " filter list";
  CQVMsg::Get().LogWarning(text.c_str());
}

void COstrelSvcGridSchObjLsFilter::RefreshFilter() {
  CDOstrelCmpSchObjLs* p = GetDoLs();
  CQVTr* tr = GetTr();
  if (!m_pWnd || !m_pCmp || !p || !tr) return;
  if (UsesCatalog(tr) && m_pCat) SelectStored(m_pCat, p->GetObjectCat(), true);
  if (UsesSchema(tr) && m_pSchem) SelectStored(m_pSchem, p->GetObjectSchem(), false);
  // The name list has a blank entry and, when a pattern is stored, that pattern as the second and
  // selected one.
  if (m_pName) {
    m_pName->ResetContent();
    m_pName->AddItem("", nullptr);
    const std::string pattern = p->GetObjectName();
    if (!pattern.empty()) m_pName->SetCurSel(m_pName->AddItem(pattern.c_str(), nullptr));
    else m_pName->SetCurSel(0);
  }
}

// The update grid is told only if it is of the kind that has name rows; the cast gives null for
// another kind or when there is none.
void COstrelSvcGridSchObjLsFilter::OnFilterChanged() {
  if (!m_pWnd) return;
  m_pWnd->RefreshTitle();
  if (auto* upd = dynamic_cast<CWndOstrelPropertyGridCmp*>(m_pWnd->GetWndGridCmpUpd())) upd->OnNodeNameChanged(m_nSide);
}

void COstrelSvcGridSchObjLsFilter::OnCatalogChange() {
  CDOstrelCmpSchObjLs* p = GetDoLs();
  if (!p) return;
  std::string value;
  // Both "(All)" at 0 and wxNOT_FOUND at -1 fail the test for above 0 and store an empty catalog;
  // index 2 stores the second catalog of the list.
  const int sel = m_pCat ? m_pCat->GetSelection() : wxNOT_FOUND;
  if (UsesCatalog(GetTr()) && m_pCat && sel > 0) value = m_pCat->GetItemText(sel);
  p->SetObjectCat(value.c_str());
  OnFilterChanged();
}

void COstrelSvcGridSchObjLsFilter::OnSchemaChange() {
  CDOstrelCmpSchObjLs* p = GetDoLs();
  if (!p) return;
  std::string value;
  if (UsesSchema(GetTr()) && m_pSchem) {
    // This box can be typed in, so no selection means the text itself is the schema. Index 0
    // leaves the value empty, which stands for all schemas.
    const int sel = m_pSchem->GetSelection();
    if (sel == wxNOT_FOUND) value = m_pSchem->GetValue().utf8_string();
    else if (sel > 0) value = m_pSchem->GetItemText(sel);
  }
  p->SetObjectSchem(value.c_str());
  OnFilterChanged();
}

void COstrelSvcGridSchObjLsFilter::OnNameChange() {
  CDOstrelCmpSchObjLs* p = GetDoLs();
  if (!p || !m_pName) return;
  const int sel = m_pName->GetSelection();
  // The trimmed temporary lives until the end of the whole expression, so its c_str() stays valid
  // during the call.
  p->SetObjectName(sel == wxNOT_FOUND ? "" : TrimRight(m_pName->GetItemText(sel)).c_str());
  OnFilterChanged();
}

// Windows other than this filter's name and schema boxes pass, so a caller can ask both sides in
// turn. The size is in UTF-8 bytes: 256 plain letters pass, while 200 two-byte letters make 400
// and do not.
bool COstrelSvcGridSchObjLsFilter::IsAcceptable(wxWindow* control) const {
  if (!control || (control != m_pName.get() && control != m_pSchem.get())) return true;
  auto* box = static_cast<CQVComboBoxGrid*>(control);
  return box->GetValue().utf8_string().size() <= NAME_LIMIT;
}

long COstrelSvcGridSchObjLsFilter::OnEditEnd(wxWindow* control) {
  const bool name = control && control == m_pName.get();
  const bool schema = control && control == m_pSchem.get();
  if (!name && !schema) return -1;
  auto* box = static_cast<CQVComboBoxGrid*>(control);
  wxTextCtrl* edit = box->GetTextCtrl();
  // Text the user did not touch is not stored again, yet the answer is 0 because the box is one of
  // this filter's.
  if (!edit || !edit->IsModified()) return 0;
  const std::string text = box->GetValue().utf8_string();
  // Clears only the modified mark and keeps the text, so a second end of editing without new
  // typing stops at the test above.
  edit->DiscardEdits();
  CDOstrelCmpSchObjLs* p = GetDoLs();
  if (!p) return 0;
  if (name) p->SetObjectName(text.c_str());
  else p->SetObjectSchem(text.c_str());
  OnFilterChanged();
  return 0;
}

// ---- the table-list filter -----------------------------------------------------------------------

COstrelSvcGridTableLsFilter::~COstrelSvcGridTableLsFilter() { DestroyTypes(); }

// The index runs on from the first range into the high one. On side 0, index 19 gives 139, 20
// gives 12000 and 2019 gives 13999; from 2020 on the result is -1. On side 1, index 20 gives
// 14000.
int COstrelSvcGridTableLsFilter::TableTypeID(int side, size_t index) {
  if (index < size_t(TYPES_IN_RANGE)) return (side & 1 ? ID_TYPE1 : ID_TYPE0) + int(index);
  if (index < size_t(TYPES_IN_RANGE + TYPES_HIGH))
    return (side & 1 ? ID_TYPE_HIGH1 : ID_TYPE_HIGH0) + int(index) - TYPES_IN_RANGE;
  return -1;
}

CDOstrelCmpTableLs* COstrelSvcGridTableLsFilter::GetDoTableLs() const {
  auto* ls = dynamic_cast<COstrelCmpTableLs*>(m_pCmp);
  return ls ? ls->GetDoCmpTableLs(m_nSide) : nullptr;
}

// Names are returned at full length; CreateFilter cuts them.
std::vector<std::string> COstrelSvcGridTableLsFilter::GetTableTypeNames(COstrelDsPoolList& pool) const {
  std::vector<std::string> out;
  for (const TABLE_TYPE_BUF& t : pool.GetTableTypes()) out.emplace_back(t.c_str());
  return out;
}

// Emptying the list also voids every pointer FindType has handed out.
void COstrelSvcGridTableLsFilter::DestroyTypes() {
  for (tagTableType& t : m_vTypes)
    if (t.m_pCombo) t.m_pCombo->Destroy();
  m_vTypes.clear();
}

void COstrelSvcGridTableLsFilter::CreateFilter() {
  COstrelDsPoolList* pool = GetPool();
  if (!FcdOf(m_pCmp) || !pool || !GetGrid()) return;
  // Runs first because it makes the category and, on a rebuild, deletes the old rows, those of the
  // types included, before their boxes are destroyed.
  COstrelSvcGridSchObjLsFilter::CreateFilter();
  // The base makes no category when the side has no data source, and then there is nowhere to put
  // type rows.
  if (m_nCat == CQVWndPropertyGrid::NONE) return;
  DestroyTypes();
  CQVWndPropertyGrid* grid = GetGrid();
  const std::vector<std::string> names = GetTableTypeNames(*pool);
  for (size_t i = 0; i < names.size(); ++i) {
    const int id = TableTypeID(m_nSide, i);
    // Ids have run out, and a higher index would not get one either, so the remaining types have
    // no row.
    if (id < 0) break;
    tagTableType t;
    // The cut name is the key for both IsSelTableType and SetTableType, so reading and storing a
    // choice agree. Only the row's label changes its case.
    t.m_strType = names[i].substr(0, TYPE_NAME_MAX);
    t.m_nID = id;
    t.m_pCombo = MakeBox(id, false);
    m_vTypes.push_back(std::move(t));
  }
  for (tagTableType& t : m_vTypes) {
    // Blank is index 0 and Yes index 1, the two positions RefreshFilter selects.
    t.m_pCombo->AddItem("", nullptr);
    t.m_pCombo->AddItem(TEXT_YES, nullptr);
    t.m_nItem = grid->InsertItem(m_nCat, Capitalised(Lower(t.m_strType)).c_str(), *t.m_pCombo);
  }
}

void COstrelSvcGridTableLsFilter::RefreshFilter() {
  COstrelSvcGridSchObjLsFilter::RefreshFilter();
  CDOstrelCmpTableLs* d = GetDoTableLs();
  if (!m_pWnd || !d || !GetTr()) return;
  for (tagTableType& t : m_vTypes)
    if (t.m_pCombo) t.m_pCombo->SetCurSel(d->IsSelTableType(t.m_strType.c_str()) ? 1 : 0);
}

const COstrelSvcGridTableLsFilter::tagTableType* COstrelSvcGridTableLsFilter::FindType(int id) const {
  for (const tagTableType& t : m_vTypes)
    if (t.m_nID == id) return &t;
  return nullptr;
}

// True means the id belongs to this side, even if no data object is there to store the choice; the
// caller then stops looking.
bool COstrelSvcGridTableLsFilter::OnTableTypeChange(int id) {
  const tagTableType* t = FindType(id);
  if (!t || !t->m_pCombo) return false;
  CDOstrelCmpTableLs* d = GetDoTableLs();
  if (!d) return true;
  // Compared in lower case; the blank entry gives false and so takes the type out of the
  // selection.
  const bool selected = t->m_pCombo->GetValue().Lower() == "yes";
  d->SetTableType(t->m_strType.c_str(), selected);
  OnFilterChanged();
  return true;
}
