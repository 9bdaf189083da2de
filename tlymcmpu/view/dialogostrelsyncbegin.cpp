/*
 * Builds the first wizard page and carries the user's choices between its controls and the folder
 * options. Create makes the controls and ends in Fill, which presets them from the options, the
 * virtual GetDefaultTarget and GetRestartDefault. OnWizardNext goes the other way and hands the
 * side to SaveTarget. The derived pages supply the profile section and the defaults. The
 * constructor only stores pointers, so the options, lists and view must live as long as the page
 * uses them.
 */
#include "tlymcmpu/view/dialogostrelsyncbegin.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/view/wndostrelcmptree.h"

namespace {

const char* const kTargetKey = "TargetDo";

// -1 is the fallback given to GetInt, so a section without a saved target yields neither 0 nor 1
// and the caller applies its own default.
int32_t ReadSaved(const char* section) {
  plt::Profile profile(plt::GetAppProfileName());
  return profile.GetInt(section, kTargetKey, -1);
}

}  // namespace

CDialogOstrelSynchronizeBeginAnc::CDialogOstrelSynchronizeBeginAnc(tagSyncFolderOptionAnc* options,
                                                                   const ItemLists* lists, const ITEMSTYPE* initial,
                                                                   CWndOstrelCmpTree* view)
    : m_pOptions(options), m_pLists(lists), m_pInitial(initial), m_pView(view) {}

CDialogOstrelSynchronizeBeginAnc::~CDialogOstrelSynchronizeBeginAnc() = default;

int32_t CDialogOstrelSynchronizeBeginAnc::ChooseTarget(int32_t saved, const bool canBeTarget[2]) {
  // The 0 or 1 test must come first because saved is then used as an index. With saved 0 and only
  // side 1 writable, this line fails and the next one returns 1.
  if ((saved == 0 || saved == 1) && canBeTarget[saved]) return saved;
  if (canBeTarget[1]) return 1;
  if (canBeTarget[0]) return 0;
  return -1;
}

const ITEMSTYPE& CDialogOstrelSynchronizeBeginAnc::InitialKind(const int32_t counts[3], const ITEMSTYPE* initial) {
  if (initial) return *initial;
  // One selected item is not enough: with 1 selected and 5 filtered the result is Filter, with 2
  // selected it is Selection.
  if (counts[ITEMSTYPE::Selection.GetID()] >= 2) return ITEMSTYPE::Selection;
  if (counts[ITEMSTYPE::Filter.GetID()] != 0) return ITEMSTYPE::Filter;
  return ITEMSTYPE::All;
}

bool CDialogOstrelSynchronizeBeginAnc::Create(wxWindow* parent, wxWindowID id) {
  // The window is made here and not in the constructor, so until this runs the control pointers
  // are null.
  if (!wxPanel::Create(parent, id)) return false;
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* target = new wxStaticBoxSizer(new wxStaticBox(this, ID_TARGET_GROUP, "&Target Data Source"), wxVERTICAL);
  for (int side = 0; side < 2; ++side) {
    // Only side 0 carries wxRB_GROUP. Side 1 and the hidden button follow it under the same parent
    // and so join its group, which makes the three exclusive.
    m_pTarget[side] = new wxRadioButton(target->GetStaticBox(), side ? ID_TARGET1 : ID_TARGET0,
                                        wxString::FromUTF8(m_pOptions ? m_pOptions->m_strDsName[side] : ""),
                                        wxDefaultPosition, wxDefaultSize, side ? 0 : wxRB_GROUP);
    target->Add(m_pTarget[side], 0, wxALL | wxEXPAND, FromDIP(4));
  }
  // A radio group always has one button on: this hidden one stands for no target.
  m_pNone = new wxRadioButton(target->GetStaticBox(), wxID_ANY, "");
  m_pNone->Hide();
  m_pNote = new wxStaticText(target->GetStaticBox(), ID_NOTE, NOTE_NO_UPDATES);
  m_pNote->Wrap(FromDIP(360));
  target->Add(m_pNote, 0, wxALL | wxEXPAND, FromDIP(4));
  auto* items = new wxBoxSizer(wxHORIZONTAL);
  items->Add(new wxStaticText(target->GetStaticBox(), ID_ITEMS_LABEL, "&Items:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             FromDIP(6));
  m_pItems = new wxChoice(target->GetStaticBox(), ID_ITEMS);
  items->Add(m_pItems, 1, wxALIGN_CENTER_VERTICAL);
  target->Add(items, 0, wxALL | wxEXPAND, FromDIP(4));
  top->Add(target, 0, wxALL | wxEXPAND, FromDIP(8));
  auto* restart = new wxStaticBoxSizer(new wxStaticBox(this, ID_RESTART_GROUP, "Restart"), wxVERTICAL);
  m_pCompared = new wxCheckBox(restart->GetStaticBox(), ID_RESTART_COMPARED, "&Compared");
  m_pSynchronized = new wxCheckBox(restart->GetStaticBox(), ID_RESTART_SYNCHRONIZED, "&Synchronized");
  restart->Add(m_pCompared, 0, wxALL, FromDIP(4));
  restart->Add(m_pSynchronized, 0, wxALL, FromDIP(4));
  top->Add(restart, 0, wxALL | wxEXPAND, FromDIP(8));
  SetSizer(top);
  Fill();
  return true;
}

void CDialogOstrelSynchronizeBeginAnc::Fill() {
  // Without options no kinds are listed, so GetSelectedKind stays null and AllowNext false.
  if (!m_pOptions) return;
  const bool* can = m_pOptions->m_bCanBeTarget;
  for (int side = 0; side < 2; ++side) m_pTarget[side]->Enable(can[side]);
  const int32_t target = GetDefaultTarget();
  if (target == 0 || target == 1)
    m_pTarget[target]->SetValue(true);
  else
    m_pNone->SetValue(true);
  // The list control and m_vKinds are cleared and filled together, so that entry i of one is entry
  // i of the other; GetSelectedKind relies on this.
  m_vKinds.clear();
  m_pItems->Clear();
  bool someItem = false;
  for (const ITEMSTYPE* kind : ITEMSTYPE::GetValues()) {
    const int32_t n = m_pOptions->m_aItemCount[kind->GetID()];
    someItem = someItem || n > 0;
    // All stays listed even with a count of 0, while other empty kinds are dropped. Counts of 7
    // for All, 0 for Selection and 3 for Filter give two entries.
    if (kind != &ITEMSTYPE::All && n == 0) continue;
    m_pItems->Append(wxString::FromUTF8(QVFormatMessage("%1!s! (%2!d!)", {std::string(kind->GetDesc()), int64_t(n)})));
    m_vKinds.push_back(kind);
  }
  // Kinds are matched by address below. If the caller's kind was dropped for having no items,
  // nothing is selected and Next waits for the user to pick an entry.
  const ITEMSTYPE& first = InitialKind(m_pOptions->m_aItemCount, m_pInitial);
  for (size_t i = 0; i < m_vKinds.size(); ++i)
    if (m_vKinds[i] == &first) m_pItems->SetSelection(int(i));
  const bool anySide = can[0] || can[1];
  if (!someItem) m_pNote->SetLabel(NOTE_NO_ITEMS);
  // The note was made with the no-updates text, so it is right as it stands when no side is
  // writable; the no-items text takes over when both reasons hold.
  m_pNote->Show(!(anySide && someItem));
  bool compared = false, synchronized = false;
  // Gives the reference parameter an empty set of lists to bind to when the caller passed none.
  static const ItemLists none;
  GetRestartDefault(first, m_pLists ? *m_pLists : none, compared, synchronized);
  m_pCompared->SetValue(compared);
  m_pSynchronized->SetValue(synchronized);
  Layout();
}

// The hidden button is not looked at, so having it checked comes out as -1, as does a page not yet
// created.
int32_t CDialogOstrelSynchronizeBeginAnc::GetCheckedTarget() const {
  if (m_pTarget[0] && m_pTarget[0]->GetValue()) return 0;
  if (m_pTarget[1] && m_pTarget[1]->GetValue()) return 1;
  return -1;
}

const ITEMSTYPE* CDialogOstrelSynchronizeBeginAnc::GetSelectedKind() const {
  const int sel = m_pItems ? m_pItems->GetSelection() : wxNOT_FOUND;
  return sel >= 0 && size_t(sel) < m_vKinds.size() ? m_vKinds[size_t(sel)] : nullptr;
}

bool CDialogOstrelSynchronizeBeginAnc::AllowNext() const { return GetCheckedTarget() >= 0 && GetSelectedKind(); }

int32_t CDialogOstrelSynchronizeBeginAnc::OnWizardNext() {
  if (!m_pOptions) return 0;
  m_pOptions->m_nTargetSide = GetCheckedTarget();
  const ITEMSTYPE* kind = GetSelectedKind();
  // Falls back to All, so the options never receive a null kind from here.
  m_pOptions->m_pItems = kind ? kind : &ITEMSTYPE::All;
  m_pOptions->m_bRestartCompared = m_pCompared->GetValue();
  m_pOptions->m_bRestartSynchronized = m_pSynchronized->GetValue();
  SaveTarget(m_pOptions->m_nTargetSide);
  return 0;
}

// ---- the synchronize page ---------------------------------------------------------------------

int32_t CDialogOstrelSynchronizeBegin::GetDefaultTarget() {
  return m_pOptions ? ChooseTarget(ReadSaved(SECTION), m_pOptions->m_bCanBeTarget) : -1;
}

void CDialogOstrelSynchronizeBegin::SaveTarget(int32_t side) {
  // With just one writable side the choice was forced, so the stored value is left alone and an
  // earlier free choice survives.
  if (!m_pOptions || !m_pOptions->m_bCanBeTarget[0] || !m_pOptions->m_bCanBeTarget[1]) return;
  plt::Profile profile(plt::GetAppProfileName());
  profile.WriteInt(SECTION, "TargetDo", side);
}

void CDialogOstrelSynchronizeBegin::GetRestartDefault(const ITEMSTYPE& kind, const ItemLists& lists, bool& compared,
                                                      bool& synchronized) {
  // Both are cleared first, so a missing view or tree leaves the boxes off.
  compared = synchronized = false;
  if (COstrelCmpTree* tree = m_pView ? m_pView->GetCmpTree() : nullptr)
    tree->GetRestartDefault(kind, lists, compared, synchronized);
}

// ---- the generate-sync-script page ------------------------------------------------------------------

int32_t CDialogOstrelGenerateSyncScriptBegin::GetDefaultTarget() { return TargetOfSaved(ReadSaved(SECTION)); }

// SECTION is a static constant bound at compile time, so the inherited method would write to the
// synchronize section; this override is what selects the script's own.
void CDialogOstrelGenerateSyncScriptBegin::SaveTarget(int32_t side) {
  if (!m_pOptions || !m_pOptions->m_bCanBeTarget[0] || !m_pOptions->m_bCanBeTarget[1]) return;
  plt::Profile profile(plt::GetAppProfileName());
  profile.WriteInt(SECTION, "TargetDo", side);
}
