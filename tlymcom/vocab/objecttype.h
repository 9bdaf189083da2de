// Kinds of schema object, and the ODBC table types tied to them.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcom/vocab/tlyvocab.h"

class OBJECTTYPE : public CTlyVocab<OBJECTTYPE> {
 public:
  static const OBJECTTYPE& NONE;
  static const OBJECTTYPE& ColDefault;
  static const OBJECTTYPE& PK;
  static const OBJECTTYPE& Index;
  static const OBJECTTYPE& FK;
  static const OBJECTTYPE& TableColumn;
  static const OBJECTTYPE& TableCheckConstraint;
  static const OBJECTTYPE& TABLEVIEW;
  static const OBJECTTYPE& TABLE;
  static const OBJECTTYPE& VIEW;
  static const OBJECTTYPE& SYSTEMTABLE;
  static const OBJECTTYPE& SYNONYM;
  static const OBJECTTYPE& TRIGGER;
  static const OBJECTTYPE& PROCEDURE;
  static const OBJECTTYPE& ProcColumn;
  static const OBJECTTYPE& SEQUENCE;
  static const OBJECTTYPE& DBMSRoot;
  static const OBJECTTYPE& Item;
  // A table's grants: read through object SQL where a product's driver
  // cannot be trusted to tell them all.
  static const OBJECTTYPE& Privilege;
  // The columns of the foreign keys of a schema's tables, both ways, in the
  // columns of SQLForeignKeys: read through object SQL for a table list.
  static const OBJECTTYPE& FKColumn;
  // The primary key columns of a schema's tables, in the columns of
  // SQLPrimaryKeys: read through object SQL for a table list.
  static const OBJECTTYPE& PKColumn;
  // The columns of every table of a schema, each row with its table's name:
  // their defaults (RS), additional information (ADDINFO) and identity
  // types (IDENTYPE), read through object SQL for a table list.
  static const OBJECTTYPE& SchemaColumn;
  // The indexes of a schema's tables: their columns in the columns of
  // SQLStatistics (RS) and their additional information (ADDINFO), each row
  // with its table's and index's names, read through object SQL for a table
  // list. The key kinds' schema-wide additional
  // information is kept under PKColumn and FKColumn alike.
  static const OBJECTTYPE& IndexColumn;

  static constexpr uint32_t NoImage = 0xFFFFFFFFu;

  OBJECTTYPE(const OBJECTTYPE&) = delete;
  OBJECTTYPE& operator=(const OBJECTTYPE&) = delete;

  const char* GetListLabel() const { return m_szListLabel; }
  uint32_t GetImageID(bool small) const { return small ? m_nImageSmall : m_nImage; }
  bool IsTableObject() const { return (m_nFlags & 0x1) == 0x1; }
  bool MayHaveMultipleRowsForTableObject() const { return (m_nFlags & 0x3) == 0x3; }
  // The element name of scripted objects; kinds without one get a
  // placeholder so the XML stays well formed.
  const char* GetScriptAsXMLTag(bool plural) const;

  static const OBJECTTYPE& GetFromCD(const char* cd, const OBJECTTYPE& dflt = NONE) { return FromCD(cd, dflt); }
  static const OBJECTTYPE& GetFromID(uint32_t id, const OBJECTTYPE& dflt = NONE) { return FromID(id, dflt); }
  static std::vector<const OBJECTTYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<OBJECTTYPE>;
  constexpr OBJECTTYPE(uint32_t id, const char* cd, const char* label, const char* listLabel, const char* tag,
                       const char* tagPlural, uint32_t flags, uint32_t image, uint32_t imageSmall)
      : CTlyVocab(id, cd, label), m_nImage(image), m_nImageSmall(imageSmall), m_szListLabel(listLabel),
        m_szTag(tag), m_szTagPlural(tagPlural), m_nFlags(flags) {}
  static const OBJECTTYPE s_values[23];
  uint32_t m_nImage;
  uint32_t m_nImageSmall;
  const char* m_szListLabel;
  const char* m_szTag;
  const char* m_szTagPlural;
  uint32_t m_nFlags;
};

// The TABLE_TYPE texts that ODBC catalogue calls report.
class TABLETYPE : public CTlyVocab<TABLETYPE> {
 public:
  static const TABLETYPE& NONE;
  static const TABLETYPE& TABLE;
  static const TABLETYPE& VIEW;
  static const TABLETYPE& SYSTEM_TABLE;
  static const TABLETYPE& SYSTEM_VIEW;
  static const TABLETYPE& GLOBAL_TEMPORARY;
  static const TABLETYPE& LOCAL_TEMPORARY;
  static const TABLETYPE& ALIAS;
  static const TABLETYPE& SYNONYM;
  static const TABLETYPE& OTHER;

  const char* GetListLabel() const { return m_szListLabel; }
  uint32_t GetImageID(bool small) const { return small ? m_nImageSmall : m_nImage; }
  const OBJECTTYPE& GetObjectType() const { return OBJECTTYPE::GetFromID(m_nObjectType); }

  static const TABLETYPE& GetFromCD(const char* cd, const TABLETYPE& dflt = NONE) { return FromCD(cd, dflt); }
  static const tlyvocab::CodeIndex<TABLETYPE>& GetMapCD() { return Index(); }
  static std::vector<const TABLETYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<TABLETYPE>;
  TABLETYPE(const TABLETYPE&) = delete;
  TABLETYPE& operator=(const TABLETYPE&) = delete;
  constexpr TABLETYPE(uint32_t id, const char* cd, const char* label, const char* listLabel, uint32_t image,
                      uint32_t imageSmall, uint32_t objectType)
      : CTlyVocab(id, cd, label), m_nImage(image), m_nImageSmall(imageSmall), m_szListLabel(listLabel),
        m_nObjectType(objectType) {}
  static const TABLETYPE s_values[10];
  uint32_t m_nImage;
  uint32_t m_nImageSmall;
  const char* m_szListLabel;
  uint32_t m_nObjectType;  // id of the OBJECTTYPE
};
