// An item pane's decisions without a window: a typed name's check, the
// item's text cut out of its template (and refused where the template was
// edited, a custom order by is misplaced or blank, or the text would end the
// select it is spliced into), and whether a used item may be deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymmn/tabs/itemrules.h"

namespace itemrulestest {

using ostrelitem::FOCUS;
using ostrelitem::ITEMTEXT;

// The remembered index exempts an entry from the comparison only while an existing item is edited.
// With index 2, "Small" against the stored "small" passes when isNew is false, and the same
// spelling is refused when isNew is true, because a new item has no entry of its own yet.
TEST(ItemRules, NamesAreUniqueIgnoringCaseAndAnItemKeepsItsOwn) {
  const std::vector<std::string> names = {"", "Big Orders", "small", "Recent"};
  struct Case {
    const char* what;
    // Index into names, not a position among real items: 0 is the empty first entry, used when
    // nothing is chosen, and -1 means nothing is remembered. Neither value may exempt a real name,
    // so "recent" is still found at index 3.
    int remembered;
    bool isNew;
    const char* name;
    bool unique;
  } cases[] = {
      {"a new name", 1, false, "Other", true},
      {"another item's name in other letter case", 1, false, "SMALL", false},
      {"an item renamed to its own name", 2, false, "Small", true},
      {"a new item named as the remembered entry", 2, true, "small", false},
      {"a new item named as an entry before the remembered one", 3, true, "big orders", false},
      {"a new item with nothing chosen", 0, true, "recent", false},
      {"nothing remembered", -1, true, "Recent", false},
      {"a new name with nothing chosen", 0, true, "Fresh", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ostrelitem::IsUniqueItemName(names, c.remembered, c.isNew, c.name), c.unique);
  }
}

// The checks run in a fixed order. A name that is blank after trimming is refused first, even when
// unique is true and the item exists. Uniqueness counts next, but only for a new item or a name
// that was typed over, so an untouched name passes although unique is false.
TEST(ItemRules, ATypedNameIsTrimmedRequiredAndUnique) {
  struct Case {
    const char* typed;
    // CheckName gets the uniqueness as a ready answer and does no lookup itself, so a caller has
    // to work it out beforehand, as IsUniqueItemName does from a list of names.
    bool existing, modified, unique, ok;
    const char* text;
    const char* caption;
    // Expected m_nSelect, which differs by outcome: npos for a blank name, 256 for a name in use,
    // 0 when the name passes.
    size_t select;
  } cases[] = {
      {"", false, true, true, false, "Please enter a name for the where clause", "Where Clause Name is Required",
       std::string::npos},
      {" \t\r\n ", true, true, true, false, "Please enter a name for the where clause",
       "Where Clause Name is Required", std::string::npos},
      {"taken", false, true, false, false, "Name is in use. Please enter a new name.", "Where Clause Name", 256},
      {"taken", true, true, false, false, "Name is in use. Please enter a new name.", "Where Clause Name", 256},
      // An existing item's name that was not typed over passes as it stands.
      {"taken", true, false, false, true, "", "", 0},
      {"fresh", false, true, true, true, "", "", 0},
  };
  for (const Case& c : cases) {
    // The quotes keep the empty and the whitespace-only name visible in a failure message.
    SCOPED_TRACE(std::string("'") + c.typed + "'");
    const ostrelitem::tagVerdict v = ostrelitem::CheckName("Where Clause", c.typed, c.existing, c.modified, c.unique);
    EXPECT_EQ(v.m_bOk, c.ok);
    EXPECT_EQ(v.m_strText, c.text);
    EXPECT_EQ(v.m_strCaption, c.caption);
    EXPECT_EQ(v.m_nSelect, c.select);
    // Both refusals send the focus back to the name edit; a passed name must leave the focus
    // alone.
    EXPECT_EQ(v.m_eFocus, c.ok ? FOCUS::None : FOCUS::NameEdit);
    // The warning flag is checked for refusals only, so its value on a passed name is left open.
    if (!c.ok) EXPECT_TRUE(v.m_bWarning);
  }
}

// With the fourth argument false the text must begin with the prefix and end with the suffix,
// character for character. What lies between is the item, and only then is it checked for blanks
// and for tokens that would break out of the condition.
TEST(ItemRules, TheItemsTextIsCutOutOfAnUnchangedTemplate) {
  // The prefix ends in CR LF while its inner lines end in LF, so the comparison has to take line
  // ends as they are. The match is also case-sensitive: replacing the leading "Select" by "select"
  // is enough for a refusal.
  const std::string prefix = "Select\n\"id\", \"name\"\nfrom\n\"customer\"\nwhere\r\n";
  // The leading line end belongs to the suffix. It is therefore not part of the cut item, and it
  // comes back at the front of m_strOrderBy.
  const std::string suffix = "\norder by \"id\"";
  struct Case {
    const char* what;
    // The whole editor content. Each case builds it from prefix and suffix and departs from the
    // template in one place, so the message can be tied to that change. A text shorter than both
    // parts together, such as prefix + "id", counts as modified and does not yield the item "id".
    std::string text;
    bool ok;
    const char* item;
    const char* message;
  } cases[] = {
      {"a condition", prefix + "id < 4" + suffix, true, "id < 4", ""},
      {"a condition over lines", prefix + "id < 4\nand name > 'a'" + suffix, true, "id < 4\nand name > 'a'", ""},
      {"one character of the prefix changed", "select" + prefix.substr(6) + "id < 4" + suffix, false, "",
       "Generated text must not be modified.\nPlease enter text only where noted."},
      {"the suffix changed", prefix + "id < 4\norder by \"name\"", false, "",
       "Generated text must not be modified.\nPlease enter text only where noted."},
      {"the suffix cut", prefix + "id", false, "",
       "Generated text must not be modified.\nPlease enter text only where noted."},
      {"nothing between", prefix + suffix, false, "", "Where Clause can not be blank"},
      {"only blanks, tabs and line ends", prefix + " \t\r\n " + suffix, false, "", "Where Clause can not be blank"},
      // Spliced into a select that runs: a second statement never gets stored.
      {"a second statement", prefix + "1=1; delete from customer" + suffix, false, "",
       "The where clause must be one condition; it holds a second statement"},
      {"a parenthesis closing the condition", prefix + "1=1) or (1=1" + suffix, false, "",
       "The where clause must be one condition; it holds a parenthesis closing the condition"},
      {"a separator in quotes", prefix + "name = 'a;b'" + suffix, true, "name = 'a;b'", ""},
      {"a separator in a comment", prefix + "id < 4 /* ; */" + suffix, true, "id < 4 /* ; */", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ostrelitem::tagItemText t =
        ostrelitem::CutItemText(c.text, prefix, suffix, false, false, "Where Clause", ITEMTEXT::Condition);
    EXPECT_EQ(t.m_verdict.m_bOk, c.ok);
    EXPECT_EQ(t.m_verdict.m_strText, c.message);
    if (c.ok) {
      EXPECT_EQ(t.m_strText, c.item);
      // Without a custom order by the suffix is handed back unchanged, so prefix, item and order
      // by joined again give the original text.
      EXPECT_EQ(t.m_strOrderBy, suffix);
    } else {
      // A refused template text puts the focus in the editor, unlike a refused name, which puts it
      // in the name edit.
      EXPECT_EQ(t.m_verdict.m_eFocus, FOCUS::Editor);
    }
  }
  // Captions of the refusals.
  EXPECT_EQ(ostrelitem::CutItemText(prefix, prefix, suffix, false, false, "Query", ITEMTEXT::Statement)
                .m_verdict.m_strCaption,
            "Template Text");
}

// Separators count only outside quotes and comments. A carriage return alone ends a "--" comment,
// so the semicolon after "-- x\r" is live, while the one in "-- ;" is still comment text. A
// trailing semicolon is refused too, even with nothing behind it.
TEST(ItemRules, AQueryIsOneStatementWhetherSavedOrChecked) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"select * from customer", ""},
      {"select * from customer union select * from customer", ""},
      {"select * from customer; delete from customer", "The query must be one statement; it holds a second statement"},
      {"select * from customer;", "The query must be one statement; it holds a second statement"},
      {"select * from customer -- x\r; delete from customer",
       "The query must be one statement; it holds a second statement"},
      {"select 'a;b' from customer -- ;", ""},
      {"select 1 /*", "The query must be one statement; it holds an unterminated comment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Empty prefix and suffix make the whole text the item, so the template comparison cannot fail
    // here and the message comes from the statement check alone.
    const ostrelitem::tagItemText t = ostrelitem::CutItemText(c.text, "", "", false, false, "Query", ITEMTEXT::Statement);
    EXPECT_EQ(t.m_verdict.m_strText, c.message);
    // An empty expected message stands for acceptance, which ties m_bOk and m_strText together: a
    // refusal without a text would fail here.
    EXPECT_EQ(t.m_verdict.m_bOk, *c.message == 0);
  }
  // A script is any text.
  EXPECT_TRUE(ostrelitem::CutItemText("delete from a; delete from b", "", "", false, false, "Script", ITEMTEXT::Any)
                  .m_verdict.m_bOk);
}

// With the fourth argument true the order by is searched for in the text in any letter case, and
// the item ends at the line end before it. The words must begin a line and be followed by
// something, and an order by inside quotes is not seen as one.
TEST(ItemRules, ACustomOrderByFollowsTheTextOnALineOfItsOwn) {
  const std::string prefix = "Select\n\"id\"\nfrom\n\"customer\"\nwhere\r\n";
  struct Case {
    const char* what;
    std::string text;
    bool noItem;
    const char* item;
    // Keeps the line end in front and the words as typed, whereas columns holds only what follows
    // them: "\r\nOrder By id, name" gives the columns "id, name".
    const char* orderBy;
    const char* columns;
    const char* message;
  } cases[] = {
      {"words in lower case", prefix + "id < 4\norder by id", false, "id < 4", "\norder by id", "id", ""},
      {"words in upper case", prefix + "id < 4\nORDER BY id desc", false, "id < 4", "\nORDER BY id desc", "id desc",
       ""},
      {"words in mixed case, a CR LF line end", prefix + "id < 4\r\nOrder By id, name", false, "id < 4",
       "\r\nOrder By id, name", "id, name", ""},
      {"an order by that does not begin a line", prefix + "id < 4 order by id", false, "", "", "",
       "Order By clause must start on a new line"},
      {"an order by with nothing after it", prefix + "id < 4\norder by  ", false, "", "", "",
       "Order by clause can not be blank"},
      {"no order token", prefix + "id < 4", false, "", "", "", "Order by clause can not be blank"},
      {"order in quotes is no order by", prefix + "name = 'x\norder by'", false, "", "", "",
       "Order by clause can not be blank"},
      // Only the order by of the side is edited: the text before it is the template's.
      {"no item", prefix + "\norder by id", true, "", "\norder by id", "id", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The template's own suffix is still passed, but it is not compared in this mode: "order by
    // id" without quotes around id is accepted although the suffix has them.
    const ostrelitem::tagItemText t =
        ostrelitem::CutItemText(c.text, prefix, "\norder by \"id\"", true, c.noItem, "Where Clause",
                                ITEMTEXT::Condition);
    EXPECT_EQ(t.m_verdict.m_strText, c.message);
    EXPECT_EQ(t.m_verdict.m_bOk, *c.message == 0);
    // Item, order by and columns are pinned for accepted texts only.
    if (!t.m_verdict.m_bOk) continue;
    EXPECT_EQ(t.m_strText, c.item);
    EXPECT_EQ(t.m_strOrderBy, c.orderBy);
    EXPECT_EQ(t.m_strColumns, c.columns);
  }
}

// The item's own attachment is taken off the count before it is judged. Two uses while attached
// leave one other node and refuse the deletion; one use while attached leaves none and allows it;
// one use while not attached belongs to another node and refuses.
TEST(ItemRules, AnItemUsedElsewhereOrOfUnknownUseIsNotDeleted) {
  struct Case {
    // UINT64_MAX marks a count that could not be determined. It has to be recognised before the
    // own use is subtracted, or the message would report an enormous number of nodes.
    uint64_t uses;
    bool attached, ok;
    const char* message;
  } cases[] = {
      {0, false, true, ""},
      {1, true, true, ""},
      {2, true, false, "Query is used by 1 other node(s) and can not be deleted until detached from all other nodes "},
      {1, false, false, "Query is used by 1 other node(s) and can not be deleted until detached from all other nodes "},
      {UINT64_MAX, true, false, "Failed to determine query use count."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uses);
    const ostrelitem::tagVerdict v = ostrelitem::CheckDelete(c.uses, c.attached, "Query", "Delete Query");
    EXPECT_EQ(v.m_bOk, c.ok);
    EXPECT_EQ(v.m_strText, c.message);
    // The caption is the fourth argument passed through, so it follows the caller's command and
    // not the reason for the refusal.
    if (!c.ok) EXPECT_EQ(v.m_strCaption, "Delete Query");
  }
}

}  // namespace itemrulestest
