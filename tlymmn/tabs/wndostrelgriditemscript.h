// The two grids the script item pane puts into the Properties pane: the
// main grid shows how its scripts connect (pooled, auto commit) and lets
// the user choose the script's statement separator; the updates grid holds
// whether the result set's scripts may change data ("Allow Updates"), which
// a folder above can pass down.
#pragma once

#include <cstdint>
#include <string>

#include "tlymmn/tabs/ostrelsvcgrid.h"
#include "tlymmn/tabs/wndostrelproperty.h"

class CQVComboBoxGrid;
class CWndOstrelItemScript;
class IOstrelResultSet;

class CWndOstrelPropertyGridItemScript : public CWndOstrelPropertyGrid {
 public:
  CWndOstrelPropertyGridItemScript(CWndOstrelPropertyPane* pane, CWndOstrelItemScript* script);
  const char* GetClassKey(std::string& out) const override;
  void OnInitWnd() override;
  CWndOstrelItemScript* GetWndItemScript() const { return m_pScript; }
  IOstrelResultSet* GetResultSet() const { return m_pResultSet; }

 protected:
  IOstrelResultSet* m_pResultSet;
  CWndOstrelItemScript* m_pScript;
};

class CWndOstrelPropertyGridItemScriptMain : public CWndOstrelPropertyGridItemScript {
 public:
  static constexpr int ID_GRID = 2111;
  static constexpr int ID_CONNECTION_TYPE = 1762;
  static constexpr int ID_AUTO_COMMIT = 1763;
  static constexpr int ID_STMTSEP = 1332;
  static constexpr int ID_REFRESH = 784;
  static constexpr const char* TEXT_ANY = "Any";
  static constexpr const char* TEXT_CONNECTED = "Connected";
  static constexpr const char* TEXT_DISCONNECTED = "Disconnected";

  using CWndOstrelPropertyGridItemScript::CWndOstrelPropertyGridItemScript;
  const PROPERTIES_TYPE& GetPropertiesType() const override { return PROPERTIES_TYPE::MAIN; }
  const char* GetClassType(std::string& out) const override { return (out = "Main").c_str(); }
  int GetCreateOnDemandID() const override { return ID_GRID; }
  void OnInitWnd() override;
  void UpdateInfo() override;
  void OnIdleUpdateUI(uint32_t flags) override;
  void OnScriptStmtSepCDChange();

  CQVComboBoxGrid* GetStmtSepBox() const { return m_pStmtSep; }
  CQVComboBoxGrid* GetConnectionTypeBox() const { return m_pConnectionType; }
  CQVComboBoxGrid* GetAutoCommitBox() const { return m_pAutoCommit; }
  uint32_t GetCatConnection() const { return m_nCatConnection; }
  uint32_t GetCatSyntax() const { return m_nCatSyntax; }
  // The "Status" value as it is drawn now.
  const char* GetStatusText() const;

 private:
  uint32_t m_nCatConnection = uint32_t(-1);
  uint32_t m_nCatSyntax = uint32_t(-1);
  uint32_t m_nItemStatus = uint32_t(-1);
  uint32_t m_nItemType = uint32_t(-1);
  uint32_t m_nItemAutoCommit = uint32_t(-1);
  uint32_t m_nItemStmtSep = uint32_t(-1);
  CQVComboBoxGrid* m_pConnectionType = nullptr;
  CQVComboBoxGrid* m_pAutoCommit = nullptr;
  CQVComboBoxGrid* m_pStmtSep = nullptr;
};

// The "Allow Updates" row of a script pane's result set, over the grid T
// that shows it.
template <class T>
class COstrelSvcGridItemScriptUpdate : public COstrelSvcGrid {
 public:
  static constexpr int ID_ALLOW_UPDATES = 1430;
  static constexpr const char* NO_READONLY = "No (Read-only)";
  static inline const char* const YESNO[2] = {TEXT_NO, TEXT_YES};

  COstrelSvcGridItemScriptUpdate(T& grid, IOstrelResultSet* rs, CWndOstrelItemScript* script)
      : COstrelSvcGrid(&grid), m_pResultSet(rs), m_pScript(script), m_grid(grid) {}

  // Makes the category and its combo box: 0, or -1.
  int OnCreate();
  void UpdateInfo() override;
  void OnIdleUpdateUI(uint32_t flags) override;
  // The user chose an entry: the result set's setting is stored.
  void OnScriptAllowUpdateChange();

  CQVComboBoxGrid* GetAllowUpdatesBox() const { return m_pAllowUpdates; }
  uint32_t GetCategory() const { return m_nCategory; }
  uint32_t GetItem() const { return m_nItem; }

 private:
  // The entry the stored value shows as.
  int StoredEntry() const;

  IOstrelResultSet* m_pResultSet;
  CWndOstrelItemScript* m_pScript;
  CQVComboBoxGrid* m_pAllowUpdates = nullptr;
  uint32_t m_nCategory = uint32_t(-1);
  uint32_t m_nItem = uint32_t(-1);
  int m_nRemembered = -1;
  T& m_grid;
};

class CWndOstrelPropertyGridItemScriptUpd : public CWndOstrelPropertyGridItemScript {
 public:
  static constexpr int ID_GRID = 2112;
  static constexpr int ID_REFRESH = 784;

  CWndOstrelPropertyGridItemScriptUpd(CWndOstrelPropertyPane* pane, CWndOstrelItemScript* script);
  ~CWndOstrelPropertyGridItemScriptUpd() override;
  const PROPERTIES_TYPE& GetPropertiesType() const override { return PROPERTIES_TYPE::UPDATE; }
  const char* GetClassType(std::string& out) const override { return (out = "Updates").c_str(); }
  int GetCreateOnDemandID() const override { return ID_GRID; }
  void OnInitWnd() override;
  void UpdateInfo() override;
  void OnIdleUpdateUI(uint32_t flags) override;
  bool IsEnableRefresh() const;

  COstrelSvcGridItemScriptUpdate<CWndOstrelPropertyGridItemScriptUpd>& GetService() { return *m_pService; }

 private:
  COstrelSvcGridItemScriptUpdate<CWndOstrelPropertyGridItemScriptUpd>* m_pService;
};
