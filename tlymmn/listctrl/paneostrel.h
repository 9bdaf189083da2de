// What every pane that shows cells answers to the services, commands and
// the clipboard and save code: its current cell, cell texts, labels and
// result-set columns. It also writes one cell's value to a file and opens
// such files with the desktop's opener.
//
// Cell files live in a private folder (mode 0700, made once per process
// under the program's own temporary folder). Each file gets a name of its
// own, made from the column label with every character that could leave the
// folder or confuse a program replaced, and the row, so that opening several
// rows never writes one file over another before its viewer has read it.
// Files are created new (never through an existing file or link), readable
// by their owner only, never executable; a cell is opened only as a
// document, by its path as the opener's one argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GETTEXT;
struct tagBoundColAttr;
struct tagTitleInfo;

class IPaneOstrel {
 public:
  virtual ~IPaneOstrel() = default;

  virtual bool AllowSaveAs(int32_t row, int32_t col) { return row >= 0 && col >= 0; }
  virtual bool AllowSaveRowsAs() { return false; }
  virtual bool AllowSaveTextSelectionAs() { return false; }
  virtual int32_t GetCurrentItem() { return -1; }
  virtual int32_t GetCurrentSubItem() { return -1; }
  virtual const char* GetDisplayText(int32_t row, int32_t col, GETTEXT& text, uint32_t flags) = 0;
  virtual int32_t GetSubItemResultSetCol(int32_t) { return -1; }
  virtual void GetTitleInfo(tagTitleInfo&) {}
  // The pane's window, as a toolkit window pointer.
  virtual void* GetWnd() { return nullptr; }
  virtual const tagBoundColAttr* GetResultSetBCA(uint32_t) { return nullptr; }
  // A cell's default file name: its column label; the pane's name for a
  // negative column.
  virtual const char* GetSaveAsFileName(int32_t row, int32_t col, std::string& name, uint32_t flags);
  virtual const char* GetSaveAsFileName(std::string& name) = 0;
  // "txt", or nothing for a column of binary data.
  virtual const char* GetSubItemDfltExt(int32_t col, std::string& ext);
  virtual const char* GetSubItemLabel(int32_t, std::string& label) {
    label.clear();
    return label.c_str();
  }
  virtual bool HasRowSelection() { return false; }
  virtual bool HasRowFiltered() { return false; }
  virtual bool HasTextSelectionApplicableForSaveAs() { return false; }
  virtual bool HasTextSelectionApplicableForOpenItem() { return false; }
  virtual void GetSelectedText(std::vector<int32_t>& rows, std::vector<int32_t>& cols) {
    rows.clear();
    cols.clear();
  }
  // Writes a rendered cell to a new file; 0, or -1 (reported).
  virtual int32_t SaveItemData(int32_t row, int32_t col, const GETTEXT& value, const char* file, bool binary);
  virtual int32_t SaveItemData(std::vector<int32_t> rows, int32_t col, const char* file) { return -1; }
  virtual void SaveTextSelectionAs() {}
  virtual void SaveRowsAs(bool) {}
  virtual void SaveSelectedRowsAs() {}
  // Opens a written cell file; 0, or -1 when refused or not started. The
  // pane opens through the desktop's opener.
  virtual int32_t OpenFile(const std::string& path);

  size_t GetResultSetCol(std::vector<uint32_t>& out, const std::vector<int32_t>& cols);
  bool IsForceBinary(int32_t col);
  // A new name in the private folder for the cell; empty for a negative row
  // or column or when no folder can be had.
  const char* GetTempFileNameA(int32_t row, int32_t col, std::string& path);
  // Renders the cell and writes it to a new temporary file; 0, or -1.
  int32_t SaveItemData(int32_t row, int32_t col, std::string& path, bool binary);
  int32_t OpenItemData(int32_t row, int32_t col, std::string& path);
  // Asks first when more than 10 of the rows may be opened; returns how many
  // were opened.
  int32_t OpenItemData(const std::vector<int32_t>& rows, int32_t col);

  // The folder of this process's cell files, made on first use; empty when
  // it cannot be made (reported).
  static const std::string& GetCellFileFolder();
  // A label made safe as one file name: no separators, no control
  // characters, no leading dots, at most 64 bytes of UTF-8; "cell" when
  // nothing is left.
  static std::string CleanFileName(const std::string& label);
  // Extensions that name a program, a script or a launcher: never given to
  // a cell file.
  static bool IsProgramExtension(const std::string& ext);
};
