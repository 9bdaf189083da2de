// Kinds of result set a workspace node compares, and the catalogue result
// sets that schema-object retrieval reads.
#pragma once

#include <cstdint>

#include "qvcom/base/qvimageinfo.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/tlyvocab.h"

// Describes by flags and ids what a workspace node compares and how it is drawn, and separately
// names the catalogue sets read for schema objects. An RSTYPE is a single object, a pattern that
// lists objects, or neither; the flags decide that, and the object kind id leads to the matching
// OBJECTTYPE. Both classes forbid copying and have private constructors, so values are handed
// round as references to rows of a static table.
class RSTYPE : public CTlyVocab<RSTYPE> {
 public:
  static const RSTYPE& NONE;
  static const RSTYPE& TABLELS;
  static const RSTYPE& PROCLS;
  static const RSTYPE& SEQLS;
  static const RSTYPE& TBLVIEW;
  static const RSTYPE& PROC;
  static const RSTYPE& SEQ;
  static const RSTYPE& QUERY;
  static const RSTYPE& SHARED;
  static const RSTYPE& FOLDER;

  // Gives the row's own image only. TBLVIEW, PROC and SEQ hold no image there, so use
  // GetImageInfo, which falls back on the object kind, when a node has to be drawn.
  uint32_t GetImageID(bool small) const { return small ? m_nImageSmall : m_nImage; }
  bool IsObject() const { return m_nFlags & 0x1; }
  bool IsObjectPattern() const { return m_nFlags & 0x2; }
  // True for the three list kinds, TABLELS, PROCLS and SEQLS, since it follows the pattern flag.
  bool IsVirtualChildren() const { return IsObjectPattern(); }
  // Looked up by id on each call, so the constant table needs no pointer to an OBJECTTYPE. Kinds
  // that concern no one object kind, such as QUERY, pass id 0.
  const OBJECTTYPE& GetObjectType() const { return OBJECTTYPE::GetFromID(m_nObjectType); }
  // Code of the comparison-kind descriptor that compares such a node, or null.
  const char* GetSyncCD() const { return m_szSyncCD; }
  // Negative, zero or positive in table order: TABLELS against QUERY gives 1 - 7 = -6. The ids are
  // small, so the casts and the subtraction cannot overflow.
  int32_t Compare(const RSTYPE& o) const { return int32_t(m_nID) - int32_t(o.m_nID); }
  // A node of this kind is named after its sides' objects, not by the user.
  bool IsCalculatedNodeName() const { return IsObject() || Is(QUERY); }
  bool GetImageInfo(ImageInfo& info) const;

  static const RSTYPE& GetFromCD(const char* cd) { return FromCD(cd, NONE); }
  static std::vector<const RSTYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<RSTYPE>;
  RSTYPE(const RSTYPE&) = delete;
  RSTYPE& operator=(const RSTYPE&) = delete;
  // Has to stay constexpr, because the table is declared constinit and would otherwise not
  // compile.
  constexpr RSTYPE(uint32_t id, const char* cd, const char* label, uint32_t flags, uint32_t image,
                   uint32_t imageSmall, uint32_t objectType, const char* syncCD)
      : CTlyVocab(id, cd, label), m_nImage(image), m_nImageSmall(imageSmall), m_nFlags(flags),
        m_nObjectType(objectType), m_szSyncCD(syncCD) {}
  static const RSTYPE s_values[10];
  uint32_t m_nImage;
  uint32_t m_nImageSmall;
  uint32_t m_nFlags;
  uint32_t m_nObjectType;  // id of the OBJECTTYPE
  const char* m_szSyncCD;
};

// One result set read during schema retrieval, with the ODBC function or stored query that yields
// it. It stands apart from CTlyVocab and has no code or label to look up by.
class SQLRSTYPE {
 public:
  static const SQLRSTYPE& None;
  static const SQLRSTYPE& SQLGetTypeInfo;
  static const SQLRSTYPE& SQLTables;
  static const SQLRSTYPE& SQLPrimaryKeys;
  static const SQLRSTYPE& SQLForeignKeysIn;
  static const SQLRSTYPE& SQLForeignKeysOut;
  static const SQLRSTYPE& SQLStatistics;
  static const SQLRSTYPE& SQLTableprivileges;
  static const SQLRSTYPE& SQLTableCheckConstraints;
  static const SQLRSTYPE& SQLTableTriggers;
  static const SQLRSTYPE& SQLProcedures;
  static const SQLRSTYPE& SQLProcedureText;
  static const SQLRSTYPE& SQLProcedureColumns;
  static const SQLRSTYPE& SQLSequenceDetail;
  static const SQLRSTYPE& SQLSequences;
  static const SQLRSTYPE& PKInfo;
  static const SQLRSTYPE& FKInfo;
  static const SQLRSTYPE& IndexInfo;
  static const SQLRSTYPE& Folder;
  static const SQLRSTYPE& IdentityType;
  static const SQLRSTYPE& TableColumns;
  static const SQLRSTYPE& TableData;
  static const SQLRSTYPE& DriverInfo;

  // The largest uint16_t value, well above the highest function id in the table, 1654, so it
  // cannot be mistaken for one.
  static constexpr uint16_t NoFunction = 65535;

  SQLRSTYPE(const SQLRSTYPE&) = delete;
  SQLRSTYPE& operator=(const SQLRSTYPE&) = delete;
  virtual ~SQLRSTYPE() = default;

  uint32_t GetID() const { return m_nID; }
  const char* GetFunction() const { return m_szFunction; }
  uint16_t GetFunctionID() const { return m_nFunctionID; }
  // The set comes from an ODBC catalogue call rather than stored SQL text.
  bool IsExternalExecute() const { return m_bODBC; }
  // Equality rests on the id alone; the function name and function id repeat between rows.
  bool Is(const SQLRSTYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const SQLRSTYPE& o) const { return m_nID != o.m_nID; }
  bool operator==(const SQLRSTYPE& o) const { return m_nID == o.m_nID; }
  bool operator!=(const SQLRSTYPE& o) const { return m_nID != o.m_nID; }

 private:
  constexpr SQLRSTYPE(uint32_t id, const char* function, uint16_t functionID, bool odbc)
      : m_nID(id), m_bODBC(odbc), m_szFunction(function), m_nFunctionID(functionID) {}
  static const SQLRSTYPE s_values[23];
  uint32_t m_nID;
  bool m_bODBC;
  const char* m_szFunction;
  uint16_t m_nFunctionID;
};
