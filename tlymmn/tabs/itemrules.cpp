/*
 * Decides, without any window, whether a name can stand, which part of an editor's text belongs to
 * the item, and whether an item can be deleted. Each check hands back a verdict: a
 * default-constructed one passes, and Refuse fills in one that fails. The name check takes the
 * uniqueness answer as an argument, so IsUniqueItemName has to run before CheckName. CutItemText
 * compares the text with its template, cuts it, then tests the cut parts, using the token list to
 * find a custom order by. Nothing is kept between calls.
 */
#include "tlymmn/tabs/itemrules.h"

#include <cctype>

#include "qvcom/base/qvformat.h"
#include "tlymcob/retrieve/ostrelwheretest.h"
#include "tlympt/qvsqltext.h"

namespace ostrelitem {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Compares byte by byte. The cast matters because std::tolower is undefined for a negative char
  // other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

tagVerdict Refuse(bool warning, std::string text, std::string caption, FOCUS focus, size_t select = 0) {
  tagVerdict v;
  v.m_bOk = false;
  v.m_bWarning = warning;
  v.m_strText = std::move(text);
  v.m_strCaption = std::move(caption);
  v.m_eFocus = focus;
  v.m_nSelect = select;
  return v;
}

// One token with its byte offset in the source text. The type is borrowed by pointer, so the
// object it points to has to outlive the list.
struct Tok {
  const SQLTOKEN_TYPE* type;
  size_t at;
  std::string text;
};

// Blanks, line ends and comments do not count, so they may stand between the words of a clause.
bool IsSignificant(const Tok& t) {
  return *t.type != SQLTOKEN_TYPE::WHITESPACE && *t.type != SQLTOKEN_TYPE::LF && *t.type != SQLTOKEN_TYPE::CR &&
         !t.type->IsComment();
}

bool IsWord(const Tok& t, std::string_view word) { return *t.type == SQLTOKEN_TYPE::SYMBOL && EqualNoCase(t.text, word); }

// Every token of the text with its offset; false when the text cannot be
// read whole.
bool Tokens(const std::string& text, std::vector<Tok>& out) {
  out.clear();
  CQVSQLTextA stream(text.c_str(), text.size());
  SQLToken<char> tok;
  size_t at = 0;
  for (;;) {
    // Negative means failure, positive the end of the text, zero a token. After a failure, out
    // still holds the tokens read so far.
    const long rc = stream.GetToken(tok);
    if (rc < 0) return false;
    if (rc > 0) break;
    out.push_back({&tok.GetType(), at, tok.GetString()});
    // Offsets are the running sum of token lengths, so they index the original text directly; the
    // final comparison confirms that the sum covers all of it.
    at += tok.GetLength();
  }
  return at == text.size();
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string LowerLabel(std::string_view label) {
  std::string out(label);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsUniqueItemName(const std::vector<std::string>& names, int remembered, bool isNew, std::string_view name) {
  const int n = static_cast<int>(names.size());
  if (n == 0) return true;
  const int start = remembered < 0 ? 0 : remembered;
  // Visits each entry once, the remembered one last. With 4 names and remembered 2 the order is 3,
  // 0, 1, 2; with remembered -1 it is 1, 2, 3, 0.
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    if (!EqualNoCase(names[static_cast<size_t>(i)], name)) continue;
    // The item's own entry: an existing item keeps its name.
    if (!isNew && i == remembered) continue;
    return false;
  }
  return true;
}

tagVerdict CheckName(std::string_view label, std::string_view typed, bool existing, bool modified, bool unique) {
  const std::string name = TrimBlanks(typed);
  const std::string l(label);
  if (name.empty())
    return Refuse(true, QVFormatMessage("Please enter a name for the %1!s!", {LowerLabel(label).c_str()}),
                  QVFormatMessage("%1!s! Name is Required", {l.c_str()}), FOCUS::NameEdit, std::string::npos);
  // An untouched name of an existing item passes even when unique is false; the blank test above
  // still applies to it.
  if (existing && !modified) return {};
  if (!unique)
    return Refuse(true, "Name is in use. Please enter a new name.", QVFormatMessage("%1!s! Name", {l.c_str()}),
                  FOCUS::NameEdit, 256);
  return {};
}

tagItemText CutItemText(const std::string& text, const std::string& prefix, const std::string& suffix, bool custom,
                        bool noItem, std::string_view label, ITEMTEXT kind) {
  tagItemText out;
  const size_t L = text.size();
  const size_t P = prefix.size();
  // A custom order by is the user's to edit, so the suffix is neither compared nor cut off.
  const size_t S = custom ? 0 : suffix.size();
  // The generated text stands as it was generated.
  if (L < P + S || text.compare(0, P, prefix) != 0 ||
      (!custom && S > 0 && text.compare(L - S, S, suffix) != 0)) {
    out.m_verdict = Refuse(false, "Generated text must not be modified.\nPlease enter text only where noted.",
                           "Template Text", FOCUS::Editor);
    return out;
  }
  if (!custom) {
    // The length test above keeps this subtraction from wrapping. When prefix and suffix fill the
    // whole text, the item text stays empty and the blank test below refuses it.
    if (P + S < L) {
      out.m_strText = text.substr(P, L - P - S);
      out.m_strOrderBy = suffix;
    }
  } else {
    std::vector<Tok> toks;
    Tokens(text, toks);
    size_t textEnd = L;
    bool found = false;
    for (size_t i = 0; i < toks.size(); ++i) {
      // Only the text after the template counts.
      if (toks[i].at < P || !IsWord(toks[i], "order")) continue;
      found = true;
      // The token directly before the word has to be the line feed, so an indented "order" is
      // refused too.
      if (i == 0 || *toks[i - 1].type != SQLTOKEN_TYPE::LF) {
        out.m_verdict =
            Refuse(false, "Order By clause must start on a new line", "Order By Clause", FOCUS::Editor);
        return out;
      }
      // A "\r\n" line end starts at its carriage return.
      size_t lineEnd = toks[i - 1].at;
      if (i >= 2 && *toks[i - 2].type == SQLTOKEN_TYPE::CR) lineEnd = toks[i - 2].at;
      // The clause keeps its leading line end. With prefix "p " and text "p a=1\r\norder by b",
      // lineEnd is 5: the item text becomes "a=1", the clause "\r\norder by b" and the columns
      // "b".
      out.m_strOrderBy = text.substr(lineEnd);
      size_t j = i + 1;
      while (j < toks.size() && !IsSignificant(toks[j])) ++j;
      // Without "by", or with nothing significant after it, the columns stay empty and the custom
      // test below refuses the text.
      if (j < toks.size() && IsWord(toks[j], "by")) {
        size_t k = j + 1;
        while (k < toks.size() && !IsSignificant(toks[k])) ++k;
        if (k < toks.size()) out.m_strColumns = text.substr(toks[k].at);
      }
      textEnd = lineEnd;
      break;
    }
    if (!noItem) out.m_strText = text.substr(P, textEnd - P);
    if (!found) out.m_strOrderBy.clear();
  }
  // Tested before the order by, so when both are blank the message is about the item.
  if (!noItem && TrimBlanks(out.m_strText).empty()) {
    out.m_verdict = Refuse(true, QVFormatMessage("%1!s! can not be blank", {std::string(label).c_str()}), "",
                           FOCUS::Editor);
    return out;
  }
  if (custom && TrimBlanks(out.m_strColumns).empty()) {
    out.m_verdict =
        Refuse(true, "Order by clause can not be blank", "Order by clause is Required", FOCUS::Editor);
    return out;
  }
  // The text is spliced into a select that runs: whether stored untested
  // or tested first, it must not hold a second statement.
  const char* why = nullptr;
  // A null answer passes; otherwise it is the phrase put into the message. The cut parts stay
  // filled on this refusal, so callers need to look at the verdict first.
  if (!noItem && kind == ITEMTEXT::Statement) why = COstrelWhereTest::WhyNotSingleStatement(out.m_strText);
  if (!noItem && kind == ITEMTEXT::Condition) why = COstrelWhereTest::WhyNotSingleCondition(out.m_strText);
  if (why) {
    const std::string l(label);
    out.m_verdict = Refuse(false,
                           QVFormatMessage(kind == ITEMTEXT::Statement ? "The %1!s! must be one statement; it holds %2!s!"
                                                                       : "The %1!s! must be one condition; it holds %2!s!",
                                           {LowerLabel(label).c_str(), why}),
                           l, FOCUS::Editor);
  }
  return out;
}

tagVerdict CheckDelete(uint64_t useCount, bool attached, std::string_view noun, std::string_view caption) {
  const std::string n(noun), c(caption);
  // Has to come before the subtraction, or the unknown marker would be reported as a huge number
  // of nodes.
  if (useCount == UINT64_MAX)
    return Refuse(false, QVFormatMessage("Failed to determine %1!s! use count.", {LowerLabel(noun).c_str()}), c,
                  FOCUS::List);
  // The asking node does not block its own delete: a count of 3 with attached leaves 2 others and
  // refuses, a count of 1 leaves 0 and passes. The zero test prevents unsigned wraparound.
  const uint64_t others = useCount - (attached && useCount > 0 ? 1 : 0);
  if (others > 0)
    return Refuse(false,
                  n + " is used by " + std::to_string(others) +
                      " other node(s) and can not be deleted until detached from all other nodes ",
                  c, FOCUS::List);
  return {};
}

}  // namespace ostrelitem
