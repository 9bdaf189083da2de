// The script windows over the sample's customer table, first side: the
// script pane after running a script whose second statement fails, the
// script editor dialog on that script, and the script-as dialog showing a
// foreign key's XML form and the table's Create script.
#include <wx/frame.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/msgqueue.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "tlymatch/screens/screens.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/tabs/dialogostrelitemscript.h"
#include "tlymmn/tabs/dialogostrelscriptas.h"
#include "tlymmn/tabs/wndostrelitemscript.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/tables/ostrelscript.h"

namespace screens_tlymmn {

namespace {

// The customer table's first side as a result set with scripts.
class SampleScripts : public IOstrelResultSet {
 public:
  SampleScripts(NODE* node, COstrelFcd* fcd) : IOstrelResultSet(0), m_pNode(node), m_pFcd(fcd) {}
  COstrelFcd* GetFcd() const override { return m_pFcd; }
  NODE* GetNode() const override { return m_pNode; }
  bool IsReadOnly() const override { return false; }
  bool IsScriptUpdateInheritApplicable() const override { return true; }
  bool IsScriptUpdatePropertyApplicable() const override { return true; }

 private:
  NODE* m_pNode;
  COstrelFcd* m_pFcd;
};

std::unique_ptr<SampleScripts> s_scripts;
std::unique_ptr<COstrelExecuteScript> s_exec;
std::unique_ptr<CDialogOstrelScriptAs> s_scriptAs;
std::unique_ptr<CDialogOstrelItemScript> s_editor;
long s_nScriptOid = -1;

COstrelCmpDyn* CustomerCmp(wxWindow* host) {
  CWndOstrelCmpDBObj* view = SampleCustomerView(host);
  return view ? view->GetCmpDynView() : nullptr;
}

bool MakeScripts(wxWindow* host) {
  COstrelCmpDyn* cmp = CustomerCmp(host);
  if (!cmp || !cmp->GetNode() || !cmp->GetFcd()) return false;
  s_scripts = std::make_unique<SampleScripts>(cmp->GetNode(), cmp->GetFcd());
  s_scripts->RefreshResultSetInfo();
  s_scripts->RefreshScripts();
  return true;
}

// The script the run picture stores. Each scale's picture runs in a program
// of its own on the same sample: the script an earlier run stored is taken
// away first, or the new one would be refused as a name in use and never run.
constexpr const char* kRunScript = "Customer count";

void RemoveEarlierRunScript() {
  CDOstrelScript& rows = s_scripts->GetScriptDo();
  for (uint64_t i = 0; i < rows.RowCount();) {
    const uint64_t id = rows.GetRowID(i);
    const auto* row = rows.GetRowFromID(id);
    if (row && std::string(row->script_name) == kRunScript && s_scripts->DeleteScript(id) == 0) continue;
    ++i;
  }
}

}  // namespace

wxWindow* SampleScriptPaneRun(wxWindow* host) {
  if (!MakeScripts(host)) return nullptr;
  RemoveEarlierRunScript();
  s_exec = std::make_unique<COstrelExecuteScript>();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Script", wxDefaultPosition, wxSize(640, 420));
  auto* pane = new CWndOstrelItemScript(s_exec.get(), s_scripts.get(), frame, nullptr,
                                        CWndOstrelItem::ITEMF_STATUS | EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  if (!pane->CreateOnDemand(frame, wxRect(0, 0, 620, 400))) return nullptr;
  frame->Show();
  wxCommandEvent make(wxEVT_MENU, CWndOstrelItem::ID_FILE_NEW);
  pane->ProcessWindowEvent(make);
  pane->GetNameEditWnd()->SetValue(kRunScript);
  pane->GetNameEditWnd()->MarkDirty();
  pane->GetWndEdit()->SetText("select count(*) from customer;\nupdate customer set name = name where 1 = 0;\n"
                              "select * from no_such_table;\n");
  wxCommandEvent run(wxEVT_MENU, EXECSCRIPTCMD::ID_START);
  pane->ProcessWindowEvent(run);
  ScreenPumpUntil(
      [&] {
        plt::ProcessMessageQueue();
        return s_exec->GetExecCount() >= 0 && !s_exec->IsRunning();
      },
      60000);
  if (s_exec->GetExecCount() < 0) {
    std::fprintf(stderr, "screens: itemscript-run: the script did not run\n");
    frame->Destroy();
    return nullptr;
  }
  s_nScriptOid = pane->GetItemOid();
  pane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  return frame;
}

wxWindow* SampleScriptEditor(wxWindow* host) {
  if (!MakeScripts(host)) return nullptr;
  tagOpenDialogParam param;
  param.m_strTitle = "Pre Script Synchronize 1 - customer";
  const long oid = s_nScriptOid >= 0 ? s_nScriptOid : s_scripts->GetDefaultScriptOid();
  s_editor = std::make_unique<CDialogOstrelItemScript>(nullptr, nullptr, param, oid, s_scripts.get(), 0, true);
  s_editor->SetSize(s_editor->FromDIP(wxSize(620, 440)));
  if (!s_editor->Show()) return nullptr;
  if (oid < 0) {
    wxCommandEvent make(wxEVT_MENU, CWndOstrelItem::ID_FILE_NEW);
    s_editor->GetPane().ProcessWindowEvent(make);
    s_editor->GetPane().GetWndEdit()->SetText("-- runs before the rows are written\nselect count(*) from customer;\n");
  }
  return s_editor.get();
}

wxWindow* SampleScriptAsXML(wxWindow* host) {
  COstrelCmpDyn* cmp = CustomerCmp(host);
  if (!cmp || !cmp->GetFcd()) return nullptr;
  auto* engine = new COstrelScriptAsEngine(cmp->GetFcd(), OBJECTTYPE::FK, SCRIPTAS_TYPE::XML, 0);
  engine->GetXMLStream() << "<fk_constraints>\n  <constraint>\n    <constraint_name>fk_orders_customer</constraint_name>\n"
                            "    <table_name>orders</table_name>\n    <ref_table_name>customer</ref_table_name>\n"
                            "    <column>\n      <key_seq>1</key_seq>\n      <col_name>customer_id</col_name>\n"
                            "      <ref_col_name>id</ref_col_name>\n    </column>\n  </constraint>\n</fk_constraints>\n";
  engine->SetScriptedXML(true);
  engine->SetName("orders");
  engine->IncrementItemCount();
  s_scriptAs = std::make_unique<CDialogOstrelScriptAs>(engine, tagOpenDialogParam{"Foreign Keys", "customer", 900, 1}, 0);
  if (!s_scriptAs->Create()) return nullptr;
  s_scriptAs->SetSize(s_scriptAs->FromDIP(wxSize(600, 420)));
  s_scriptAs->Show();
  ScreenPumpUntil([] { return &s_scriptAs->GetWndEdit().GetLexer() == &LEXER::XML; });
  s_scriptAs->OnIdleUpdateCmdUI();
  return s_scriptAs.get();
}

// The customer table as its own comparison scripts it for the first side,
// shown as the Create script the repository's template makes of it.
wxWindow* SampleScriptAsCreate(wxWindow* host) {
  COstrelCmpDyn* cmp = CustomerCmp(host);
  auto* data = dynamic_cast<COstrelCmpTableData*>(cmp);
  auto* table = data ? dynamic_cast<COstrelCmpTableFcd*>(data->GetTableFcd()) : nullptr;
  if (!table || !cmp->GetFcd()) return nullptr;
  auto* engine = new COstrelScriptAsEngine(cmp->GetFcd(), OBJECTTYPE::TABLE, SCRIPTAS_TYPE::XML, 0);
  if (table->ScriptAsXML(*engine, 0) != 0) {
    delete engine;
    return nullptr;
  }
  engine->SetScriptedXML(true);
  engine->SetName("customer");
  engine->IncrementItemCount();
  s_scriptAs = std::make_unique<CDialogOstrelScriptAs>(engine, tagOpenDialogParam{"Table", "customer", 900, 1}, 0);
  if (!s_scriptAs->Create()) return nullptr;
  s_scriptAs->SetSize(s_scriptAs->FromDIP(wxSize(600, 420)));
  s_scriptAs->Show();
  ScreenPumpUntil([] { return &s_scriptAs->GetWndEdit().GetLexer() == &LEXER::XML; });
  CQVComboBox* box = s_scriptAs->GetScriptAsBox();
  const int create = box ? box->FindItemDataPtr(reinterpret_cast<void*>(intptr_t(SCRIPTAS_TYPE::Create.GetID()))) : -1;
  if (create < 0) return nullptr;
  box->SetSelection(create);
  wxCommandEvent chosen(wxEVT_COMBOBOX, box->GetId());
  chosen.SetEventObject(box);
  box->ProcessWindowEvent(chosen);
  ScreenPumpUntil([] {
    plt::ProcessMessageQueue();
    return &s_scriptAs->GetWndEdit().GetLexer() == &LEXER::SQL && !s_scriptAs->GetEngine()->IsActive();
  });
  s_scriptAs->OnIdleUpdateCmdUI();
  return s_scriptAs.get();
}

void EndSampleScript(wxWindow* made) {
  if (s_editor && made == s_editor.get()) {
    s_editor.reset();
  } else if (s_scriptAs && made == s_scriptAs.get()) {
    s_scriptAs.reset();
  } else if (made && s_exec) {
    // The run's frame, gone before the next picture makes the scripts anew;
    // the editor's picture shows a new script, not the one run here.
    made->Destroy();
    ScreenPumpUntil([&] { return !wxTopLevelWindows.Find(made); });
    s_nScriptOid = -1;
  }
  EndSampleMainWindow(nullptr);
}

}  // namespace screens_tlymmn
