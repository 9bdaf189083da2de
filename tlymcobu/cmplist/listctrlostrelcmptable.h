// The side lists of a table comparison's metadata pages (columns, primary
// key, indexes, check constraints, triggers, privileges) and of a table-list
// comparison. What they add to the schema-object lists is the Script As
// family: which scripts each list offers in its submenu, when each command
// is enabled, and how a request reaches the side's script-as worker. The
// column list also scripts its selected columns as keys and indexes and,
// on the identity column, the identity commands.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tlymcobu/cmplist/listctrlostrelcmpfolder.h"

class CDOstrelCmpSchObjMetaData;
class CDOstrelCmpTableCol;
class CDOstrelCmpSchObjLs;
class SCRIPTAS_TYPE;
class wxUpdateUIEvent;

class CListCtrlOstrelCmpTableMetaData;
class CListCtrlOstrelCmpTableLs;

// The header of a table metadata list: its list, nothing else.
class CHeaderCtrlCmpTableMetaData : public CHeaderCtrlCmpSchObjMetaData {
 public:
  explicit CHeaderCtrlCmpTableMetaData(CListCtrlOstrelCmpTableMetaData* list);
  CListCtrlOstrelCmpTableMetaData* GetList() const { return m_pList; }

 private:
  CListCtrlOstrelCmpTableMetaData* m_pList;
};

class CHeaderCtrlCmpTableLs : public CHeaderCtrlCmpSchObjLs {
 public:
  explicit CHeaderCtrlCmpTableLs(CListCtrlOstrelCmpTableLs* list);
  CListCtrlOstrelCmpTableLs* GetList() const { return m_pList; }

 private:
  CListCtrlOstrelCmpTableLs* m_pList;
};

// The base of the metadata lists: the common script-as commands, each over
// the list's own object kind. A list whose data object names no kind (the
// privileges) offers no submenu, though its commands keep their rule.
class CListCtrlOstrelCmpTableMetaData : public CListCtrlOstrelCmpSchObjMetaData {
 public:
  static constexpr int ID_CREATE = 1970, ID_ADD = 1971, ID_DROP = 1972, ID_RENAME = 1973, ID_SET_POSITION = 1974,
                       ID_MODIFY = 1976, ID_DROP_DEFAULT = 1977, ID_SET_DEFAULT = 1978, ID_DROP_NOT_NULL = 1979,
                       ID_SET_NOT_NULL = 1980, ID_ENABLE = 1981, ID_DISABLE = 1982, ID_COMPILE = 1985,
                       ID_REBUILD = 1986, ID_REORG = 1987, ID_RECONSTRUCT = 1988, ID_SET_STATS = 1989,
                       ID_UNUSABLE = 1990, ID_ADD_PK = 1991, ID_ADD_AK = 1992, ID_ADD_INDEX = 1993,
                       ID_ADD_UNIQUE_INDEX = 1994, ID_XML = 2000, ID_RESEED = 2124, ID_RESEED_IF = 2125,
                       ID_SELECT_IDENTITY = 2127;

  CListCtrlOstrelCmpTableMetaData(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store, uint32_t side);
  ~CListCtrlOstrelCmpTableMetaData() override;

  // The header the list made with itself (null until its window exists).
  CHeaderCtrlCmpTableMetaData* GetHeader() const { return m_pHeader; }
  bool OnCreate() override;
  int32_t GetMenuResourceID() override;
  // The kind of the side data object's rows; NONE without one.
  const OBJECTTYPE& GetObjectType() const;

  // Create, Add, Drop, Enable, Disable, Compile and XML over the list's
  // kind; none when the kind is NONE.
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override;
  bool IsScriptAsTextSelection() override;
  int32_t GetScriptAsItemCount() override;
  // Starts the request on the side's script-as worker; a refused start
  // frees the engine.
  virtual void OnScriptAs(const SCRIPTAS_TYPE& type);
  virtual void OnUpdateScriptAs(const SCRIPTAS_TYPE& type, wxUpdateUIEvent& e);
  // The rule every table metadata script follows: the side applies, the
  // comparison is bound and idle, and rows (or text) are selected.
  bool CanScriptAs();

  // The rows a request covers: the text-selected ones in text-selection
  // mode, else the selected ones.
  std::vector<int32_t> GetScriptAsRows();
  // The status texts of the script-as commands, once.
  static void RegisterScriptAsStrings();

 protected:
  // Starts a request for the kind with the excluded kinds and flags: 0
  // started, else not (the engine freed).
  int32_t StartScriptAs(const OBJECTTYPE& kind, const SCRIPTAS_TYPE& type, const std::set<uint32_t>& excluded,
                        uint32_t flags);
  // Routes the command to OnScriptAs / OnUpdateScriptAs with its type.
  void BindScriptAs(int id, const SCRIPTAS_TYPE& type);

 private:
  CHeaderCtrlCmpTableMetaData* m_pHeader = nullptr;
};

class CListCtrlOstrelCmpTableCol : public CListCtrlOstrelCmpTableMetaData {
 public:
  CListCtrlOstrelCmpTableCol(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store, uint32_t side);
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override;
  CDOstrelCmpTableCol* GetDoCmpTableCol() const;
  // XML goes as the columns' scripts do; the rest as the base's.
  void OnScriptAs(const SCRIPTAS_TYPE& type) override;

  // Scripts the selected columns: with flag 2 the engine leaves the
  // reseed kinds out.
  void ScriptColumnsAs(const SCRIPTAS_TYPE& type, uint32_t flags);
  // 2 when the repository records a side effect of selecting identity
  // information for the side's data source, else 0.
  uint32_t GetIdentityFlags();
  // The identity commands: the common rule, and (for one table) a
  // selected row that is the table's identity column, matched with case.
  bool CanScriptAsIdentity();
  void OnUpdateIdentity(int id, wxUpdateUIEvent& e);
};

class CListCtrlOstrelCmpTablePK : public CListCtrlOstrelCmpTableMetaData {
 public:
  using CListCtrlOstrelCmpTableMetaData::CListCtrlOstrelCmpTableMetaData;
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override;
};

class CListCtrlOstrelCmpTableIndex : public CListCtrlOstrelCmpTableMetaData {
 public:
  CListCtrlOstrelCmpTableIndex(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store, uint32_t side);
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override;
};

class CListCtrlOstrelCmpTableCheck : public CListCtrlOstrelCmpTableMetaData {
 public:
  using CListCtrlOstrelCmpTableMetaData::CListCtrlOstrelCmpTableMetaData;
};

class CListCtrlOstrelCmpTableTrigger : public CListCtrlOstrelCmpTableMetaData {
 public:
  using CListCtrlOstrelCmpTableMetaData::CListCtrlOstrelCmpTableMetaData;
};

class CListCtrlOstrelCmpTablePriv : public CListCtrlOstrelCmpTableMetaData {
 public:
  using CListCtrlOstrelCmpTableMetaData::CListCtrlOstrelCmpTableMetaData;
};

// A side of a table-list comparison: the item table's scripts over tables.
class CListCtrlOstrelCmpTableLs : public MXCListCtrlOstrelCmpItemTable<LsItemTableType> {
 public:
  CListCtrlOstrelCmpTableLs(IOstrelCmpSchObjLsView* view, CDOstrelCmpSchObjLs* store, uint32_t side);
  ~CListCtrlOstrelCmpTableLs() override;
  CHeaderCtrlCmpTableLs* GetHeader() const { return m_pHeader; }
  bool OnCreate() override;

 private:
  CHeaderCtrlCmpTableLs* m_pHeader = nullptr;
};
