// The decisions of an item pane that need no window: whether a typed name
// may stand, how an item's own text is cut out of the template around it in
// the editor, and whether a stored item may be deleted. The panes show what
// these answer; the answers are the same whatever shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrelitem {

// Where a refusal puts the keyboard focus.
enum class FOCUS { None, NameEdit, Editor, List };

// A refusal: a message (warning or error) under its caption, and what the
// pane selects and focuses. Passed when m_bOk.
struct tagVerdict {
  bool m_bOk = true;
  bool m_bWarning = false;
  std::string m_strText;
  std::string m_strCaption;
  FOCUS m_eFocus = FOCUS::None;
  // Characters of the name edit selected from its start: npos all of them.
  size_t m_nSelect = 0;
};

// The text with blanks, tabs and line ends trimmed at both ends.
std::string TrimBlanks(std::string_view text);

// The label as a message shows it inside a sentence ("where clause").
std::string LowerLabel(std::string_view label);

// Whether name may be the name of the item being named. names are the item
// list's entries in order (entry 0 the empty one), remembered the index of
// the entry last accepted. Names equal without regard to case are the same;
// the search starts after the remembered entry and wraps around, and an
// existing item may keep its own name.
bool IsUniqueItemName(const std::vector<std::string>& names, int remembered, bool isNew, std::string_view name);

// The name check of a validation while the name edit is shown: typed is
// the edit's text, existing whether an item is renamed rather than made,
// modified the edit's modify flag, unique the answer of IsUniqueItemName.
tagVerdict CheckName(std::string_view label, std::string_view typed, bool existing, bool modified, bool unique);

// What an item's text is, for the storage of its kind.
enum class ITEMTEXT {
  Any,        // a script: any text
  Statement,  // a query: one statement
  Condition   // a where clause: one condition
};

// The editor's text cut into its parts.
struct tagItemText {
  tagVerdict m_verdict;
  std::string m_strText;     // the item's own text, stored
  std::string m_strOrderBy;  // the order-by clause shown after it
  std::string m_strColumns;  // the column list of a custom order by
};

// Cuts the item's text out of the editor's text between prefix and suffix
// and checks it (the template unchanged, nothing blank, a custom order by
// on a line of its own, a query or where clause that is one statement or
// one condition). custom: the order by is the user's own and follows the
// text; noItem: only the custom order by is being edited.
tagItemText CutItemText(const std::string& text, const std::string& prefix, const std::string& suffix, bool custom,
                        bool noItem, std::string_view label, ITEMTEXT kind);

// Whether a stored item used by useCount nodes (all ones: unknown) may be
// deleted by the node that uses it (attached: the node counts in useCount).
// noun: "Query" or "Where clause"; caption the refusal's caption.
tagVerdict CheckDelete(uint64_t useCount, bool attached, std::string_view noun, std::string_view caption);

}  // namespace ostrelitem
