// The data-source dialogs, empty and filled, over this run's own profile and
// a user data-source file of its own.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tlymatch/screens/screens.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymmn/dsdialogs/dialogaddcmproot.h"
#include "tlymmn/dsdialogs/dialogodbcdsneditor.h"
#include "tlymmn/dsdialogs/dialogostreldslist.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"

namespace screens_tlymmn {

namespace {

// Names the run's own data sources for the driver manager, once.
void UseOwnOdbcIni() {
  static bool done = false;
  if (done) return;
  done = true;
  char tmpl[] = "/tmp/tlyscreensodbcXXXXXX";
  const char* dir = ::mkdtemp(tmpl);
  if (!dir) return;
  const std::string file = std::string(dir) + "/odbc.ini";
  std::ofstream ini(file);
  ini << "[Inventory]\nDriver=SQLite3\nDescription=Stock\nDatabase=" << dir << "/inventory.db\n\n";
  ini << "[Sales]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nDatabase=sales\n\n";
  ini << "[Warehouse]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nDatabase=warehouse\n\n";
  ::setenv("ODBCINI", file.c_str(), 1);
}

// Entries for the filled pictures, once.
void AddEntries() {
  UseOwnOdbcIni();
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  if (setup.ExistsDsName("Sales", -1)) return;
  tagDataSourceEntry e;
  const char* names[][2] = {{"Sales", "Sales"}, {"Inventory", "Inventory"}, {"Warehouse 2026", "Warehouse"}};
  uint32_t first = uint32_t(-1);
  for (const auto& n : names) {
    e.Clear();
    e.m_strName = n[0];
    e.m_strDSN = n[1];
    e.m_strUser = "analyst";
    e.m_strPassword = "secret";
    const uint32_t number = setup.AddEntry(e);
    if (first == uint32_t(-1)) first = number;
  }
  setup.SetRepository(first);
}

}  // namespace

wxWindow* DsListEmpty(wxWindow*) {
  UseOwnOdbcIni();
  return new CDialogOstrelDsList(nullptr);
}

wxWindow* DsListFilled(wxWindow*) {
  AddEntries();
  return new CDialogOstrelDsList(nullptr);
}

wxWindow* DsSetupNew(wxWindow*) {
  UseOwnOdbcIni();
  return new CDialogOstrelDsSetup(nullptr, nullptr, -1, nullptr);
}

wxWindow* DsSetupFilled(wxWindow*) {
  AddEntries();
  std::vector<DsItem> items;
  COstrelDsSetup::Get().GetDataSources(items);
  return new CDialogOstrelDsSetup(nullptr, nullptr, items.empty() ? -1 : items.front().GetNumber(), nullptr);
}

// The program's own editor of a user ODBC data source, filled for an SQLite
// file and for a PostgreSQL server.
wxWindow* DsnEditorSqlite(wxWindow*) {
  UseOwnOdbcIni();
  auto* editor = new CDialogOdbcDsnEditor(nullptr);
  editor->GetNameEdit()->ChangeValue("Sales Archive");
  editor->GetDescriptionEdit()->ChangeValue("Last year's orders");
  editor->SelectDriver("SQLite3");
  editor->GetFilePicker()->SetPath("/home/analyst/sales-archive.db");
  return editor;
}

wxWindow* DsnEditorServer(wxWindow*) {
  UseOwnOdbcIni();
  auto* editor = new CDialogOdbcDsnEditor(nullptr);
  editor->GetNameEdit()->ChangeValue("Orders");
  editor->SelectDriver("PostgreSQL Unicode");
  editor->GetServerEdit()->ChangeValue("db.example.org");
  editor->GetDatabaseEdit()->ChangeValue("sales");
  return editor;
}

// The pools of the new-comparison pictures: none is connected, nothing to
// give back.
COstrelDsPoolList* g_pNoPools[2] = {nullptr, nullptr};

wxWindow* AddCmpRootEmpty(wxWindow*) {
  UseOwnOdbcIni();
  return new CDialogAddCmpRoot(g_pNoPools, nullptr);
}

wxWindow* AddCmpRootFilled(wxWindow*) {
  AddEntries();
  return new CDialogAddCmpRoot(g_pNoPools, nullptr);
}

void ChooseBothSides(wxWindow* made) {
  auto* dlg = dynamic_cast<CDialogAddCmpRoot*>(made);
  if (!dlg) return;
  // Chosen but not connected: each side offers its Connect button.
  const char* names[2] = {"Sales", "Warehouse 2026"};
  for (int side = 0; side < 2; ++side) {
    CComboBoxExDs* combo = dlg->GetCombo(side);
    const int index = combo->FindString(names[side]);
    if (index >= 0) combo->SetSelection(index);
  }
  dlg->OnKickIdle(0, 0);
  dlg->Layout();
  dlg->Refresh();
}

}  // namespace screens_tlymmn
