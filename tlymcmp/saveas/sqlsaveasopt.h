// The options of SQL output: SAVEAS_SQL_BASE carries the text options every
// SQL output shares (dialect, quoting, comments, separators, transactions),
// SAVEAS_SQL_ANC the table and its where-clause columns, and SAVEAS_SQL one
// run of one statement kind over a list of rows with the running state of
// the output it writes into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/base/qvconst.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"
#include "tlymcmp/saveas/saveasopt.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/scriptasoption.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"

class COstrelScriptAs;
class SAVEUPDATES_SQL;
// Which update type of an update script a statement run is made for.
struct SAVEUPDATES_DELETES {};
struct SAVEUPDATES_INSERTS {};
struct SAVEUPDATES_UPDATES {};

class SAVEAS_SQL_BASE : public SAVEAS_ANC, public SCRIPTAS_SQL_OPTION {
 public:
  static constexpr uint32_t FLAG_ONE_LINE = 0x40000;
  static constexpr uint32_t FLAG_TRIM_ZEROS = 0x80000;
  static constexpr uint32_t FLAG_SWITCH2 = 0x100000;

  explicit SAVEAS_SQL_BASE(const DBMSTYPE& dbms, uint32_t flags = 0);
  SAVEAS_SQL_BASE(const SAVEAS_SQL_BASE&) = default;
  SAVEAS_SQL_BASE& operator=(const SAVEAS_SQL_BASE&) = default;

  void Init();
  uint32_t GetFlags() const override;
  // " " with one line per statement, else the line end's text.
  std::string GetSEP() const { return m_bOneLine ? std::string(" ") : std::string(m_pEndl->GetText()); }
  // Whether the output runs in transactions: when asked for, and always for
  // a sync script, which a client that stops at its first error must leave
  // undone (one transaction unless a commit interval is chosen).
  bool IsTran() const { return m_bTran || IsSyncScript(); }
  // Statements (rows for inserts) per transaction: 0 with transactions off
  // or for one transaction over everything.
  uint64_t GetEffectiveCommitInterval() const;
  void GetUpdType(bool out[3]) const {
    for (int i = 0; i < 3; ++i) out[i] = m_bUpd[i];
  }
  void SetUpdType(const bool in[3]) {
    for (int i = 0; i < 3; ++i) m_bUpd[i] = in[i];
  }
  bool IsUpdType(uint32_t id) const { return id < 3 && m_bUpd[id]; }
  uint32_t GetUpdTypeCount() const { return m_bUpd[0] + m_bUpd[1] + m_bUpd[2]; }
  const DBMSTYPE& GetDBMS() const { return *m_pDBMS; }
  const COMMENTSTYLE& GetCommentStyle() const { return *m_pComment; }
  uint64_t GetRowsPerInsert() const { return m_nRowsPerInsert ? m_nRowsPerInsert : 1; }

  bool m_bUpd[3] = {true, true, true};  // by SYNCITEM_UPDTYPE id
  const UPD_WCL_KEY* m_pWclKey = &UPD_WCL_KEY::NONE;
  const QUOTEIDENTIFIER* m_pQuote = &QUOTEIDENTIFIER::IfNecessary;
  const IDENTIFIERCASE* m_pIdCase = &IDENTIFIERCASE::Original;
  const COMMENTSTYLE* m_pComment = &COMMENTSTYLE::Dash;
  const DTMLITERAL* m_pDtmLiteral = &DTMLITERAL::DBMS;
  const DBMSTYPE* m_pDBMS;
  uint64_t m_nRowsPerInsert = 1;
  bool m_bOneLine = false;
  bool m_bTrimZeros = false;
  bool m_bTran = false;
  int64_t m_nCommitInterval = -1;
  bool m_bSwitch2 = false;
};

class SAVEAS_SQL_ANC : public SAVEAS_SQL_BASE {
 public:
  static constexpr uint32_t FLAG_FOLDER_LEVEL = 0x1000000;

  SAVEAS_SQL_ANC(std::vector<uint32_t> whereCols, const DBMSTYPE& dbms, uint32_t flags = 0);
  explicit SAVEAS_SQL_ANC(const DBMSTYPE& dbms, uint32_t flags = 0) : SAVEAS_SQL_ANC({}, dbms, flags) {}
  SAVEAS_SQL_ANC(const SAVEAS_SQL_ANC&) = default;
  SAVEAS_SQL_ANC& operator=(const SAVEAS_SQL_ANC&) = default;

  // Whether a preview made with `o` must be made again with these options.
  bool IsModifiedForPreview(const SAVEAS_SQL_ANC& o) const;
  bool IsFolderLevel() const { return m_bFolderLevel; }
  const std::string& GetTableNameAsLink() const { return m_strTableLink; }
  // The engine that scripts the target table's foreign keys (not owned).
  COstrelScriptAs* GetScriptAs() const { return m_pScriptAs; }
  bool HasScriptAs() const { return m_pScriptAs != nullptr; }
  void SetScriptAs(COstrelScriptAs* engine) { m_pScriptAs = engine; }
  // Scripts break and restore self references: an engine is set and the
  // foreign-key handling scripts both before and after the data change.
  bool IsSelfRefScriptApplicable() const { return m_pScriptAs && m_pFKConstraint->HasHandling(); }

  std::vector<uint32_t> m_vWhereCols;
  std::string m_strTable;  // as written: quoted by the caller
  std::string m_strTableLink;
  bool m_bFolderLevel = false;
  const FKCONSTRAINT* m_pFKConstraint = &FKCONSTRAINT::None;
  COstrelScriptAs* m_pScriptAs = nullptr;
};

class SAVEAS_SQL : public SAVEAS_SQL_ANC {
 public:
  SAVEAS_SQL(std::vector<uint64_t> items, std::vector<uint32_t> columns, std::vector<uint32_t> whereCols,
             const SAVEAS_FORMAT& format, const DBMSTYPE& dbms, uint32_t flags = 0);
  // Base options made into one statement kind's run.
  SAVEAS_SQL(const SAVEAS_SQL_ANC& base, std::vector<uint64_t> items, std::vector<uint32_t> columns,
             const SAVEAS_FORMAT& format);
  // One update type's run of an update script: the script's options, the
  // type's rows (lent: the caller takes them back) and columns, the type's
  // running record and the side whose values it carries.
  SAVEAS_SQL(SAVEUPDATES_SQL& script, SAVEUPDATES_DELETES);
  SAVEAS_SQL(SAVEUPDATES_SQL& script, SAVEUPDATES_INSERTS);
  SAVEAS_SQL(SAVEUPDATES_SQL& script, SAVEUPDATES_UPDATES);
  // The copy keeps its own running record, a copy of the source's.
  SAVEAS_SQL(const SAVEAS_SQL& o);
  SAVEAS_SQL& operator=(const SAVEAS_SQL&) = delete;

  const char* GetFormatLabel() const override { return m_pFormat->GetLabel(); }
  const SAVEAS_FORMAT& GetFormat() const { return *m_pFormat; }
  uint64_t GetItemCount() const { return m_vItems.size(); }
  uint64_t GetEffectiveItemCount() const {
    return GetEffectiveItemCountEx(GetItemCount(), static_cast<uint64_t>(m_pInfo->m_nWritten));
  }
  bool IsCombinedMultiUpdType() const { return m_bCombined; }
  tagSaveAsSQLInfo& Info() const { return *m_pInfo; }
  // Aims the run at another output's record, which must outlive the options.
  void SetInfo(tagSaveAsSQLInfo* info) { m_pInfo = info ? info : &m_info; }
  // The side whose values the statements carry; column numbers always name
  // the options' own side (the target).
  uint32_t GetValueSide() const override { return m_nValueSide; }

  std::vector<uint64_t> m_vItems;
  std::vector<uint32_t> m_vColumns;
  const SAVEAS_FORMAT* m_pFormat;
  std::string m_strFileTitle;
  bool m_bCombined = false;
  uint32_t m_nValueSide;

 private:
  mutable tagSaveAsSQLInfo m_info;
  tagSaveAsSQLInfo* m_pInfo = &m_info;
};
