// The column popup as a toolkit menu, and the cells of both sides handed to
// the desktop's programs or to a difference program.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/menu.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <thread>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvgettext.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/helpers/uihelpers.h"

extern char** environ;

namespace {

constexpr int32_t ID_OPEN_AND_MATCH = 1352, ID_DIFF_APP0 = 1354;
constexpr const char* kOpenShortcut = "Ctrl+K, Ctrl+Shift+O";

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A menu entry the popup put in: a later build of the same menu takes it out.
class CCpMenuItem : public wxMenuItem {
 public:
  CCpMenuItem(wxMenu* parent, int id, const wxString& text, wxMenu* sub, uint32_t data)
      : wxMenuItem(parent, id, text, wxEmptyString, sub || !cpmenu::IsMarkedEntry(id) ? wxITEM_NORMAL : wxITEM_CHECK,
                   sub),
        m_nData(data) {}
  uint32_t m_nData;
};

// The columns a menu's numbered entries were built for.
class CCpMenuData : public wxClientData {
 public:
  explicit CCpMenuData(CpMenuSnapshotPtr s) : m_snap(std::move(s)) {}
  CpMenuSnapshotPtr m_snap;
};

wxMenuItem* MakeItem(wxMenu* menu, const tagCpEntry& e, uint32_t data) {
  if (e.m_nKind == tagCpEntry::Separator) return new CCpMenuItem(menu, wxID_SEPARATOR, wxEmptyString, nullptr, data);
  wxMenu* sub = nullptr;
  if (e.m_nKind == tagCpEntry::Popup) {
    sub = new wxMenu;
    FillCpMenu(sub, e.m_vChildren);
  }
  // wx gives a submenu entry an id of its own.
  const int id = e.m_nKind == tagCpEntry::Popup ? wxID_ANY : e.m_nID;
  return new CCpMenuItem(menu, id, wxString::FromUTF8(e.m_strText), sub, data);
}

std::mutex g_lockLauncher;
COstrelSvcPaneCmp::Launcher g_launcher;

}  // namespace

void FillCpMenu(wxMenu* menu, const std::vector<tagCpEntry>& entries) {
  for (const tagCpEntry& e : entries) {
    wxMenuItem* item = menu->Append(MakeItem(menu, e, 0));
    if (e.m_bGreyed) item->Enable(false);
  }
}

void ApplyCpState(wxUpdateUIEvent& e, const tagCpState& state) {
  e.Enable(state.m_bEnable);
  if (!state.m_strText.empty()) e.SetText(wxString::FromUTF8(state.m_strText));
  // A toolkit menu has no third state: an indeterminate mark shows checked.
  wxMenu* menu = wxDynamicCast(e.GetEventObject(), wxMenu);
  wxMenuItem* item = menu ? menu->FindItem(e.GetId()) : nullptr;
  if (item && item->IsCheckable()) e.Check(state.m_nCheck != 0 || state.m_bRadio);
}

CpMenuSnapshotPtr COstrelSvcPaneCmp::BuildCpMenu(wxMenu* menu) {
  if (!menu) return nullptr;
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  std::vector<tagCpEntry> entries;
  CpMenuSnapshotPtr snap = BuildCpEntries(info, entries);
  const uint32_t data = uint32_t(cpmenu::ID_CP) + GetSide();

  // The insertion point: the first placeholder found, else the end after
  // what an earlier build of this menu put there.
  size_t pos = menu->GetMenuItemCount();
  bool found = false;
  for (int id : {cpmenu::ID_CP, cpmenu::ID_CP_SIDE0, cpmenu::ID_CP_SIDE1}) {
    size_t at = 0;
    if (menu->FindChildItem(id, &at)) {
      menu->Destroy(id);
      pos = at;
      found = true;
      break;
    }
  }
  if (!found) {
    for (size_t i = menu->GetMenuItemCount(); i-- > 0;) {
      auto* item = dynamic_cast<CCpMenuItem*>(menu->FindItemByPosition(i));
      if (item && (item->m_nData == uint32_t(cpmenu::ID_CP) || item->m_nData == uint32_t(cpmenu::ID_CP) + 1)) {
        menu->Destroy(item);
        if (i < pos) pos = i;
      }
    }
    pos = std::min(pos, menu->GetMenuItemCount());
  }
  for (const tagCpEntry& e : entries) {
    wxMenuItem* item = menu->Insert(pos++, MakeItem(menu, e, data));
    if (e.m_bGreyed) item->Enable(false);
  }

  // The numbered entries stay bound to this build's columns: a popup of
  // another pane built in between changes nothing here.
  CQVMenuData& held = QVMenuData(menu);
  const bool bound = held.m_pAttached != nullptr;
  held.m_pAttached = std::make_unique<CCpMenuData>(snap);
  if (!bound)
    menu->Bind(wxEVT_MENU, [this, menu](wxCommandEvent& e) {
      const CQVMenuData* md = QVFindMenuData(menu);
      const auto* d = md ? dynamic_cast<const CCpMenuData*>(md->m_pAttached.get()) : nullptr;
      const int id = e.GetId();
      if (!d || !d->m_snap) return e.Skip();
      if (id >= cpmenu::ID_MATCH_FIRST && id <= cpmenu::ID_MATCH_LAST)
        OnCpMatchToItem(*d->m_snap, id);
      else if (id >= cpmenu::ID_SHOW_FIRST && id <= cpmenu::ID_SHOW_LAST)
        OnSetShowCol(*d->m_snap, id);
      else if (id >= cpmenu::ID_EXT_FIRST && id <= cpmenu::ID_EXT_LAST)
        OnSettingsSetExt(*d->m_snap, id);
      else
        e.Skip();
    });
  return snap;
}

// ---- open with --------------------------------------------------------------------------------------

std::string COstrelSvcPaneCmp::GetDiffAppPath(const OPTIONGROUP_DiffApp& group) {
  return COstrelOption::Get().RestoreOption(group, OPTIONGROUP_DiffApp::PATH, std::string());
}

std::vector<tagCpEntry> COstrelSvcPaneCmp::OpenItemEntries() {
  std::vector<std::pair<std::string, std::string>> apps;
  for (const OPTIONGROUP_DiffApp* g : OPTIONGROUP_DiffApp::GetValues()) apps.emplace_back(g->GetLabel(), GetDiffAppPath(*g));
  return diffapp::OpenItemEntries(apps);
}

void COstrelSvcPaneCmp::RebuildOpenItemMenu(wxMenu* menu) {
  if (!menu) return;
  while (menu->GetMenuItemCount() > 1) menu->Destroy(menu->FindItemByPosition(1));
  for (const tagCpEntry& e : OpenItemEntries()) {
    if (e.m_nKind == tagCpEntry::Separator)
      menu->AppendSeparator();
    else
      menu->Append(e.m_nID, wxString::FromUTF8(e.m_strText));
  }
}

int32_t COstrelSvcPaneCmp::OnFileOpenItemWithDiffApp0() { return OnFileOpenItemWithDiffApp(OPTIONGROUP::DiffApp0); }
int32_t COstrelSvcPaneCmp::OnFileOpenItemWithDiffApp1() { return OnFileOpenItemWithDiffApp(OPTIONGROUP::DiffApp1); }
int32_t COstrelSvcPaneCmp::OnFileOpenItemWithDiffApp2() { return OnFileOpenItemWithDiffApp(OPTIONGROUP::DiffApp2); }
tagCpState COstrelSvcPaneCmp::OnUpdateFileOpenItemWithDiffApp0(bool popup) {
  return OnUpdateFileOpenItemWithDiffApp(OPTIONGROUP::DiffApp0, popup);
}

void COstrelSvcPaneCmp::SetLauncher(Launcher launcher) {
  std::lock_guard g(g_lockLauncher);
  g_launcher = std::move(launcher);
}

namespace {

// A new file name in the cell folder for a stem and row: the stem, the row,
// and a serial when that name is taken; the extension only when it is plain
// and names no program.
std::string CellPath(const std::string& stem, int32_t row, std::string ext) {
  const std::string& folder = IPaneOstrel::GetCellFileFolder();
  if (folder.empty()) return {};
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (ext.size() > 16 || IPaneOstrel::IsProgramExtension(ext) ||
      !std::all_of(ext.begin(), ext.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
    ext.clear();
  const std::string base = folder + "/" + IPaneOstrel::CleanFileName(stem) + "-" + std::to_string(int64_t(row) + 1);
  for (int tries = 0; tries < 1000; ++tries) {
    std::string p = tries ? base + "-" + std::to_string(tries + 1) : base;
    if (!ext.empty()) p += "." + ext;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 && errno == ENOENT) return p;
  }
  return {};
}

// Writes a pane's cell to the file: 0, or -1.
int32_t SaveCell(IPaneOstrel& pane, int32_t row, int32_t col, const std::string& file) {
  GETTEXT gt(64 * 1024, GETTEXT::USE_VALUE_MAP);
  pane.GetDisplayText(row, col, gt, 0);
  return pane.SaveItemData(row, col, gt, file.c_str(), pane.IsForceBinary(col));
}

}  // namespace

int32_t COstrelSvcPaneCmp::OnFileOpenItemWithDiffApp(const OPTIONGROUP_DiffApp& group) {
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  IPaneOstrelCmp* other = m_pPaneCmp ? m_pPaneCmp->GetPaneOther() : nullptr;
  if (rows.empty() || col < 0 || !other) return -1;
  const std::string path = GetDiffAppPath(group);
  std::string friendly;
  if (path.empty() || !GetFriendlyAppName(path.c_str(), friendly)) return -1;
  std::vector<int32_t> passing;
  for (int32_t r : rows)
    if (m_pPaneCmp->IsOpenItemExternDif(r, col)) passing.push_back(r);
  if (passing.empty()) return -1;
  if (passing.size() > OPEN_ASK_ABOVE) {
    const std::string text = QVFormatMessage("Are you sure you want open %1!d! items?", {int64_t(passing.size())});
    if (CQVMsg::DisplayMessage(MSGTYPE::WARNING, text.c_str(), qvmb::MB_YESNO | qvmb::MB_ICONWARNING,
                               "OnFileOpenItemWithDiffApp", m_pPaneCmp->GetWnd(), 0) != qvmb::IDYES)
      return 0;
  }
  IPaneOstrelCmp* panes[2] = {m_pPaneCmp, other};
  if (GetSide()) std::swap(panes[0], panes[1]);
  int32_t started = 0;
  for (int32_t r : passing) {
    std::string labels[2], stems[2], files[2];
    for (int s : {0, 1}) panes[s]->GetSaveAsFileName(r, col, labels[s], 0);
    diffapp::SideStems(labels[0], labels[1], stems);
    for (int s : {0, 1}) {
      std::string ext;
      panes[s]->GetSubItemDfltExt(col, ext);
      files[s] = CellPath(stems[s], r, ext);
      if (files[s].empty() || SaveCell(*panes[s], r, col, files[s]) != 0) return started ? started : -1;
    }
    Launcher launch;
    {
      std::lock_guard g(g_lockLauncher);
      launch = g_launcher;
    }
    const std::vector<std::string> argv = diffapp::Argv(path, files[0], files[1]);
    if ((launch ? launch(argv) : diffapp::Spawn(argv)) == 0) ++started;
  }
  return started;
}

tagCpState COstrelSvcPaneCmp::OnUpdateFileOpenItemWithDiffApp(const OPTIONGROUP_DiffApp& group, bool popup) {
  tagCpState st;
  const std::string path = GetDiffAppPath(group);
  std::string friendly;
  if (!path.empty()) GetFriendlyAppName(path.c_str(), friendly);
  st.m_strText = diffapp::StateText(group.GetLabel(), path, friendly, group.GetDefaultShortcut(), popup);
  if (friendly.empty() || !m_pPaneCmp) return st;
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  st.m_bEnable = std::any_of(rows.begin(), rows.end(), [&](int32_t r) { return m_pPaneCmp->IsOpenItemExternDif(r, col); });
  return st;
}

int32_t COstrelSvcPaneCmp::OnFileOpenItemAndMatch() {
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  IPaneOstrelCmp* other = m_pPaneCmp ? m_pPaneCmp->GetPaneOther() : nullptr;
  if (!other) return -1;
  std::vector<int32_t> passing;
  for (int32_t r : rows) {
    std::string apps[2];
    if (m_pPaneCmp->IsOpenItemAndMatch(r, col, apps)) passing.push_back(r);
  }
  if (passing.empty()) return -1;
  if (passing.size() > OPEN_ASK_ABOVE) {
    const std::string text = QVFormatMessage("Are you sure you want open %1!d! items?", {int64_t(passing.size())});
    if (CQVMsg::DisplayMessage(MSGTYPE::WARNING, text.c_str(), qvmb::MB_YESNO | qvmb::MB_ICONWARNING,
                               "OnFileOpenItemAndMatch", m_pPaneCmp->GetWnd(), 0) != qvmb::IDYES)
      return 0;
  }
  IPaneOstrelCmp* panes[2] = {m_pPaneCmp, other};
  if (GetSide()) std::swap(panes[0], panes[1]);
  int32_t opened = 0;
  for (int32_t r : passing) {
    std::string files[2];
    for (int s : {0, 1})
      if (panes[s]->OpenItemData(r, col, files[s]) == 0) ++opened;
  }
  return opened;
}

tagCpState COstrelSvcPaneCmp::OnUpdateFileOpenItemAndMatch() {
  tagCpState st;
  std::vector<int32_t> rows;
  int32_t col = -1;
  GetEffectiveOpenItem(rows, col);
  IPaneOstrelCmp* other = m_pPaneCmp ? m_pPaneCmp->GetPaneOther() : nullptr;
  std::string apps[2];
  for (int32_t r : rows)
    if (m_pPaneCmp && m_pPaneCmp->IsOpenItemAndMatch(r, col, apps)) {
      st.m_bEnable = true;
      break;
    }
  // The lists answer the content types; the desktop names their programs.
  std::string names[2];
  for (int s : {0, 1})
    if (!apps[s].empty() && !IsShellExecuteExt(apps[s].c_str(), names[s])) names[s].clear();
  const uint32_t mine = GetSide(), theirs = mine ^ 1;
  std::string label;
  if (col >= 0 && other) other->GetSubItemLabel(col, label);
  if (!names[mine].empty() && !names[theirs].empty() && !label.empty() && names[mine] == names[theirs])
    st.m_strText = QVFormatMessage("%1!s! (Both Sides)", {names[mine]});
  else if (!names[mine].empty() && !names[theirs].empty() && !label.empty())
    st.m_strText = QVFormatMessage("%1!s! (and %2!s! with %3!s!)", {names[mine], label, names[theirs]});
  else
    st.m_strText = "Default Apps";
  st.m_strText += std::string("\t") + kOpenShortcut;
  return st;
}

// ---- difference programs ---------------------------------------------------------------------------

namespace diffapp {

void SideStems(const std::string& label0, const std::string& label1, std::string stems[2]) {
  stems[0] = label0.empty() ? "cell" : label0;
  stems[1] = label1.empty() ? "cell" : label1;
  if (SameNoCase(stems[0], stems[1])) {
    stems[0] += "-1";
    stems[1] += "-2";
  }
}

std::vector<std::string> Argv(const std::string& program, const std::string& file0, const std::string& file1) {
  return {program, file0, file1};
}

std::string StateText(const std::string& label, const std::string& path, const std::string& friendly,
                      const std::string& shortcut, bool popup) {
  std::string text = !friendly.empty() ? friendly : path.empty() ? label + " (not set up)" : label + " (invalid)";
  if (!popup && !shortcut.empty()) text += "\t" + shortcut;
  return text;
}

std::vector<tagCpEntry> OpenItemEntries(const std::vector<std::pair<std::string, std::string>>& labelsAndPaths) {
  std::vector<tagCpEntry> out = {tagCpEntry::Cmd(ID_OPEN_AND_MATCH, "")};
  bool any = false;
  for (size_t i = 0; i < labelsAndPaths.size(); ++i)
    if (!labelsAndPaths[i].second.empty()) {
      out.push_back(tagCpEntry::Cmd(ID_DIFF_APP0 + int32_t(i), labelsAndPaths[i].first));
      any = true;
    }
  if (!any) out.push_back(tagCpEntry::Cmd(ID_DIFF_APP0, labelsAndPaths.empty() ? "Diff App" : labelsAndPaths[0].first));
  out.push_back(tagCpEntry::Sep());
  out.push_back(tagCpEntry::Cmd(COstrelSvcPane::ID_FILE_OPEN_CHOOSE, "Choose App..."));
  return out;
}

int32_t Spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    errno = rc;
    CQVMsg::Get().GetLastError("Open Item", "Start Diff App", 0, "OnFileOpenItemWithDiffApp");
    return -1;
  }
  // Nobody waits for the program; its end is collected all the same.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

}  // namespace diffapp
