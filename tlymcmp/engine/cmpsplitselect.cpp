#include "tlymcmp/engine/cmpsplitselect.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "tlympt/qvsqltext.h"

namespace cmpsplit {

namespace {

struct Tok {
  std::string text;
  const SQLTOKEN_TYPE* type;
  size_t at;  // offset in the text
};

// Every token of text under the product's quotes and comments, and the
// places of those that count (no blanks, line ends or comments).
bool Tokens(const DBMSTYPE& product, const std::string& text, std::vector<Tok>& all, std::vector<size_t>& sig) {
  all.clear();
  sig.clear();
  CQVSQLTextA stream(text.c_str(), text.size());
  stream.SetDialect(product);
  SQLToken<char> tok;
  size_t at = 0;
  for (;;) {
    const long rc = stream.GetToken(tok);
    if (rc < 0) return false;
    if (rc > 0) break;
    const SQLTOKEN_TYPE& type = tok.GetType();
    if (type != SQLTOKEN_TYPE::WHITESPACE && type != SQLTOKEN_TYPE::LF && type != SQLTOKEN_TYPE::CR &&
        !type.IsComment())
      sig.push_back(all.size());
    all.push_back({tok.GetString(), &type, at});
    at += tok.GetLength();
  }
  return at == text.size();
}

bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

bool IsWord(const Tok& t, const char* word) { return *t.type == SQLTOKEN_TYPE::SYMBOL && EqualNoCase(t.text, word); }

bool IsWordOf(const Tok& t, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (IsWord(t, w)) return true;
  return false;
}

bool IsChar(const Tok& t, char c) { return t.text.size() == 1 && t.text[0] == c && *t.type != SQLTOKEN_TYPE::SQ_STRING; }

// Words that, unquoted, are no column's plain name: keywords of a select and
// values that read like a name (current_date, user...).
bool IsNameWord(const Tok& t) {
  return *t.type == SQLTOKEN_TYPE::SYMBOL &&
         !IsWordOf(t, {"select", "distinct", "all", "from", "where", "as", "case", "when", "then", "else", "end",
                       "null", "not", "true", "false", "exists", "cast", "current_date", "current_time",
                       "current_timestamp", "localtime", "localtimestamp", "current_user", "session_user", "user",
                       "current_role", "current_schema", "current_catalog", "interval", "array", "row", "unique",
                       "top", "on", "group", "order", "limit", "offset", "fetch", "having", "union", "intersect",
                       "except", "window", "into", "values", "with", "default", "and", "or", "is", "in", "like",
                       "glob", "regexp", "match", "between", "collate", "escape", "over", "filter", "for", "lock",
                       "returning", "qualify", "natural", "join", "inner", "left", "right", "full", "cross",
                       "using", "indexed", "lateral", "tablesample", "only"});
}

// A quoted name: double quotes, and SQLite's backticks and brackets.
bool IsQuotedName(const Tok& t) { return *t.type == SQLTOKEN_TYPE::DQ_STRING && t.text.size() >= 2; }

bool IsName(const Tok& t) { return IsNameWord(t) || IsQuotedName(t); }

// A name part as the database reads it: quotes gone, a doubled closing
// quote inside one.
std::string Unquoted(const Tok& t) {
  if (!IsQuotedName(t)) return t.text;
  const char open = t.text.front(), close = open == '[' ? ']' : open;
  std::string out;
  for (size_t k = 1; k + 1 < t.text.size(); ++k) {
    out += t.text[k];
    if (t.text[k] == close && open != '[' && k + 2 < t.text.size() && t.text[k + 1] == close) ++k;
  }
  return out;
}

// The same name part: words alike but for case, quoted names exactly.
bool SamePart(const Tok& a, const Tok& b) {
  if (*a.type != *b.type) return false;
  if (*a.type == SQLTOKEN_TYPE::SYMBOL) return EqualNoCase(a.text, b.text.c_str());
  return a.text == b.text;
}

// Names the row id or a tuple id goes by: an alias of one of them could be
// read for the part's own condition.
bool IsRowIdName(const Tok& t) {
  std::string n = t.text;
  if (IsQuotedName(t)) n = n.substr(1, n.size() - 2);
  for (const char* r : {"_rowid_", "rowid", "oid", "ctid"})
    if (EqualNoCase(n, r)) return true;
  return false;
}

}  // namespace

bool SplitSelect::Parse(const DBMSTYPE& product, const std::string& select, const std::string& table,
                        std::string& why) {
  m_pProduct = &product;
  m_strSelect = select;
  m_strHead.clear();
  m_strWhere.clear();
  m_bEvery = false;
  m_vColumns.clear();
  m_strTableName.clear();
  m_strTableSchema.clear();
  why.clear();
  std::vector<Tok> all, tableAll;
  std::vector<size_t> sig, tableSig;
  if (!Tokens(product, select, all, sig)) {
    why = "its select cannot be read as SQL";
    return false;
  }
  if (table.empty() || !Tokens(product, table, tableAll, tableSig) || tableSig.empty()) {
    why = "it names no table of its own";
    return false;
  }
  for (const Tok& t : all) {
    if (*t.type == SQLTOKEN_TYPE::SEMI_COLON || *t.type == SQLTOKEN_TYPE::SLASH_TERMINATOR) {
      why = "its select holds a statement separator";
      return false;
    }
    // A dollar-quoted text or a numbered parameter: its inside would be read
    // as SQL here.
    if (*t.type == SQLTOKEN_TYPE::DollarSign) {
      why = "its select holds a dollar sign (a dollar-quoted text or a parameter)";
      return false;
    }
  }
  size_t i = 0;
  auto at = [&](size_t k) -> const Tok* { return k < sig.size() ? &all[sig[k]] : nullptr; };
  if (!at(0) || !IsWord(*at(0), "select")) {
    why = "it is not a select";
    return false;
  }
  i = 1;
  // A chain of name parts (a.b.c) from sig place k on; its parts' places.
  auto chain = [&](size_t& k, std::vector<size_t>& parts) {
    parts.clear();
    if (!at(k) || !IsName(*at(k))) return false;
    parts.push_back(k++);
    while (at(k) && *at(k)->type == SQLTOKEN_TYPE::DOT && at(k + 1) && IsName(*at(k + 1))) {
      parts.push_back(k + 1);
      k += 2;
    }
    return true;
  };
  const std::string kList = "its select list holds more than the table's columns (an expression, a function, "
                            "a literal or an aggregate)";
  if (at(i) && IsWordOf(*at(i), {"distinct", "all", "top"})) {
    why = "its select reads distinct rows or a number of rows";
    return false;
  }
  if (at(i) && IsChar(*at(i), '*')) {
    m_bEvery = true;
    ++i;
  } else {
    std::vector<size_t> parts;
    for (;;) {
      if (!chain(i, parts)) {
        why = kList;
        return false;
      }
      m_vColumns.push_back(Unquoted(*at(parts.back())));
      // A qualifier names the table, as the from clause does or by its last parts.
      if (parts.size() > 1) {
        const size_t q = parts.size() - 1;
        bool same = q <= (tableSig.size() + 1) / 2;
        for (size_t p = 0; same && p < q; ++p) {
          const size_t tablePart = tableSig.size() - 1 - 2 * (q - 1 - p);
          same = tablePart < tableSig.size() && SamePart(*at(parts[p]), tableAll[tableSig[tablePart]]);
        }
        if (!same) {
          why = "its select list names a column of another table";
          return false;
        }
      }
      // An alias, with or without as.
      const Tok* alias = nullptr;
      if (at(i) && IsWord(*at(i), "as")) {
        if (!at(i + 1) || !IsName(*at(i + 1))) {
          why = kList;
          return false;
        }
        alias = at(i + 1);
        i += 2;
      } else if (at(i) && IsName(*at(i))) {
        alias = at(i);
        ++i;
      }
      if (alias && IsRowIdName(*alias)) {
        why = "its select list gives a column the name of the row id";
        return false;
      }
      if (at(i) && IsChar(*at(i), ',')) {
        ++i;
        continue;
      }
      break;
    }
  }
  if (!at(i) || !IsWord(*at(i), "from")) {
    why = kList;
    return false;
  }
  ++i;
  // The table exactly as the side names it, alone.
  for (size_t p = 0; p < tableSig.size(); ++p, ++i) {
    if (!at(i) || !SamePart(*at(i), tableAll[tableSig[p]])) {
      why = "it does not read its table " + table + " alone";
      return false;
    }
  }
  // The table's name parts: [schema .] name.
  const Tok& last = tableAll[tableSig.back()];
  if (IsName(last)) m_strTableName = Unquoted(last);
  if (tableSig.size() == 3 && IsName(tableAll[tableSig[0]])) m_strTableSchema = Unquoted(tableAll[tableSig[0]]);
  if (!at(i)) return true;
  if (!IsWord(*at(i), "where")) {
    why = "its table " + table + " is followed by more than a where clause (" + at(i)->text + ")";
    return false;
  }
  const size_t whereAt = sig[i];
  ++i;
  if (!at(i)) {
    why = "its where clause is empty";
    return false;
  }
  // One condition: parentheses closed, and no clause after it at its own level.
  int depth = 0;
  for (; at(i); ++i) {
    const Tok& t = *at(i);
    if (IsChar(t, '(')) {
      ++depth;
    } else if (IsChar(t, ')')) {
      if (--depth < 0) break;
    } else if (depth == 0 &&
               IsWordOf(t, {"group", "order", "limit", "offset", "fetch", "having", "union", "intersect", "except",
                            "window", "into", "for", "lock", "returning", "qualify", "procedure"})) {
      why = "its where clause is followed by more (" + t.text + ")";
      return false;
    }
  }
  if (depth != 0) {
    why = "its where clause does not close its parentheses";
    return false;
  }
  const size_t condAt = all[whereAt].at + all[whereAt].text.size();
  m_strHead = select.substr(0, condAt);
  m_strWhere = select.substr(condAt);
  return true;
}

bool SplitSelect::Part(const std::string& cond, std::string& sql) const {
  sql.clear();
  if (!m_pProduct || cond.empty()) return false;
  // A line end first: the select or its condition may end in a line comment.
  const std::string tail = m_strHead.empty() ? "\nwhere " + cond : "\n) and " + cond;
  sql = m_strHead.empty() ? m_strSelect + tail : m_strHead + " (" + m_strWhere + tail;
  // What was added must stand as tokens of its own at the end, and every
  // token of the select as before: a comment or quote left open would have
  // taken them in.
  std::vector<Tok> all, own, added;
  std::vector<size_t> sig, ownSig, addedSig;
  if (!Tokens(*m_pProduct, sql, all, sig) || !Tokens(*m_pProduct, m_strSelect, own, ownSig) ||
      !Tokens(*m_pProduct, tail, added, addedSig)) {
    sql.clear();
    return false;
  }
  const size_t extra = m_strHead.empty() ? 0 : 1;  // the opening parenthesis
  bool ok = sig.size() == ownSig.size() + extra + addedSig.size();
  for (size_t k = 0; ok && k < addedSig.size(); ++k) {
    const Tok& a = all[sig[sig.size() - addedSig.size() + k]];
    const Tok& b = added[addedSig[k]];
    ok = *a.type == *b.type && a.text == b.text;
  }
  if (!ok) sql.clear();
  return ok;
}

}  // namespace cmpsplit
