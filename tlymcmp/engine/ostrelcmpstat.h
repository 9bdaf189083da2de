// A two-sided comparison whose rows have a fixed layout known at compile
// time: each side's row store reads its own rows (CDOstrelCmpStat<T>), the
// controller (COstrelCmpStat<T>) retrieves both sides, joins them and can put
// the finished result list in an order of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "tlymcmp/engine/ostrelcmp.h"

template <class T>
class COstrelCmpStat;

template <class T>
class CDOstrelCmpStat : public CDOstrelCmp<T> {
 public:
  CDOstrelCmpStat(COstrelCmpStat<T>* cmp, uint32_t side) : CDOstrelCmp<T>(cmp, side, 0), m_pCmpStat(cmp) {}
  ~CDOstrelCmpStat() override = default;

  COstrelCmpStat<T>* GetCmpStat() const { return m_pCmpStat; }
  // Reads the side's rows, sorted for comparing: 0 or 1 done, 100 none,
  // another value failed.
  virtual int16_t Retrieve(uint64_t& count) = 0;

 private:
  COstrelCmpStat<T>* m_pCmpStat;
};

template <class T>
class COstrelCmpStat : public COstrelCmp<T> {
 public:
  using DoT = CDOstrelCmpStat<T>;
  using RowT = typename COstrelCmp<T>::RowT;

  COstrelCmpStat(const SYNCID& kind, COstrel* owner) : COstrelCmp<T>(kind, owner) {}
  ~COstrelCmpStat() override { this->StopAndJoinThreads(); }

  DoT* GetStatDo(int side) const { return static_cast<DoT*>(this->GetDo(side)); }

  bool AllowRowSort() const override { return true; }
  bool AllowRowFilter() const override { return false; }
  void StopThreads() override {}
  void GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t) override {}
  void SortData(uint32_t) override {}
  void ResetData() override { ResetData(0); }
  // The results go; each side's rows go as its ResetData(flags) says.
  virtual void ResetData(uint32_t flags) {
    this->FreeResults();
    for (int s : {0, 1})
      if (GetStatDo(s)) GetStatDo(s)->ResetData(flags);
    this->SetRetrieved(false);
    this->SetCompared(false);
  }

  // Retrieves both sides, one after the other, and joins them: the join's
  // result (0, or 4096 stopped), or the first failing side's.
  int32_t RetrieveCompare() {
    this->FreeResults();
    uint64_t counts[2] = {0, 0};
    for (int s : aDoBoth) {
      DoT* d = GetStatDo(s);
      if (!d) return -1;
      const int16_t rc = d->Retrieve(counts[s]);
      if (rc != 0 && rc != 1 && rc != SQL_NO_DATA) return rc < 0 ? rc : -1;
    }
    this->SetRetrieved(true);
    this->SetColumnsXRef();
    const int32_t rc = this->ProcessRetrieve(counts);
    if (rc == 0 && IsPostCompareSort()) SortResults();
    return rc;
  }

  // The finished result list can be put in PostCompareSort order.
  virtual bool IsPostCompareSort() const { return false; }
  virtual bool PostCompareSort(const tagCmpResult&, const tagCmpResult&) const { return false; }

  // Stable-sorts the results by PostCompareSort: item IDs follow the new
  // order and every result is shown.
  void SortResults() {
    std::vector<tagCmpResult> all;
    const uint64_t n = this->GetItemCountBase();
    all.reserve(n);
    for (uint64_t i = 0; i < n; ++i) all.push_back(*this->GetCmpResult(i));
    std::stable_sort(all.begin(), all.end(),
                     [&](const tagCmpResult& a, const tagCmpResult& b) { return PostCompareSort(a, b); });
    this->ReserveResults(n);
    for (const tagCmpResult& r : all) this->AppendResult(r, true);
  }

  // Compares a matched result's rows again after a change of their values;
  // a result that moves between same and different moves its count too.
  void RecompareMatch(uint64_t itemID) {
    tagCmpResult* r = this->GetCmpResultW(itemID);
    if (!r || !r->IsMatch()) return;
    RowT* rows[2] = {this->GetRow(0, r->m_nRowID[0]), this->GetRow(1, r->m_nRowID[1])};
    if (!rows[0] || !rows[1]) return;
    const bool differed = r->m_nDifCount != 0;
    // The old differences leave the counts before the new ones enter them.
    for (const tagColPair& p : this->GetCmpPairs())
      for (int s : {0, 1}) this->GetDo(s)->ResetColDif(rows[s], p.m_aCol[s]);
    r->m_nDifCount = static_cast<int16_t>(this->CompareRow(rows, this->GetCmpPairs()));
    if (differed == (r->m_nDifCount != 0)) return;
    this->AddRowSameDifCount(differed ? 0 : 1, -1);
    this->AddRowSameDifCount(differed ? 1 : 0, 1);
  }
};
