#pragma once
// Which file dialog of the toolkit's is being shown: the toolkit's own
// dialog is no window of the program's list, so a test learns of it here.
// The dialog shows as it would; the file the user will choose is typed in
// before it shows.
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <string>
#include <utility>

namespace uitest {

class FileDialogSeen : public wxModalDialogHook {
 public:
  explicit FileDialogSeen(std::string path) : m_strPath(std::move(path)) { Register(); }
  ~FileDialogSeen() override { Unregister(); }
  FileDialogSeen(const FileDialogSeen&) = delete;
  FileDialogSeen& operator=(const FileDialogSeen&) = delete;

  // The dialog while it is shown; null before and after.
  wxFileDialog* m_pDialog = nullptr;
  // What it offered when it came.
  std::string m_strWildcard;
  int m_nFilterIndex = -1;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* f = dynamic_cast<wxFileDialog*>(dialog)) {
      m_pDialog = f;
      m_strWildcard = f->GetWildcard().utf8_string();
      m_nFilterIndex = f->GetFilterIndex();
      if (!m_strPath.empty()) f->SetPath(wxString::FromUTF8(m_strPath));
    }
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog == m_pDialog) m_pDialog = nullptr;
  }

 private:
  std::string m_strPath;
};

}  // namespace uitest
