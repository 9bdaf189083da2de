// The character stream that every script reader works over: a source of
// characters (a file or text in memory) together with the scanning state of
// the reader on top of it. Sources and readers derive from it virtually, so a
// stream object holds exactly one state.
#pragma once

#include <cstddef>
#include <cstdint>

template <class T>
class CQVStreamT {
 public:
  virtual ~CQVStreamT() = default;

  virtual void Close() = 0;
  virtual bool IsEOF() const = 0;
  virtual bool IsOpen() const = 0;
  virtual size_t GetDoneCount() const = 0;
  virtual size_t GetTotalCount() const = 0;

 protected:
  CQVStreamT() = default;
  CQVStreamT(const CQVStreamT&) = default;
  CQVStreamT& operator=(const CQVStreamT&) = default;

  // Returns the next character; bEnd is set when the input has ended.
  virtual T GetChar(bool& bEnd) = 0;
  // Steps back over the character just read.
  virtual void UngetChar() = 0;

  // A source calls this whenever it starts over (open, close, new text): the
  // reader on top starts again at a line start and forgets what it read ahead.
  void Restart() {
    m_nState = 0;
    OnRestart();
  }
  virtual void OnRestart() {}

  void SetState(uint32_t state) { m_nState = state; }
  uint32_t GetState() const { return m_nState; }

 private:
  uint32_t m_nState = 0;  // 0: at the start of a line
};
