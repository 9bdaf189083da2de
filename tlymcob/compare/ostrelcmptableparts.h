// The comparisons of a table's parts (columns, primary key, foreign keys in
// and out, indexes, privileges, checks, triggers) as every facade that shows
// tables owns them: the table list's and the folder's make them the same way,
// bind them in the same order and drop them in the order made.
#pragma once

#include <array>
#include <memory>

class COstrel;
class COstrelCmpBase;
class COstrelCmpTableCol;
class COstrelCmpTablePK;
class COstrelCmpTableIndex;
class COstrelCmpTablePriv;
class COstrelCmpTableCheck;
class COstrelCmpTableTrigger;
class IOstrelCmpTableFcd;
struct fkinTYPE;
struct fkoutTYPE;
template <class T>
class COstrelCmpTableFK;

class COstrelCmpTableParts {
 public:
  COstrelCmpTablePK* GetCmpTablePK() const { return m_pPK.get(); }
  COstrelCmpTableCheck* GetCmpTableCheck() const { return m_pCheck.get(); }
  COstrelCmpTableTrigger* GetCmpTableTrigger() const { return m_pTrigger.get(); }

 protected:
  COstrelCmpTableParts();
  ~COstrelCmpTableParts();
  COstrelCmpTableParts(const COstrelCmpTableParts&) = delete;
  COstrelCmpTableParts& operator=(const COstrelCmpTableParts&) = delete;

  // Makes the eight over the facade's table interface; their events go to
  // `owner`.
  void MakeTableParts(IOstrelCmpTableFcd* fcd, COstrel* owner);
  // The eight in the order they are made and bound (null before made).
  std::array<COstrelCmpBase*, 8> TableParts() const;
  // Drops them in the order made.
  void ResetTableParts();

  std::unique_ptr<COstrelCmpTableCol> m_pCol;
  std::unique_ptr<COstrelCmpTablePK> m_pPK;
  std::unique_ptr<COstrelCmpTableFK<fkinTYPE>> m_pFKIn;
  std::unique_ptr<COstrelCmpTableFK<fkoutTYPE>> m_pFKOut;
  std::unique_ptr<COstrelCmpTableIndex> m_pIndex;
  std::unique_ptr<COstrelCmpTablePriv> m_pPriv;
  std::unique_ptr<COstrelCmpTableCheck> m_pCheck;
  std::unique_ptr<COstrelCmpTableTrigger> m_pTrigger;
};
