// The row list as the views show it: the sample's customers, sorted on the
// name, with counters under two labels and the key mark under the id, row
// numbers at the left and a range of cells selected.
#include "tlymatch/screens/screens.h"
#include "tlymmn/listctrl/listctrlostreltext.h"


namespace screens_tlymmn {

wxWindow* RowList(wxWindow* host) {
  auto* list = new CListCtrlOstrelText;
  list->m_strName = "customer";
  list->m_setRight = {0};
  list->m_setKeys = {0};
  list->m_mapValues = {{1, 3}, {2, 2}};
  list->m_mapUniques = {{1, 1}};
  list->m_setFiltered = {2};
  list->m_nFirstSort = 1;
  list->Create(host, wxID_ANY, wxPoint(0, 0), host->FromDIP(wxSize(560, 200)));
  auto* header = new CHeaderCtrlBase(*list);
  list->SetHeaderCtrl(header);
  const char* labels[] = {"id", "name", "city", "email"};
  for (int i = 0; i < 4; ++i) header->InsertItem(i, labels[i], 0, list->FromDIP(60));
  list->SetRowHeader(true);
  // The sample's customers, as its scripts insert them.
  list->SetRows({{"1", "Ada Lovelace", "London", "ada@example.org"},
                 {"2", "Jürgen Müller", "Köln", "juergen@example.org"},
                 {"3", "Zoë Ōsaka", "東京", ""},
                 {"4", "Grace Hopper", "", "grace@example.org"},
                 {"5", "Søren Kierkegaard", "København", "soren@example.org"}},
                CListCtrlOstrelBase::COUNT_FOCUS_FIRST);
  list->FitColumns(listlayout::FIT_CELLS_OR_LABEL, listlayout::WIDTH_TELL);
  list->SetCurrentSubItem(1, 1);
  list->SetSelectTextCellAnchor(1, 1, true);
  list->SetSelectTextCellEnd(2, 2);
  return list;
}

}  // namespace screens_tlymmn
