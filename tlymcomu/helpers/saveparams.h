// The requests with which a list control asks its parent window to save or
// copy some of its rows: as text in a save-as format, or the value of one
// column of each row to files. The list hands the request by pointer in an
// event sent at once to its parent.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgqueue.h"

class SAVEAS_FORMAT;
class wxWindow;

struct tagSaveAsTextParam {
  tagSaveAsTextParam(std::vector<int> rows, std::vector<int> columns, std::string fileName,
                     const SAVEAS_FORMAT& format, bool unshifted, wxWindow* list)
      : m_vRows(std::move(rows)),
        m_vColumns(std::move(columns)),
        m_strFileName(std::move(fileName)),
        m_format(format),
        m_bUnshifted(unshifted),
        m_pList(list) {}
  tagSaveAsTextParam(const tagSaveAsTextParam&) = default;
  tagSaveAsTextParam& operator=(const tagSaveAsTextParam&) = delete;

  std::vector<int> m_vRows;
  std::vector<int> m_vColumns;
  // Empty: copy to the clipboard.
  std::string m_strFileName;
  const SAVEAS_FORMAT& m_format;
  // The user did not hold Shift and the caller did not suppress it; passed
  // on to the writers.
  bool m_bUnshifted;
  wxWindow* m_pList;
};

struct tagSaveItemDataParam {
  tagSaveItemDataParam(std::vector<int> rows, int column, std::string fileName, wxWindow* list)
      : m_vRows(std::move(rows)), m_nColumn(column), m_strFileName(std::move(fileName)), m_pList(list) {}
  tagSaveItemDataParam(const tagSaveItemDataParam&) = default;
  tagSaveItemDataParam& operator=(const tagSaveItemDataParam&) = default;

  std::vector<int> m_vRows;
  int m_nColumn;
  std::string m_strFileName;
  wxWindow* m_pList;
};

// The request travels by pointer; it belongs to the sender.
template <class T, uint32_t MESSAGE>
class CSaveRequestEvent : public wxEvent {
 public:
  static constexpr uint32_t WM_MESSAGE = MESSAGE;
  CSaveRequestEvent(wxEventType type, T* param) : wxEvent(0, type), m_pParam(param) {}
  wxEvent* Clone() const override { return new CSaveRequestEvent(*this); }
  T* GetParam() const { return m_pParam; }

 private:
  T* m_pParam;
};

using CSaveAsTextEvent = CSaveRequestEvent<tagSaveAsTextParam, plt::WM_APP + 0x5CB>;
using CSaveItemDataEvent = CSaveRequestEvent<tagSaveItemDataParam, plt::WM_APP + 0x5CA>;

wxDECLARE_EVENT(TLYEVT_SAVE_AS_TEXT, CSaveAsTextEvent);
wxDECLARE_EVENT(TLYEVT_SAVE_ITEM_DATA, CSaveItemDataEvent);

// Hands the request to the list's parent at once; false when no parent
// handled it.
bool SendSaveAsText(wxWindow* list, tagSaveAsTextParam& param);
bool SendSaveItemData(wxWindow* list, tagSaveItemDataParam& param);
