// The repository wizard over databases of this run's own: an empty one (only
// Create) and one whose creation was cut short (only Drop, with the note).
#include <stdlib.h>

#include <cstdio>

#include <memory>
#include <string>

#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymatch/screens/screens.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymmn/dsdialogs/dialogostrelrepwizard.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"

namespace screens_tlymmn {

namespace {

// The wizard keeps its engine: the engine goes with the picture's window.
class CScreenRepWizard : public CDialogOstrelRepWizard {
 public:
  explicit CScreenRepWizard(std::unique_ptr<COstrelRepWizard> engine)
      : CDialogOstrelRepWizard(*engine, nullptr), m_pEngine(std::move(engine)) {}

 private:
  std::unique_ptr<COstrelRepWizard> m_pEngine;
};

// A new SQLite database registered under the name; what `prepare` makes in
// it is there before the wizard looks.
wxWindow* WizardOn(const char* name, const char* prepare) {
  char tmpl[] = "/tmp/tlyscreenswizXXXXXX";
  const char* dir = ::mkdtemp(tmpl);
  if (!dir) return nullptr;
  const std::string conn = std::string("Driver=SQLite3;Database=") + dir + "/repository.db";
  if (prepare) {
    CQVTr tr;
    if (QVSqlOk(tr.Connect(conn.c_str()))) {
      COstrelRepQuery::Exec(tr, prepare, {}, "screens");
      if (!tr.CommitOrRollback(true)) std::fprintf(stderr, "screens: the wizard's repository was not prepared\n");
      tr.Disconnect();
    }
  }
  tagDataSourceEntry e;
  e.m_strName = name;
  e.m_strParams = conn;
  const uint32_t entry = COstrelDsSetup::Get().AddEntry(e);
  auto engine = std::make_unique<COstrelRepWizard>(entry, nullptr);
  if (engine->Connect() < 0) return nullptr;
  return new CScreenRepWizard(std::move(engine));
}

}  // namespace

wxWindow* RepWizardEmpty(wxWindow*) { return WizardOn("New Repository", nullptr); }

wxWindow* RepWizardHalfMade(wxWindow*) {
  return WizardOn("Half Made", "create table ostrel_repository (rep_type_cd char(8) not null primary key, replevel "
                               "smallint)");
}

void ShowOptions(wxWindow* made) {
  auto* dlg = dynamic_cast<CDialogOstrelRepWizard*>(made);
  if (!dlg) return;
  dlg->OnOK();
  dlg->OnKickIdle(0, 0);
  dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

}  // namespace screens_tlymmn
