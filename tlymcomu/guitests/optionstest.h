// Scaffolding of the options dialog's tests: a profile of the test's own, a
// main window that records what the dialog tells it, and the steps a user
// takes on a page (typing into a field and leaving it, clicking a box).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "testsupport/uitest.h"
#include "qvcomu/helpers/qvoptionevent.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/controls/treectrlostrelanc.h"
#include "tlymcomu/options/dialogostreloptions.h"
#include "tlymcomu/options/optionevents.h"
#include "tlymcomu/options/optionpage.h"

namespace optionstest {

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tlyoptXXXXXX";
    m_dir = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    plt::SetAppProfileName("Tallymatch");
    m_main = std::make_unique<uitest::Frame>();
    m_child = new wxPanel(m_main->panel());
    wxTheApp->SetTopWindow(m_main->frame());
    for (auto type : {TLYEVT_MRU_SIZE_DBMS_CMP, TLYEVT_MRU_SIZE_DBMS_CMP_CLOSED, TLYEVT_MRU_SIZE_CREATED_FILE,
                      TLYEVT_DISPLAY_SCHEME})
      m_main->frame()->Bind(type, [this](COptionChangedEvent& e) {
        m_vMain.push_back({e.GetMessage(), e.GetValue()});
      });
    m_child->Bind(TLYEVT_COUNTER_DISPLAY, [this](COptionChangedEvent&) { ++m_nCounterDisplay; });
    m_child->Bind(QVEVT_INHERIT_FORMAT, [this](CQVInheritFormatEvent&) { ++m_nInheritFormat; });
  }
  void TearDown() override {
    wxTheApp->SetTopWindow(nullptr);
    m_main.reset();
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(m_dir);
  }

  // Opens the dialog modally, runs the steps inside it, and ends it with the
  // button (wxID_OK or wxID_CANCEL); the dialog's answer.
  int Run(const std::function<void(CDialogOstrelOptions&)>& steps, int button) {
    CDialogOstrelOptions dlg(m_main->frame());
    dlg.CallAfter([&] {
      steps(dlg);
      if (button == wxID_CANCEL) {
        dlg.EndModal(wxID_CANCEL);
      } else {
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(dlg.FindWindow(button));
        dlg.FindWindow(button)->GetEventHandler()->ProcessEvent(click);
      }
    });
    return dlg.ShowModal();
  }

  // Selects the tree item with the label path ("Display/General").
  static wxTreeItemId Item(CDialogOstrelOptions& dlg, const std::string& path) {
    CTreeCtrlOstrelAnc* tree = dlg.GetTree();
    std::vector<wxTreeItemId> items;
    tree->GetChildren(tree->GetRootItem(), items, true);
    for (const wxTreeItemId& item : items) {
      std::string full = tree->GetItemText(item).utf8_string();
      for (wxTreeItemId p = tree->GetItemParent(item); p.IsOk() && p != tree->GetRootItem();
           p = tree->GetItemParent(p))
        full = tree->GetItemText(p).utf8_string() + "/" + full;
      if (full == path) return item;
    }
    ADD_FAILURE() << "no item " << path;
    return {};
  }
  static CDialogOstrelOptionPage* Select(CDialogOstrelOptions& dlg, const std::string& path) {
    dlg.GetTree()->SelectItem(Item(dlg, path));
    return dlg.GetCurrentPage();
  }
  template <class T = wxWindow>
  static T* Ctl(wxWindow* page, int id) {
    auto* w = dynamic_cast<T*>(page->FindWindow(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
  }
  // Types the text into the field as the user would and leaves the field.
  static void Type(wxWindow* page, int id, const std::string& text) {
    auto* edit = Ctl<wxTextCtrl>(page, id);
    edit->ChangeValue(wxString::FromUTF8(text));
    edit->MarkDirty();
    Leave(edit);
  }
  static void Leave(wxWindow* wnd) {
    wxFocusEvent lost(wxEVT_KILL_FOCUS, wnd->GetId());
    lost.SetEventObject(wnd);
    wnd->GetEventHandler()->ProcessEvent(lost);
  }
  static std::string Text(wxWindow* page, int id) { return Ctl<wxTextCtrl>(page, id)->GetValue().utf8_string(); }
  // Clicks the box into the state.
  static void Click(wxWindow* page, int id, wxCheckBoxState state) {
    auto* box = Ctl<wxCheckBox>(page, id);
    box->Set3StateValue(state);
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(int(state));
    box->GetEventHandler()->ProcessEvent(click);
  }

  // What the profile holds; "-" when the value is absent.
  static std::string Stored(const std::string& section, const char* key) {
    if (!plt::AppProfile().HasValue(section, key)) return "-";
    const std::string s = plt::AppProfile().GetString(section, key, "\x01");
    return s != "\x01" ? s : std::to_string(plt::AppProfile().GetInt(section, key, 0));
  }
  static int32_t StoredInt(const std::string& section, const char* key, int32_t dflt = -12345) {
    return plt::AppProfile().GetInt(section, key, dflt);
  }
  static std::string Group(const OPTIONGROUP& g) { return COstrelOption::GetSection(g); }

  std::filesystem::path m_dir;
  std::unique_ptr<uitest::Frame> m_main;
  wxPanel* m_child = nullptr;
  struct Sent {
    uint32_t message, value;
    bool operator==(const Sent& o) const { return message == o.message && value == o.value; }
  };
  std::vector<Sent> m_vMain;
  int m_nCounterDisplay = 0;
  int m_nInheritFormat = 0;
};

}  // namespace optionstest
