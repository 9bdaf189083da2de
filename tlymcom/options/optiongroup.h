// Groups of options, each kept in a profile section "Options\<name>", with
// the value names of each group; and the pages of the options dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcom/vocab/tlyvocab.h"

// Declared ahead because OPTIONGROUP has static members of this type, which itself derives from
// OPTIONGROUP.
class OPTIONGROUP_DiffApp;

class OPTIONGROUP {
 public:
  static const OPTIONGROUP None;
  static const OPTIONGROUP Environment;
  static const OPTIONGROUP Prompt;
  static const OPTIONGROUP_DiffApp DiffApp0;
  static const OPTIONGROUP_DiffApp DiffApp1;
  static const OPTIONGROUP_DiffApp DiffApp2;
  static const OPTIONGROUP Display;
  static const OPTIONGROUP DisplayObjNameSchem;
  static const OPTIONGROUP DisplayMisc;
  static const OPTIONGROUP SaveAsHTML;
  static const OPTIONGROUP SaveAsHTMLDetail;

  // Copying is barred, so outside derived classes a group exists only as one of the constants
  // above.
  OPTIONGROUP(const OPTIONGROUP&) = delete;
  OPTIONGROUP& operator=(const OPTIONGROUP&) = delete;
  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  // The name under "Options".
  const char* GetSection() const { return m_szSection; }
  // Trailing padding of the argument is ignored, but case counts: "ENV  " matches Environment and
  // "env" does not.
  bool IsCD(const char* cd) const { return tlyvocab::TrimTrailing(cd) == std::string_view(m_szCD); }
  // Comparisons look at the ID alone, so each group needs a number of its own.
  bool Is(const OPTIONGROUP& o) const { return m_nID == o.m_nID; }
  bool IsNot(const OPTIONGROUP& o) const { return m_nID != o.m_nID; }
  bool operator==(const OPTIONGROUP& o) const { return m_nID == o.m_nID; }
  bool operator!=(const OPTIONGROUP& o) const { return m_nID != o.m_nID; }

 protected:
  // Keeps the pointers without copying the text, so pass string literals or other text that lives
  // as long as the group.
  constexpr OPTIONGROUP(uint32_t id, const char* cd, const char* section) : m_nID(id), m_szCD(cd), m_szSection(section) {}

 private:
  uint32_t m_nID;
  const char* m_szCD;
  // May hold a backslash to nest deeper, as in Display\Misc.
  const char* m_szSection;
};

// Value names to pass together with OPTIONGROUP::Environment. Changing such a text orphans what
// users have stored under the old one, and the default comes back.
struct OPTIONGROUP_Environment {
  static constexpr const char* MSG_PANE_MAX_SIZE = "MsgPaneMaxSize";
  static constexpr const char* SIZE_MRU_DBMS_CMP_CLOSED = "SizeMRUDBMSCmpClosed";
  static constexpr const char* SIZE_MRU_DBMS_CMP = "SizeMRUDBMSCmp";
  static constexpr const char* SIZE_MRU_CREATED_FILE = "SizeMRUCrtdFile";
};
struct OPTIONGROUP_Prompt {
  static constexpr const char* LOAD_SQL_SCRIPT[2] = {"LoadSQLScript0", "LoadSQLScript1"};
};
struct OPTIONGROUP_Display {
  // The two style values are numbers, and a negative one means no hatching.
  static constexpr const char* HATCHSTYLE_MISSING_COL = "MissingCol";
  static constexpr const char* HATCHSTYLE_MISSING_ROW = "MissingRow";
  static constexpr const char* GRIDLINE_HORIZONTAL = "GridLineHorizontal";
  static constexpr const char* GRIDLINE_VERTICAL = "GridLineVertical";
  static constexpr const char* HATCH_MISSING_ROW = "HatchMissingRow";
};
struct OPTIONGROUP_DisplayObjNameSchem {
  static constexpr const char* CMP_OBJ_SCHEM_DIF = "ObjSchemDif";
  static constexpr const char* CMP_OBJ_SCHEM_SAME = "ObjSchemSame";
  static constexpr const char* CMP_OBJ_NEW = "ObjNew";
};
struct OPTIONGROUP_DisplayMisc {
  // Holds the code of the format, such as IHFLONG, not its ID.
  static constexpr const char* INHERIT_FORMAT = "IhFormat";
};
struct OPTIONGROUP_SaveAsHTML {
  // Index 0 is horizontal and 1 vertical; COstrelOption::HtmlLine relies on this order.
  static constexpr const char* LINE[2] = {"LineHorz", "LineVert"};
  // 0 means no line, 1 a line, and another number follows the grid-line option of the screen.
  static constexpr int32_t LINE_DFLT[2] = {1, 1};
};
struct OPTIONGROUP_SaveAsHTMLDetail {
  static constexpr const char* SPARSE_DATA = "SparseData";
  // The profile is searched by the text, which differs from the constant's name.
  static constexpr const char* MAX_CHAR_PER_ITEM = "MaxCharPerPage";
  static constexpr const char* ROW_PER_PAGE = "RowsPerPage";
};

// One external difference application slot.
class OPTIONGROUP_DiffApp : public OPTIONGROUP {
 public:
  static constexpr const char* PATH = "Path";
  const char* GetLabel() const { return m_szLabel; }
  const char* GetDefaultShortcut() const { return m_szShortcut; }
  static std::vector<const OPTIONGROUP_DiffApp*> GetValues();

 private:
  // The slots are static members of OPTIONGROUP, whose initialisers need this private constructor.
  friend class OPTIONGROUP;
  constexpr OPTIONGROUP_DiffApp(uint32_t id, const char* cd, const char* section, const char* label,
                                const char* shortcut)
      : OPTIONGROUP(id, cd, section), m_szLabel(label), m_szShortcut(shortcut) {}
  const char* m_szLabel;
  const char* m_szShortcut;
};

// Pages of the options dialog.
class OPTIONID : public CTlyVocab<OPTIONID> {
 public:
  // These refer to entries of s_values, so a page has one address however it is reached.
  static const OPTIONID& None;
  static const OPTIONID& EnvGeneral;
  static const OPTIONID& EnvPrompt;
  static const OPTIONID& ExternDiffApps;
  static const OPTIONID& DisplayGeneral;
  static const OPTIONID& DisplayCounter;
  static const OPTIONID& SaveAsHTML;
  OPTIONID(const OPTIONID&) = delete;
  OPTIONID& operator=(const OPTIONID&) = delete;

 private:
  // Gives the base template access to the private table and constructor.
  friend class CTlyVocab<OPTIONID>;
  constexpr OPTIONID(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const OPTIONID s_values[7];
};
