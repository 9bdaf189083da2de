// The run-log writer's fast path: a run of entries written with several rows
// per statement, so that a burst costs a few round trips to a server rather
// than one to three per entry. The log rows of up to ROWS_PER_STATEMENT
// entries go in one insert; the detail rows of the diagnostics and of the
// messages among them in one insert per table. A detail row names its log
// row's generated key, so the keys are known without asking per row:
// PostgreSQL hands out the keys first from the column's sequence (and takes
// each column's values as one array: its parse and bind of hundreds of
// values cost more than the insert); SQLite gives one statement's rows
// consecutive keys (its writer holds the database); MariaDB does so under
// its consecutive auto-increment lock mode, checked once per connection.
// Elsewhere, and for entries whose values would be cut, Insert answers false
// and the writer goes entry by entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class COstrelDsRepository;

class COstrelRunLogRows {
 public:
  static constexpr size_t ROWS_PER_STATEMENT = 100;

  // One entry as it is stored.
  struct tagRow {
    int32_t m_nRunOid = -1;   // NULL when negative
    const char* m_szLogType = nullptr;
    const char* m_szItemType = nullptr;
    std::string m_strText;    // NULL when empty
    enum class Detail { None, Diag, Msg } m_detail = Detail::None;
    std::string m_strSqlState;  // Diag
    int32_t m_nNativeError = -1;
    int16_t m_nReturnCode = -1;
    const char* m_szMsgType = nullptr;  // Msg
    std::string m_strCaption;
    uint32_t m_nFlags = 0;
    int32_t m_nResult = -1;
  };

  // Whether the rows of an entry go in whole, as the table objects would
  // write them without cutting a value.
  static bool Fits(const tagRow& row);

  // Takes up a connection: the first use asks the product how it hands out
  // keys.
  void SetConnection(COstrelDsRepository* tr);
  // Whether this connection can take several rows per statement.
  bool IsAvailable();
  // Inserts the rows, in their order, in the connection's open transaction:
  // false when a statement failed (its driver text in GetLastError) and the
  // transaction is to be rolled back. `written` hears of each statement's
  // rows done, so that a long run of them shows progress as it goes.
  bool Insert(const std::vector<tagRow>& rows, const std::function<void()>& written = {});
  const std::string& GetLastError() const { return m_strError; }
  // Cancels the statement running on the connection, from another thread.
  void Cancel();

 private:
  enum class Keys { Unknown, Sequence, LastIsLast, FirstIsFirst, None };
  // One bound value: an integer, or a text (NULL when absent or empty).
  struct tagValue {
    bool m_bText = false;
    int32_t m_nValue = 0;
    const char* m_szText = nullptr;
    size_t m_nLen = 0;
    int64_t m_nInd = 0;
  };
  static tagValue Int(int64_t v, bool null = false);
  static tagValue Text(const char* s, size_t len);
  static tagValue Text(const std::string& s) { return Text(s.c_str(), s.size()); }
  static tagValue Text(const char* s);

  bool InsertChunk(const tagRow* rows, size_t n);
  // PostgreSQL: each column's values in one array.
  bool InsertChunkArrays(const tagRow* rows, size_t n);
  // Runs one statement with the values bound in order; reads the first
  // column of every row it returns into `column` when asked.
  bool Run(const std::string& sql, const std::vector<tagValue>& values, std::vector<int64_t>* column);
  bool ReadKeys(size_t n, std::vector<int64_t>& keys);

  COstrelDsRepository* m_pTr = nullptr;
  Keys m_keys = Keys::Unknown;
  int64_t m_nIncrement = 1;
  std::string m_strNow, m_strUser, m_strSqlStateColumn;
  std::string m_strError;
  std::mutex m_lock;          // guards m_hRunning against Cancel
  void* m_hRunning = nullptr;
};
