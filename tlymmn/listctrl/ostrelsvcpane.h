// The service that gives any pane of cells its file commands through the
// pane's interface: opening a cell (or the selected cells of one column)
// with the desktop's program for its type or with a program the user
// chooses, the open-with submenu, Save As of a cell, of a text selection or
// of a column's selected cells as separate documents, and the rows commands.
// Every cell opened goes through the pane's temporary files: a private
// folder, a file of its own per row, never a type a desktop would run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IPaneOstrel;
class wxMenu;
class wxUpdateUIEvent;

class COstrelSvcPane {
 public:
  static constexpr int ID_FILE_OPEN_ITEM = 1234, ID_FILE_OPEN_CHOOSE = 1350, ID_FILE_OPEN_CHOOSE_ALT = 1351,
                       ID_FILE_SAVE_AS = 57604, ID_SAVE_ROWS_AS = 1409;
  // More rows than this ask before they are opened.
  static constexpr size_t OPEN_ASK_ABOVE = 10;

  explicit COstrelSvcPane(IPaneOstrel* pane) : m_pPane(pane) {}
  COstrelSvcPane(const COstrelSvcPane&) = default;
  virtual ~COstrelSvcPane() = default;
  IPaneOstrel* GetPane() const { return m_pPane; }

  // ---- commands and their updates (popup: the menu is a context menu,
  // whose texts carry no shortcut) ------------------------------------------
  void OnFileOpenItem();
  void OnUpdateFileOpenItem(wxUpdateUIEvent& e, bool popup);
  void OnUpdateOpenItemSubMenu(wxUpdateUIEvent& e, wxMenu* submenu);
  void OnFileOpenChoose();
  void OnUpdateFileOpenChoose(wxUpdateUIEvent& e, bool popup);
  void OnFileSaveAs();
  void OnUpdateFileSaveAs(wxUpdateUIEvent& e, bool popup);
  void OnSaveRowsAs(bool filtered);
  void OnUpdateSaveRowsAs(wxUpdateUIEvent& e);
  void OnSaveSelectedRowsAs();
  virtual void RebuildOpenItemMenu(wxMenu* menu);

  // ---- the current cell, without a dialog (editor panes) ------------------
  int32_t GetCurrentItem() const;
  int32_t GetCurrentSubItem() const;
  // The pane can save its current cell.
  bool AllowSaveAs();
  bool OnUpdateFileSaveAs() { return AllowSaveAs(); }
  bool OnUpdateFileOpenItem() { return AllowSaveAs(); }
  bool OnUpdateFileOpenChoose() { return AllowSaveAs(); }
  // Save As of the current cell into the file: 0, or -1 (reported).
  int32_t OnFileSaveAs(const std::string& file);
  // Writes the current cell to a cell file of the pane's temporary files and
  // names it in `path`: 0, or -1.
  int32_t OnFileOpenItem(std::string& path);

  // The rows and the column the open commands take: the text selection's
  // rows and first column when it applies to opening, else the current cell;
  // no rows and -1 when there is none.
  void GetEffectiveOpenItem(std::vector<int32_t>& rows, int32_t& col);
  bool AllowSaveAs(const std::vector<int32_t>& rows, int32_t col);
  // The folder a folder dialog starts in: the stored "SaveAsPath" while it
  // is a folder, else empty.
  static std::string BrowseForWorkFolderCallBackProc();

  // The file types of a cell's save dialog, in the dialog's filter form,
  // and the index of the raw type (-1 when the cell has no data):
  // the column's own type (text cells whose extension is not "txt"), the
  // text type, the raw type, all files.
  static std::string GetSaveAsFileTypes(const std::string& ext, bool binary, bool hasData, bool wide,
                                        int32_t& rawIndex);
  // The menu texts of the file commands.
  static std::string GetOpenItemText(const std::string& ext, const std::string& app, bool popup);

 protected:
  // Shows the program chooser for a written cell file and opens it with the
  // program chosen: 0 opened, 1 cancelled, -1 failed. The program gets the
  // file as its one argument.
  virtual int32_t OpenWithChooser(const std::string& path);
  // Asks for a folder, starting in `initial`; empty when cancelled.
  virtual std::string ChooseFolder(const std::string& title, const std::string& initial);
  // Asks for a file to save to; false when cancelled.
  virtual bool ChooseSaveFile(const std::string& types, int32_t rawIndex, const std::string& ext,
                              const std::string& name, std::string& path, bool& raw);

  IPaneOstrel* m_pPane;
};
