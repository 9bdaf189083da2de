/*
 * Shows a property grid category with Yes/No boxes for new, different and same rows. Create builds
 * the boxes and rows once; OnCmprnsOidChange then names the category after the compared node and
 * loads the stored choices into the boxes. Two comparisons feed it: the metadata comparison holds
 * the choices, and the list comparison reached through it supplies the counts in the labels. The
 * labels are computed by callbacks, so they follow the counts whenever the grid asks for them.
 */
#include "tlymcobu/grid/ostrelsvcgridmanyfilter.h"

#include "qvcom/base/qvcounter.h"
#include "qvcom/base/qvformat.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymmn/workspace/node.h"

namespace {

std::string Count(int64_t n) {
  return n < 0 ? std::string() : FormatCounter(uint64_t(n), UINT64_MAX, FC_ZERO_DIGIT);
}

}  // namespace

COstrelSvcGridManyFilter::COstrelSvcGridManyFilter(CWndOstrelCmpBase* view, CQVWndPropertyGrid* grid)
    : COstrelSvcGrid(grid), m_pWnd(view) {}

// Boxes may be null here, as when Create stopped before making them all.
COstrelSvcGridManyFilter::~COstrelSvcGridManyFilter() {
  // The pair Different/Same first, then the New pair.
  for (CQVComboBoxGrid* box : {m_pDif.get(), m_pSame.get(), m_pNew[0].get(), m_pNew[1].get()})
    if (box) box->Destroy();
}

// Null without a view, or when the view's comparison is of another type.
COstrelCmpSchObjMetaData* COstrelSvcGridManyFilter::GetCmp() const {
  return m_pWnd ? dynamic_cast<COstrelCmpSchObjMetaData*>(m_pWnd->GetCmpBase()) : nullptr;
}

COstrelCmpBase* COstrelSvcGridManyFilter::GetCmpLs() const {
  COstrelCmpSchObjMetaData* cmp = GetCmp();
  return cmp ? cmp->GetCmpLs() : nullptr;
}

CQVComboBoxGrid* COstrelSvcGridManyFilter::GetBox(int id) const {
  switch (id) {
    case ID_NEW0: return m_pNew[0].get();
    case ID_NEW1: return m_pNew[1].get();
    case ID_DIF: return m_pDif.get();
    case ID_SAME: return m_pSame.get();
    default: return nullptr;
  }
}

CQVComboBoxGrid* COstrelSvcGridManyFilter::MakeBox(int id) {
  auto* box = new CQVComboBoxGrid;
  // A box whose window could not be created is deleted here, since no caller gets to see it.
  if (!box->Create(GetGrid(), id, wxDefaultPosition, wxDefaultSize, wxCB_READONLY | wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL)) {
    delete box;
    return nullptr;
  }
  // ShowStored selects by INDEX_YES and INDEX_NO, so the order of these two items has to agree
  // with those constants.
  box->AddItem(TEXT_YES, nullptr);
  box->AddItem(TEXT_NO, nullptr);
  return box;
}

bool COstrelSvcGridManyFilter::Create() {
  CQVWndPropertyGrid* grid = GetGrid();
  if (!grid) return false;
  // The dash is a placeholder until OnCmprnsOidChange puts in the node's name.
  m_nCat = grid->AddCategory("-", IMAGE, catOptionDflt);
  for (int id : {ID_NEW0, ID_NEW1, ID_DIF, ID_SAME}) {
    CQVComboBoxGrid* box = MakeBox(id);
    // Boxes made before the failure stay in their members and are destroyed with the service.
    if (!box) return false;
    if (id == ID_NEW0) m_pNew[0] = box;
    else if (id == ID_NEW1) m_pNew[1] = box;
    else if (id == ID_DIF) m_pDif = box;
    else m_pSame = box;
  }
  // Turns a label method into a text callback for the grid. The text is stored in the caller's
  // string so that the returned pointer stays valid after the call. The callback holds a bare
  // pointer to this service, which must therefore be alive whenever the grid calls it.
  auto text = [](std::string (COstrelSvcGridManyFilter::*label)() const, const COstrelSvcGridManyFilter* self) {
    return [self, label](std::string& out) -> const char* {
      out = (self->*label)();
      return out.c_str();
    };
  };
  // One row carries two boxes, one for each side's new rows.
  m_nItemNew = grid->InsertItem(m_nCat, text(&COstrelSvcGridManyFilter::GetNewLabel, this), *m_pNew[0], *m_pNew[1]);
  m_nItemDif = grid->InsertItem(m_nCat, text(&COstrelSvcGridManyFilter::GetDifLabel, this), *m_pDif);
  m_nItemSame = grid->InsertItem(m_nCat, text(&COstrelSvcGridManyFilter::GetSameLabel, this), *m_pSame);
  EnableRows(true);
  return true;
}

std::string COstrelSvcGridManyFilter::GetNewLabel() const {
  COstrelCmpBase* ls = GetCmpLs();
  // Until the list is compared there is nothing to count.
  if (!ls || ls->GetRowNewCount(0) < 0 || ls->GetRowNewCount(1) < 0) return "New";
  // Counts of 12 and 3 read "New (12) / (3)", side 0 first. One unknown count is enough for the
  // plain word above.
  return QVFormatMessage("New (%1!s!) / (%2!s!)", {Count(ls->GetRowNewCount(0)), Count(ls->GetRowNewCount(1))});
}

// Kind 0 is Different and 1 is Same, the same numbering the row counts use.
std::string COstrelSvcGridManyFilter::SameDifLabel(int kind) const {
  COstrelCmpBase* ls = GetCmpLs();
  const char* word = kind ? "Same" : "Different";
  if (!ls || ls->GetRowSameDifCount(kind) < 0) return word;
  return QVFormatMessage(kind ? "Same (%1!s!)" : "Different (%1!s!)", {Count(ls->GetRowSameDifCount(kind))});
}

void COstrelSvcGridManyFilter::EnableRows(bool enable) {
  CQVWndPropertyGrid* grid = GetGrid();
  // Before Create has added the category there is nothing to enable.
  if (!grid || m_nCat == CQVWndPropertyGrid::NONE) return;
  for (uint32_t item : {m_nItemNew, m_nItemDif, m_nItemSame})
    if (item != CQVWndPropertyGrid::NONE) grid->EnableItem(m_nCat, item, enable);
}

void COstrelSvcGridManyFilter::ShowStored() {
  COstrelCmpSchObjMetaData* cmp = GetCmp();
  if (!cmp) return;
  // The index has two meanings: the side for the New boxes, and Different (0) or Same (1) for the
  // others.
  for (int i : {0, 1}) {
    if (CQVComboBoxGrid* box = GetNewBox(i)) {
      box->SetCurSel(cmp->GetPropertiesManyNewInd(i) ? INDEX_YES : INDEX_NO);
      box->Refresh();
      // Refresh merely marks the box for repainting; Update paints it at once.
      box->Update();
    }
    if (CQVComboBoxGrid* box = GetSameDifBox(i)) {
      const bool on = i ? cmp->GetPropertiesManySameInd() : cmp->GetPropertiesManyDifInd();
      box->SetCurSel(on ? INDEX_YES : INDEX_NO);
      box->Refresh();
      box->Update();
    }
  }
}

void COstrelSvcGridManyFilter::OnCmprnsOidChange() {
  CQVWndPropertyGrid* grid = GetGrid();
  COstrelCmpSchObjMetaData* cmp = GetCmp();
  if (grid && m_nCat != CQVWndPropertyGrid::NONE) {
    std::string name;
    NODE* node = cmp ? cmp->GetNode() : nullptr;
    if (node) node->GetDisplayName(name, 0);
    // Without a comparison, a node or a display name the category goes back to the dash.
    // ShowStored then leaves the boxes as they are if the comparison is null.
    grid->RenameCategory(m_nCat, name.empty() ? "-" : name.c_str(), IMAGE);
  }
  ShowStored();
}
