// Four-part names of schema objects and of objects within a table, used as
// keys of maps and sets; compared part by part, byte-wise and case-sensitively.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "qvcom/catalog/qvsqlkeys.h"
#include "qvcom/dialect/qvdbobject.h"

struct tagSchemObject {
  std::string m_strCatalog;
  std::string m_strSchema;
  std::string m_strName;
  std::string m_strSignature;  // empty when the object has none

  tagSchemObject() = default;
  tagSchemObject(std::string cat, std::string schem, std::string name, std::string sig = {})
      : m_strCatalog(std::move(cat)), m_strSchema(std::move(schem)), m_strName(std::move(name)),
        m_strSignature(std::move(sig)) {}
  // The referencing table of a foreign-key row; a NULL part is empty.
  explicit tagSchemObject(const TQVSQLForeignKeys::tagBUF& row);

  void Clear() { *this = tagSchemObject(); }
  bool IsValid() const { return !m_strName.empty(); }
  void Copy(const tagSchemObject& o) { *this = o; }
  tagSchemObject& operator=(const tagDBObject& o) {
    m_strCatalog = o.m_strCatalog;
    m_strSchema = o.m_strSchema;
    m_strName = o.m_strName;
    m_strSignature.clear();
    return *this;
  }
  tagDBObject& CopyTo(tagDBObject& o) const {
    o.m_strCatalog = m_strCatalog;
    o.m_strSchema = m_strSchema;
    o.m_strName = m_strName;
    o.m_pSrc = nullptr;
    return o;
  }
  bool operator==(const tagSchemObject& o) const {
    return std::tie(m_strCatalog, m_strSchema, m_strName, m_strSignature) ==
           std::tie(o.m_strCatalog, o.m_strSchema, o.m_strName, o.m_strSignature);
  }
  bool operator!=(const tagSchemObject& o) const { return !(*this == o); }
  bool operator<(const tagSchemObject& o) const {
    return std::tie(m_strCatalog, m_strSchema, m_strName, m_strSignature) <
           std::tie(o.m_strCatalog, o.m_strSchema, o.m_strName, o.m_strSignature);
  }
};

// An object within a table: the table's name, the object's name and a kind
// chosen by the caller (0xFFFFFFFF for none, ordered after every real kind).
struct tagTableObject : tagSchemObject {
  static constexpr uint32_t NoKind = 0xFFFFFFFFu;
  std::string m_strObjectName;
  uint32_t m_nKind = NoKind;

  tagTableObject() = default;
  tagTableObject(std::string cat, std::string schem, std::string name, std::string object, uint32_t kind)
      : tagSchemObject(std::move(cat), std::move(schem), std::move(name)), m_strObjectName(std::move(object)),
        m_nKind(kind) {}
  tagTableObject(const tagSchemObject& table, std::string object)
      : tagSchemObject(table), m_strObjectName(std::move(object)) {}
  // A foreign key, named by its constraint.
  explicit tagTableObject(const TQVSQLForeignKeys::tagBUF& row);

  bool IsValid() const { return !m_strObjectName.empty() && !m_strName.empty(); }
  void Copy(const tagTableObject& o) { *this = o; }
  bool operator==(const tagTableObject& o) const {
    return tagSchemObject::operator==(o) && m_nKind == o.m_nKind && m_strObjectName == o.m_strObjectName;
  }
  bool operator!=(const tagTableObject& o) const { return !(*this == o); }
  bool operator<(const tagTableObject& o) const {
    if (tagSchemObject::operator<(o)) return true;
    if (o.tagSchemObject::operator<(*this)) return false;
    if (m_nKind != o.m_nKind) return m_nKind < o.m_nKind;
    return m_strObjectName < o.m_strObjectName;
  }
};
