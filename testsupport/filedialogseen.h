#pragma once
// Which file dialog of the toolkit's is being shown: the toolkit's own
// dialog is no window of the program's list, so a test learns of it here.
// The dialog shows as it would; the file the user will choose is typed in
// before it shows. A test may also have the dialog answered as soon as it
// runs (AnswerWith): nothing then waits for the dialog by posting itself
// again, which would keep the toolkit from reading the input that opens it.
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <memory>
#include <string>
#include <utility>

namespace uitest {

class FileDialogSeen : public wxModalDialogHook {
 public:
  explicit FileDialogSeen(std::string path) : m_strPath(std::move(path)) { Register(); }
  ~FileDialogSeen() override { Unregister(); }
  FileDialogSeen(const FileDialogSeen&) = delete;
  FileDialogSeen& operator=(const FileDialogSeen&) = delete;

  // The dialog, once its modal loop runs, ends with this answer.
  void AnswerWith(int id) { m_nAnswer = id; }
  // How many file dialogs have been answered so.
  int m_nAnswered = 0;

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
      // A call posted now runs inside the dialog's own modal loop, after it
      // has been shown.
      if (m_nAnswer != wxID_NONE)
        wxTheApp->CallAfter([this, f, id = m_nAnswer, alive = std::weak_ptr<int>(m_pAlive)] {
          if (alive.expired() || m_pDialog != f || !f->IsModal()) return;
          ++m_nAnswered;
          f->EndModal(id);
        });
    }
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog == m_pDialog) m_pDialog = nullptr;
  }

 private:
  std::string m_strPath;
  int m_nAnswer = wxID_NONE;
  // A posted answer that runs after this hook has gone does nothing.
  std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
};

}  // namespace uitest
