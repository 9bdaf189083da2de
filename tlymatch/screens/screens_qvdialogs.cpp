// The shared dialog families in their representative states.
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "qvcomu/dialogs/qvdialogeditvalue.h"
#include "qvcomu/dialogs/qvdialogprompt.h"
#include "qvcomu/dialogs/qvdialogwizard.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymatch/screens/screens.h"

namespace screens_qvdialogs {

namespace {

class ResizeDialog : public CQVDialogResize {
 public:
  ResizeDialog() : CQVDialogResize(nullptr, 0) {}
  const char* GetClassKey(std::string& out) const override { return (out = "ScreensResize").c_str(); }
  const char* GetTitle(std::string& out) const override { return (out = "Column settings").c_str(); }
  using CQVDialogResize::GetTitle;
};

class Wizard : public CQVDialogWizard {
 public:
  Wizard() : CQVDialogWizard(nullptr) {}
  const char* GetClassKey(std::string& out) const override { return (out = "ScreensWizard").c_str(); }
  const char* GetTitle(std::string& out) const override { return (out = "New comparison").c_str(); }
  using CQVDialogWizard::GetTitle;
};

// A wizard page with a caption and one entry; it lets the wizard go on.
wxPanel* WizardPage(wxWindow* parent, const char* caption, const char* value) {
  auto* page = new wxPanel(parent);
  new wxStaticText(page, wxID_ANY, caption, page->FromDIP(wxPoint(12, 14)));
  new wxTextCtrl(page, wxID_ANY, value, page->FromDIP(wxPoint(12, 36)), page->FromDIP(wxSize(260, -1)));
  page->Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, wxID_OK);
  return page;
}

}  // namespace

wxWindow* ResizeDialogMaker(wxWindow*) { return new ResizeDialog; }

wxWindow* WizardMaker(wxWindow*) {
  auto* wizard = new Wizard;
  wizard->AddPage(WizardPage(wizard, "Left data source:", "SQLite3 sales.db"));
  wizard->AddPage(WizardPage(wizard, "Right data source:", "PostgreSQL sales"));
  wizard->Show();
  wizard->ShowPage(0);
  wizard->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  return wizard;
}

wxWindow* PromptMaker(wxWindow*) {
  auto* prompt = new CQVDialogPrompt("Synchronize",
                                     "The right table will be changed to match the left one. Rows that exist only "
                                     "on the right are deleted.",
                                     0, "ScreensPrompt", "Screens", "AskSync", nullptr);
  prompt->Show();
  prompt->GetDontShowCheck()->SetValue(true);
  return prompt;
}

wxWindow* EditValueMaker(wxWindow*) {
  constexpr uint32_t kLabel = 64100;
  QVRegisterString(kLabel, "Column name");
  return new CQVDialogEditValue(nullptr, "Rename column", kLabel, 0, "customer_id",
                                {"customer_id", "order_id", "amount"});
}

}  // namespace screens_qvdialogs
