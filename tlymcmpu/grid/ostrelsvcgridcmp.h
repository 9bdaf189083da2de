// What every property grid of a comparison shares: the grid service over
// the comparison window and its engine, and the path of an edit in a
// settings combo box to the engine's setter.
//
// An inheritable property lists the inherited value first (in the user's
// inherit format, item data -2) and draws the comparison's own values with
// the override pen; the inherit entry is selected while the comparison sets
// no value of its own. Choosing it passes the inherit flag; a typed or
// chosen number passes none; a blank number is the default (-1).
//
// After the setter: a change that took effect tells the window; a failed or
// declined change shows the engine's value again at once, so that a box
// never shows a value that is not stored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tlymmn/tabs/ostrelsvcgrid.h"

class COstrelCmpBase;
class CWndOstrelCmpBase;
class NODE;

// One entry of a settings combo box.
struct tagGridEntry {
  std::string m_strText;
  // The entry's number, or the inherit mark (-2).
  intptr_t m_nData = -1;
  // Drawn with the override pen (the comparison's own values of an
  // inheritable property).
  bool m_bOwnPen = false;
};

struct tagGridChoices {
  std::vector<tagGridEntry> m_vEntries;
  // The selected entry; -1 for none.
  int m_nSelected = -1;
};

// What the setter is given for a choice.
struct tagGridValue {
  intptr_t m_nValue = -1;
  std::string m_strCode;
  bool m_bInherit = false;
};

class COstrelSvcGridCmp : public COstrelSvcGrid {
 public:
  static constexpr intptr_t DATA_INHERIT = -2;
  static constexpr intptr_t DATA_DEFAULT = -1;
  // A setter's answer: bit 0x1000 of a positive status is "declined by the user".
  static constexpr int32_t STATUS_DECLINED = 0x1000;
  enum class OUTCOME { Changed, Declined, Failed };

  COstrelSvcGridCmp(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* wnd);
  COstrelSvcGridCmp(const COstrelSvcGridCmp&) = default;
  COstrelSvcGridCmp& operator=(const COstrelSvcGridCmp&) = default;

  COstrelCmpBase* GetCmpBase() const { return m_pCmp; }
  CWndOstrelCmpBase* GetWndCmpBase() const { return m_pWnd; }
  // Stale when invalidated, or when the engine shows another node than the
  // one shown last (no node and no snapshot count as equal).
  bool IsPendingUpdateInfo() const override;
  void UpdateInfo() override;
  const NODE* GetNodeSnapshot() const { return m_pNodeShown; }

  // ---- the edit path, free of the window
  // The entries of a numeric property: `entries` are its own values (the
  // default entry, -1, among them); the inherit entry goes first when the
  // property can be inherited, with the inherited value's text in the
  // inherit format, selected when the comparison sets no value (`inherited`).
  static tagGridChoices NumericChoices(const std::vector<tagGridEntry>& entries, intptr_t own, bool inherited,
                                       bool inheritable, const std::string& inheritedText);
  // The same for a coded property: an empty own code is "not set"; without
  // inheritance the vocabulary's default code is selected.
  static tagGridChoices CodedChoices(const std::vector<std::pair<std::string, std::string>>& codes,
                                     const std::string& own, bool inheritable, const std::string& inheritedText,
                                     const std::string& dfltCode);
  // The choice of a numeric box (`selected` -1: none): the inherit entry and
  // no selection pass the inherit flag.
  static tagGridValue ReadNumeric(const tagGridChoices& choices, int selected);
  // The choice of a coded box: the inherit entry or none is the empty code.
  static tagGridValue ReadCoded(const std::vector<std::pair<std::string, std::string>>& codes,
                                const tagGridChoices& choices, int selected, bool inheritable);
  // A typed number: blank is the default (-1); digits with the group
  // separator are the number; anything else is refused (false).
  static bool ReadTyped(const std::string& text, char groupSep, intptr_t& value);
  static OUTCOME GetOutcome(int32_t status);

  // Runs one edit: the setter with the value, then (`redisplay`) the
  // engine's value shown again when the change did not take effect, or
  // `changed` when it did; the last recorded message is shown under the
  // routine's name either way. The setter's status.
  static int32_t ApplyEdit(const std::function<int32_t()>& setter, const std::function<void()>& changed,
                           const std::function<void()>& redisplay, const char* routine);

 protected:
  COstrelCmpBase* m_pCmp;
  CWndOstrelCmpBase* m_pWnd;
  const NODE* m_pNodeShown = nullptr;
};
