// The row store of one side of a schema-object comparison: what every store
// of that kind answers, whether it fetches rows (the retrieval kinds) or only
// stands for the compared object (the facade data objects). It names the
// object and its kind, describes its result set once per data source (the
// description is cached in the side's pool list by result-set kind and the
// many flag), and never writes rows back.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tlymcmp/engine/ostrelcmpdbobj.h"

class CQVLog;
class COstrelScriptAs;
class ImageInfo;
class NODE;
class OBJECTTYPE;
class SQLRSTYPE;

// The request of a store's ScriptAsXML: the row ids of its side to script and
// the stream the XML goes to.
struct SCRIPTASXML_PARAM {
  // Option bits that leave out the table wrapper.
  static constexpr uint32_t NO_TABLE_WRAPPER = 0x38;
  std::vector<uint64_t> m_vRowIDs;
  COstrelScriptAs* m_pScriptAs = nullptr;
  std::ostream* m_pXML = nullptr;
  uint32_t m_nFlags = 0;
  // What the writer reports back: the script's name, whether the document
  // was scripted whole, and the objects written.
  std::string m_strName;
  bool m_bScriptedXML = false;
  uint64_t m_nItemCount = 0;
};

class CDOstrelCmpSchObjAnc : public CDOstrelCmpDBObj {
 public:
  CDOstrelCmpSchObjAnc(COstrelCmpDyn* cmp, uint32_t side);
  ~CDOstrelCmpSchObjAnc() override;

  int GetSideIndex() const { return static_cast<int>(GetSide()); }

  // ---- the kind ------------------------------------------------------------------------------
  // NONE turns the repository path off.
  virtual const OBJECTTYPE& GetObjectType() const;

  // ---- the compared object and the objects of the rows --------------------------------------------
  // The single object's values; the forms with an item (a position in the
  // comparison's view) or an item id give the value of that item's object,
  // which is the single object's unless the store serves many.
  virtual std::string GetObjectCat() const = 0;
  virtual std::string GetObjectSchem() const = 0;
  virtual std::string GetObjectName() const = 0;
  virtual std::string GetObjectSig() const = 0;
  virtual std::string GetObjectSubtype() const = 0;
  virtual const char* GetObjectSubtypeDescription(std::string& text) const = 0;
  virtual const char* GetObjectCat(std::string& text, uint64_t item) const;
  virtual const char* GetObjectCatFromID(std::string& text, uint64_t itemID) const;
  virtual const char* GetObjectSchem(std::string& text, uint64_t item) const;
  virtual const char* GetObjectSchemFromID(std::string& text, uint64_t itemID) const;
  virtual const char* GetObjectName(std::string& text, uint64_t item) const;
  const char* GetObjectNameFromID(std::string& text, uint64_t itemID) const override;
  virtual const char* GetObjectSig(std::string& text, uint64_t item) const;
  const char* GetObjectSubtype(std::string& text, uint64_t item) const override;
  const char* GetObjectSubtypeDescription(std::string& text, uint64_t item) const override;
  // The item's answers of the forms above.
  std::string GetObjectName(uint64_t itemID) const override;
  std::string GetObjectSubtype(uint64_t item) const override;
  std::string GetObjectSubtypeDescription(uint64_t item) const override;
  // The object's catalog- and schema-qualified name for SQL.
  virtual const char* GetSQLSchObjName(std::string& text, uint32_t flags) = 0;

  // ---- side and node -------------------------------------------------------------------------------
  // The comparison's node; null when it has none.
  NODE* GetCmpNode() const;
  // The side's result-set id in the comparison's node; -1 when none.
  virtual int32_t GetRsOid() const;
  // Not applicable: no node, or the node has no object on this side.
  bool IsSetNA() const override;
  virtual void OnSetNA() {}
  // The result set of the side changes to rsOid (-1 none): 0.
  virtual int32_t OnRsOidChanging(int32_t rsOid) { return 0; }
  // The comparison, whose log chain the store's lines join.
  virtual CQVLog* GetLog() const;
  // The tree and list image of a row: 1 with the image set, 0 none.
  virtual int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info);
  // The default file name of values saved from the store; null when none.
  virtual const char* GetSaveAsFileName(std::string& text);
  // Scripts the rows as XML: 1 nothing scripted (the default), 0 done,
  // negative failed, 4096 stopped.
  virtual int32_t ScriptAsXML(SCRIPTASXML_PARAM& param);
  // The side's script-as worker's request: the rows (-1 for an item this
  // side lacks, left out) written into the engine's XML document through
  // ScriptAsXML above, the engine told the script's name and whether the
  // document is whole. -1 (reported) when the engine keeps no document.
  int32_t ScriptAsXML(const std::vector<int64_t>& rows, COstrelScriptAs& scriptAs, uint32_t flags) override;
  // Schema objects are compared, never written back.
  bool IsUpdatesApplicable() override { return false; }

  // ---- describing the result set -------------------------------------------------------------------
  // The repository holds SQL of kind RS for the side's DBMS and this store's
  // object kind (never for OBJECTTYPE NONE).
  bool HasObjectSQL() const;
  bool HasObjectSQLNot() const { return !HasObjectSQL(); }
  // The side's description, made once per data source and cached there by
  // result-set kind and the many flag: 0 (no columns when not applicable or
  // when the side's driver does not offer the kind), -1 failed (cached too).
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override;
  // Repository SQL that prepared but could not be described (drivers that
  // prepare only when asked for the columns fail here): name the object.
  virtual void OnObjectSQLDescribeFailed(CQVTr* tr, int16_t rc) {}

  // ---- retrieving ---------------------------------------------------------------------------------
  // The end of a retrieve that filled the store itself: the rows sorted for
  // comparing. 0, or RETRIEVE_STOPPED when the sort was stopped.
  virtual int32_t OnRetrieve(uint64_t rows, uint32_t flags);
  // The end of one fetch (of one object's rows): the fetch's return code.
  virtual int16_t OnRetrieveEnding(uint64_t fetched, int16_t rc, bool& stopped) { return rc; }
  // Gives the store the row layout of another store of the same comparison
  // and side, and room for `reserve` rows growing by `growBy`: 0, or -1.
  int32_t SetDataObjectFrom(CDOstrelCmpSchObjAnc& source, uint64_t growBy, uint64_t reserve);

 protected:
  // The descriptions of kinds that are no catalogue call.
  static constexpr const char* RSINFO_NOT_AVAILABLE =
      "Resultset description is not available for %1!s! prepared sql statement for data source %2!s!. Please make "
      "sure driver option to dynamically prepare sql statements is set, if applicable to driver, and/or you have "
      "permission to view information schema";

 private:
  // Describes on the connection: the description's result (0 or -1).
  int32_t DescribeOn(CQVTr* tr, CQVSQLColumns& columns);
};
