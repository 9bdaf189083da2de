// Makers of the message pane host: each output filled with messages of every
// log type and a few links, the Application output filtered to its errors,
// and one cut to its size limit.
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvloglink.h"
#include "tlymatch/screens/screens.h"
#include "tlymmn/msgpane/wndostrelmsg.h"

namespace {

// Each maker creates a message host of 640 by 240 DIPs in the given window and returns it with
// messages logged. Most go through Output, which picks one log pane and has Fill write the same
// run of messages to it. The truncated picture goes round Output and writes to the pane that is
// current after creation.
CWndOstrelMsgHost* MakeHost(wxWindow* host) {
  auto* msg = new CWndOstrelMsgHost;
  msg->Create(host);
  msg->SetSize(host->FromDIP(wxSize(640, 240)));
  return msg;
}

void Fill(CWndOstrelLog* pane, const char* what) {
  // Both link calls share this buffer; each result is used up within its own statement, before the
  // next call takes the buffer again.
  std::string link;
  pane->LogHeader(QVFormatMessage("%1!s! started", {what}).c_str());
  pane->LogInformation(("Comparing " + std::string(LOGLINKTYPE::FormatAsURL(link, "https://example.org/sales",
                                                                            "sales.db")) +
                        " with the warehouse")
                           .c_str());
  pane->LogSQL("select id, name\nfrom customers\norder by id");
  pane->LogWarning("Table 'orders' has no key: rows are matched on every column");
  pane->LogMsg("42P01", 7, "relation \"invoices\" does not exist", -1, nullptr, "Retrieve", "reading invoices");
  pane->LogInformation(LOGLINKTYPE::FormatAsFolder(link, "/tmp").c_str());
  pane->LogFooter(QVFormatMessage("%1!s! ended", {what}).c_str());
}

wxWindow* Output(wxWindow* host, const LOGPANE_TYPE& type) {
  CWndOstrelMsgHost* msg = MakeHost(host);
  // Selected first, since GetCurrentLog follows the selection; without a current log the host is
  // returned unfilled.
  msg->Select(type);
  if (CWndOstrelLog* pane = msg->GetCurrentLog()) Fill(pane, type.GetDisplayName());
  return msg;
}

}  // namespace

namespace screens_tlymmn {

wxWindow* MsgApplication(wxWindow* host) { return Output(host, LOGPANE_TYPE::APP); }
wxWindow* MsgTask(wxWindow* host) { return Output(host, LOGPANE_TYPE::TASK); }
wxWindow* MsgScheduling(wxWindow* host) { return Output(host, LOGPANE_TYPE::Scheduling); }
wxWindow* MsgToolWindows(wxWindow* host) { return Output(host, LOGPANE_TYPE::ToolWindows); }

wxWindow* MsgFiltered(wxWindow* host) {
  // The cast holds because Output returns the host MakeHost made.
  auto* msg = static_cast<CWndOstrelMsgHost*>(Output(host, LOGPANE_TYPE::APP));
  msg->GetCurrentLog()->ToggleMessageFilter(LOGGROUP::Error);
  return msg;
}

wxWindow* MsgTruncated(wxWindow* host) {
  CWndOstrelMsgHost* msg = MakeHost(host);
  CWndOstrelLog* pane = msg->GetCurrentLog();
  pane->SetMaxTextSize(600);
  // The 60 lines come to 1371 characters (9 of 22, 51 of 23), well past the limit of 600 set
  // before them.
  for (int i = 1; i <= 60; ++i) pane->LogInformation(QVFormatMessage("Compared table %1!d! of 60", {i}).c_str());
  // The notice of the cut lines at the top.
  pane->GotoPos(0);
  return msg;
}

}  // namespace screens_tlymmn
