// A comparison as the owner of save-as runs: the items are its result item
// IDs, a side's values are that side's row of each result (NULL where the
// side has none), the labels its column names, and the value rules the
// column's compare or update settings when the options ask for them.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmp.h"
#include "tlymcmp/saveas/iostrelsaveasjson.h"
#include "tlymcmp/saveas/iostrelsaveastext.h"
#include "tlymcmp/saveas/iostrelsaveasxml.h"
#include "tlymcmp/saveas/iostrelsaveitemdata.h"
#include "tlymcmp/saveas/ostrelcmpsaveashtml.h"
#include "qvcom/dataobject/qvgettypeinfo.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

template <class T>
class COstrelCmpSaveAs : public IOstrelSaveAsText,
                         public IOstrelSaveAsJSON,
                         public IOstrelSaveAsXML,
                         public COstrelCmpSaveAsHTML<T>,
                         public IOstrelSaveItemData {
 public:
  using DoT = typename COstrelCmp<T>::DoT;
  // Told to the comparison's window when a save-as thread begins and ends
  // (the end carries the result in lParam); wParam is the side.
  static constexpr uint32_t WM_SAVEAS_BEGIN = 34188;
  static constexpr uint32_t WM_SAVEAS_END = 34189;

  // Plugs itself into the comparison, so that the comparison's activity,
  // stop and progress (IsSaveAsRunning, AllowSignalStop, the waits before a
  // synchronize) see this owner's save-as thread; the last owner made is the
  // one the comparison sees.
  explicit COstrelCmpSaveAs(COstrelCmp<T>& cmp, CQVLog* log = nullptr)
      : COstrelCmpSaveAsHTML<T>(cmp), m_cmp(cmp), m_pLog(log) {
    m_cmp.SetSaveAs(this);
  }
  ~COstrelCmpSaveAs() override {
    StopSaveAsWait(true);
    if (m_cmp.GetSaveAs() == static_cast<IOstrelSaveAsRun*>(this)) m_cmp.SetSaveAs(nullptr);
  }

  CQVLog* GetSaveAsLog() override { return m_pLog; }
  void OnSaveAsThreadBegin(uint32_t side) override {
    IOstrelSaveAs::OnSaveAsThreadBegin(side);
    m_cmp.PushStatus(BASE_STATUS::SAVING_AS);
    m_cmp.NotifyParentWindow(WM_SAVEAS_BEGIN, side, 0);
  }
  void OnSaveAsThreadEnd(int32_t result, uint32_t side) override {
    m_cmp.PopStatus(BASE_STATUS::SAVING_AS);
    if (CQVThread* thread = CQVThread::GetWorkerThread()) thread->SetStopTick();
    m_cmp.NotifyParentWindow(WM_SAVEAS_END, side, result);
  }
  void SetSaveAsLog(CQVLog* log) { m_pLog = log; }

  int16_t SaveAsGetColDataType(uint32_t side, uint32_t column) override {
    const DoT* d = m_cmp.GetDo(static_cast<int>(side));
    return d ? d->GetDataObjectDataType(column) : 0;
  }
  bool SaveAsGetRTrimSetting(uint32_t side, uint32_t column, const RTRIMSPACE& rule) override {
    return Setting(side, column, rule, &tagCmpProperty::m_bRTrim, &tagUpdProperty::m_bRTrim);
  }
  bool SaveAsGetNillIsNullSetting(uint32_t side, uint32_t column, const NILLISNULL& rule) override {
    return Setting(side, column, rule, &tagCmpProperty::m_bNillIsNull, &tagUpdProperty::m_bNillIsNull);
  }
  bool SaveAsGetZeroIsNullSetting(uint32_t side, uint32_t column, const ZEROISNULL& rule) override {
    return Setting(side, column, rule, &tagCmpProperty::m_bZeroIsNull, &tagUpdProperty::m_bZeroIsNull);
  }
  const char* GetSaveAsItemText(uint32_t side, uint64_t item, uint32_t column, GETTEXT& gt) override {
    DoT* d = m_cmp.GetDo(static_cast<int>(side));
    if (!d) return gt.ResetToNull();
    return d->GetItemTextFromRowID(m_cmp.GetRowIDFromItemID(static_cast<int>(side), item), column, gt, nullptr);
  }
  const char* GetSaveAsItemColLabel(std::string& text, uint32_t side, uint32_t column) override {
    return m_cmp.GetDataObjectColName(static_cast<int>(side), column, text);
  }

  // ---- the SQL writers' hooks ----
  // The side's connection of the comparison's workspace; none without one.
  CQVTr* SaveAsSQLGetDs(uint32_t side) {
    COstrelFcd* f = SaveAsFcd();
    return f ? f->GetTr(static_cast<int>(side & 1)) : nullptr;
  }
  // A pooled connection of the side, given back by SaveAsSQLReleaseConnection.
  CQVTr* SaveAsSQLAcquireConnection(uint32_t side) {
    COstrelFcd* f = SaveAsFcd();
    return f ? f->AcquireConnection(static_cast<int>(side & 1), 0) : nullptr;
  }
  void SaveAsSQLReleaseConnection(uint32_t side, CQVTr*& tr) {
    if (COstrelFcd* f = SaveAsFcd()) f->ReleaseConnection(static_cast<int>(side & 1), tr, 0);
  }
  // The SQL type of the other side's column paired with this one; 0 when
  // the column has no partner.
  int16_t SaveAsGetColDataTypeX(uint32_t side, uint32_t column) {
    const int64_t x = m_cmp.GetColX(static_cast<int>(side & 1), column);
    return x < 0 ? 0 : SaveAsGetColDataType(side ^ 1, static_cast<uint32_t>(x));
  }

  // The literal prefix and suffix of the column's type from the side's
  // driver type information (the workspace's cached list where there is
  // one); 0, or -1 when the driver lists no such type. On -1 the texts are
  // left as they were.
  int32_t SaveAsSQLGetLiteralsDelimiter(std::string& prefix, std::string& suffix, uint32_t side, uint32_t column) {
    const DoT* d = m_cmp.GetDo(static_cast<int>(side));
    if (!d) return -1;
    const int16_t type = d->GetDataObjectDataType(column);
    const TQVSQLGetTypeInfo::tagBUF* row = nullptr;
    COstrelFcd* f = SaveAsFcd();
    COstrelDsPoolList* pool = f ? f->GetDsPoolList(static_cast<int>(side & 1)) : nullptr;
    std::unique_ptr<CQVSQLGetTypeInfo> info;
    if (pool) {
      const int16_t r = pool->SQLGetTypeInfo(&row, type);
      if (r != 0 && r != 1) row = nullptr;
    } else if (d->GetTransObject()) {
      info = std::make_unique<CQVSQLGetTypeInfo>(d->GetTransObject());
      uint64_t rows = 0;
      const int16_t r = info->Retrieve(type, rows);
      row = (r == 0 || r == 1) ? info->FindType(type) : nullptr;
    }
    if (!row) return -1;
    prefix = row->ind_literal_prefix == SQL_NULL_DATA ? std::string() : std::string(row->literal_prefix);
    suffix = row->ind_literal_suffix == SQL_NULL_DATA ? std::string() : std::string(row->literal_suffix);
    return 0;
  }

  // ---- item data ----
  IQVNotifyHolder* SaveItemDataGetNotify() override { return m_cmp.SaveItemDataGetNotify(); }
  // The item's key values joined by "_", lower case; the writer makes the
  // name safe.
  void SaveItemDataGetFileNameFromID(uint32_t side, uint64_t item, uint32_t, std::string& name, uint32_t) override {
    name.clear();
    m_cmp.GetKeyStringFromID(static_cast<int>(side), item, name, "_");
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "txt", none for binary data, or the extension the column's settings
  // row names (blank is none).
  void SaveItemDataGetFileDfltExt(uint32_t side, uint32_t column, std::string& ext) override {
    ext = IsForceBinary(side, column) ? "" : "txt";
    const auto* d = dynamic_cast<const CDOstrelCmpDyn*>(m_cmp.GetDo(static_cast<int>(side)));
    const CDOstrelCmpDyn::SettingsRow* row = d ? d->GetSettingsRow(column) : nullptr;
    if (!row || row->ext_ind == SQL_NULL_DATA) return;
    std::string own(row->ext, ::strnlen(row->ext, sizeof row->ext));
    own.erase(own.find_last_not_of(' ') + 1);
    if (!own.empty()) ext = own;
  }
  const tagBoundColAttr* SaveItemDataGetResultSetBCA(uint32_t side, uint32_t column) override {
    const DoT* d = m_cmp.GetDo(static_cast<int>(side));
    return d ? d->GetResultSetBCA(column) : nullptr;
  }
  // Binary and character values as fetched (wide characters as their
  // UTF-16LE bytes); any other value as its whole text.
  void SaveItemDataGetData(uint32_t side, uint64_t item, uint32_t column, tagItemData& out) override {
    out = tagItemData();
    DoT* d = m_cmp.GetDo(static_cast<int>(side));
    if (!d) return;
    const int64_t row = m_cmp.GetRowIDFromItemID(static_cast<int>(side), item);
    const tagBoundColAttr* a = d->GetResultSetBCA(column);
    if (a && (a->m_nCType == SQL_C_BINARY || a->m_nCType == SQL_C_CHAR || a->m_nCType == SQL_C_WCHAR)) {
      SQLLEN ind = SQL_NULL_DATA;
      const void* v = d->GetRawValueFromRowID(row, column, ind);
      if (!v || ind == SQL_NULL_DATA || ind < 0) return;
      out.m_bNull = false;
      out.m_bRaw = true;
      out.m_bWide = a->m_nCType == SQL_C_WCHAR;
      // Whole 16-bit units only: a driver may report an odd byte count.
      const size_t n = out.m_bWide ? static_cast<size_t>(ind) & ~size_t(1) : static_cast<size_t>(ind);
      out.m_bytes.assign(static_cast<const char*>(v), n);
      return;
    }
    GETTEXT gt(2049, GETTEXT::USE_VALUE_MAP);
    uint64_t truncated = 0;
    RenderWhole([&](GETTEXT& g) { return d->GetItemTextFromRowID(row, column, g, nullptr); }, gt, truncated,
                "Save Item Data", std::string());
    if (gt.IsNULL()) return;
    out.m_bNull = false;
    out.m_bytes = SaveAsRenderedText(gt);
  }

 private:
  // The column's compare or update setting, as the rule asks; off for any
  // other rule or a column without settings.
  template <class Rule>
  bool Setting(uint32_t side, uint32_t column, const Rule& rule, bool tagCmpProperty::*cp,
               bool tagUpdProperty::*up) const {
    const DoT* d = m_cmp.GetDo(static_cast<int>(side));
    if (!d || !d->HasColEx(column)) return false;
    if (rule.Is(Rule::ComparisonSetting)) return d->GetResultSetCp(column).*cp;
    if (rule.Is(Rule::UpdatesSetting)) return d->GetResultSetUp(column).*up;
    return false;
  }
  COstrelFcd* SaveAsFcd() const {
    NODE* node = m_cmp.GetNode();
    return node ? node->GetFcd() : nullptr;
  }
  COstrelCmp<T>& m_cmp;
  CQVLog* m_pLog;
};
