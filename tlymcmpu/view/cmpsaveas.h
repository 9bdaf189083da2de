// Saving and copying a comparison's results from its view: the option
// objects the writers get are built here from the user's request and the
// stored options, so that a copy to the clipboard and a save to a file run
// the same way.
//
// Default file names come from node and data-source names, which anybody
// who can edit the workspace chooses: they are made safe before a dialog
// shows them. Saved cell values that the user asks to open go to the
// desktop's opener only when they are documents (never programs).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class COstrelCmpBase;
class DBMSTYPE;
class ENCODING;
class IOstrelSaveAsJSON;
class IOstrelSaveAsSQL;
class IOstrelSaveAsText;
class IOstrelSaveAsXML;
class SAVEAS_FORMAT;
class SAVEAS_SQL;
struct tagSaveAsHTML;
struct tagSaveAsTextParam;

// What save and copy as need of the comparison view.
class IOstrelCmpSaveHost {
 public:
  virtual ~IOstrelCmpSaveHost() = default;
  virtual COstrelCmpBase* GetCmpBase() = 0;
  // The side whose list sent the request.
  virtual int GetRequestSide(const tagSaveAsTextParam& request) = 0;
  // A list row as the engine's item id; a list column as the side's
  // result-set column (-1: none).
  virtual uint64_t GetItemID(int side, int row) = 0;
  virtual int32_t GetResultSetCol(int side, int col) = 0;
  // The writers of the engine (null: the format cannot be written).
  virtual IOstrelSaveAsText* GetTextWriter() = 0;
  virtual IOstrelSaveAsJSON* GetJSONWriter() = 0;
  virtual IOstrelSaveAsXML* GetXMLWriter() = 0;
  virtual IOstrelSaveAsSQL* GetSQLWriter() = 0;
  // About the side's connection.
  virtual const DBMSTYPE& GetDBMSType(int side) = 0;
  // Its schema term is not empty and schemas qualify names in data statements.
  virtual bool IsSchemaUsableInDML(int side) = 0;
  virtual bool CanQuoteIdentifiers(int side) = 0;
  // The side's table as SQL statements name it.
  virtual std::string GetSQLTableName(int side) = 0;
  // The where-clause columns of the side (where-clause key NONE).
  virtual std::vector<uint32_t> GetWhereClauseCols(int side) = 0;
  virtual void ClearLogTask() = 0;
  virtual void CopyToClipboard(const std::string& text) = 0;
  // The column settings view titles its dialog otherwise.
  virtual bool IsSettings() const { return false; }
};

class COstrelCmpViewSaveAs {
 public:
  static constexpr uint32_t FLAG_SIDE1 = 4;
  static constexpr uint32_t FLAG_COPY = 32;
  static constexpr uint32_t FLAG_SCHEMA_PREFIX = 0x20000;
  static constexpr uint32_t FLAG_ONE_LINE = 0x40000;
  static constexpr uint32_t FLAG_TRIM_ZEROS = 0x80000;
  // Save Comparison As and the column settings view's Save Settings As.
  static constexpr int ID_SAVE_CMPRSN_AS = 1331;
  static constexpr const char* HTML_FILTER = "comparison with details (*.html)|*.html|";
  static constexpr const char* HTML_EXT = "html";

  // The encoding of the option's code; an empty or unknown code is UTF-8.
  static const ENCODING& GetEncoding(const std::string& code);
  // The writers' flags of a side's rows, for a copy or a file.
  static uint32_t GetFlags(int side, bool copy) { return (side & 1 ? FLAG_SIDE1 : 0) | (copy ? FLAG_COPY : 0); }
  // A file name made of outside names: every character that cannot be in a
  // file name, "/" included, becomes '_', and so do names that mean a folder
  // ("." and "..") and a leading '-' (read as an option by programs).
  static std::string MakeFileName(const std::string& name);
  // Whether a saved cell file may be handed to the desktop's opener: only a
  // document, never an executable, script or launcher.
  static bool AllowOpenSavedFile(const std::string& path);
  // Opens the saved files that are documents with the opener (the
  // desktop's by default); the number opened.
  static size_t OpenSavedFiles(const std::vector<std::string>& files,
                               const std::function<int32_t(const std::string&)>& opener = {});
  // The dialog title of Save Comparison As (or Save Settings As), without
  // dots and ampersands; the command's text with its shortcut.
  static std::string GetSaveCmprsnAsTitle(bool settings);
  static std::string GetSaveCmprsnAsText(bool settings);
  // The HTML options of the stored option values: flags 1 vertical and 2
  // horizontal lines, 4 sparse detail; all items.
  static uint32_t GetHTMLFlags();
  // The HTML options of a Save Comparison As into the file: those flags, all items.
  static tagSaveAsHTML MakeSaveAsHTML(const std::string& file);
  // Remembers the folder of a chosen file as "CmprsnSaveAsPath".
  static void RememberFolder(const std::string& file);
  static std::string GetFolder();

  // The rows and columns of a request as engine items and result-set columns.
  static void MapRequest(IOstrelCmpSaveHost& host, const tagSaveAsTextParam& request, int side,
                         std::vector<uint64_t>& items, std::vector<uint32_t>& columns);
  // The SQL options of a request: flags, and every stored SQL option.
  static uint32_t GetSQLFlags(IOstrelCmpSaveHost& host, int side, bool copy, bool qualify);
  static void SetSQLOptions(IOstrelCmpSaveHost& host, int side, SAVEAS_SQL& options);
  // Whether a format asks for the where-clause columns (always for deletes
  // and updates; for inserts only when trimming follows them).
  static bool NeedsWhereClauseCols(const SAVEAS_FORMAT& format, const std::string& rtrimCode);

  // Saves (file name given) or copies (none: the text goes to the
  // clipboard) a request: the writer's result, -1 when nothing was done.
  static int32_t SaveOrCopyTextAs(IOstrelCmpSaveHost& host, const tagSaveAsTextParam& request);
};
