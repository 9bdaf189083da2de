// The main page of a comparison tree's properties: the items counted by
// what their comparisons found and by task status, and the tree's two
// settings, which comparison objects to keep after an item's task ("Keep
// Objects") and how many items run at once ("Max Active").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymmn/tabs/wndostrelproperty.h"

class COstrelCmpTree;
class CQVComboBoxGrid;
class CWndOstrelCmpTree;
class TASK_STATUS;
class wxStaticText;

class CWndOstrelPropertyGridCmpTree : public CWndOstrelPropertyGrid {
 public:
  static constexpr int ID_GRID = 813, ID_KEEP_OBJECTS = 1100, ID_MAX_ACTIVE = 1101;
  static constexpr int MAX_ACTIVE_MIN = 1, MAX_ACTIVE_MAX = 128;

  CWndOstrelPropertyGridCmpTree(CWndOstrelPropertyPane* pane, CWndOstrelCmpTree* view);
  ~CWndOstrelPropertyGridCmpTree() override;

  const PROPERTIES_TYPE& GetPropertiesType() const override;
  int GetCreateOnDemandID() const override { return ID_GRID; }
  const char* GetClassType(std::string& out) const override;
  COstrelCmpTree* GetCmpTree() const;

  void OnInitWnd() override;
  void OnNodeChanged(const NODE* node) override;
  void UpdateInfo() override;
  void UpdateFilterStates();
  void OnIdleUpdateUI(uint32_t flags) override;

  // The typed Max Active text: 0 with the count, or -1 with the message
  // that refuses it.
  static int32_t ParseMaxActive(const std::string& text, int16_t& count, std::string& message);
  // The end of typing into Max Active: 0 stored (or nothing typed), -1 refused.
  int32_t OnMaxThreadCountEditEnd();
  long OnEditEnd(wxWindow* combo, int key) override;
  void OnMaxThreadCountChange();
  void OnKeepCmpObjCdChange();

  CQVComboBoxGrid* GetMaxActiveBox() const { return m_pMaxActive; }
  CQVComboBoxGrid* GetKeepObjectsBox() const { return m_pKeepObjects; }
  // A row's shown value and whether it shows, by its label ("Status/"
  // before a status row's: both categories have an "All").
  static std::string StatusKey(const TASK_STATUS& status);
  std::string GetValueText(const std::string& label, int side = 0) const;
  bool IsRowShown(const std::string& label) const;
  const wxWindow* GetValueWindow(const std::string& label) const;
  // The first category's title as it is drawn.
  std::string GetRowsTitle() const;

 private:
  struct tagRow {
    uint32_t category = 0;
    uint32_t item = 0;
    std::string label;
    std::string key;  // the label, made unique: "Status/" before a status row's
    wxStaticText* value[2] = {nullptr, nullptr};
  };
  tagRow& AddRow(uint32_t category, const char* label, bool twoSides, bool shown = true, const char* keyPrefix = "");
  tagRow* Find(const std::string& label);
  const tagRow* Find(const std::string& label) const;
  void SetRow(const std::string& label, int64_t v0, int64_t v1 = -1);
  void ShowRow(const std::string& label, bool show);
  void FillMaxActive();
  void SelectMaxActive(int16_t setting);
  void SelectKeepObjects();
  int32_t ShowStatus(int32_t rc, const char* routine);
  bool Filtered(uint32_t bits) const;

  CWndOstrelCmpTree* m_pView;
  CQVComboBoxGrid* m_pKeepObjects = nullptr;
  CQVComboBoxGrid* m_pMaxActive = nullptr;
  std::vector<tagRow> m_vRows;
  uint32_t m_nCatRows = uint32_t(-1), m_nCatCols = uint32_t(-1), m_nCatUpd = uint32_t(-1),
           m_nCatStatus = uint32_t(-1), m_nCatCmp = uint32_t(-1);
  bool m_bTypedEntry = false;
  bool m_bPlaced = false;  // laid out once shown  // the first Max Active entry is a typed count
};
