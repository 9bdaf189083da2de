// A character source over a text buffer that the caller owns and keeps alive
// and unchanged while the source is read.
#pragma once

#include <cstddef>

#include "qvcom/base/qvcharset.h"
#include "qvcom/report/qvmsg.h"
#include "tlympt/qvstream.h"

template <class T>
class CQVTextBaseT : public virtual CQVStreamT<T> {
 public:
  // Over the shared empty text: open and at its end.
  CQVTextBaseT() : m_pText(CharSet<T>::EmptyStr) {}
  CQVTextBaseT(const T* text, size_t length) { Set(text, length); }
  CQVTextBaseT(const CQVTextBaseT&) = default;
  CQVTextBaseT& operator=(const CQVTextBaseT&) = default;
  ~CQVTextBaseT() override = default;

  bool IsSet() const { return m_pText != nullptr; }
  const T* GetCurPos() const { return m_pText ? m_pText + m_nPos : nullptr; }

  void Close() override {
    m_pText = nullptr;
    m_nLength = 0;
    m_nPos = 0;
  }
  bool IsOpen() const override { return m_pText != nullptr; }
  bool IsEOF() const override { return !m_pText || m_nPos >= m_nLength; }
  size_t GetTotalCount() const override { return IsOpen() ? m_nLength : static_cast<size_t>(-1); }
  size_t GetDoneCount() const override {
    if (!IsOpen()) return static_cast<size_t>(-1);
    return m_nPos < m_nLength ? m_nPos : m_nLength;
  }

 protected:
  // Starts over on a new text: 0, or -1 for a null text (logged).
  long Set(const T* text, size_t length) {
    m_pText = nullptr;
    m_nLength = 0;
    m_nPos = 0;
    this->Restart();
    if (!text) {
      CQVMsg::Get().LogError("No text");
      return -1;
    }
    m_pText = text;
    m_nLength = length;
    return 0;
  }

  T GetChar(bool& bEnd) override {
    if (!m_pText) {
      bEnd = true;
      return static_cast<T>(-1);
    }
    if (m_nPos < m_nLength) {
      bEnd = false;
      return m_pText[m_nPos++];
    }
    bEnd = true;
    return 0;
  }
  void UngetChar() override {
    if (m_nPos > 0) --m_nPos;
  }

 private:
  const T* m_pText = nullptr;
  size_t m_nLength = 0;
  size_t m_nPos = 0;
};
