// The shared dialog families and the property grid in their representative
// states.
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "qvcomu/controls/qvwndpropertygrid.h"
#include "qvcomu/dialogs/qvdialogeditvalue.h"
#include "qvcomu/dialogs/qvdialogfind.h"
#include "qvcomu/dialogs/qvdialogprompt.h"
#include "qvcomu/dialogs/qvdialogwizard.h"
#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymatch/screens/screens.h"

namespace screens_qvdialogs {

namespace {

// The overrides write into the caller's string and return its buffer, so the pointer is good as
// long as that string lives unchanged.
class ResizeDialog : public CQVDialogResize {
 public:
  ResizeDialog() : CQVDialogResize(nullptr, 0) {}
  const char* GetClassKey(std::string& out) const override { return (out = "ScreensResize").c_str(); }
  // The name declared here would hide the base's other GetTitle overloads; the using line below
  // keeps them callable.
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
  // The page is made as a child of the wizard that it is later added to.
  auto* page = new wxPanel(parent);
  new wxStaticText(page, wxID_ANY, caption, page->FromDIP(wxPoint(12, 14)));
  new wxTextCtrl(page, wxID_ANY, value, page->FromDIP(wxPoint(12, 36)), page->FromDIP(wxSize(260, -1)));
  // Answers the update event for wxID_OK with enabled when it reaches the page, whatever the entry
  // holds.
  page->Bind(
      wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, wxID_OK);
  return page;
}

// The properties of a comparison: texts, a call-back counter, hosted boxes
// and a folded category.
class PropertyGrid : public CQVWndPropertyGrid {
 public:
  const char* GetClassKey(std::string& out) const override { return (out = "Screens").c_str(); }
  const char* GetClassType(std::string& out) const override { return (out = "Properties").c_str(); }
  // Fill puts the rows in once and nothing here changes them afterwards, so there is nothing to
  // update.
  void UpdateInfo() override {}

  // Call it once and after Create: the hosted controls take the grid as their parent window. The
  // ids that AddCategory returns tie the rows to their category.
  void Fill() {
    const uint32_t source = AddCategory("source", "Data sources", ImageInfo(), catOptionDflt);
    InsertItem(source, "Left", "SQLite3 sales.db (main)");
    InsertItem(source, "Right", "PostgreSQL Unicode sales on 127.0.0.1:5432 (public)", IIF_SHOW,
               qvdt::PATH_ELLIPSIS | qvdt::NOPREFIX);
    // The text comes from a call and not from a stored string. The lambda captures nothing, so it
    // depends on no other object's lifetime.
    InsertItem(source, "Rows compared", [](std::string& out) { return (out = "12,480").c_str(); });
    const uint32_t options = AddCategory("options", "Options", ImageInfo(), catOptionDflt);
    auto* mode = new CQVComboBox;
    mode->Create(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
    // The choices go in before SetSelection(0), as an empty list has no entry to select.
    for (const char* m : {"Rows and columns", "Rows only", "Keys only"}) mode->Append(m);
    mode->SetSelection(0);
    InsertItem(options, "Compare", mode);
    auto* limit = new CQVComboBox;
    limit->Create(this, wxID_ANY);
    // This box is editable, so it accepts a value although its list is empty; the read-only box
    // above takes its value from its list.
    limit->SetValue("1000");
    InsertItem(options, "Row limit", limit);
    auto* trim = new wxCheckBox(this, wxID_ANY, "Trim trailing blanks");
    trim->SetValue(true);
    InsertItem(options, "Text", trim);
    auto* keyEdit = new wxTextCtrl(this, wxID_ANY, "id");
    InsertItem(options, "Key columns", keyEdit, IIF_SHOW | IIF_DISABLED);
    const uint32_t folded = AddCategory("Schedule", ImageInfo(), catOptionDflt);
    InsertItem(folded, "Next run", "never");
    // This flips the state, so a second call would undo the first. It comes after the row has been
    // inserted.
    ToggleExpand(folded);
  }
};

}  // namespace

wxWindow* PropertyGridMaker(wxWindow* host) {
  auto* grid = new PropertyGrid;
  grid->Create(host, wxID_ANY, wxDefaultPosition, host->FromDIP(wxSize(420, 230)));
  grid->Fill();
  // Keeps the scaled 420 by 230 as the minimum, so that a layout around the grid doesn't shrink
  // it.
  grid->SetMinSize(grid->GetSize());
  return grid;
}

// The host isn't used, as the dialog has a null parent. It is returned without being shown here,
// unlike the wizard and the prompt.
wxWindow* ResizeDialogMaker(wxWindow*) { return new ResizeDialog; }

wxWindow* WizardMaker(wxWindow*) {
  auto* wizard = new Wizard;
  wizard->AddPage(WizardPage(wizard, "Left data source:", "SQLite3 sales.db"));
  // With a second page, the first one shown has somewhere to go on to.
  wizard->AddPage(WizardPage(wizard, "Right data source:", "PostgreSQL sales"));
  wizard->Show();
  wizard->ShowPage(0);
  // Brings the enabled states of the wizard and its children up to date now instead of at the next
  // idle time, once page 0 is the one shown.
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
  // The dialog is given the label as an id, so the string must be registered under it before the
  // constructor runs.
  QVRegisterString(kLabel, "Column name");
  return new CQVDialogEditValue(nullptr, "Rename column", kLabel, 0, "customer_id",
                                {"customer_id", "order_id", "amount"});
}

wxWindow* FindMaker(wxWindow* host) {
  // The dialog searches an SQL script in an editor on the host.
  auto* editor = static_cast<CQVWndEdit*>(screens_qvcomu::EditorSql(host));
  // Puts the caret at the start with nothing selected, so the position doesn't depend on how the
  // text was loaded.
  editor->SetSel(0, 0);
  // m_find is a static member: the target and the find text set here belong to the whole process
  // and outlast this dialog.
  CQVWndEdit::m_find.AttachTarget(editor);
  auto* dlg = new CQVDialogFind(&CQVWndEdit::m_find, nullptr);
  dlg->SetView(FINDVIEW::Replace);
  CQVWndEdit::m_find.SetFindText("orders");
  // Runs when pending events are next handled, after this function has returned. The call is
  // queued on the dialog itself, so it is dropped if the dialog is destroyed first.
  dlg->CallAfter([dlg] {
    dlg->GetDetailDialog().GetReplaceCombo()->SetValue("late_orders");
    // Follows the new replacement text, so that controls whose state depends on it are updated
    // with it in place.
    dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  });
  return dlg;
}

}  // namespace screens_qvdialogs
