// The comparison base of every schema-object kind: a DBMS-object comparison
// (a full two-sided data comparison) whose two sides are retrieval data
// objects of one kind. It belongs to a schema-object facade, names the five
// identity parameters of its object SQL, pairs the columns of the two sides'
// descriptions through its own column settings comparison when it is bound to
// a node, and writes the object table of the HTML report and the file names
// of values saved from it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "tlymcmp/engine/ostrelcmpdbobj.h"

class CDOstrelCmpSchObjBase;
class COstrelCmpSchObjFcd;
class COstrelCmpSettings;
class IOstrelResultSet;
class ImageInfo;
struct tagSaveAsHTML;

class COstrelCmpSchObjBase : public COstrelCmpDBObj {
 public:
  COstrelCmpSchObjBase(COstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner);
  ~COstrelCmpSchObjBase() override;
  COstrelCmpSchObjBase(const COstrelCmpSchObjBase&) = delete;
  COstrelCmpSchObjBase& operator=(const COstrelCmpSchObjBase&) = delete;

  // ---- the names of the identity parameters of the kind's object SQL ----------------------------
  virtual const char* GetColumnNameObjectCat() const = 0;
  virtual const char* GetColumnNameObjectSchem() const = 0;
  virtual const char* GetColumnNameObjectName() const = 0;
  virtual const char* GetColumnNameObjectSig() const = 0;
  virtual const char* GetColumnNameObjectSubtype() const { return "object_subtype"; }
  // The item name of the comparison's objects scripted as XML: the kind's label.
  virtual const char* GetScriptAsXMLItemName(int side) const;

  // ---- what the views and the report ask of a kind --------------------------------------------------
  virtual bool AllowExcludeFromSelect() const { return true; }
  virtual bool IsManyFilterApplicable() const { return false; }
  virtual bool IsObjectFilterApplicable() const { return false; }
  // The object filter of the HTML report: 0, or 1 when nothing is written.
  virtual int32_t SaveAsHTMLObjectFilter(std::ostream& os, tagSaveAsHTML& report) { return 1; }

  // ---- facade and sides -------------------------------------------------------------------------
  COstrelBase* GetObjectFcd() const override;
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() const { return m_pFcd; }
  // Registers the retrieval data object of a side (owned from then on).
  void SetDo(int side, CDOstrelCmpSchObjBase* store);
  void GetDo(int side, CDOstrelCmpSchObjBase*& out) const { out = GetDoCmpSchObjBase(side); }
  CDOstrelCmpSchObjBase* GetDoCmpSchObjBase(int side) const;
  using COstrelCmpDBObj::GetDo;
  using COstrelCmpDBObj::SetDo;
  // The facade's data object of the side holds the scripts of a schema
  // comparison: null when the facade has none.
  IOstrelResultSet* GetResultSet(int side) const;
  COstrelCmpSettings* GetSettingsCmp() const { return m_pSettings.get(); }

  // ---- binding and retrieving ----------------------------------------------------------------------
  // Binds the comparison to the node: its result-set ids, the facade's
  // scripts of each side, and the column settings paired from both sides'
  // descriptions. 0, or -1 when neither side can be described (reported).
  int32_t Set(NODE* node, uint32_t flags) override;
  bool IsSetActive() const override;
  // Retrieves both sides and compares them on the calling thread.
  int32_t Retrieve(NODE* node, uint32_t flags) override;
  using COstrelCmpDBObj::Retrieve;
  // The work that must come before the sides are retrieved (the list of a
  // comparison of many objects): 0, or its failing or stopping result.
  virtual int32_t RetrieveCommon(CQVThread* thread, uint64_t counts[2], bool& stopped);
  // The result of the last RetrieveCommon of the comparison's run.
  int32_t GetRetrieveCommonResult() const { return m_nCommonResult; }
  void OnPreRetrieve() override;
  // A side found objects it could not read: the results stand, marked partial.
  void MarkPartialResults() { SetPartialResults(true); }

  // ---- saving ---------------------------------------------------------------------------------------
  // A saved value's file name: the data source of the side, the item's
  // catalog, schema and name, its key and the column (flag bit 0x1: the
  // engine's own form). Names that no file may carry are made safe; null
  // (empty text) when there is nothing to name.
  const char* GetSaveAsFileNameFromID(int side, uint64_t itemID, uint32_t column, std::string& text,
                                      uint32_t flags) const override;
  // The object table of the HTML report: 0, or 1 when nothing is written
  // (a comparison of many objects). Images go through the report's writer;
  // without one their cells stay empty.
  using ImageWriter = std::function<void(std::ostream& os, tagSaveAsHTML& report, const ImageInfo& image)>;
  int32_t SaveAsHTMLItem(std::ostream& os, tagSaveAsHTML& report, const ImageWriter& writeImage = {});

 protected:
  COstrelCmpSchObjFcd* m_pFcd;

 private:
  CDOstrelCmpSchObjBase* m_pDo[2] = {nullptr, nullptr};
  std::unique_ptr<COstrelCmpSettings> m_pSettings;
  int32_t m_nCommonResult = 0;
};

// A text that can be one file name: characters no file name may hold become
// "_", and names the system reads otherwise (empty, "." and "..", a leading
// "-", more than 255 bytes) are changed so they cannot be.
std::string& MakeSafeFileName(std::string& name);
