/*
 * Loads the user options from the profile into memory once and serves them from there. The getters
 * of cached options cost no profile access, and their setters change the member and write the
 * profile in the same call. Switches per view kind are loaded at first use and kept in maps. A few
 * answers, such as the login time-out, list sizes and HTML lines, are read from the profile at
 * each call. The rest computes values from options or the system: the private temp folder, a
 * dimmed colour and the tooltip height.
 */
#include "tlymcom/options/ostreloption.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"

namespace {
// The one object of the process, on the application's profile.
class AppOption : public COstrelOption {
 public:
  // Exists because the constructor of COstrelOption is protected.
  AppOption() : COstrelOption(plt::AppProfile()) {}
};
}  // namespace

COstrelOption& COstrelOption::Get() {
  // Built by the first call, which also reads the options, so the profile must be ready by then.
  // Later writes that bypass the setters do not reach the cached members.
  static AppOption option;
  return option;
}

// Joins the parts with a backslash: the Environment group gives Options\Environment.
std::string COstrelOption::GetSection(const OPTIONGROUP& group) {
  return std::string(RS_OPTION) + "\\" + group.GetSection();
}

COstrelOption::COstrelOption(plt::Profile& profile) : m_profile(profile) {
  using E = OPTIONGROUP_Environment;
  using D = OPTIONGROUP_Display;
  using S = OPTIONGROUP_DisplayObjNameSchem;
  using H = OPTIONGROUP_SaveAsHTMLDetail;
  // The default is cast because an unsigned argument would fit the bool and the int32_t overload
  // equally well and not compile.
  m_nMsgPaneMaxSizeK = uint32_t(RestoreOption(OPTIONGROUP::Environment, E::MSG_PANE_MAX_SIZE,
                                              int32_t(MSG_PANE_MAX_SIZE_DFLT)));
  // Colours are not read from the profile; they start from their defaults.
  ResetColor(m_color);
  m_bShowNull = RestoreOption(RK_SHOW_NULL, true);
  // A negative stored style switches the hatching off, as IsHatchMissingCol and IsHatchMissingRow
  // test for it.
  m_nHatchMissingCol = RestoreOption(OPTIONGROUP::Display, D::HATCHSTYLE_MISSING_COL, int32_t(16));
  m_nHatchMissingRow = RestoreOption(OPTIONGROUP::Display, D::HATCHSTYLE_MISSING_ROW, int32_t(52));
  m_bGridH = RestoreOption(OPTIONGROUP::Display, D::GRIDLINE_HORIZONTAL, false);
  m_bGridV = RestoreOption(OPTIONGROUP::Display, D::GRIDLINE_VERTICAL, true);
  m_bSchemDif = RestoreOption(OPTIONGROUP::DisplayObjNameSchem, S::CMP_OBJ_SCHEM_DIF, true);
  m_bSchemSame = RestoreOption(OPTIONGROUP::DisplayObjNameSchem, S::CMP_OBJ_SCHEM_SAME, false);
  m_bSchemNew = RestoreOption(OPTIONGROUP::DisplayObjNameSchem, S::CMP_OBJ_NEW, true);
  m_bSparse = RestoreOption(OPTIONGROUP::SaveAsHTMLDetail, H::SPARSE_DATA, true);
  m_nMaxChar = uint32_t(RestoreOption(OPTIONGROUP::SaveAsHTMLDetail, H::MAX_CHAR_PER_ITEM,
                                      int32_t(DFLT_SAVE_AS_HTML_MAX_CHAR_PER_ITEM)));
  // A stored 0 counts as not set and becomes 1024.
  if (m_nMaxChar == 0) m_nMaxChar = DFLT_SAVE_AS_HTML_MAX_CHAR_PER_ITEM;
  m_nRowsPerPage = uint32_t(RestoreOption(OPTIONGROUP::SaveAsHTMLDetail, H::ROW_PER_PAGE,
                                          int32_t(DFLT_SAVE_AS_HTML_ROW_PER_PAGE_DETAIL)));
  m_bTitleGray = RestoreOption(RK_TITLE_GRAY_TEXT, true);
  m_bTitleDBMS = RestoreOption(RK_SHOW_TITLE_DBMS_ICON, true);
  m_bTitleLogin = RestoreOption(RK_SHOW_TITLE_LOGINID_ICON, true);
  m_bTitleItem = RestoreOption(RK_TITLE_ITEM_ICON, true);
  m_bCounterLabel = RestoreOption(RK_MSGTOOLBAR_COUNTER_LABEL, true);
  // The default must be a std::string: a bare literal would convert to bool and pick the switch
  // overload. An unknown code gives Long, so the pointer is never null.
  m_pInheritFormat = &INHERIT_FORMAT::GetFromCD(
      RestoreOption(OPTIONGROUP::DisplayMisc, OPTIONGROUP_DisplayMisc::INHERIT_FORMAT, std::string("IHFLONG")).c_str());
}

uint64_t COstrelOption::GetMsgPaneMaxSize() const {
  // The largest 32-bit number, stored as -1, is passed on unscaled. Other sizes are converted from
  // KB: 5000 gives 5120000 bytes.
  if (m_nMsgPaneMaxSizeK == 0xFFFFFFFFu) return 0xFFFFFFFFu;
  return uint64_t(m_nMsgPaneMaxSizeK) * 1024u;
}

uint32_t COstrelOption::GetLoginTimeout() const {
  // Read from the profile at each call, not cached.
  const int32_t seconds = Int(RS_OPTION, RK_LOGIN_TIMEOUT, int32_t(CQVTr::kLoginTimeoutDflt));
  return seconds < 0 ? CQVTr::kLoginTimeoutDflt : uint32_t(seconds);
}
void COstrelOption::SetLoginTimeout(uint32_t seconds) {
  // Save first: ApplyLoginTimeout reads the value back from the profile. A number above 2147483647
  // is stored as negative and so comes back as the default.
  SaveOption(RK_LOGIN_TIMEOUT, seconds);
  ApplyLoginTimeout();
}
void COstrelOption::ApplyLoginTimeout() const { CQVTr::SetLoginTimeout(GetLoginTimeout()); }

// Like the other setters of cached options, changes the member and then writes the profile, so
// getters see the new value at once.
void COstrelOption::SetShowNull(bool v) {
  m_bShowNull = v;
  SaveOption(RK_SHOW_NULL, v);
}
void COstrelOption::SetMsgPaneMaxSizeK(uint32_t v) {
  m_nMsgPaneMaxSizeK = v;
  SaveOption(OPTIONGROUP::Environment, OPTIONGROUP_Environment::MSG_PANE_MAX_SIZE, int32_t(v));
}
void COstrelOption::SetHatchStylePlaceHolderCol(int32_t v) {
  m_nHatchMissingCol = v;
  SaveOption(OPTIONGROUP::Display, OPTIONGROUP_Display::HATCHSTYLE_MISSING_COL, v);
}
void COstrelOption::SetHatchStyleMissingRow(int32_t v) {
  m_nHatchMissingRow = v;
  SaveOption(OPTIONGROUP::Display, OPTIONGROUP_Display::HATCHSTYLE_MISSING_ROW, v);
}
void COstrelOption::SetGridLineHorizontal(bool v) {
  m_bGridH = v;
  SaveOption(OPTIONGROUP::Display, OPTIONGROUP_Display::GRIDLINE_HORIZONTAL, v);
}
void COstrelOption::SetGridLineVertical(bool v) {
  m_bGridV = v;
  SaveOption(OPTIONGROUP::Display, OPTIONGROUP_Display::GRIDLINE_VERTICAL, v);
}
void COstrelOption::SetSchemCmpObjSchemDif(bool v) {
  m_bSchemDif = v;
  SaveOption(OPTIONGROUP::DisplayObjNameSchem, OPTIONGROUP_DisplayObjNameSchem::CMP_OBJ_SCHEM_DIF, v);
}
void COstrelOption::SetSchemCmpObjSchemSame(bool v) {
  m_bSchemSame = v;
  SaveOption(OPTIONGROUP::DisplayObjNameSchem, OPTIONGROUP_DisplayObjNameSchem::CMP_OBJ_SCHEM_SAME, v);
}
void COstrelOption::SetSchemCmpObjNew(bool v) {
  m_bSchemNew = v;
  SaveOption(OPTIONGROUP::DisplayObjNameSchem, OPTIONGROUP_DisplayObjNameSchem::CMP_OBJ_NEW, v);
}
void COstrelOption::SetTitleGrayText(bool v) {
  m_bTitleGray = v;
  SaveOption(RK_TITLE_GRAY_TEXT, v);
}
void COstrelOption::SetShowTitleDBMSIcon(bool v) {
  m_bTitleDBMS = v;
  SaveOption(RK_SHOW_TITLE_DBMS_ICON, v);
}
void COstrelOption::SetShowTitleLoginIDIcon(bool v) {
  m_bTitleLogin = v;
  SaveOption(RK_SHOW_TITLE_LOGINID_ICON, v);
}
void COstrelOption::SetTitleItemIcon(bool v) {
  m_bTitleItem = v;
  SaveOption(RK_TITLE_ITEM_ICON, v);
}
void COstrelOption::SetMsgTBCounterLabel(bool v) {
  m_bCounterLabel = v;
  SaveOption(RK_MSGTOOLBAR_COUNTER_LABEL, v);
}
void COstrelOption::SetSaveAsHTMLSparseDataDetail(bool v) {
  m_bSparse = v;
  SaveOption(OPTIONGROUP::SaveAsHTMLDetail, OPTIONGROUP_SaveAsHTMLDetail::SPARSE_DATA, v);
}
void COstrelOption::SetSaveAsHTMLMaxCharPerItem(uint32_t v) {
  // 0 asks for the default, and the replaced number is what gets stored, so memory and profile
  // agree.
  m_nMaxChar = v ? v : DFLT_SAVE_AS_HTML_MAX_CHAR_PER_ITEM;
  SaveOption(OPTIONGROUP::SaveAsHTMLDetail, OPTIONGROUP_SaveAsHTMLDetail::MAX_CHAR_PER_ITEM, int32_t(m_nMaxChar));
}
void COstrelOption::SetSaveAsHTMLRowPerPageDetail(uint32_t v) {
  m_nRowsPerPage = v ? v : DFLT_SAVE_AS_HTML_ROW_PER_PAGE_DETAIL;
  SaveOption(OPTIONGROUP::SaveAsHTMLDetail, OPTIONGROUP_SaveAsHTMLDetail::ROW_PER_PAGE, int32_t(m_nRowsPerPage));
}
bool COstrelOption::SetInheritFormat(const INHERIT_FORMAT& f) {
  // Choosing the format in force writes nothing and returns false; true tells the caller that
  // inherited values now read differently.
  if (f == *m_pInheritFormat) return false;
  m_pInheritFormat = &f;
  // Wrapped in std::string because a plain character pointer would pick the bool overload and
  // store a switch.
  SaveOption(OPTIONGROUP::DisplayMisc, OPTIONGROUP_DisplayMisc::INHERIT_FORMAT, std::string(f.GetCD()));
  return true;
}

// Answers from the cache, or reads the profile once and keeps the result, default included. The
// cache is searched by key alone, so each map must serve a single section.
bool COstrelOption::ViewSwitch(std::map<std::string, bool>& cache, const char* section, const char* key, bool dflt) {
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  bool v = RestoreSwitch(section, key, dflt);
  cache.emplace(key, v);
  return v;
}

// Updates the cache as well, otherwise ViewSwitch would go on returning the value it read earlier.
void COstrelOption::SetViewSwitch(std::map<std::string, bool>& cache, const char* section, const char* key, bool on) {
  cache[key] = on;
  SaveSwitch(section, key, on);
}

bool COstrelOption::GetLineWrap(const SYNCID_ANC& v) {
  // Messages and the two dual query views wrap unless the user turned it off; other kinds start
  // unwrapped.
  bool dflt = v == SYNCID_ANC::MSG || v == SYNCID_ANC::DUAL_QUERY || v == SYNCID_ANC::DUAL_WCL;
  return ViewSwitch(m_mapLineWrap, RK_LINEWRAP, v.GetCD(), dflt);
}
void COstrelOption::SetLineWrap(const SYNCID_ANC& v, bool on) { SetViewSwitch(m_mapLineWrap, RK_LINEWRAP, v.GetCD(), on); }
bool COstrelOption::GetLineNumbers(const SYNCID_ANC& v) {
  return ViewSwitch(m_mapLineNumbers, RK_LINENUMBERS, v.GetCD(), false);
}
void COstrelOption::SetLineNumbers(const SYNCID_ANC& v, bool on) {
  SetViewSwitch(m_mapLineNumbers, RK_LINENUMBERS, v.GetCD(), on);
}
// Views sharing a white-space code show white space by default.
bool COstrelOption::GetViewWhiteSpace(const SYNCID_ANC& v) {
  const char* ws = v.GetViewWhiteSpaceCD();
  return ViewSwitch(m_mapWhiteSpace, RK_VIEW_WHITESPACE, ws, ws != v.GetCD());
}
// The key is the white-space code, so a change made in one view holds for every view that shares
// the code.
void COstrelOption::SetViewWhiteSpace(const SYNCID_ANC& v, bool on) {
  SetViewSwitch(m_mapWhiteSpace, RK_VIEW_WHITESPACE, v.GetViewWhiteSpaceCD(), on);
}
// Uses the same key as white space but a section of its own, so the two switches are independent.
// Line ends start hidden in text views.
bool COstrelOption::GetViewLineEnds(const SYNCID_ANC& v) {
  return ViewSwitch(m_mapLineEnds, RK_VIEW_LINEENDS, v.GetViewWhiteSpaceCD(), !v.IsTextView());
}
void COstrelOption::SetViewLineEnds(const SYNCID_ANC& v, bool on) {
  SetViewSwitch(m_mapLineEnds, RK_VIEW_LINEENDS, v.GetViewWhiteSpaceCD(), on);
}

// The text test comes first, so a text view uses TEXT even if it is also non-dual. All views of a
// class share one stored title mode.
const char* COstrelOption::ShowTitleKey(const SYNCID_ANC& v) {
  return v.IsTextView() ? SYNCID_STRING_TEXT : v.IsNonDualView() ? SYNCID_STRING_NON_DUAL : SYNCID_STRING_GLOBAL;
}

int32_t COstrelOption::GetShowTitle(const SYNCID_ANC& v) {
  const char* key = ShowTitleKey(v);
  auto it = m_mapShowTitle.find(key);
  if (it != m_mapShowTitle.end()) return it->second;
  // Mode 1 applies when nothing is stored.
  int32_t mode = Int(RS_SHOW_TITLE, key, 1);
  m_mapShowTitle.emplace(key, mode);
  return mode;
}

void COstrelOption::SetShowTitle(const SYNCID_ANC& v, uint32_t mode) {
  const char* key = ShowTitleKey(v);
  // Compares with the mode in force, which GetShowTitle loads if need be, so this must come before
  // the map is changed. From mode 1, asking for 1 stores 0, and asking for 1 again stores 1.
  int32_t next = int32_t(mode) == GetShowTitle(v) ? 0 : int32_t(mode);
  m_mapShowTitle[key] = next;
  m_profile.WriteInt(RS_SHOW_TITLE, key, next);
}

bool COstrelOption::GetTitleSideBySide(const SYNCID_ANC& v) {
  // Only two classes here: non-dual views that are not text share the GLOBAL entry, unlike in
  // ShowTitleKey.
  return ViewSwitch(m_mapTitleSideBySide, RS_TITLE_SIDE_BY_SIDE,
                    v.IsTextView() ? SYNCID_STRING_TEXT : SYNCID_STRING_GLOBAL, false);
}
void COstrelOption::SetTitleSideBySide(const SYNCID_ANC& v, bool on) {
  SetViewSwitch(m_mapTitleSideBySide, RS_TITLE_SIDE_BY_SIDE, v.IsTextView() ? SYNCID_STRING_TEXT : SYNCID_STRING_GLOBAL,
                on);
}

bool COstrelOption::HtmlLine(int i, bool grid) const {
  int32_t v = RestoreOption(OPTIONGROUP::SaveAsHTML, OPTIONGROUP_SaveAsHTML::LINE[i], OPTIONGROUP_SaveAsHTML::LINE_DFLT[i]);
  // A stored 2, for example, takes over the grid-line setting passed in.
  return v == 0 ? false : v == 1 ? true : grid;
}

uint32_t COstrelOption::GetMRUSize(const char* key) const {
  // The cast makes a negative stored number huge, so it ends at the upper limit of 16 as well.
  auto n = uint32_t(RestoreOption(OPTIONGROUP::Environment, key, int32_t(MRU_DFLT)));
  return n > MRU_MAX ? MRU_MAX : n;
}

// Finds the base folder, then creates or checks the user's own folder in it. `out` is written only
// on success, and the returned pointer is into it.
const char* COstrelOption::GetTempPathA(std::string& out) const {
  auto& hub = CQVMsg::Get();
  // TEMP and TMP where a user set them; most Linux machines set neither, and
  // name the folder by TMPDIR, or not at all: /tmp is always there.
  const char* name = nullptr;
  const char* value = nullptr;
  for (const char* n : {"TEMP", "TMP", "TMPDIR"}) {
    // The first variable that is set decides, even when its value is blank; the name is kept for
    // the messages.
    if ((value = std::getenv(n)) != nullptr) {
      name = n;
      break;
    }
  }
  if (!value) {
    name = "TMPDIR";
    value = "/tmp";
  }
  std::string base = value;
  const char* ws = " \t\r\n";
  size_t b = base.find_first_not_of(ws);
  base = b == std::string::npos ? std::string() : base.substr(b, base.find_last_not_of(ws) - b + 1);
  // Must precede the use of base.back() below, which needs at least one character.
  if (base.empty()) {
    hub.LogMsg(MSGTYPE::ERR,
               QVFormatMessage("%1!s! environment variable is empty. Please set %1!s! environment variable to a valid "
                               "folder",
                               {name})
                   .c_str(),
               "Temp Folder", 0, "GetTempPathA", -1);
    return nullptr;
  }
  struct stat st {};
  // stat follows links, so the base itself may be a link to a folder.
  if (::stat(base.c_str(), &st) != 0) {
    hub.LogError(QVFormatMessage("%1!s! folder %2!s! does not exist", {name, base}).c_str());
    return nullptr;
  }
  if (!S_ISDIR(st.st_mode)) {
    hub.LogError(QVFormatMessage("%1!s! folder %2!s! is not a folder", {name, base}).c_str());
    return nullptr;
  }
  // The temp folder is usually shared by every user: each user gets a folder
  // of their own, which must not be a link and must be closed to others.
  std::string dir = base + (base.back() == '/' ? "" : "/") + "Tallymatch-" + std::to_string(::geteuid());
  // An existing folder from an earlier run is normal, so EEXIST goes on to the checks below.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    hub.LogMsg(MSGTYPE::ERR, QVFormatMessage("Failed to create folder %1!s!", {dir}).c_str(), "Temp Folder", 0,
               "GetTempPathA", -1);
    return nullptr;
  }
  // lstat does not follow links, so a link planted under this name fails the folder test. The mask
  // 077 covers the rights of group and others: mode 0700 passes, 0755 leaves 055 and is refused.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) != 0) {
    hub.LogMsg(MSGTYPE::ERR,
               QVFormatMessage("The folder %1!s! for temporary files is not a private folder of this user", {dir})
                   .c_str(),
               "Temp Folder", 0, "GetTempPathA", -1);
    return nullptr;
  }
  out = dir;
  return out.c_str();
}

// Changes the pen passed in and returns it. The hue stays, the saturation is halved and the
// lightness is set to 224 of 255, which gives a pale shade of the same colour.
tagPenAttr& COstrelOption::GetObjectIgnoreColor(tagPenAttr& pen) const {
  uint8_t h, l, s;
  RGBtoHLS(pen.m_clrText, h, l, s, 255);
  pen.m_clrText = HLStoRGB(h, 224, s / 2, 255);
  return pen;
}

uint32_t COstrelOption::TooltipMaxLineCount(uint32_t workAreaHeight, uint32_t cellHeight, bool longForm) {
  if (workAreaHeight == 0 || cellHeight == 0) return 10;
  // A height of 1040 with cells of 16 gives 65 lines. The long form rounds to 64 and is capped at
  // 50; the short form takes 65 / 4 + 1 = 17 and rounds down to 16.
  uint32_t n = workAreaHeight / cellHeight;
  if (!longForm) n = n / 4 + 1;
  n &= ~1u;
  // Both limits are even, so the result stays even after clamping.
  return n < 10 ? 10 : n > 50 ? 50 : n;
}

uint32_t COstrelOption::GetTooltipMaxLineCount(const wxWindow* window, bool longForm) {
  // 0 can mark an unmeasured form because a computed count is at least 10. Threads that arrive
  // together may each measure; the atomic keeps their loads and stores whole.
  std::atomic<uint32_t>& cached = m_nTooltipMaxLines[longForm ? 1 : 0];
  if (uint32_t n = cached.load()) return n;
  uint32_t area = 0, cell = 0;
  if (!QVGetTooltipMetrics(window, area, cell)) return 10;
  const uint32_t n = TooltipMaxLineCount(area, cell, longForm);
  cached.store(n);
  return n;
}

bool COstrelOption::IsEnableAutoCheckForUpdate() {
  // -1 means not read yet. The value comes from the machine profile, not from the user's.
  if (m_nCheckForUpdate < 0) {
    m_nCheckForUpdate = plt::MachineProfile().GetInt(RK_MACHINE_CHECK_FOR_UPDATE, RE_CHECK_FOR_UPDATE_STATE, 1);
  }
  return m_nCheckForUpdate != 0;
}

const char* FormatInherit(std::string& out, const char* value) {
  // Looks up the format at each call, so a change through SetInheritFormat shows in the next text.
  return COstrelOption::Get().GetInheritFormat().Format(out, value);
}

const char* FormatInherit(const char* value) {
  // Two calls within one expression share this buffer, so use the form with `out` when both texts
  // are needed.
  thread_local std::string buf;
  return FormatInherit(buf, value);
}
