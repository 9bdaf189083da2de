// Over the sample's main window: a query pair of the sample's customers
// added to its comparison as a user adds one (a new query in the tree, each
// side's query written and chosen), opened and compared; and, where the test
// run's servers are at hand, a sequence pair of PostgreSQL against MariaDB
// opened on its details.
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>
#include <wx/window.h>

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvdataobject.h"
#include "tlymatch/screens/screens.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcobu/view/wndostrelcmpquery.h"
#include "tlymcobu/view/wndostrelcmpseq.h"
#include "tlymcom/datasource/datasourceentry.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/vocab/dsitem.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/workspaceui.h"

namespace {

constexpr int kWaitMs = 120000;
constexpr const char* kQueryName = "Customers";

bool PumpProgram(const std::function<bool()>& done) {
  return ScreenPumpUntil(
      [&] {
        if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnIdle(0);
        return done();
      },
      kWaitMs);
}

wxWindow* FailQuerySeq(const char* screen, const char* what) {
  std::fprintf(stderr, "screens: %s: %s\n", screen, what);
  screens_tlymmn::EndSampleMainWindow(nullptr);
  return nullptr;
}

// The page the main tab control shows, as the view of that kind.
template <class W>
W* ShownPage() {
  auto* tabs = dynamic_cast<CTabCtrlOstrelMain*>(COstrelCmpViewKinds::GetMainTabs());
  return tabs ? dynamic_cast<W*>(tabs->GetTabpg()) : nullptr;
}

// The servers' connection strings the test run gives; empty without them.
std::string ServerConn(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

// A connection string's value of the key (case not minded); empty when it has none.
std::string ConnField(const std::string& conn, const std::string& key) {
  size_t at = 0;
  while (at < conn.size()) {
    const size_t end = std::min(conn.find(';', at), conn.size());
    const std::string part = conn.substr(at, end - at);
    const size_t eq = part.find('=');
    if (eq != std::string::npos && strcasecmp(part.substr(0, eq).c_str(), key.c_str()) == 0) return part.substr(eq + 1);
    at = end + 1;
  }
  return {};
}

// The data source of that name, registered as the user registers one (the
// login apart from the other parameters): its number, 0 when it cannot be.
uint32_t ServerEntry(const std::string& name, const std::string& conn) {
  std::vector<DsItem> items;
  COstrelDsSetup::Get().GetDataSources(items);
  for (const DsItem& item : items)
    if (item.GetText() == name) return uint32_t(item.GetNumber());
  tagDataSourceEntry e;
  e.m_strName = name;
  size_t at = 0;
  while (at < conn.size()) {
    const size_t end = std::min(conn.find(';', at), conn.size());
    const std::string part = conn.substr(at, end - at);
    const std::string key = part.substr(0, part.find('='));
    if (strcasecmp(key.c_str(), "uid") == 0) e.m_strUser = ConnField(part, key);
    else if (strcasecmp(key.c_str(), "pwd") == 0) e.m_strPassword = ConnField(part, key);
    else if (!part.empty()) e.m_strParams += (e.m_strParams.empty() ? "" : ";") + part;
    at = end + 1;
  }
  return COstrelDsSetup::Get().AddEntry(e);
}

// Runs the statement on a connection of its own: true when it succeeded.
bool RunOn(const std::string& conn, const std::string& sql) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  bool ok = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) &&
            SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
            SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)) &&
            SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(conn.c_str())),
                                           SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
  const bool connected = ok;
  ok = ok && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)) &&
       SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS));
  if (stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  if (connected) SQLDisconnect(dbc);
  if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  return ok;
}

// The Add DBMS Comparison dialog's answer: the two entries, no lists of its own.
class ServersChosen : public IOstrelAddCmpRootDlg {
 public:
  explicit ServersChosen(const int32_t entries[2]) : m_entries{entries[0], entries[1]} {}
  bool DoModal(int32_t dsEntry[2], COstrelDsList* lists[2]) override {
    for (int s : {0, 1}) {
      dsEntry[s] = m_entries[s];
      lists[s] = nullptr;
    }
    return true;
  }
  void ReleaseLists(COstrelDsList*[2]) override {}

 private:
  int32_t m_entries[2];
};

constexpr const char* kSeqName = "tly_screens_order_no";
constexpr const char* kPgName = "PostgreSQL (test run)";
constexpr const char* kMariaName = "MariaDB (test run)";

}  // namespace

namespace screens_tlymcobu {

wxWindow* SampleCmpQueryData(wxWindow* host) {
  const char* screen = "cmpquery-data";
  auto* tree = dynamic_cast<CTreeCtrlOstrel*>(screens_tlymmn::SampleWorkspaceTree(host));
  if (!tree) return screens_tlymmn::SampleNeedsNewRun() ? nullptr : FailQuerySeq(screen, "the sample's main window shows no tree");
  screens_tlymmn::SampleChanged();
  std::vector<NODE*> roots;
  COstrelAppFcd::Get()->GetTree()->GetCmpRoots(roots);
  NODE* root = roots.empty() ? nullptr : roots.front();
  auto* fcd = root ? dynamic_cast<COstrelCmpRootFcd*>(root->GetFcd()) : nullptr;
  if (!fcd) return FailQuerySeq(screen, "the sample's comparison is not open");
  // A run taken again (at the other scale) opens the pair the first one added.
  NODE* query = nullptr;
  std::vector<NODE*> children;
  COstrelAppFcd::Get()->GetTree()->GetChildren(root, children);
  for (NODE* child : children)
    if (child->GetNameBase(0) == std::string(kQueryName) + " A") query = child;
  if (!query) {
    const wxTreeItemId item = tree->AddNewQuery(CTreeCtrlOstrel::ItemOf(root));
    query = item.IsOk() ? tree->GetNode(item) : nullptr;
    if (!query) return FailQuerySeq(screen, "a new query could not be added");
    // Side 1's customers in another order of columns: they pair by name.
    const char* texts[2] = {"select id, name, email from customer order by id",
                            "select id, email, name from customer order by id"};
    for (int s : {0, 1}) {
      uint64_t id = qvdo::None;
      const std::string name = std::string(kQueryName) + (s ? " B" : " A");
      const int32_t rs = fcd->InsertQuery(name, texts[s], s, id);
      if (rs < 0 || fcd->SetNodeQuery(query, rs, name, s, true) < 0)
        return FailQuerySeq(screen, "a side's query could not be stored");
    }
  }
  if (COstrelAppFcd::Get()->OpenNode(query, COstrelAppFcd::OPEN_SELECT, -1) < 0)
    return FailQuerySeq(screen, "the query pair could not be opened");
  CWndOstrelCmpQueryData* view = nullptr;
  if (!PumpProgram([&] {
        auto* top = ShownPage<CWndOstrelCmpQueryFcd>();
        view = top ? top->GetWndCmpMain() : nullptr;
        // Bound to the pair once the window's facade has set it.
        return view && view->IsShownOnScreen() && view->GetCmpQueryData()->IsEffectivelySet(query) &&
               !view->GetCmpBase()->IsActive();
      }))
    return FailQuerySeq(screen, "the query pair's window did not show");
  // Compared as the user starts it.
  const int32_t started = view->OnTaskStartEx(false);
  if (started < 0) return FailQuerySeq(screen, "the compare did not start");
  if (!PumpProgram([&] {
        return !view->IsMainRunning() && !view->GetCmpBase()->IsActive() && view->GetList(0)->GetItemCount() > 0 &&
               view->GetList(1)->GetItemCount() > 0;
      }))
    return FailQuerySeq(screen, "the two queries' rows did not show");
  return wxGetTopLevelParent(view);
}

bool HasServersForSeq() { return !ServerConn("TLY_PG_CONN").empty() && !ServerConn("TLY_MARIADB_CONN").empty(); }

wxWindow* ServerCmpSeqDetail(wxWindow* host) {
  const char* screen = "cmpseq-detail";
  const std::string conns[2] = {ServerConn("TLY_PG_CONN"), ServerConn("TLY_MARIADB_CONN")};
  if (conns[0].empty() || conns[1].empty()) {
    std::fprintf(stderr, "screens: %s: needs the test run's servers (TLY_PG_CONN, TLY_MARIADB_CONN)\n", screen);
    return nullptr;
  }
  auto* tree = dynamic_cast<CTreeCtrlOstrel*>(screens_tlymmn::SampleWorkspaceTree(host));
  if (!tree) return screens_tlymmn::SampleNeedsNewRun() ? nullptr : FailQuerySeq(screen, "the sample's main window shows no tree");
  screens_tlymmn::SampleChanged();
  // The sequence on both sides, its increment and cache differing. The
  // pictures of the other scale may make it at the same moment, and
  // PostgreSQL then refuses one "if not exists" of the two: tried again, it
  // finds the other's.
  auto make = [](const std::string& conn, const std::string& sql) { return RunOn(conn, sql) || RunOn(conn, sql); };
  if (!make(conns[0], std::string("create sequence if not exists public.") + kSeqName +
                          " start with 100 increment by 1 minvalue 1 maxvalue 100000 cache 1") ||
      !make(conns[1], std::string("create sequence if not exists ") + kSeqName +
                          " start with 100 increment by 5 minvalue 1 maxvalue 100000 cache 20"))
    return FailQuerySeq(screen, "the sequences could not be made");
  // The two servers registered and compared as a user adds a DBMS comparison
  // (a run taken again finds them).
  const int32_t entries[2] = {int32_t(ServerEntry(kPgName, conns[0])), int32_t(ServerEntry(kMariaName, conns[1]))};
  if (entries[0] <= 0 || entries[1] <= 0) return FailQuerySeq(screen, "the servers could not be registered");
  std::vector<NODE*> roots;
  COstrelAppFcd::Get()->GetTree()->GetCmpRoots(roots);
  NODE* root = nullptr;
  for (NODE* r : roots)
    if (r->GetDsEntry(0) == entries[0] && r->GetDsEntry(1) == entries[1]) root = r;
  if (!root) {
    // The Add DBMS Comparison dialog answered with the two servers.
    ServersChosen chosen(entries);
    COstrelAppFcd::Get()->SetAddCmpRootDlg(&chosen);
    root = COstrelAppFcd::Get()->AddDBMSComparison();
    COstrelAppFcd::Get()->SetAddCmpRootDlg(nullptr);
  }
  if (!root) return FailQuerySeq(screen, "the servers' comparison could not be added");
  if (!root->GetFcd() && COstrelAppFcd::Get()->OpenCmpRoot(root, 0) < 0)
    return FailQuerySeq(screen, "the servers' comparison could not be opened");
  // Open once its stored tree is loaded below it (a load still to come
  // would take what was added before it).
  if (!PumpProgram([&] {
        std::vector<NODE*> children;
        if (root->GetFcd() && !root->IsCmpRootOpening() && !root->GetActiveType().IsActive())
          COstrelAppFcd::Get()->GetTree()->GetChildren(root, children);
        return !children.empty() && root->GetFcd()->IsConnected();
      }))
    return FailQuerySeq(screen, "the servers' comparison did not open");
  // The sequence pair added below the comparison, as Add To Tree adds it.
  NODE pair(NODETYPE::RESULTSET);
  const tagSchemObject objects[2] = {tagSchemObject("", "public", kSeqName),
                                     tagSchemObject(ConnField(conns[1], "Database"), "", kSeqName)};
  for (int s : {0, 1}) {
    pair.SetRsType(s, RSTYPE::SEQ);
    pair.SetSchemObject(s, objects[s]);
  }
  // A run taken again opens the pair the first one added.
  NODE* node = nullptr;
  std::vector<NODE*> children;
  COstrelAppFcd::Get()->GetTree()->GetChildren(root, children);
  for (NODE* child : children)
    if (child->GetRsType(0).Is(RSTYPE::SEQ) && child->GetSchemObject(0).m_strName == kSeqName) node = child;
  if (!node) node = tree->InsertObjectNode(CTreeCtrlOstrel::ItemOf(root).GetID(), nullptr, pair, nullptr);
  if (!node) return FailQuerySeq(screen, "the sequence pair could not be added");
  if (COstrelAppFcd::Get()->OpenNode(node, COstrelAppFcd::OPEN_SELECT, -1) < 0)
    return FailQuerySeq(screen, "the sequence pair could not be opened");
  // Its details are read by themselves once shown.
  CWndOstrelCmpSeqDetail* view = nullptr;
  if (!PumpProgram([&] {
        auto* top = ShownPage<CWndOstrelCmpSeqFcd>();
        view = top ? top->GetWndCmpSeqDetail() : nullptr;
        return view && view->IsShownOnScreen() && !view->GetCmpBase()->IsActive() &&
               view->GetList(0)->GetItemCount() == 1 && view->GetList(1)->GetItemCount() == 1;
      }))
    return FailQuerySeq(screen, "the sequence's details did not show");
  tree->SelectItem(CTreeCtrlOstrel::ItemOf(node));
  return wxGetTopLevelParent(view);
}

}  // namespace screens_tlymcobu
