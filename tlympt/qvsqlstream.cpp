#include "tlympt/qvsqlstream.h"

#include <initializer_list>
#include <locale>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "qvcom/report/qvmsg.h"

namespace {

// Bit of the scanning state set once something other than blanks has been
// read on the current line; the low byte is the scanner's state proper.
constexpr uint32_t kLineUsed = 0x80000000u;
constexpr uint32_t kScanMask = 0xFFu;

// Letters and digits of ASCII text follow the user's locale. Every character
// beyond ASCII counts as a word character: script files arrive as UTF-8, and
// classifying single bytes of a multi-byte character would cut it apart, so
// 8-bit and UTF-16 text are tokenized alike.
const std::ctype<char>& ScriptCType() {
  static const std::locale loc = [] {
    try {
      return std::locale("");
    } catch (...) {
      return std::locale::classic();
    }
  }();
  return std::use_facet<std::ctype<char>>(loc);
}

template <class T>
bool IsWordStart(T c) {
  auto u = static_cast<std::make_unsigned_t<T>>(c);
  if (u >= 0x80) return true;
  return u == '_' || ScriptCType().is(std::ctype_base::alpha, static_cast<char>(u));
}

template <class T>
bool IsWordChar(T c) {
  auto u = static_cast<std::make_unsigned_t<T>>(c);
  if (u >= 0x80) return true;
  return u == '_' || ScriptCType().is(std::ctype_base::alnum, static_cast<char>(u));
}

// The character that closes the quoted run the scanner reads in state s:
// 10 a double-quoted name, 12 a string, 15 a backtick name, 17 a bracketed
// name.
template <class T>
T QuoteCloser(uint32_t s) {
  switch (s) {
    case 10:
      return CharSet<T>::DOUBLE_QUOTE;
    case 12:
      return CharSet<T>::SINGLE_QUOTE;
    case 15:
      return T('`');
    default:
      return T(']');
  }
}

template <class T>
std::basic_string<T> Widen(const char* s) {
  std::basic_string<T> out;
  for (; *s; ++s) out += static_cast<T>(static_cast<unsigned char>(*s));
  return out;
}

// A keyword as a template argument, so that each one is widened once.
template <size_t N>
struct KeywordText {
  char text[N];
  constexpr KeywordText(const char (&word)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = word[i];
  }
};

// Keywords the splitter needs beyond the shared ones.
template <class T>
struct Words {
  template <KeywordText W>
  static const T* Word() {
    static const auto s = Widen<T>(W.text);
    return s.c_str();
  }
  static const T* CASE() { return Word<"CASE">(); }
  static const T* WHILE() { return Word<"WHILE">(); }
  static const T* REPEAT() { return Word<"REPEAT">(); }
  static const T* IN() { return Word<"IN">(); }
  static const T* COLUMN() { return Word<"COLUMN">(); }
  // A word token that is one of the given words.
  static bool IsOneOf(const SQLToken<T>& t, const std::vector<std::basic_string<T>>& words) {
    if (!t.Is(SQLTOKEN_TYPE::SYMBOL)) return false;
    for (const auto& w : words)
      if (t.Is(w.c_str())) return true;
    return false;
  }
  static std::vector<std::basic_string<T>> WordList(std::initializer_list<const char*> words) {
    std::vector<std::basic_string<T>> out;
    for (const char* w : words) out.push_back(Widen<T>(w));
    return out;
  }
  // Words after BEGIN that make it a transaction statement, not a block.
  static bool IsTransactionWord(const SQLToken<T>& t) {
    static const auto words =
        WordList({"TRAN", "TRANSACTION", "WORK", "DEFERRED", "IMMEDIATE", "EXCLUSIVE", "ISOLATION", "READ"});
    return IsOneOf(t, words);
  }
  // Words after which BEGIN or END can only be an operand or a name: a
  // condition, a sort key, a column added or set.
  static bool IsOperandWord(const SQLToken<T>& t) {
    static const auto words = WordList(
        {"WHERE", "AND", "OR", "NOT", "BY", "SET", "ADD", "WHEN", "HAVING", "DROP", "RENAME", "MODIFY"});
    return IsOneOf(t, words);
  }
  // Words that may follow a name in a condition but never open a statement.
  static bool IsPredicateWord(const SQLToken<T>& t) {
    static const auto words = WordList({"IS", "IN", "LIKE", "BETWEEN", "ILIKE", "REGEXP"});
    return IsOneOf(t, words);
  }
  // Words that END closes besides a block: END IF, END LOOP, END CASE ...
  static bool IsConstructWord(const SQLToken<T>& t) {
    return t.Is(SQLTOKEN_TYPE::SYMBOL) && (t.Is(CharSet<T>::IF) || t.Is(CharSet<T>::LOOP) ||
                                           t.Is(CharSet<T>::FOR) || t.Is(CASE()) || t.Is(WHILE()) ||
                                           t.Is(REPEAT()));
  }
};

}  // namespace

template <class T>
void CQVSQLStreamT<T>::OnRestart() {
  m_queue.clear();
  m_bSeparatorHit = false;
}

template <class T>
long CQVSQLStreamT<T>::GetToken(SQLToken<T>& tok, unsigned long flags) {
  using CS = CharSet<T>;
  ScriptCType();
  tok.Clear();
  if (!this->IsOpen()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Attempting to get next token, file not open",
                                 "Get Token Sequence Error", 0, "GetToken", 0);
    return -1;
  }
  if (!(flags & TokenBypassQueue) && !m_queue.empty()) {
    tok = std::move(m_queue.front());
    m_queue.pop_front();
    return 0;
  }

  const uint32_t saved = this->GetState();
  uint32_t st = saved & kScanMask;
  const bool lineUsedBefore = (saved & kLineUsed) != 0;
  const SQLTOKEN_TYPE* type = &SQLTOKEN_TYPE::NONE;
  std::basic_string<T>& text = tok.m_sText;
  bool end = false;
  bool fin = false;
  const unsigned lex = m_nLex;
  // Backslash escapes in the string being read (the dialect's, or E'...').
  bool escapes = (lex & sqlvocab::lex::BackslashEscapes) != 0;
  // Depth of nested block comments inside the outermost one.
  size_t depth = 0;
  T c = this->GetChar(end);
  auto read = [&] { c = this->GetChar(end); };
  auto pushBack = [&] { this->UngetChar(); };
  // The character is a token of its own.
  auto single = [&](const SQLTOKEN_TYPE* t) {
    text += c;
    type = t;
    fin = true;
  };
  // The character opens a run that state `next` reads on.
  auto open = [&](const SQLTOKEN_TYPE* t, uint32_t next) {
    text += c;
    type = t;
    read();
    st = next;
  };
  // The token ends before the character, which the next token starts with.
  auto endBefore = [&] {
    pushBack();
    st = 4;
    fin = true;
  };

  while (!end && !fin) {
    switch (st) {
      case 0:  // line start
        if (c == CS::LF) {
          single(&SQLTOKEN_TYPE::LF);
        } else if (c == CS::CR) {
          single(&SQLTOKEN_TYPE::CR);
        } else if (c == CS::SLASH) {
          // A slash that opens a line: a terminator unless a comment starts.
          text += c;
          read();
          if (!end && c == CS::STAR) {
            open(&SQLTOKEN_TYPE::MULTILINECOMMENT, 8);
          } else {
            type = &SQLTOKEN_TYPE::SLASH_TERMINATOR;
            if (!end) pushBack();
            st = 4;
            fin = true;
          }
        } else {
          st = 4;
        }
        break;
      case 1:  // after "-"
        if (c == CS::DASH) {
          text += c;
          read();
          // MySQL reads "--" as a comment only when a blank or a control
          // character follows: 1--1 is one minus minus one.
          if ((lex & sqlvocab::lex::DashNeedsBlank) && !end &&
              static_cast<std::make_unsigned_t<T>>(c) > static_cast<std::make_unsigned_t<T>>(CS::SPACE)) {
            endBefore();
          } else {
            type = &SQLTOKEN_TYPE::LINECOMMENT;
            st = 7;
          }
        } else {
          endBefore();
        }
        break;
      case 3:  // after "/" elsewhere
        if (c == CS::STAR) {
          open(&SQLTOKEN_TYPE::MULTILINECOMMENT, 8);
        } else {
          endBefore();
          type = &SQLTOKEN_TYPE::OTHER;
        }
        break;
      case 4:  // normal
        if (c == CS::LF) {
          single(&SQLTOKEN_TYPE::LF);
          st = 0;
        } else if (c == CS::CR) {
          single(&SQLTOKEN_TYPE::CR);
          st = 0;
        } else if (c == CS::SPACE || c == CS::TAB) {
          open(&SQLTOKEN_TYPE::WHITESPACE, 5);
        } else if (c == CS::SEMICOLON) {
          single(&SQLTOKEN_TYPE::SEMI_COLON);
        } else if (c == CS::DASH) {
          open(&SQLTOKEN_TYPE::OTHER, 1);
        } else if (c == CS::SLASH) {
          open(type, 3);
        } else if (c == CS::DOUBLE_QUOTE) {
          open(&SQLTOKEN_TYPE::DQ_STRING, 10);
        } else if (c == CS::SINGLE_QUOTE) {
          open(&SQLTOKEN_TYPE::SQ_STRING, 12);
        } else if (c == T('#') && (lex & sqlvocab::lex::HashComments)) {
          open(&SQLTOKEN_TYPE::LINECOMMENT, 7);
        } else if (c == T('`') && (lex & sqlvocab::lex::BacktickNames)) {
          open(&SQLTOKEN_TYPE::DQ_STRING, 15);
        } else if (c == T('[') && (lex & sqlvocab::lex::BracketNames)) {
          open(&SQLTOKEN_TYPE::DQ_STRING, 17);
        } else if (IsWordStart(c)) {
          open(&SQLTOKEN_TYPE::SYMBOL, 14);
        } else if (c == CS::DOT) {
          single(&SQLTOKEN_TYPE::DOT);
        } else if (c == CS::DOLLAR_SIGN) {
          single(&SQLTOKEN_TYPE::DollarSign);
        } else {
          single(&SQLTOKEN_TYPE::OTHER);
        }
        break;
      case 5:  // in blanks
        if (c == CS::SPACE || c == CS::TAB) {
          text += c;
          read();
        } else {
          endBefore();
        }
        break;
      case 7:  // in a line comment
        if (c == CS::LF || c == CS::CR) {
          pushBack();
          st = 0;
          fin = true;
        } else {
          text += c;
          read();
        }
        break;
      case 8:  // in a block comment
        text += c;
        if (c == CS::STAR)
          st = 9;
        else if (c == CS::SLASH && (lex & sqlvocab::lex::NestedComments))
          st = 19;
        read();
        break;
      case 9:  // after "*" in a block comment
        text += c;
        if (c == CS::SLASH && depth > 0) {
          --depth;
          st = 8;
          read();
        } else if (c == CS::SLASH) {
          st = 4;
          fin = true;
        } else {
          if (c != CS::STAR) st = 8;
          read();
        }
        break;
      case 19:  // after "/" in a block comment that may nest
        text += c;
        if (c == CS::STAR) {
          ++depth;
          st = 8;
        } else if (c != CS::SLASH) {
          st = 8;
        }
        read();
        break;
      // Quoted runs: each closes on its own character, and a doubled closing
      // character belongs to the run. Only strings take backslash escapes.
      case 10:  // in a double-quoted name (a string in MySQL)
      case 12:  // in a single-quoted string
      case 15:  // in a backtick name
      case 17:  // in a bracketed name
        text += c;
        if (c == QuoteCloser<T>(st)) {
          st = st + 1;
        } else if (c == CS::BACKSLASH && escapes && (st == 10 || st == 12)) {
          // The escaped character, a quote included, belongs to the string.
          read();
          if (end) break;
          text += c;
        }
        read();
        break;
      case 11:  // after a closing double quote
      case 13:  // after a closing single quote
      case 16:  // after a closing backtick
      case 18:  // after a closing bracket
        if (c == QuoteCloser<T>(st - 1)) {
          text += c;
          read();
          st = st - 1;
        } else {
          endBefore();
        }
        break;
      case 14:  // in a word
        if (IsWordChar(c)) {
          text += c;
          read();
        } else if (c == CS::SINGLE_QUOTE && (lex & sqlvocab::lex::EscapeStrings) && text.size() == 1 &&
                   (text[0] == T('E') || text[0] == T('e'))) {
          // E'...': a string whose backslashes escape.
          escapes = true;
          open(&SQLTOKEN_TYPE::SQ_STRING, 12);
        } else {
          endBefore();
        }
        break;
      default:
        st = 4;
        break;
    }
  }

  // A source that failed while it was read has closed itself and reported why.
  if (!this->IsOpen()) {
    tok.Clear();
    return -1;
  }

  bool lineUsed = lineUsedBefore;
  const bool lineEnd = type == &SQLTOKEN_TYPE::LF || type == &SQLTOKEN_TYPE::CR;
  if (lineEnd)
    lineUsed = false;
  else if (!text.empty() && type != &SQLTOKEN_TYPE::WHITESPACE)
    lineUsed = true;
  this->SetState(st | (lineUsed ? kLineUsed : 0));
  tok.m_pType = type;
  tok.m_bLineStart = !lineUsedBefore && !lineEnd && type != &SQLTOKEN_TYPE::WHITESPACE && !text.empty();
  return text.empty() ? 1 : 0;
}

template <class T>
long CQVSQLStreamT<T>::GetCompareToken(SQLToken<T>& tok) {
  long rc;
  do {
    rc = GetToken(tok, 0);
  } while (rc == 0 && !tok.IsCompare());
  return rc;
}

template <class T>
int CQVSQLStreamT<T>::PeekToken(SQLToken<T>& tok) {
  tok.Clear();
  if (GetToken(tok, TokenBypassQueue) != 0) return 0;
  m_queue.push_back(tok);
  return 1;
}

template <class T>
bool CQVSQLStreamT<T>::PeekAhead(size_t i, SQLToken<T>& tok) {
  while (m_queue.size() <= i) {
    SQLToken<T> t;
    if (!PeekToken(t)) return false;
  }
  tok = m_queue[i];
  return true;
}

template <class T>
bool CQVSQLStreamT<T>::PeekSignificant(size_t start, size_t& index, SQLToken<T>& tok) {
  for (size_t i = start;; ++i) {
    if (!PeekAhead(i, tok)) return false;
    if (tok.IsCompare()) {
      index = i;
      return true;
    }
  }
}

template <class T>
void CQVSQLStreamT<T>::AddQueued(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, size_t n) {
  for (size_t i = 0; i < n && !m_queue.empty(); ++i) {
    stmt.AddToken(m_queue.front(), dbms, flags);
    m_queue.pop_front();
  }
}

template <class T>
bool CQVSQLStreamT<T>::IsAloneOnLine(const SQLToken<T>& tok) {
  if (!tok.IsAtLineStart()) return false;
  SQLToken<T> t;
  for (size_t i = 0;; ++i) {
    if (!PeekAhead(i, t)) return true;  // the end of the input ends the line too
    if (t.Is(SQLTOKEN_TYPE::WHITESPACE) || t.Is(SQLTOKEN_TYPE::MULTILINECOMMENT)) continue;
    return t.Is(SQLTOKEN_TYPE::LF) || t.Is(SQLTOKEN_TYPE::CR) || t.Is(SQLTOKEN_TYPE::LINECOMMENT);
  }
}

template <class T>
bool CQVSQLStreamT<T>::IsBeginTransaction() {
  SQLToken<T> t;
  if (!PeekAhead(0, t)) return true;
  if (t.Is(SQLTOKEN_TYPE::SEMI_COLON)) return true;
  // A BEGIN whose semicolon follows after line ends or comments is a
  // statement of its own all the same: no block is empty.
  size_t i = 0;
  SQLToken<T> next;
  if (!PeekSignificant(0, i, next) || next.Is(SQLTOKEN_TYPE::SEMI_COLON)) return true;
  if (!t.Is(SQLTOKEN_TYPE::WHITESPACE)) return false;
  if (!PeekAhead(1, t)) return true;
  return Words<T>::IsTransactionWord(t);
}

template <class T>
bool CQVSQLStreamT<T>::IsOracleForLoop() {
  size_t i = 0;
  SQLToken<T> t;
  if (!PeekSignificant(0, i, t) || !t.Is(SQLTOKEN_TYPE::SYMBOL)) return false;
  if (!PeekSignificant(i + 1, i, t)) return false;
  return t.IsWord(Words<T>::IN());
}

template <class T>
unsigned long CQVSQLStreamT<T>::GetDefaultFlags(const DBMSTYPE& dbms) {
  if (sqlvocab::IsOracle(dbms))
    return sqlparse::NoLineComments | sqlparse::NoBlockComments | sqlparse::NoCarriageReturns;
  // The SQLite driver refuses a statement followed by anything, a comment
  // that holds a semicolon included.
  if (sqlvocab::IsDB2(dbms) || sqlvocab::IsInformix(dbms) || sqlvocab::IsAccess(dbms) || sqlvocab::IsSQLite(dbms))
    return sqlparse::NoLineComments | sqlparse::NoBlockComments;
  return 0;
}

template <class T>
long CQVSQLStreamT<T>::SQLSeekToken(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags,
                                    const SQLTOKEN_TYPE& type, const T* word) {
  for (;;) {
    SQLToken<T> t;
    long rc = GetToken(t);
    if (rc) return rc;
    if (t.Is(type) && (type.GetID() != SQLTOKEN_TYPE::SYMBOL.GetID() || t.Is(word))) {
      if (!(flags & sqlparse::SeekSkipMatch)) stmt.AddToken(t, dbms, flags);
      return 0;
    }
    // A batch separator line ends whatever was being looked for.
    if (IsGoSeparator(t) || IsSlashSeparator(t)) {
      stmt.RemoveLastLineEnding();
      m_bSeparatorHit = true;
      return 0;
    }
    stmt.AddToken(t, dbms, flags);
  }
}

template <class T>
long CQVSQLStreamT<T>::SQLSeekEndOfStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags,
                                        const STMTSEP& sep) {
  const SQLTOKEN_TYPE& type = sep.GetSQLTokenType();
  const T* word = sqlvocab::SeparatorWord<T>(sep);
  for (;;) {
    SQLToken<T> t;
    long rc = GetToken(t);
    if (rc) return rc;
    if (t.Is(type) && (type.GetID() != SQLTOKEN_TYPE::SYMBOL.GetID() || t.Is(word)) &&
        (!sep.IsAtStartOfLine() || IsAloneOnLine(t))) {
      if (!(flags & sqlparse::SeekSkipMatch)) stmt.AddToken(t, dbms, flags);
      return 0;
    }
    stmt.AddToken(t, dbms, flags);
  }
}

template <class T>
long CQVSQLStreamT<T>::SQLRegularStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags) {
  stmt.Clear();
  for (;;) {
    SQLToken<T> t;
    long rc = GetToken(t);
    if (rc) return rc;
    if (IsGoSeparator(t) || IsSlashSeparator(t)) {
      stmt.RemoveLastLineEnding();
      return 0;
    }
    if (t.Is(SQLTOKEN_TYPE::SEMI_COLON)) return 0;
    stmt.AddToken(t, dbms, flags);
  }
}

template <class T>
long CQVSQLStreamT<T>::SQLInvalidStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags) {
  long rc = SQLRegularStmt(stmt, dbms, flags);
  std::string text = sqlvocab::ToUtf8(stmt.GetTextString());
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Invalid SQL Statement", 0, "SQLInvalidStmt", 0);
  return rc;
}

template <class T>
long CQVSQLStreamT<T>::SQLEndOfBlock(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, int& nCase,
                                     const T* closer, bool& bClosed) {
  bClosed = false;
  // END IF, END LOOP, END CASE ... close the construct named, not the block.
  // Transact-SQL has none of them, and there a statement may follow END.
  if (!sqlvocab::IsTransactSQL(dbms)) {
    size_t i = 0;
    SQLToken<T> t;
    if (PeekSignificant(0, i, t) && Words<T>::IsConstructWord(t)) {
      AddQueued(stmt, dbms, flags, i + 1);
      if (closer && t.Is(closer) && nCase == 0) {
        bClosed = true;
      } else if (t.Is(Words<T>::CASE()) && nCase > 0) {
        --nCase;
      }
      return 0;
    }
  }
  // The END of a CASE expression.
  if (nCase > 0) {
    --nCase;
    return 0;
  }
  bClosed = true;
  if (!closer) return 0;
  // A bare END inside an IF or a loop: read on through the word that closes it.
  return SQLSeekSymbol(stmt, dbms, flags, closer);
}

template <class T>
bool CQVSQLStreamT<T>::IsKeywordAsName(const SQLToken<T>& prev, bool begin) {
  auto isOther = [](const SQLToken<T>& t, T c) {
    return t.Is(SQLTOKEN_TYPE::OTHER) && t.GetLength() == 1 && t.GetString()[0] == c;
  };
  auto isOperator = [](const SQLToken<T>& t, const char* ops) {
    if (!t.Is(SQLTOKEN_TYPE::OTHER) || t.GetLength() != 1) return false;
    for (; *ops; ++ops)
      if (t.GetString()[0] == T(*ops)) return true;
    return false;
  };
  // A block never opens or closes right after "(", "," or a qualifier, nor
  // after SELECT or COLUMN, nor where an operand is due: after a comparison
  // or arithmetic operator (">" is left out: it ends an Oracle label <<x>>),
  // or a word such as WHERE, AND, BY, SET or ADD.
  if (prev.Is(SQLTOKEN_TYPE::DOT) || isOther(prev, T('(')) || isOther(prev, T(',')) ||
      prev.IsWord(CharSet<T>::SELECT) || prev.IsWord(Words<T>::COLUMN()) || isOperator(prev, "=<!+-*/%|^&") ||
      Words<T>::IsOperandWord(prev))
    return true;
  if (!begin) return false;  // END may well be followed by ")" or "," (CASE ... END)
  size_t i = 0;
  SQLToken<T> next;
  if (!PeekSignificant(0, i, next)) return false;
  // A name followed by a qualifier, a list separator, an operator or a
  // predicate (begin > 1, begin IS NULL); no statement in a block starts so.
  return next.Is(SQLTOKEN_TYPE::DOT) || isOperator(next, ",)=<>!+-*/%|^&") || Words<T>::IsPredicateWord(next);
}

template <class T>
long CQVSQLStreamT<T>::SQLBlockBody(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags,
                                    const T* closer, bool seekLoop) {
  const bool oracle = sqlvocab::IsOracle(dbms);
  const bool oracleOrDB2 = oracle || sqlvocab::IsDB2(dbms);
  // Open blocks, innermost last. Nesting is kept here rather than on the
  // call stack, so that no depth of input can exhaust the stack.
  struct Frame {
    const T* closer;  // the word of END IF / END LOOP, null for a plain block
    int nCase;        // CASE expressions open inside the block
    bool seekLoop;    // an Oracle FOR read up to its LOOP
  };
  std::vector<Frame> open{{closer, 0, seekLoop}};
  for (;;) {
    SQLToken<T> t;
    long rc = GetToken(t);
    if (rc) return rc;
    // A batch separator line cannot stand inside a block: the block was not
    // closed, and the statement ends here rather than swallowing the batch.
    if (IsGoSeparator(t) || IsSlashSeparator(t)) {
      stmt.RemoveLastLineEnding();
      m_bSeparatorHit = true;
      return 0;
    }
    if (open.back().seekLoop) {
      stmt.AddToken(t, dbms, flags);
      if (t.IsWord(CharSet<T>::LOOP)) open.back().seekLoop = false;
      continue;
    }
    const bool keyword = t.IsWord(CharSet<T>::BEGIN) || t.IsWord(CharSet<T>::END);
    const bool asName = keyword && IsKeywordAsName(stmt.GetLastToken(), t.Is(CharSet<T>::BEGIN));
    stmt.AddToken(t, dbms, flags);
    if (!t.Is(SQLTOKEN_TYPE::SYMBOL) || asName) continue;
    if (oracleOrDB2 && t.Is(CharSet<T>::IF)) {
      open.push_back({CharSet<T>::IF, 0, false});
    } else if (oracle && t.Is(CharSet<T>::FOR) && IsOracleForLoop()) {
      open.push_back({CharSet<T>::LOOP, 0, true});
    } else if (t.Is(CharSet<T>::BEGIN)) {
      if (!IsBeginTransaction()) open.push_back({nullptr, 0, false});
    } else if (t.Is(Words<T>::CASE())) {
      ++open.back().nCase;
    } else if (t.Is(CharSet<T>::END)) {
      bool closed = false;
      rc = SQLEndOfBlock(stmt, dbms, flags, open.back().nCase, open.back().closer, closed);
      if (rc) return rc;
      if (closed) {
        open.pop_back();
        if (open.empty()) return 0;
      }
    }
    if (m_bSeparatorHit) return 0;
  }
}

template <class T>
long CQVSQLStreamT<T>::SQLCompoundStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags) {
  return SQLBlockBody(stmt, dbms, flags, nullptr);
}

template <class T>
long CQVSQLStreamT<T>::SQLDB2OracleIFStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags) {
  return SQLBlockBody(stmt, dbms, flags, CharSet<T>::IF);
}

template <class T>
long CQVSQLStreamT<T>::SQLOracleForStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags) {
  return SQLBlockBody(stmt, dbms, flags, CharSet<T>::LOOP, true);
}

template <class T>
long CQVSQLStreamT<T>::SQLPGDollarQuotedString(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags) {
  return SQLDollarBody(stmt, dbms, flags, Widen<T>("$$"));
}

template <class T>
long CQVSQLStreamT<T>::SQLDollarBody(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags,
                                     const std::basic_string<T>& delim) {
  // The body is read character by character: inside dollar quotes nothing is
  // a string, a comment or a keyword, so an apostrophe in the body must not
  // open a string that would swallow the closing delimiter.
  std::basic_string<T> body;
  auto closed = [&] {
    return body.size() >= delim.size() && body.compare(body.size() - delim.size(), delim.size(), delim) == 0;
  };
  while (!m_queue.empty()) {
    SQLToken<T> q = std::move(m_queue.front());
    m_queue.pop_front();
    const auto& s = q.GetString();
    for (size_t i = 0; i < s.size(); ++i) {
      body += s[i];
      if (s[i] == CharSet<T>::DOLLAR_SIGN && closed()) {
        if (i + 1 < s.size()) {
          SQLToken<T> rest(s.substr(i + 1).c_str(), q.GetType());
          m_queue.push_front(std::move(rest));
        }
        stmt.AddToken(SQLToken<T>(body.c_str(), SQLTOKEN_TYPE::SQ_STRING), dbms, flags);
        return 0;
      }
    }
  }
  if (!this->IsOpen()) return -1;
  bool end = false;
  bool matched = false;
  for (;;) {
    T c = this->GetChar(end);
    if (end) break;
    body += c;
    if (c == CharSet<T>::DOLLAR_SIGN && closed()) {
      matched = true;
      break;
    }
  }
  if (!this->IsOpen()) return -1;
  if (!body.empty()) {
    SQLToken<T> tok(nullptr, SQLTOKEN_TYPE::SQ_STRING);
    tok.m_sText = std::move(body);
    stmt.AddToken(tok, dbms, flags);
  }
  if (matched) this->SetState(4 | kLineUsed);
  return matched ? 0 : 1;
}

template <class T>
long CQVSQLStreamT<T>::SQLRoutineBody(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags) {
  const bool oracle = sqlvocab::IsOracle(dbms);
  // Oracle (and DB2 in its Oracle mode) declares before BEGIN, with
  // semicolons; Transact-SQL bodies run to the batch end. Elsewhere a body
  // without BEGIN (a trigger of one statement) ends at its semicolon like any
  // other statement.
  const bool stopAtSemicolon = !oracle && !sqlvocab::IsDB2(dbms) && !sqlvocab::IsTransactSQL(dbms);
  for (;;) {
    SQLToken<T> t;
    long rc = GetToken(t);
    if (rc) return rc;
    if (IsGoSeparator(t) || IsSlashSeparator(t)) {
      stmt.RemoveLastLineEnding();
      return 0;
    }
    if (stopAtSemicolon && t.Is(SQLTOKEN_TYPE::SEMI_COLON)) return 0;
    stmt.AddToken(t, dbms, flags);
    if (t.IsWord(CharSet<T>::BEGIN)) break;
  }
  long rc = SQLCompoundStmt(stmt, dbms, flags);
  if (oracle && rc == 0 && !m_bSeparatorHit) rc = SQLSeekToken(stmt, dbms, flags, SQLTOKEN_TYPE::SEMI_COLON);
  return rc;
}

template <class T>
long CQVSQLStreamT<T>::GetNextStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags,
                                   const STMTSEP* sep) {
  stmt.Clear();
  m_bSeparatorHit = false;
  SetDialect(dbms);
  long rc = 0;
  if (sep) {
    rc = SQLSeekEndOfStmt(stmt, dbms, flags | sqlparse::SeekSkipMatch, *sep);
    if (rc == 0 && sep->IsAtStartOfLine()) stmt.RemoveLastLineEnding();
    stmt.Trim();
    return rc;
  }

  const bool postgres = sqlvocab::IsPostgres(dbms);
  for (;;) {
    SQLToken<T> t;
    rc = GetToken(t);
    if (rc) break;
    if (t.Is(SQLTOKEN_TYPE::SYMBOL)) {
      if (IsGoSeparator(t)) {
        stmt.RemoveLastLineEnding();
        break;
      }
      if (t.Is(CharSet<T>::BEGIN) && !IsKeywordAsName(stmt.GetLastToken(), true)) {
        stmt.AddToken(t, dbms, flags);
        if (IsBeginTransaction()) continue;
        rc = SQLCompoundStmt(stmt, dbms, flags);
        break;
      }
      // Routine bodies of Postgres are quoted strings; elsewhere a procedure or
      // trigger body is read as a block.
      const SQLToken<T>& last = stmt.GetLastToken();
      bool routine = !postgres && ((t.Is(CharSet<T>::PROCEDURE) && last.IsNot(CharSet<T>::DROP)) ||
                                   (t.Is(CharSet<T>::TRIGGER) && last.IsNot(CharSet<T>::DROP) &&
                                    last.IsNot(CharSet<T>::ALTER) && last.IsNot(CharSet<T>::ENABLE) &&
                                    last.IsNot(CharSet<T>::DISABLE)));
      // An Oracle anonymous block declares its variables before BEGIN.
      routine = routine || (sqlvocab::IsOracle(dbms) && stmt.GetSignificantCount() == 0 &&
                            t.Is(CharSet<T>::DECLARE));
      stmt.AddToken(t, dbms, flags);
      if (routine) {
        rc = SQLRoutineBody(stmt, dbms, flags);
        break;
      }
      continue;
    }
    if (t.Is(SQLTOKEN_TYPE::SEMI_COLON)) break;
    if (IsSlashSeparator(t)) {
      stmt.RemoveLastLineEnding();
      break;
    }
    if (postgres && t.Is(SQLTOKEN_TYPE::DollarSign)) {
      // "$" right after a word belongs to the name (Postgres names may hold it).
      const auto& text = stmt.GetTextString();
      bool afterWord = !text.empty() && IsWordChar(text.back());
      stmt.AddToken(t, dbms, flags);
      if (afterWord) continue;
      SQLToken<T> n1, n2;
      if (!PeekAhead(0, n1)) continue;
      if (n1.Is(SQLTOKEN_TYPE::DollarSign)) {
        AddQueued(stmt, dbms, flags, 1);
        rc = SQLPGDollarQuotedString(stmt, dbms, flags);
        if (rc) break;
      } else if (n1.Is(SQLTOKEN_TYPE::SYMBOL) && PeekAhead(1, n2) && n2.Is(SQLTOKEN_TYPE::DollarSign)) {
        std::basic_string<T> delim(1, CharSet<T>::DOLLAR_SIGN);
        delim += n1.GetString();
        delim += CharSet<T>::DOLLAR_SIGN;
        AddQueued(stmt, dbms, flags, 2);
        rc = SQLDollarBody(stmt, dbms, flags, delim);
        if (rc) break;
      }
      continue;
    }
    stmt.AddToken(t, dbms, flags);
  }
  stmt.Trim();
  return rc;
}

template class CQVSQLStreamT<char>;
template class CQVSQLStreamT<ushort>;
