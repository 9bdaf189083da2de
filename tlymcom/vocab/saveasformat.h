// Output formats of saving and copying results, and the kinds of generated
// update statements with the files written for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcom/vocab/tlyvocab.h"
#include "tlymrdo/tables/ostrelcomparisonrunside.h"

class SAVEAS_FORMATGROUP : public CTlyVocab<SAVEAS_FORMATGROUP> {
 public:
  static const SAVEAS_FORMATGROUP& Text;
  static const SAVEAS_FORMATGROUP& SQL;
  SAVEAS_FORMATGROUP& operator=(const SAVEAS_FORMATGROUP&) = default;

 private:
  friend class CTlyVocab<SAVEAS_FORMATGROUP>;
  SAVEAS_FORMATGROUP(const SAVEAS_FORMATGROUP&) = default;
  constexpr SAVEAS_FORMATGROUP(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const SAVEAS_FORMATGROUP s_values[2];
};

class SAVEAS_FORMAT : public CTlyVocab<SAVEAS_FORMAT> {
 public:
  static const SAVEAS_FORMAT& Text;
  static const SAVEAS_FORMAT& TextWithHeaders;
  static const SAVEAS_FORMAT& CSV;
  static const SAVEAS_FORMAT& JSON;
  static const SAVEAS_FORMAT& XML;
  static const SAVEAS_FORMAT& SQL;
  static const SAVEAS_FORMAT& SQLDelete;
  static const SAVEAS_FORMAT& SQLUpdate;
  static const SAVEAS_FORMAT& SQLInsert;
  static constexpr size_t NotFound = size_t(-1);

  const char* GetShortDesc() const { return m_szShortDesc; }
  const char* GetGeneralType() const { return m_szGeneralType; }
  // Lower case, without the dot.
  const char* GetExt() const { return m_szExt; }
  const SAVEAS_FORMATGROUP& GetGroup() const { return m_nGroup == 0 ? SAVEAS_FORMATGROUP::Text : SAVEAS_FORMATGROUP::SQL; }

  static const SAVEAS_FORMAT& GetFromCD(const char* cd) { return FromCD(cd, SQL); }
  static std::vector<const SAVEAS_FORMAT*> GetValues() { return ValueList(); }
  // Position in `list` of the first format with the code (blanks around it
  // ignored); NotFound when none has it. Null entries are skipped.
  static size_t Find(const std::vector<const SAVEAS_FORMAT*>& list, const char* cd);
  // Extensions are compared without their surrounding blanks; letter case
  // does not matter.
  bool IsSameExtension(const char* ext) const;
  static bool IsValidExtension(const char* ext);
  // Every distinct extension, sorted.
  static const std::vector<std::string>& GetExtensions();
  // The formats' extensions, sorted, each once: GetExtensions by name.
  static inline const std::vector<std::string>& m_setExt = GetExtensions();

 private:
  friend class CTlyVocab<SAVEAS_FORMAT>;
  friend class UPDTYPE;
  SAVEAS_FORMAT(const SAVEAS_FORMAT&) = delete;
  SAVEAS_FORMAT& operator=(const SAVEAS_FORMAT&) = delete;
  constexpr SAVEAS_FORMAT(uint32_t id, const char* cd, const char* label, const char* shortDesc,
                          const char* generalType, const char* ext, uint32_t group)
      : CTlyVocab(id, cd, label), m_szShortDesc(shortDesc), m_szGeneralType(generalType), m_szExt(ext),
        m_nGroup(group) {}
  static const SAVEAS_FORMAT s_values[9];
  const char* m_szShortDesc;
  const char* m_szGeneralType;
  const char* m_szExt;
  uint32_t m_nGroup;  // id of the SAVEAS_FORMATGROUP
};

// Kinds of generated update statements; the ids index the writers' per-kind
// streams, file names and statement records.
class UPDTYPE : public CTlyVocab<UPDTYPE> {
 public:
  static const UPDTYPE& Del;
  static const UPDTYPE& Ins;
  static const UPDTYPE& Upd;
  static const UPDTYPE& All;

  UPDTYPE(const UPDTYPE&) = delete;
  UPDTYPE& operator=(const UPDTYPE&) = delete;
  operator uint32_t() const { return m_nID; }
  const char* GetFileNameLabel() const { return m_szFileNameLabel; }
  const char* GetSuffix() const { return m_szSuffix; }
  const SAVEAS_FORMAT& GetDfltSaveAsFormat() const;
  const char* GetSQLStmtTypeDesc() const { return GetDfltSaveAsFormat().GetShortDesc(); }
  static const UPDTYPE& GetFromID(uint32_t id) { return FromID(id, All); }
  static std::vector<const UPDTYPE*> GetValues() { return ValueList(); }
  // Records in a run-side row the file this kind's statements went to: Del,
  // Ins and Upd their own column, All (and any other) gen_output_file_all. No
  // row does nothing; no or empty name makes the column NULL; a longer name
  // than the column is cut with a warning. Writing the row is the caller's.
  void SetGenOutputFile(TDOstrelComparisonRunSide::tagOstrelNodeRunSide* row, const char* fileName) const;

 private:
  friend class CTlyVocab<UPDTYPE>;
  constexpr UPDTYPE(uint32_t id, const char* cd, const char* label, const char* fileNameLabel, const char* suffix,
                    uint32_t format)
      : CTlyVocab(id, cd, label), m_szFileNameLabel(fileNameLabel), m_szSuffix(suffix), m_nFormat(format) {}
  // The values in id order: entry i is the value whose id is i.
  static const UPDTYPE m_vUpdtype[4];
  static constexpr const UPDTYPE (&s_values)[4] = m_vUpdtype;
  const char* m_szFileNameLabel;
  const char* m_szSuffix;
  uint32_t m_nFormat;  // id of the SAVEAS_FORMAT
};
