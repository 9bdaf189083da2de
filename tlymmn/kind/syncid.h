// Comparison kinds: the fixed table of the 44 kinds of item that can be open
// in the application (facades of tables, queries, procedures, sequences,
// object lists, folders and database roots, the detail comparisons inside
// them, and the panes every window has), the key under which an open item is
// registered, and the views a node is shown in.
//
// The facades and windows of the facade kinds are built by later layers;
// they hand their constructors to the per-kind table (SetCtors) when they
// load, and the kinds build through it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "tlymcom/vocab/syncidanc.h"
#include "tlymcomu/types/toolbartype.h"

class NODE;
class COstrelBase;
class COstrelFcd;
class IOstrelItemWnd;
class COstrelAppFcd;
class SYNCID;

// The key of an open item.
struct tagOpenKey {
  uint32_t m_nSyncID = 0;
  const void* m_pObject = nullptr;  // the object a data-tree item was opened for
  COstrelFcd* m_pFcd = nullptr;
  int32_t m_nRsOid[2] = {-1, -1};
  int32_t m_nWclOid[2] = {-1, -1};
  bool m_bBrowser = false;
  int32_t m_nExtra = -1;  // compared last

  tagOpenKey() = default;
  // The kind fills the key for the node (flag bit 1: the browser key).
  tagOpenKey(const SYNCID& kind, const NODE* node, uint32_t flags);
  void Clear() { *this = tagOpenKey(); }
  void Copy(const tagOpenKey& o) { *this = o; }
  // By kind id, then by the kind's own comparison.
  bool operator<(const tagOpenKey& o) const;
  bool operator==(const tagOpenKey& o) const { return !(*this < o) && !(o < *this); }
};

// What a facade kind builds through: its facade (from the owner, the node and
// the kind), the window over a facade, the data comparison a facade holds,
// and, for the table kind, the scripting of a node as XML.
struct tagCmpCtors {
  std::function<COstrelBase*(COstrelAppFcd* owner, NODE* node, const SYNCID& kind)> m_fnFcd;
  std::function<IOstrelItemWnd*(COstrelBase* fcd)> m_fnWnd;
  std::function<COstrelBase*(COstrelBase* fcd)> m_fnData;
  std::function<int32_t(COstrelBase* data, uint32_t flags, NODE* node, void* engine, void* options)>
      m_fnScriptNodeAsXML;
};

class SYNCID : public SYNCID_ANC {
 public:
  static constexpr uint32_t COUNT = 44;

  static const SYNCID& None;
  static const SYNCID& SETTINGS;
  static const SYNCID& MSG;
  static const SYNCID& WCL0;
  static const SYNCID& WCL1;
  static const SYNCID& DUAL_WCL;
  static const SYNCID& QUERIES0;
  static const SYNCID& QUERIES1;
  static const SYNCID& DUAL_QUERY;
  static const SYNCID& PROPERTIES;
  static const SYNCID& SCHEDULES;
  static const SYNCID& SQL;
  static const SYNCID& RUNS;
  static const SYNCID& CMPQUERY_FCD;
  static const SYNCID& CMPQUERY_DATA;
  static const SYNCID& CMPTREE_DATA;
  static const SYNCID& CMPTABLE_FCD;
  static const SYNCID& CMPTABLE_DATA;
  static const SYNCID& CMPTABLE_COL;
  static const SYNCID& CMPTABLE_PK;
  static const SYNCID& CMPTABLE_FKIn;
  static const SYNCID& CMPTABLE_FKOut;
  static const SYNCID& CMPTABLE_INDEX;
  static const SYNCID& CMPTABLE_PRIV;
  static const SYNCID& CMPTABLE_CHECKCONSTRAINT;
  static const SYNCID& CMPTABLE_TRIGGER;
  static const SYNCID& CMPTABLELS_FCD;
  static const SYNCID& CMPTABLELS_CONTENT;
  static const SYNCID& CMPFOLDER_FCD;
  static const SYNCID& CMPDBMSROOT_FCD;
  static const SYNCID& CMPFOLDER_CONTENT;
  static const SYNCID& CMPPROC_FCD;
  static const SYNCID& CMPPROC_TEXT;
  static const SYNCID& CMPPROC_COL;
  static const SYNCID& CMPPROCLS_FCD;
  static const SYNCID& CMPPROCLS_CONTENT;
  static const SYNCID& CMPSEQ_FCD;
  static const SYNCID& CMPSEQ_DETAIL;
  static const SYNCID& CMPSEQLS_FCD;
  static const SYNCID& CMPSEQLS_CONTENT;
  static const SYNCID& CMPDATATYPE;
  static const SYNCID& SCRIPTS0;
  static const SYNCID& SCRIPTS1;
  static const SYNCID& ISQL;

  // Ids 44 and above, and codes no kind has, give None.
  static const SYNCID& GetFromID(uint32_t id);
  static const SYNCID& GetFromCD(const char* cd);
  static const SYNCID& GetQueries(int side) { return side ? QUERIES1 : QUERIES0; }
  static const SYNCID& GetScripts(int side) { return side ? SCRIPTS1 : SCRIPTS0; }

  // The constructors of a facade kind; tests and the facade layers set them.
  static void SetCtors(const SYNCID& kind, tagCmpCtors ctors);
  static tagCmpCtors GetCtors(const SYNCID& kind);

  uint32_t GetImageID() const { return m_nImageID; }
  const TOOLBARTYPE_ANC& GetDfltToolbarType() const { return *m_pDfltToolbar; }
  const std::set<const TOOLBARTYPE_ANC*>& GetToolbarTypes() const { return m_setToolbars; }
  bool HasToolbar(const TOOLBARTYPE_ANC& t) const { return m_setToolbars.count(&t) != 0; }
  size_t GetDefaultToolbarTypeCount() const { return m_setDefaultToolbars.size(); }
  void GetDefaultToolbarsCDExcept(std::set<std::string>& out) const;
  const CMPTYPE& GetTlymatchCmpType() const { return GetTlymatchSyncID().GetCmpType(false); }
  // Whether the kind builds a facade of its own (the kinds of the facade table).
  bool IsFcdKind() const { return m_eClass >= Class::Fcd; }
  // The side of a scripts pane; -1 for other kinds.
  int GetScriptsSide() const { return m_nScriptsSide; }

  virtual int Compare(const tagOpenKey& a, const tagOpenKey& b) const;
  virtual const SYNCID& GetContentsSyncID() const;
  virtual const SYNCID& GetTlymatchSyncID() const;
  virtual const SYNCID& GetTlymatchFcdSyncID() const;
  // The facade registered under the key, found or created, with one more use.
  virtual COstrelBase* AcquireCmpObjFcd(NODE* node, const tagOpenKey& key) const;
  // A new facade, not registered.
  virtual COstrelBase* CreateCmpObjFcd(NODE* node) const;
  // The window over the key's facade (which gains one use for it); not yet
  // created or registered: the application facade does that.
  virtual IOstrelItemWnd* AcquireWnd(NODE* node, const tagOpenKey& key) const;
  // The data comparison of the node's facade (found or created). A
  // requesting item that already is that facade takes no further use.
  virtual COstrelBase* GetTlymatch(NODE* node, bool browser, COstrelBase* requester) const;
  virtual COstrelBase* GetTlymatch(COstrelBase* fcd) const;
  virtual int32_t ScriptNodeAsXML(uint32_t flags, NODE* node, void* engine, void* options) const;
  virtual void SetKey(tagOpenKey& key, const NODE* node, uint32_t flags) const;

  // Which classes the kinds are; only the facade kinds and the data tree
  // behave differently from the base.
  enum class Class : uint8_t {
    Plain,
    Table,
    Query,
    Proc,
    Seq,
    Tree,
    Scripts,
    Fcd,  // every class from here on builds a facade
    TableFcd,
    QueryFcd,
    ProcFcd,
    SeqFcd,
    TableLsFcd,
    ProcLsFcd,
    SeqLsFcd,
    FolderFcd,
    DBMSRootFcd,
  };
  Class GetClass() const { return m_eClass; }

  struct tagRow;
  explicit SYNCID(const tagRow& row);
  explicit SYNCID(const SYNCID_ANC& shared);

 private:
  COstrelBase* FindOrCreate(NODE* node, const tagOpenKey& key, COstrelBase* requester) const;

  std::set<const TOOLBARTYPE_ANC*> m_setToolbars;
  std::set<const TOOLBARTYPE_ANC*> m_setDefaultToolbars;
  uint32_t m_nImageID = static_cast<uint32_t>(-1);
  const TOOLBARTYPE_ANC* m_pDfltToolbar = &TOOLBARTYPE_ANC::None;
  Class m_eClass = Class::Plain;
  int m_nScriptsSide = -1;
};

struct SYNCID::tagRow {
  const char* m_szCD;
  const char* m_szLabel;
  uint32_t m_nFlags;
  uint32_t m_nImageID;
  const TOOLBARTYPE_CMP* m_pDflt;
  const CMPTYPE* m_pCmp0;
  const CMPTYPE* m_pCmp1;
  Class m_eClass;
  // Offered and default types beyond the default one, null-terminated.
  std::array<const TOOLBARTYPE_CMP*, 8> m_toolbars;
  std::array<const TOOLBARTYPE_CMP*, 8> m_defaults;
  int m_nScriptsSide;
};

// The views a node is shown in.
class VIEWID {
 public:
  static const VIEWID& NONE;
  static const VIEWID& DETAIL;
  static const VIEWID& MSG;
  static const VIEWID& SETTINGS;
  static const VIEWID& SQL;
  static const VIEWID& PROPERTIES;

  VIEWID(const VIEWID&) = delete;
  VIEWID& operator=(const VIEWID&) = delete;

  static const VIEWID& GetFromID(uint32_t id);
  static const VIEWID& GetFromCD(const char* cd);
  // "Explorer", left-aligned in 60 characters.
  static std::string GetBrowserLabel(std::string& out);

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  uint32_t GetImageID() const { return m_nImageID; }
  bool IsLogTaskApplicable() const { return m_bLogTask; }
  const SYNCID& GetDfltSyncID() const { return m_pDflt ? *m_pDflt : SYNCID::None; }
  bool Is(const VIEWID& o) const { return m_nID == o.m_nID; }
  bool IsNot(const VIEWID& o) const { return m_nID != o.m_nID; }

 private:
  VIEWID(uint32_t id, const char* cd, const char* label, uint32_t image, bool logTask, const SYNCID* dflt)
      : m_nID(id), m_szCD(cd), m_szLabel(label), m_nImageID(image), m_bLogTask(logTask), m_pDflt(dflt) {}
  static const VIEWID m_values[6];
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
  uint32_t m_nImageID;
  bool m_bLogTask;
  const SYNCID* m_pDflt;
};
