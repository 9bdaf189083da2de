#include "tlymcobu/view/wndostrelcmpfolderfcd.h"

#include <wx/event.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "qvcomu/helpers/qvresource.h"
#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcob/compare/ostrelcmpdatatype.h"
#include "tlymcob/facade/ostrelcmpdbmsrootfcd.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcobu/view/wndostrelcmpfolder.h"
#include "tlymcobu/view/wndostrelcmpproc.h"
#include "tlymcobu/view/wndostrelcmptable.h"
#include "tlymcobu/view/wndostrelcmptablefk.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/compare/ostrelcmptableparts.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcomu/types/toolbartype.h"
#include "tlymmn/kind/syncid.h"

namespace {

// The metadata pages of a folder's window, in the order they are made and
// taken down: columns, primary keys, imported and exported foreign keys,
// indexes, privileges, checks, triggers, procedure columns.
const MAIN_VIEW* const kSlots[CWndOstrelCmpFolderFcd::SLOT_COUNT] = {
    &MAIN_VIEW::Col,  &MAIN_VIEW::PK,   &MAIN_VIEW::FKIn,           &MAIN_VIEW::FKOut, &MAIN_VIEW::Index,
    &MAIN_VIEW::Priv, &MAIN_VIEW::CheckConstraint, &MAIN_VIEW::Trigger, &MAIN_VIEW::PCol};

std::mutex g_lockMakers;
std::map<const MAIN_VIEW*, CWndOstrelCmpFolderFcd::ViewMaker>& Makers() {
  static std::map<const MAIN_VIEW*, CWndOstrelCmpFolderFcd::ViewMaker> makers;
  return makers;
}

void RegisterStrings() {
  static std::once_flag once;
  std::call_once(once, [] {
    const struct {
      int id;
      const char* text;
    } strings[] = {{CWndOstrelCmpFolderFcd::ID_TOOLBAR_TABLE, "Display Table toolbar\nDisplay Table toolbar"},
                   {CWndOstrelCmpFolderFcd::ID_TOOLBAR_PROC, "Display Procedure toolbar\nDisplay Procedure toolbar"}};
    for (const auto& s : strings) {
      std::string have;
      if (!QVLoadString(uint32_t(s.id), have)) QVRegisterString(uint32_t(s.id), s.text);
    }
  });
}

}  // namespace

// ---- the folder's window -----------------------------------------------------------------------

void CWndOstrelCmpFolderFcd::SetViewMaker(const MAIN_VIEW& view, ViewMaker maker) {
  std::lock_guard g(g_lockMakers);
  if (maker)
    Makers()[&view] = std::move(maker);
  else
    Makers().erase(&view);
}

const MAIN_VIEW* const* CWndOstrelCmpFolderFcd::GetSlotViews() { return kSlots; }

CWndOstrelCmpFolderFcd::CWndOstrelCmpFolderFcd(COstrelCmpFolderFcd* fcd)
    : CWndOstrelCmpSchObjFcd(fcd), m_pFolderFcd(fcd) {
  RegisterStrings();
}

CWndOstrelCmpFolderFcd::~CWndOstrelCmpFolderFcd() {
  DeletePage(std::exchange(m_pWndFolder, nullptr));
  for (CWndOstrelBase*& slot : m_pSlots) DeletePage(std::exchange(slot, nullptr));
}

COstrelFcd* CWndOstrelCmpFolderFcd::GetFcd() const {
  return m_pFolderFcd ? m_pFolderFcd->GetFcd() : CWndOstrelCmpSchObjFcd::GetFcd();
}

CWndOstrelBase* CWndOstrelCmpFolderFcd::GetSlotView(const MAIN_VIEW& view) const {
  for (int i = 0; i < SLOT_COUNT; ++i)
    if (kSlots[i] == &view) return m_pSlots[i];
  return nullptr;
}

bool CWndOstrelCmpFolderFcd::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  m_bFolderFailed = false;
  if (!CWndOstrelCmpSchObjFcd::CreateOnDemand(parent, rect)) return false;
  return !m_bFolderFailed;
}

void CWndOstrelCmpFolderFcd::OnInitWnd() {
  CWndOstrelCmpSchObjFcd::OnInitWnd();
  if (!IsCreated()) return;
  BindFolderCommands();
  if (OnCreateFolder() < 0) m_bFolderFailed = true;
}

bool CWndOstrelCmpFolderFcd::AddPage(CWndOstrelBase* page) {
  if (!page) return false;
  SetItemTabpg(page, 0);
  if (GetIndex(page) < 0) {
    delete page;
    return false;
  }
  AddWndBase(page);
  return true;
}

void CWndOstrelCmpFolderFcd::DeletePage(CWndOstrelBase* gone) {
  if (!gone) return;
  if (GetIndex(gone) >= 0) RemoveItem(GetIndex(gone));
  gone->DestroyWindow();
  delete gone;
}

int CWndOstrelCmpFolderFcd::OnCreateFolder() {
  if (!m_pFolderFcd || !m_pFolderFcd->GetCmpFolder()) return -1;
  // The folder view's window is made at once; the others as they are shown.
  auto* folder = new CWndOstrelCmpFolder(m_pFolderFcd->GetCmpFolder(), m_pFolderFcd);
  folder->SetWndTop(this);
  wxRect rect;
  GetTabpgRect(rect);
  if (!folder->CreateOnDemand(this, rect)) {
    delete folder;
    return -1;
  }
  if (!AddPage(folder)) return -1;
  m_pWndFolder = folder;
  ViewMaker makers[SLOT_COUNT];
  {
    std::lock_guard g(g_lockMakers);
    for (int i = 0; i < SLOT_COUNT; ++i)
      if (auto it = Makers().find(kSlots[i]); it != Makers().end()) makers[i] = it->second;
  }
  // The folder's own metadata pages where no other page was installed.
  for (int i = 0; i < SLOT_COUNT; ++i)
    if (!makers[i]) makers[i] = DefaultPage(*kSlots[i]);
  for (int i = 0; i < SLOT_COUNT; ++i)
    if (CWndOstrelBase* page = makers[i] ? makers[i](this) : nullptr; AddPage(page)) m_pSlots[i] = page;
  Select(MAIN_VIEW::Contents);
  return 0;
}

namespace {

// A page of the kind over a metadata comparison of the folder; null when the
// folder has no such comparison.
template <class PAGE, class CMP>
CWndOstrelBase* PageOver(COstrelCmpBase* cmp, CWndOstrelCmpFolderFcd* top) {
  auto* c = dynamic_cast<CMP*>(cmp);
  return c ? new PAGE(c, top) : nullptr;
}

}  // namespace

CWndOstrelCmpFolderFcd::ViewMaker CWndOstrelCmpFolderFcd::DefaultPage(const MAIN_VIEW& view) {
  using MD = COstrelCmpSchObjMetaData;
  using FK = COstrelCmpTableFKAnc;
  const MAIN_VIEW* v = &view;
  return [v](CWndOstrelCmpFolderFcd* top) -> CWndOstrelBase* {
    COstrelCmpFolderFcd* f = top->GetCmpFolderFcd();
    if (!f) return nullptr;
    if (v == &MAIN_VIEW::Col) return PageOver<CWndOstrelCmpTableCol, MD>(f->GetCmpTableCol(), top);
    if (v == &MAIN_VIEW::PK) return PageOver<CWndOstrelCmpTablePK, MD>(f->GetCmpTablePK(), top);
    if (v == &MAIN_VIEW::FKIn) return PageOver<CWndOstrelCmpTableFK<fkinTYPE2>, FK>(f->GetCmpTableFKIn(), top);
    if (v == &MAIN_VIEW::FKOut) return PageOver<CWndOstrelCmpTableFK<fkoutTYPE2>, FK>(f->GetCmpTableFKOut(), top);
    if (v == &MAIN_VIEW::Index) return PageOver<CWndOstrelCmpTableIndex, MD>(f->GetCmpTableIndex(), top);
    if (v == &MAIN_VIEW::Priv) return PageOver<CWndOstrelCmpTablePriv, MD>(f->GetCmpTablePriv(), top);
    if (v == &MAIN_VIEW::CheckConstraint) return PageOver<CWndOstrelCmpTableCheck, MD>(f->GetCmpTableCheck(), top);
    if (v == &MAIN_VIEW::Trigger) return PageOver<CWndOstrelCmpTableTrigger, MD>(f->GetCmpTableTrigger(), top);
    if (v == &MAIN_VIEW::PCol) return f->GetCmpProcColT() ? new CWndOstrelCmpProcCol(f->GetCmpProcColT(), f) : nullptr;
    return nullptr;
  };
}

void CWndOstrelCmpFolderFcd::BindFolderCommands() {
  const struct {
    int id;
    const TOOLBARTYPE_CMP* type;
  } toolbars[] = {{ID_TOOLBAR_TABLE, &TOOLBARTYPE_CMP::CmpTableInterface},
                  {ID_TOOLBAR_PROC, &TOOLBARTYPE_CMP::CmpProcInterface}};
  for (const auto& t : toolbars) {
    const TOOLBARTYPE_CMP* type = t.type;
    Bind(wxEVT_MENU, [this, type](wxCommandEvent&) { OnViewToolbar(*type); }, t.id);
    Bind(wxEVT_UPDATE_UI, [this, type](wxUpdateUIEvent& e) { OnUpdateViewToolbar(*type, e); }, t.id);
  }
}

void CWndOstrelCmpFolderFcd::DestroyWindow() {
  // In slot order: the folder view first.
  DeletePage(std::exchange(m_pWndFolder, nullptr));
  for (CWndOstrelBase*& slot : m_pSlots) DeletePage(std::exchange(slot, nullptr));
  CWndOstrelCmpSchObjFcd::DestroyWindow();
}

// ---- the root's window -------------------------------------------------------------------------

CWndOstrelCmpDBMSRootFcd::CWndOstrelCmpDBMSRootFcd(COstrelCmpDBMSRootFcd* fcd)
    : CWndOstrelCmpFolderFcd(fcd), m_pRootFcd(fcd) {}

CWndOstrelCmpDBMSRootFcd::~CWndOstrelCmpDBMSRootFcd() {
  DeletePage(std::exchange(m_pWndDatatype, nullptr));
}

int CWndOstrelCmpDBMSRootFcd::OnCreateFolder() {
  if (CWndOstrelCmpFolderFcd::OnCreateFolder() < 0) return -1;
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnViewDataType(); }, ID_VIEW_DATATYPE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateViewDataType(e); }, ID_VIEW_DATATYPE);
  COstrelCmpDatatype* types = m_pRootFcd ? m_pRootFcd->GetCmpDatatype() : nullptr;
  if (!types) return 0;
  auto* view = new CWndOstrelTlymatchtype(types, m_pRootFcd);
  // Made once it is first shown, as the metadata pages are.
  if (AddPage(view)) m_pWndDatatype = view;
  return 0;
}

void CWndOstrelCmpDBMSRootFcd::OnViewDataType() { Select(MAIN_VIEW::DataType); }

void CWndOstrelCmpDBMSRootFcd::OnUpdateViewDataType(wxUpdateUIEvent& e) const {
  e.Enable(Has(MAIN_VIEW::DataType));
  e.Check(IsCurSel(MAIN_VIEW::DataType));
}

void CWndOstrelCmpDBMSRootFcd::DestroyWindow() {
  DeletePage(std::exchange(m_pWndDatatype, nullptr));
  CWndOstrelCmpFolderFcd::DestroyWindow();
}

// ---- the kinds ---------------------------------------------------------------------------------

namespace {

const SYNCID* const kFolderKinds[] = {&SYNCID::CMPFOLDER_FCD, &SYNCID::CMPDBMSROOT_FCD};
std::mutex g_lockKinds;
// What the kinds opened before these windows took over.
decltype(tagCmpCtors::m_fnWnd) g_previous[2];

}  // namespace

CWndOstrelCmpFolderFcd* COstrelCmpFolderViewKinds::CreateView(COstrelBase* fcd) {
  CWndOstrelCmpFolderFcd* view = nullptr;
  if (auto* root = dynamic_cast<COstrelCmpDBMSRootFcd*>(fcd))
    view = new CWndOstrelCmpDBMSRootFcd(root);
  else if (auto* folder = dynamic_cast<COstrelCmpFolderFcd*>(fcd))
    view = new CWndOstrelCmpFolderFcd(folder);
  if (view) view->SetCreateParent(COstrelCmpViewKinds::GetMainTabs());
  return view;
}

void COstrelCmpFolderViewKinds::Register() {
  std::lock_guard g(g_lockKinds);
  for (size_t i = 0; i < std::size(kFolderKinds); ++i) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kFolderKinds[i]);
    g_previous[i] = ctors.m_fnWnd;
    ctors.m_fnWnd = [](COstrelBase* fcd) -> IOstrelItemWnd* { return CreateView(fcd); };
    SYNCID::SetCtors(*kFolderKinds[i], ctors);
  }
}

void COstrelCmpFolderViewKinds::Unregister() {
  std::lock_guard g(g_lockKinds);
  for (size_t i = 0; i < std::size(kFolderKinds); ++i) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kFolderKinds[i]);
    ctors.m_fnWnd = g_previous[i];
    g_previous[i] = nullptr;
    SYNCID::SetCtors(*kFolderKinds[i], ctors);
  }
}
