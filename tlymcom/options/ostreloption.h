// The user options every library needs, read once from the settings profile,
// kept in memory and written back by the setters; plus generic reads and
// writes of the profile by option group and the key names that callers share.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/profile.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/vocab/ostrelcolor.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymrdo/base/inlinetype.h"

inline constexpr const char* PATH_SEP = " > ";
inline constexpr const char* UNIQUE_DIF_PRE = " u";

// Profile keys.
inline constexpr const char* RS_OPTION = "Options";
inline constexpr const char* RK_SHOW_NULL = "ShowNull";
inline constexpr const char* RK_TITLE_GRAY_TEXT = "TitleGrayText";
inline constexpr const char* RK_SHOW_TITLE_DBMS_ICON = "TitleDBMSIcon";
inline constexpr const char* RK_SHOW_TITLE_LOGINID_ICON = "TitleLoginIDIcon";
inline constexpr const char* RK_TITLE_ITEM_ICON = "TitleItemIcon";
inline constexpr const char* RK_MSGTOOLBAR_COUNTER_LABEL = "MsgTBCounterLabel";
inline constexpr const char* RK_LINEWRAP = "LineWrap";
inline constexpr const char* RK_LINENUMBERS = "LineNumbers";
inline constexpr const char* RK_VIEW_WHITESPACE = "ViewWhiteSpace";
inline constexpr const char* RK_VIEW_LINEENDS = "ViewLineEnds";
inline constexpr const char* RK_LOGIN_TIMEOUT = "LoginTimeout";
inline constexpr const char* RS_SHOW_TITLE = "ShowTitle";
inline constexpr const char* RS_TITLE_SIDE_BY_SIDE = "TitleSideBySide";
inline constexpr const char* SYNCID_STRING_TEXT = "TEXT";
inline constexpr const char* SYNCID_STRING_NON_DUAL = "NONDUAL";
inline constexpr const char* SYNCID_STRING_GLOBAL = "GLOBAL";
inline constexpr const char* RS_CHECK_FOR_UPDATE = "CheckForUpdates";
inline constexpr const char* RE_CHECK_FOR_UPDATE_STATE = "Enable";
inline constexpr const char* RE_FREQUENCY = "Frequency";
inline constexpr const char* RK_MACHINE_CHECK_FOR_UPDATE = "Software\\Morvell\\Tallymatch\\CheckForUpdates";
inline constexpr const char* RS_DISPLAYTYPE = "DisplayType";
inline constexpr const char* RS_SYNCFOLDER_DATA = "SyncFolderData";
inline constexpr const char* RS_GENFOLDERSYNCSCRIPT_DATA = "GenFolderSyncScriptData";
inline constexpr const char* RE_TARGETDO = "TargetDo";
inline constexpr const char* RE_SAVEAS_PATH = "SaveAsPath";
inline constexpr const char* RE_SAVEAS_TEXT_FILTER_FMTCD = "SaveAsTextFilterFmtCD";
inline constexpr const char* RE_CMPRSN_SAVEAS_PATH = "CmprsnSaveAsPath";
inline constexpr const char* RE_SAVEAS_ENCODING = "Encoding";
inline constexpr const char* RE_SAVEAS_ENDL = "EndOfLine";
inline constexpr const char* RE_SAVEAS_INS_FILTER_FMTCD = "SaveAsInsFilterFmtCD";
inline constexpr const char* RE_SAVEAS_PATH_UPDATES[4] = {"SaveUpdatesDel", "SaveUpdatesIns", "SaveUpdatesUpd",
                                                          "SaveUpdatesAll"};
inline constexpr const char* RE_SAS_STMTSEP = "StmtSep";
inline constexpr const char* RE_SAS_ENDL = "EndOfLine";
inline constexpr const char* RE_SAS_ONE_LINE_PER_STMT = "SaveAsSQLSQLOneLinePerStmt";
inline constexpr const char* RE_SAS_RTRIM_ZERO = "RTrimZero";
inline constexpr const char* RE_SAS_SCHEM_PREFIX = "SaveAsSQLSchemPrefix";
inline constexpr const char* RE_SAS_COMMENTSTYLE = "CommentStyle";
inline constexpr const char* RE_SAS_DTMLITERAL = "DtmLiteral";
inline constexpr const char* RE_SAS_RTRIM_SPACE = "RTrimSpace";
inline constexpr const char* RE_SAS_NILL_IS_NULL = "NillIsNull";
inline constexpr const char* RE_SAS_ZERO_IS_NULL = "ZeroIsNull";
inline constexpr const char* RE_SAS_INSERT_NULLS = "InsertNulls";
inline constexpr const char* RE_SAS_QUOTE_IDENTIFIER = "SaveAsSQLQuoteIdentifier";
inline constexpr const char* RE_SAS_IDENTIFIER_CASE = "SaveAsSQLIdentifierCase";
inline constexpr const char* RE_SAS_FK_CONSTRAINT = "FKConstraint";
inline constexpr const char* RE_STO_TABLE_CREATE = "TableCreate";
inline constexpr const char* RE_STO_PRIMARY_KEY = "PK";
inline constexpr const char* RE_STO_ALTERNATE_KEY = "AK";
inline constexpr const char* RE_STO_INDEX = "Index";
inline constexpr const char* RE_STO_FOREIGN_KEY = "FK";
inline constexpr const char* RE_STO_TABLE_CHECK_KEY = "TableCheck";
inline constexpr const char* RE_STO_COLUMN_CHECK_KEY = "ColumnCheck";
inline constexpr const char* RE_STO_TRIGGER = "Trigger";
inline constexpr const char* RE_STO_TABLE_DROP_CLAUSE = "TableDropClause";

class COstrelOption {
 public:
  static constexpr uint32_t MSG_PANE_MAX_SIZE_DFLT = 5000;
  static constexpr uint32_t DFLT_SAVE_AS_HTML_MAX_CHAR_PER_ITEM = 1024;
  static constexpr uint32_t DFLT_SAVE_AS_HTML_ROW_PER_PAGE_DETAIL = 20;
  static constexpr int32_t CHECK_FOR_UPDATE_FREQUENCY_DFLT = 7;
  static constexpr bool SAS_RTRIM_ZERO_DFLT = true;
  static constexpr bool SAS_ONE_LINE_PER_STMT_DFLT = false;
  static constexpr const char* SAVEAS_NAME_SEP = ".";
  static constexpr const char* SAVEAS_NAME_SEP_UNDERSCORE = "_";
  static constexpr const char* SAVEAS_COLUMN_NAME_SEP = "#";
  static constexpr uint32_t MRU_MAX = 16;
  static constexpr uint32_t MRU_DFLT = 10;
  // The longest login time-out the options dialog takes, in seconds.
  static constexpr uint32_t LOGIN_TIMEOUT_MAX = 3600;

  // The options of the application's profile (the command line's -p).
  static COstrelOption& Get();

  COstrelOption(const COstrelOption&) = delete;
  COstrelOption& operator=(const COstrelOption&) = delete;
  virtual ~COstrelOption() = default;

  static uint32_t GetKeepRowLimitSameDflt() { return 100; }
  static uint32_t GetCloseUnusedMinuteDflt() { return 10; }
  static uint32_t GetLimitConnectionsMaxDflt() { return 10; }
  static QVCOLORREF GetHotLightColor() { return QVRGB(255, 96, 96); }
  // The widest a fitted column of a comparison list grows, in pixels at the
  // DPI given (300 at 96 DPI).
  static int32_t GetMaxColumnWidth(int dpi = 96) { return 300 * dpi / 96; }
  // The platform's lists draw their scroll bars themselves: every list may
  // give one up.
  static bool IsComctrl60OrLater() { return true; }
  // The inline mode of a comparison that sets none and inherits none.
  static const INLINETYPE& GetInlineTypeDflt() { return INLINETYPE::No; }
  // Gives every pen and colour of the set its default.
  void ResetColor(tagOstrelColor& colors) const { colors.Reset(); }

  // Generic profile access: "Options", a group's section, or any section.
  // A switch reads true only when the stored number is exactly 1.
  bool RestoreOption(const char* key, bool dflt) const { return RestoreSwitch(RS_OPTION, key, dflt); }
  uint32_t RestoreOption(const char* key, int32_t dflt) const { return uint32_t(Int(RS_OPTION, key, dflt)); }
  std::string RestoreOption(const char* key, const std::string& dflt) const { return Str(RS_OPTION, key, dflt); }
  void SaveOption(const char* key, bool v) { SaveSwitch(RS_OPTION, key, v); }
  void SaveOption(const char* key, uint32_t v) { m_profile.WriteInt(RS_OPTION, key, int32_t(v)); }
  void SaveOption(const char* key, const std::string& v) { m_profile.WriteString(RS_OPTION, key, v); }

  static std::string GetSection(const OPTIONGROUP& group);
  bool RestoreOption(const OPTIONGROUP& g, const char* key, bool dflt) const { return RestoreSwitch(GetSection(g), key, dflt); }
  int32_t RestoreOption(const OPTIONGROUP& g, const char* key, int32_t dflt) const { return Int(GetSection(g), key, dflt); }
  std::string RestoreOption(const OPTIONGROUP& g, const char* key, const std::string& dflt) const {
    return Str(GetSection(g), key, dflt);
  }
  void SaveOption(const OPTIONGROUP& g, const char* key, bool v) { SaveSwitch(GetSection(g), key, v); }
  void SaveOption(const OPTIONGROUP& g, const char* key, int32_t v) { m_profile.WriteInt(GetSection(g), key, v); }
  void SaveOption(const OPTIONGROUP& g, const char* key, const std::string& v) {
    m_profile.WriteString(GetSection(g), key, v);
  }
  void ClearOption(const OPTIONGROUP& g, const char* key) { m_profile.DeleteValue(GetSection(g), key); }

  bool RestoreSwitch(const std::string& section, const char* key, bool dflt) const {
    return Int(section, key, dflt ? 1 : 0) == 1;
  }
  void SaveSwitch(const std::string& section, const char* key, bool v) { m_profile.WriteInt(section, key, v ? 1 : 0); }
  void SaveInt(const std::string& section, const char* key, int32_t v) { m_profile.WriteInt(section, key, v); }
  int32_t Int(const std::string& section, const char* key, int32_t dflt) const {
    return m_profile.GetInt(section, key, dflt);
  }
  std::string Str(const std::string& section, const char* key, const std::string& dflt) const {
    return m_profile.GetString(section, key, dflt);
  }
  void ClearOption(const std::string& section, const char* key) { m_profile.DeleteValue(section, key); }

  // Cached options.
  const tagOstrelColor& GetColor() const { return m_color; }
  const INHERIT_FORMAT& GetInheritFormat() const { return *m_pInheritFormat; }
  uint32_t GetMsgPaneMaxSizeK() const { return m_nMsgPaneMaxSizeK; }
  // In bytes, computed in 64 bits: a size near the 32-bit limit in KB does
  // not wrap around.
  uint64_t GetMsgPaneMaxSize() const;
  bool IsFillSubItemRect() const { return true; }
  bool IsShowNull() const { return m_bShowNull; }
  int32_t GetHatchStyleMissingCol() const { return m_nHatchMissingCol; }
  int32_t GetHatchStyleMissingRow() const { return m_nHatchMissingRow; }
  bool IsHatchMissingCol() const { return m_nHatchMissingCol >= 0; }
  bool IsHatchMissingRow() const { return m_nHatchMissingRow >= 0; }
  bool GetGridLineHorizontal() const { return m_bGridH; }
  bool GetGridLineVertical() const { return m_bGridV; }
  bool GetSchemCmpObjSchemDif() const { return m_bSchemDif; }
  bool GetSchemCmpObjSchemSame() const { return m_bSchemSame; }
  bool GetSchemCmpObjNew() const { return m_bSchemNew; }
  bool GetTitleGrayText() const { return m_bTitleGray; }
  bool GetShowTitleDBMSIcon() const { return m_bTitleDBMS; }
  bool GetShowTitleLoginIDIcon() const { return m_bTitleLogin; }
  bool GetTitleItemIcon() const { return m_bTitleItem; }
  bool GetMsgTBCounterLabel() const { return m_bCounterLabel; }
  bool GetSaveAsHTMLSparseDataDetail() const { return m_bSparse; }
  uint32_t GetSaveAsHTMLMaxCharPerItem() const { return m_nMaxChar; }
  uint32_t GetSaveAsHTMLRowPerPage() const { return m_nRowsPerPage; }

  void SetShowNull(bool v);
  void SetMsgPaneMaxSizeK(uint32_t v);
  void SetHatchStylePlaceHolderCol(int32_t v);
  void SetHatchStyleMissingRow(int32_t v);
  void SetGridLineHorizontal(bool v);
  void SetGridLineVertical(bool v);
  void SetSchemCmpObjSchemDif(bool v);
  void SetSchemCmpObjSchemSame(bool v);
  void SetSchemCmpObjNew(bool v);
  void SetTitleGrayText(bool v);
  void SetShowTitleDBMSIcon(bool v);
  void SetShowTitleLoginIDIcon(bool v);
  void SetTitleItemIcon(bool v);
  void SetMsgTBCounterLabel(bool v);
  void SetSaveAsHTMLSparseDataDetail(bool v);
  void SetSaveAsHTMLMaxCharPerItem(uint32_t v);
  void SetSaveAsHTMLRowPerPageDetail(uint32_t v);
  bool SetInheritFormat(const INHERIT_FORMAT& f);

  // Per view kind.
  bool GetLineWrap(const SYNCID_ANC& v);
  void SetLineWrap(const SYNCID_ANC& v, bool on);
  bool GetLineNumbers(const SYNCID_ANC& v);
  void SetLineNumbers(const SYNCID_ANC& v, bool on);
  bool GetViewWhiteSpace(const SYNCID_ANC& v);
  void SetViewWhiteSpace(const SYNCID_ANC& v, bool on);
  const char* GetViewLineEndsCD(const SYNCID_ANC& v) const { return v.GetViewWhiteSpaceCD(); }
  bool GetViewLineEnds(const SYNCID_ANC& v);
  void SetViewLineEnds(const SYNCID_ANC& v, bool on);
  int32_t GetShowTitle(const SYNCID_ANC& v);
  // Choosing the mode in force again turns titles off (0).
  void SetShowTitle(const SYNCID_ANC& v, uint32_t mode);
  bool GetTitleSideBySide(const SYNCID_ANC& v);
  void SetTitleSideBySide(const SYNCID_ANC& v, bool on);

  // Computed answers.
  bool GetSaveAsHTMLLineHorizontal() const { return HtmlLine(0, m_bGridH); }
  bool GetSaveAsHTMLLineVertical() const { return HtmlLine(1, m_bGridV); }
  uint32_t GetMRUReopenLastClosedDBMSSize() const { return GetMRUSize(OPTIONGROUP_Environment::SIZE_MRU_DBMS_CMP_CLOSED); }
  // A recent-items list size of the Environment group, at most 16.
  uint32_t GetMRUSize(const char* key) const;
  // A private folder for temporary files under TEMP, TMP or TMPDIR (else /tmp):
  // created with mode 0700 and refused unless it is a real folder of this user that
  // no one else can reach. Null on failure, with the reason in the message hub.
  const char* GetTempPathA(std::string& out) const;
  tagPenAttr& GetObjectIgnoreColor(tagPenAttr& pen) const;
  // Lines a tooltip may hold on a work area of this height with this font
  // cell height: a quarter (plus one) for the short form, even, 10 to 50;
  // 10 when either is unknown (0).
  static uint32_t TooltipMaxLineCount(uint32_t workAreaHeight, uint32_t cellHeight, bool longForm);
  // The same for the window's monitor and font, measured once per form for
  // the process (10 where the window cannot be measured, not kept).
  uint32_t GetTooltipMaxLineCount(const wxWindow* window, bool longForm);
  // The solid brushes of markers that can be selected and hovered: grey
  // (the active caption's colour), black (the window text's) and hot-light.
  static QVCOLORREF GetGrayBrush() { return QVGetSysActiveCaptionColor(); }
  static QVCOLORREF GetBlackBrush() { return QVGetSysWindowTextColor(); }
  static QVCOLORREF GetHotLightBrush() { return GetHotLightColor(); }
  // Grey when not selected, else hot-light when hot, else black.
  static QVCOLORREF GetBrush(bool selected, bool hot) {
    return !selected ? GetGrayBrush() : hot ? GetHotLightBrush() : GetBlackBrush();
  }
  // Seconds a connect waits for a server that does not answer, from the
  // profile (0: as long as the driver waits); what is stored below 0 reads
  // as the default. Apply hands it to every later connect of the process.
  uint32_t GetLoginTimeout() const;
  void SetLoginTimeout(uint32_t seconds);
  void ApplyLoginTimeout() const;
  // The machine-wide switch of the automatic update check; on unless it is
  // stored as 0. Read once.
  bool IsEnableAutoCheckForUpdate();

 protected:
  explicit COstrelOption(plt::Profile& profile);

 private:
  bool HtmlLine(int i, bool grid) const;
  bool ViewSwitch(std::map<std::string, bool>& cache, const char* section, const char* key, bool dflt);
  void SetViewSwitch(std::map<std::string, bool>& cache, const char* section, const char* key, bool on);
  static const char* ShowTitleKey(const SYNCID_ANC& v);

  plt::Profile& m_profile;
  std::map<std::string, int32_t> m_mapShowTitle;
  std::map<std::string, bool> m_mapTitleSideBySide;
  tagOstrelColor m_color;
  uint32_t m_nMsgPaneMaxSizeK = MSG_PANE_MAX_SIZE_DFLT;
  bool m_bShowNull = true;
  int32_t m_nHatchMissingCol = 16;
  int32_t m_nHatchMissingRow = 52;
  bool m_bGridH = false, m_bGridV = true;
  bool m_bTitleGray = true, m_bTitleDBMS = true, m_bTitleLogin = true, m_bTitleItem = true, m_bCounterLabel = true;
  bool m_bSchemDif = true, m_bSchemSame = false, m_bSchemNew = true;
  const INHERIT_FORMAT* m_pInheritFormat = &INHERIT_FORMAT::Long;
  bool m_bSparse = true;
  uint32_t m_nMaxChar = DFLT_SAVE_AS_HTML_MAX_CHAR_PER_ITEM;
  uint32_t m_nRowsPerPage = DFLT_SAVE_AS_HTML_ROW_PER_PAGE_DETAIL;
  int32_t m_nCheckForUpdate = -1;
  // GetTooltipMaxLineCount's answers by form (short, long); 0 until measured.
  std::atomic<uint32_t> m_nTooltipMaxLines[2] = {0, 0};
  std::map<std::string, bool> m_mapLineWrap, m_mapLineNumbers, m_mapWhiteSpace, m_mapLineEnds;
};

// The display text of an inherited value in the current inherit format.
const char* FormatInherit(std::string& out, const char* value);
// The same into a buffer of the calling thread, valid until its next call.
const char* FormatInherit(const char* value);
