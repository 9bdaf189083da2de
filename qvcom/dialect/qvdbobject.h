// The key of one database object: its three-part ODBC name and the object the
// name was taken from. Ordered maps of the comparison and schema layers are
// keyed by it; the source takes no part in ordering or equality.
#pragma once

#include <ostream>
#include <string>

struct tagDBObject;

// An object that can be the source of a database-object name (a workspace
// node, for one).
class IDBOSrc {
 public:
  IDBOSrc() = default;
  IDBOSrc(const IDBOSrc&) = default;
  IDBOSrc& operator=(const IDBOSrc&) { return *this; }
  virtual ~IDBOSrc() = default;
  // Writes a log link to the source into `out`, labelled `label` or, when that
  // is none or empty, with the source's own name; returns `out`.
  virtual const char* GetNameAsLink(std::string& out, const char* label) = 0;
  // May change the finished qualified name of `obj`; by default it does not.
  virtual void DecorateSQLName(std::string& name, const tagDBObject& obj) {
    (void)name;
    (void)obj;
  }
};

struct tagDBObject {
  std::string m_strCatalog;
  std::string m_strSchema;
  std::string m_strName;
  IDBOSrc* m_pSrc = nullptr;

  tagDBObject() = default;
  // A missing part is empty text.
  tagDBObject(const char* catalog, const char* schema, const char* name)
      : m_strCatalog(catalog ? catalog : ""), m_strSchema(schema ? schema : ""), m_strName(name ? name : "") {}
  tagDBObject(std::string catalog, std::string schema, std::string name)
      : m_strCatalog(std::move(catalog)), m_strSchema(std::move(schema)), m_strName(std::move(name)) {}
  tagDBObject(const tagDBObject&) = default;
  tagDBObject(tagDBObject&&) = default;
  tagDBObject& operator=(const tagDBObject& o) {
    if (this != &o) Copy(o);
    return *this;
  }
  tagDBObject& operator=(tagDBObject&&) = default;
  ~tagDBObject() = default;

  void Copy(const tagDBObject& o) {
    m_strCatalog = o.m_strCatalog;
    m_strSchema = o.m_strSchema;
    m_strName = o.m_strName;
    m_pSrc = o.m_pSrc;
  }
  void Clear() {
    m_strCatalog.clear();
    m_strSchema.clear();
    m_strName.clear();
    m_pSrc = nullptr;
  }
  bool IsEmpty() const { return m_strCatalog.empty() && m_strSchema.empty() && m_strName.empty(); }

  // Byte-wise, catalogue first, then schema, then name.
  bool operator<(const tagDBObject& o) const {
    if (int c = m_strCatalog.compare(o.m_strCatalog)) return c < 0;
    if (int c = m_strSchema.compare(o.m_strSchema)) return c < 0;
    return m_strName.compare(o.m_strName) < 0;
  }
  bool operator==(const tagDBObject& o) const {
    return m_strCatalog == o.m_strCatalog && m_strSchema == o.m_strSchema && m_strName == o.m_strName;
  }
  bool operator!=(const tagDBObject& o) const { return !(*this == o); }
};

// "cat: c, schem: s, name: n", leaving out the empty parts.
std::ostream& operator<<(std::ostream& os, const tagDBObject& obj);
