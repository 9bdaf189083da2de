// Encodings of the text files the system reads and writes, the encoders that
// turn a file's bytes into UTF-8 chunk by chunk, line ends, and the per-stream
// flags and manipulators by which writers put line ends and indentation into
// narrow and 16-bit streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "qvcom/base/qvconst.h"

class CQVEncode;

// Encodings of written text files.
class ENCODING : public CQVConst<ENCODING> {
 public:
  static const ENCODING UTF8;
  static const ENCODING UTF8WithBOM;
  static const ENCODING UTF16LE;
  static constexpr const char* TABLE_NAME = "ostrel_encoding";
  static const ENCODING& GetDefault() { return UTF8; }

  const unsigned char* GetBOM() const { return m_pBOM; }
  size_t GetBOMLen() const { return m_cbBOM; }
  uint32_t GetTextFlags() const { return m_nTextFlags; }
  bool AllowStream() const { return m_bAllowStream; }
  bool IsWideChar() const { return m_cbBOM == 2; }
  // The file bytes of UTF-8 text in this encoding, mark first.
  std::string Encode(std::string_view utf8) const;

 private:
  ENCODING(const char* cd, const char* label, const char* bom, uint32_t textFlags, bool allowStream);
  const unsigned char* m_pBOM;
  size_t m_cbBOM;
  bool m_bAllowStream;
  uint32_t m_nTextFlags;
};

// Encodings of text files being read, known by their byte-order mark.
// Not a CQVConst: its values are of subclasses, registered once complete.
class OFENCODING {
 public:
  OFENCODING(const OFENCODING&) = delete;
  OFENCODING& operator=(const OFENCODING&) = delete;
  static const OFENCODING& UTF8;
  static const OFENCODING& UTF16BE;
  static const OFENCODING& UTF16LE;
  static const OFENCODING& GetDefault() { return UTF8; }
  static const OFENCODING& GetFromBuf(bool& found, const void* buf, size_t len);
  static const OFENCODING& GetFromCD(const char* cd);
  static const std::vector<const OFENCODING*>& GetValues();

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetDesc() const { return m_szLabel; }
  const char* GetLabel() const { return m_szLabel; }
  bool Is(const OFENCODING& o) const { return m_nID == o.m_nID; }
  bool IsNot(const OFENCODING& o) const { return m_nID != o.m_nID; }
  bool operator==(const OFENCODING& o) const { return m_nID == o.m_nID; }
  bool operator!=(const OFENCODING& o) const { return m_nID != o.m_nID; }

  const unsigned char* GetBOM() const { return m_pBOM; }
  size_t GetBOMLen() const { return m_cbBOM; }
  bool HasBOM() const { return m_cbBOM != 0; }
  // A new encoder for chunks of at most `capacity` bytes, owned by the caller.
  virtual CQVEncode* CreateEncode(size_t capacity) const = 0;
  // The file bytes of UTF-8 text in this encoding, with or without its mark.
  std::string Encode(std::string_view utf8, bool withBOM) const;

 protected:
  OFENCODING(const char* cd, const char* label, const char* bom);
  virtual ~OFENCODING() = default;

 private:
  const unsigned char* m_pBOM;
  size_t m_cbBOM;
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
};

class OFENCODING_UTF8 : public OFENCODING {
 public:
  OFENCODING_UTF8();
  CQVEncode* CreateEncode(size_t capacity) const override;
};
class OFENCODING_UTF16BE : public OFENCODING {
 public:
  OFENCODING_UTF16BE();
  CQVEncode* CreateEncode(size_t capacity) const override;
};
class OFENCODING_UTF16LE : public OFENCODING {
 public:
  OFENCODING_UTF16LE();
  CQVEncode* CreateEncode(size_t capacity) const override;
};

// Turns the chunks of one open file into UTF-8. A character split between two
// chunks is carried over to the next call.
class CQVEncode {
 public:
  virtual ~CQVEncode() = default;
  CQVEncode(const CQVEncode&) = delete;
  CQVEncode& operator=(const CQVEncode&) = delete;
  const OFENCODING& GetEncoding() const { return m_encoding; }
  size_t GetSize() const { return m_nSize; }
  // 1 on success with `out` pointing at UTF-8 text valid until the next call; 0 on failure.
  virtual int32_t ConvertToUTF8(const void* in, size_t cb, const char*& out, size_t& cbOut) = 0;
  virtual bool IsValid() const = 0;
  // At the end of the file: false (with the message reported) when a carried
  // part of a character was never completed.
  virtual bool Finish() { return true; }

 protected:
  CQVEncode(const OFENCODING& enc, size_t size) : m_encoding(enc), m_nSize(size) {}
  const OFENCODING& m_encoding;
  size_t m_nSize;
};

class CQVEncodeUTF8 : public CQVEncode {
 public:
  explicit CQVEncodeUTF8(size_t size) : CQVEncode(OFENCODING::UTF8, size) {}
  int32_t ConvertToUTF8(const void* in, size_t cb, const char*& out, size_t& cbOut) override;
  bool IsValid() const override { return true; }
};

class CQVEncodeUTF16LE : public CQVEncode {
 public:
  CQVEncodeUTF16LE();
  explicit CQVEncodeUTF16LE(size_t capacity);
  int32_t ConvertToUTF8(const void* in, size_t cb, const char*& out, size_t& cbOut) override;
  // Caller's buffers: count 16-bit units into at most `cap` bytes.
  int32_t ConvertToUTF8(const uint16_t* in, size_t count, char* out, size_t cap, size_t& cbOut);
  bool IsValid() const override { return m_bValid; }
  bool Finish() override;

 private:
  int32_t Fail();
  std::string m_out;
  bool m_bValid = false;
  bool m_bHasOddByte = false;
  unsigned char m_oddByte = 0;
  bool m_bHasHigh = false;
  uint16_t m_high = 0;
};

class CQVEncodeUTF16BE : public CQVEncode {
 public:
  explicit CQVEncodeUTF16BE(size_t capacity);
  int32_t ConvertToUTF8(const void* in, size_t cb, const char*& out, size_t& cbOut) override;
  bool IsValid() const override { return m_bValid && m_inner.IsValid(); }
  bool Finish() override;

 private:
  std::string m_swap;
  CQVEncodeUTF16LE m_inner;
  bool m_bValid = false;
  bool m_bHasOddByte = false;
  unsigned char m_oddByte = 0;
};

// Line ends of written text.
class ENDL : public CQVConst<ENDL> {
 public:
  static const ENDL CRLF;
  static const ENDL CR;
  static const ENDL LF;
  static constexpr const char* m_szLabel = "End of line";
  static const ENDL* const m_pAEndl[3];
  static const ENDL& GetDefault() { return CRLF; }
  static const ENDL& GetFromID(uint32_t id) { return id > 2 ? LF : *m_pAEndl[id]; }
  static const char* GetLabel() { return m_szLabel; }
  const char* GetText() const { return m_szText; }
  size_t GetLength() const { return m_cchText; }
  // Writes this line end itself, whatever the stream's own, and leaves no
  // line end pending.
  std::ostream& WriteTo(std::ostream& os) const;

 private:
  ENDL(const char* cd, const char* label, const char* text);
  const char* m_szText;
  size_t m_cchText;
};

// Indices of the per-stream word slots the writers use.
class osflag {
 public:
  static const osflag needendl;
  static const osflag indentlevel;
  static const osflag indentw;
  static const osflag myendl;
  operator int() const { return m_nIndex; }

 private:
  osflag();
  int m_nIndex;
};

struct tagSetNeedEndl {
  int32_t m_nValue;
};
struct tagSetIndentW {
  int32_t m_nWidth;
};
struct tagWriteEndl {
  int32_t m_nCount;  // -1: as many as are pending
  const ENDL& m_endl;
};

// Which line end a stream writes (kept in its osflag::myendl slot).
void SetStreamEndl(std::ios_base& os, const ENDL& e);

std::ostream& myendl(std::ostream& os);
std::ostream& needendl(std::ostream& os);
std::ostream& clear_needendl(std::ostream& os);
std::ostream& incrementidentlevel(std::ostream& os);
std::ostream& decrementidentlevel(std::ostream& os);
std::ostream& indent(std::ostream& os);
std::ostream& operator<<(std::ostream& os, const tagSetNeedEndl& v);
std::ostream& operator<<(std::ostream& os, const tagSetIndentW& v);
std::ostream& operator<<(std::ostream& os, const tagWriteEndl& v);

using u16ostream = std::basic_ostream<char16_t>;
u16ostream& myendl(u16ostream& os);
u16ostream& needendl(u16ostream& os);
u16ostream& clear_needendl(u16ostream& os);
u16ostream& incrementidentlevel(u16ostream& os);
u16ostream& decrementidentlevel(u16ostream& os);
u16ostream& indent(u16ostream& os);
u16ostream& operator<<(u16ostream& os, const tagSetNeedEndl& v);
u16ostream& operator<<(u16ostream& os, const tagSetIndentW& v);
u16ostream& operator<<(u16ostream& os, const tagWriteEndl& v);
// Narrow (ASCII or UTF-8) text onto a 16-bit stream.
void QVWriteWide(u16ostream& os, std::string_view text);
