// The first page of the synchronize and generate-sync-script wizards of a
// comparison tree: which side receives the changes, which items take part
// (all, the selection or the filtered ones, each with the number that
// would be done) and whether items already compared or synchronized are
// done again. Next writes the choices into the folder options.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/syncitemdata.h"

class CWndOstrelCmpTree;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;

class CDialogOstrelSynchronizeBeginAnc : public wxPanel {
 public:
  static constexpr int ID_TARGET_GROUP = 1341, ID_TARGET0 = 1339, ID_TARGET1 = 1340, ID_NOTE = 2115,
                       ID_ITEMS_LABEL = 1421, ID_ITEMS = 1342, ID_RESTART_GROUP = 1344, ID_RESTART_COMPARED = 1318,
                       ID_RESTART_SYNCHRONIZED = 1343;
  static constexpr const char* NOTE_NO_UPDATES =
      "Updates not allowed. Check updates properties for the item to ensure that updates are allowed for at least "
      "one of the sync targets.";
  static constexpr const char* NOTE_NO_ITEMS = "No eligible Items.";
  using ItemLists = std::array<std::vector<int32_t>, 3>;

  CDialogOstrelSynchronizeBeginAnc(tagSyncFolderOptionAnc* options, const ItemLists* lists, const ITEMSTYPE* initial,
                                   CWndOstrelCmpTree* view);
  ~CDialogOstrelSynchronizeBeginAnc() override;
  // Makes the page's controls and fills them from the options.
  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

  // The side a saved target stands for, given which sides can be written:
  // the saved one when it can, else side 1, else side 0; -1 when neither
  // can be written (a side that cannot be written is never preselected).
  static int32_t ChooseTarget(int32_t saved, const bool canBeTarget[2]);
  // The kind selected at first: the caller's, else the selection when it
  // holds 2 or more, else the filter when it has items, else all.
  static const ITEMSTYPE& InitialKind(const int32_t counts[3], const ITEMSTYPE* initial);

  virtual int32_t GetDefaultTarget() = 0;
  virtual void SaveTarget(int32_t side) = 0;
  virtual void GetRestartDefault(const ITEMSTYPE& kind, const ItemLists& lists, bool& compared,
                                 bool& synchronized) = 0;
  // Writes the choices into the options and saves the target: 0.
  virtual int32_t OnWizardNext();
  // Next is allowed: a target is checked and an Items entry selected.
  bool AllowNext() const;
  int32_t GetCheckedTarget() const;
  const ITEMSTYPE* GetSelectedKind() const;

  wxRadioButton* GetTargetButton(int side) const { return m_pTarget[side & 1]; }
  wxChoice* GetItemsList() const { return m_pItems; }
  wxStaticText* GetNote() const { return m_pNote; }
  wxCheckBox* GetRestartCompared() const { return m_pCompared; }
  wxCheckBox* GetRestartSynchronized() const { return m_pSynchronized; }

 protected:
  tagSyncFolderOptionAnc* m_pOptions;
  const ItemLists* m_pLists;
  const ITEMSTYPE* m_pInitial;
  CWndOstrelCmpTree* m_pView;

 private:
  void Fill();
  wxRadioButton* m_pTarget[2] = {nullptr, nullptr};
  wxRadioButton* m_pNone = nullptr;
  wxStaticText* m_pNote = nullptr;
  wxChoice* m_pItems = nullptr;
  wxCheckBox* m_pCompared = nullptr;
  wxCheckBox* m_pSynchronized = nullptr;
  std::vector<const ITEMSTYPE*> m_vKinds;  // the Items entries, in order
};

// The synchronize wizard's page: the target it remembers is the profile's
// SyncFolderData/TargetDo, kept only when both sides could be chosen.
class CDialogOstrelSynchronizeBegin : public CDialogOstrelSynchronizeBeginAnc {
 public:
  static constexpr const char* SECTION = "SyncFolderData";
  using CDialogOstrelSynchronizeBeginAnc::CDialogOstrelSynchronizeBeginAnc;
  int32_t GetDefaultTarget() override;
  void SaveTarget(int32_t side) override;
  void GetRestartDefault(const ITEMSTYPE& kind, const ItemLists& lists, bool& compared, bool& synchronized) override;
};

// The generate-sync-script wizard's page: GenFolderSyncScriptData/TargetDo,
// side 1 for anything but 0 or 1; neither restart box starts checked.
class CDialogOstrelGenerateSyncScriptBegin : public CDialogOstrelSynchronizeBegin {
 public:
  static constexpr const char* SECTION = "GenFolderSyncScriptData";
  using CDialogOstrelSynchronizeBegin::CDialogOstrelSynchronizeBegin;
  static int32_t TargetOfSaved(int32_t saved) { return saved == 0 || saved == 1 ? saved : 1; }
  int32_t GetDefaultTarget() override;
  void SaveTarget(int32_t side) override;
  void GetRestartDefault(const ITEMSTYPE&, const ItemLists&, bool& compared, bool& synchronized) override {
    compared = synchronized = false;
  }
};

