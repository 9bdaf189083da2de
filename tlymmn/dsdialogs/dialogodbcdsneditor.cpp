/*
 * Builds the form for a new user ODBC data source and turns its fields into one write to the
 * driver manager. The constructor makes the controls once; a driver change afterwards sets m_kind,
 * shows or hides panels and may refill the port. OK leads to Apply, which checks the name, then
 * the driver, has Collect gather the attributes that m_kind calls for, and writes last, so a
 * refused field leaves nothing written. The checks share one convention: an empty string means
 * success, and other text is the reason shown to the user. Hidden panels keep their text, but
 * Collect does not read them.
 */
#include "tlymmn/dsdialogs/dialogodbcdsneditor.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvsysmetric.h"

namespace {

// A multi-line box made at, and never sized below, what GTK's scroll bar
// needs (QVScrollBarsLeastSize) with the box's own frame around it: the
// dialog lays its panels out anew as the driver changes, and GTK cannot fit
// the bar of a box given less room while it shows. A box given less reaches
// beyond the room it was given.
class CScrollingText : public wxTextCtrl {
 public:
  // While the base constructor runs, the DoSetSize override is not in force yet, so the limit
  // starts to work only with the SetSize at the end, once m_szLeast is known.
  explicit CScrollingText(wxWindow* parent)
      : wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, QVScrollBarsLeastSize(parent), wxTE_MULTILINE) {
    // Asked while empty, the toolkit's size of the box is its bar's room
    // and its frame.
    const wxSize bars = QVScrollBarsLeastSize(parent);
    const wxSize own = GTKGetPreferredSize(GetHandle());
    // Width and height are taken separately: a bar size of 40x60 and an own size of 50x44 give a
    // least size of 50x60.
    m_szLeast = wxSize(std::max(bars.x, own.x), std::max(bars.y, own.y));
    SetSize(m_szLeast);
  }

 protected:
  // A wxDefaultCoord (-1) means that this dimension stays as it is. It is passed on untouched,
  // because std::max(-1, 50) would turn it into a real width of 50.
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override {
    if (width != wxDefaultCoord) width = std::max(width, m_szLeast.x);
    if (height != wxDefaultCoord) height = std::max(height, m_szLeast.y);
    wxTextCtrl::DoSetSize(x, y, width, height, sizeFlags);
  }

 private:
  wxSize m_szLeast;
};

// Gives a field's text as UTF-8 without spaces, tabs and line ends around it; blanks inside stay,
// so "  Sales DB \n" becomes "Sales DB". A field of blanks alone comes back empty, which the
// callers treat as not filled in. Cutting by bytes cannot split a character, since the bytes of a
// multi-byte UTF-8 character are all above the ASCII range.
std::string FieldText(const wxString& text) {
  std::string s = text.utf8_string();
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  // For an empty string i is 0 and equals the size, which substr accepts and answers with an empty
  // string.
  return s.substr(i);
}

// A row of a label and its field in a two-column grid.
void AddLabelRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxWindow* field) {
  grid->Add(new wxStaticText(parent, wxID_ANY, label), wxSizerFlags().CenterVertical());
  grid->Add(field, wxSizerFlags().Expand());
}

// Column 1, the fields, takes the extra width when the dialog grows, while the labels keep theirs.
// The caller must hand the grid to a sizer or a window, which then owns it.
wxFlexGridSizer* LabelGrid() {
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1);
  return grid;
}

}  // namespace

CDialogOdbcDsnEditor::CDialogOdbcDsnEditor(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "New ODBC Data Source", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // Read once for the dialog's life. The drop-down is filled in the same order and is not sorted,
  // so its selection index is also the index into m_drivers; SelectedDriver and SelectDriver rely
  // on that.
  m_drivers = COdbcUserDsn::GetInstalledDrivers();
  const int fieldWidth = FromDIP(320);

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* intro = new wxStaticText(this, wxID_ANY,
                                 "A data source of your own, written to your odbc.ini. No login is written there: "
                                 "enter it in the data-source dialog, which keeps it sealed.");
  intro->Wrap(FromDIP(440));
  top->Add(intro, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));

  auto* grid = LabelGrid();
  m_pName = new wxTextCtrl(this, wxID_ANY);
  m_pName->SetMaxLength(256);
  m_pName->SetMinSize(wxSize(fieldWidth, -1));
  m_pName->SetHint("for example Sales");
  AddLabelRow(this, grid, "&Name:", m_pName);
  m_pDescription = new wxTextCtrl(this, wxID_ANY);
  m_pDescription->SetMaxLength(256);
  AddLabelRow(this, grid, "D&escription:", m_pDescription);
  wxArrayString drivers;
  for (const std::string& d : m_drivers) drivers.Add(wxString::FromUTF8(d));
  m_pDriver = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, drivers);
  AddLabelRow(this, grid, "&Driver:", m_pDriver);
  top->Add(grid, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
  // The dialog still opens without a driver, but Apply then refuses, because SelectedDriver gives
  // an empty string.
  if (m_drivers.empty()) {
    auto* none = new wxStaticText(this, wxID_ANY,
                                  "No ODBC driver is installed. Install one with the system's package manager "
                                  "(libsqliteodbc, odbc-postgresql or odbc-mariadb) and open this dialog again.");
    none->Wrap(FromDIP(440));
    top->Add(none, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
  }

  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Attributes");
  wxWindow* const boxParent = box->GetStaticBox();

  m_pFilePanel = new wxPanel(boxParent);
  auto* fileGrid = LabelGrid();
  // The save style lets the user name a database file that does not exist yet; Collect accordingly
  // checks the folder and not the file's presence.
  m_pFile = new wxFilePickerCtrl(m_pFilePanel, wxID_ANY, "", "Choose the SQLite database file",
                                 "SQLite databases (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3|All files|*",
                                 wxDefaultPosition, wxDefaultSize, wxFLP_SAVE | wxFLP_USE_TEXTCTRL | wxFLP_SMALL);
  m_pFile->SetMinSize(wxSize(fieldWidth, -1));
  AddLabelRow(m_pFilePanel, fileGrid, "Database &file:", m_pFile);
  m_pFilePanel->SetSizer(fileGrid);

  m_pServerPanel = new wxPanel(boxParent);
  auto* serverGrid = LabelGrid();
  m_pServer = new wxTextCtrl(m_pServerPanel, wxID_ANY);
  m_pServer->SetMaxLength(256);
  m_pServer->SetMinSize(wxSize(fieldWidth, -1));
  m_pServer->SetHint("host name or address, for example localhost");
  AddLabelRow(m_pServerPanel, serverGrid, "&Server:", m_pServer);
  m_pPort = new wxTextCtrl(m_pServerPanel, wxID_ANY);
  // Five characters are enough for the highest port, 65535.
  m_pPort->SetMaxLength(5);
  AddLabelRow(m_pServerPanel, serverGrid, "&Port:", m_pPort);
  m_pDatabase = new wxTextCtrl(m_pServerPanel, wxID_ANY);
  m_pDatabase->SetMaxLength(256);
  AddLabelRow(m_pServerPanel, serverGrid, "Data&base:", m_pDatabase);
  m_pServerPanel->SetSizer(serverGrid);

  m_pFreePanel = new wxPanel(boxParent);
  auto* freeSizer = new wxBoxSizer(wxVERTICAL);
  m_pFreeLabel = new wxStaticText(m_pFreePanel, wxID_ANY, "&Other attributes, one name=value a line:");
  freeSizer->Add(m_pFreeLabel, wxSizerFlags().Border(wxBOTTOM, FromDIP(4)));
  m_pAttributes = new CScrollingText(m_pFreePanel);
  m_pAttributes->SetMinSize(wxSize(fieldWidth, FromDIP(70)));
  freeSizer->Add(m_pAttributes, wxSizerFlags(1).Expand());
  m_pFreePanel->SetSizer(freeSizer);

  // The three panels stay in the sizer for good. A hidden one takes no room in it, so
  // OnDriverChange can switch between them without rebuilding anything.
  for (wxPanel* panel : {m_pFilePanel, m_pServerPanel, m_pFreePanel})
    box->Add(panel, wxSizerFlags().Expand().Border(wxALL, FromDIP(6)));
  top->Add(box, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
  top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
  SetSizer(top);

  m_pDriver->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnDriverChange(); });
  // The handler does not skip the event, so wxDialog's own OK handling does not run and a refused
  // field keeps the dialog open.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  if (!m_drivers.empty()) m_pDriver->SetSelection(0);
  // SetSelection sends no wxEVT_CHOICE, so the panels, the port and the size are brought in line
  // by this call. It is needed without a driver too, to leave just the free list showing.
  OnDriverChange();
  CentreOnParent();
  m_pName->SetFocus();
}

// PostgreSQL and MariaDB share the server panel. For other kinds the result is the free list's
// panel, which OnDriverChange never hides.
wxPanel* CDialogOdbcDsnEditor::GetKindPanel(ODBCDRIVERKIND kind) const {
  switch (kind) {
    case ODBCDRIVERKIND::SQLITE: return m_pFilePanel;
    case ODBCDRIVERKIND::POSTGRESQL:
    case ODBCDRIVERKIND::MARIADB: return m_pServerPanel;
    default: return m_pFreePanel;
  }
}

// An empty string stands for no selection, and OnDriverChange and Apply both test for it.
std::string CDialogOdbcDsnEditor::SelectedDriver() const {
  const int sel = m_pDriver->GetSelection();
  return sel == wxNOT_FOUND || size_t(sel) >= m_drivers.size() ? std::string() : m_drivers[size_t(sel)];
}

// The name must match exactly. An unlisted driver leaves the selection and the panels as they
// were.
bool CDialogOdbcDsnEditor::SelectDriver(const std::string& driver) {
  const auto it = std::find(m_drivers.begin(), m_drivers.end(), driver);
  if (it == m_drivers.end()) return false;
  m_pDriver->SetSelection(int(it - m_drivers.begin()));
  OnDriverChange();
  return true;
}

void CDialogOdbcDsnEditor::OnDriverChange() {
  const std::string driver = SelectedDriver();
  // The former kind has to be kept before m_kind is overwritten, since the port is compared with
  // that kind's default below.
  const ODBCDRIVERKIND old = m_kind;
  m_kind = driver.empty() ? ODBCDRIVERKIND::OTHER : COdbcUserDsn::GetDriverKind(driver);
  // The port follows the kind while it holds the default of the one before.
  const std::string port = FieldText(m_pPort->GetValue());
  // A port the user typed differs from the old default and survives the change, whereas an emptied
  // field is filled again.
  if (port.empty() || port == COdbcUserDsn::DefaultPort(old))
    m_pPort->ChangeValue(wxString::FromUTF8(COdbcUserDsn::DefaultPort(m_kind)));
  // Every kind takes further attributes of its driver as a list; a driver
  // of no known kind takes only that.
  wxPanel* shown = GetKindPanel(m_kind);
  for (wxPanel* panel : {m_pFilePanel, m_pServerPanel}) panel->Show(panel == shown);
  m_pFreeLabel->SetLabel(m_kind == ODBCDRIVERKIND::OTHER ? "&Attributes, one name=value a line:"
                                                         : "&Other attributes, one name=value a line:");
  Layout();
  // The shown panels decide how much room is needed: this makes the new minimum the dialog's least
  // size and fits the dialog to it, so a panel that just appeared is not cut off.
  GetSizer()->SetSizeHints(this);
}

// The focus moves after the message is closed. A null field leaves it alone, as for a failed
// write, which no single field caused.
void CDialogOdbcDsnEditor::Refuse(const std::string& why, wxWindow* field) {
  CQVMsg::DisplayMessage(MSGTYPE::ERR, why.c_str(), CAPTION, 0, "Apply", this);
  if (field) field->SetFocus();
}

// The field is set before each check, so on a refusal it already points at the control to correct.
// The list may then be partly filled and must not be used.
std::string CDialogOdbcDsnEditor::Collect(std::vector<tagOdbcAttribute>& out, wxWindow*& field) {
  out.clear();
  const std::string description = FieldText(m_pDescription->GetValue());
  field = m_pDescription;
  if (std::string why = COdbcUserDsn::CheckValue("The description", description); !why.empty()) return why;
  if (!description.empty()) out.push_back({"Description", description});
  switch (m_kind) {
    case ODBCDRIVERKIND::SQLITE: {
      std::string file = FieldText(m_pFile->GetPath());
      // The focus should land in the text part of the picker, where the path can be typed; the
      // picker itself is the fallback when it has none.
      field = m_pFile->GetTextCtrl() ? static_cast<wxWindow*>(m_pFile->GetTextCtrl()) : m_pFile;
      if (file.empty()) return "Please choose the SQLite database file.";
      if (std::string why = COdbcUserDsn::CheckValue("The file name", file); !why.empty()) return why;
      // A data source is opened from any folder: its file is named whole.
      wxFileName name(wxString::FromUTF8(file));
      // A relative name is completed from the program's current folder: with /home/u current,
      // "sales.db" becomes "/home/u/sales.db".
      name.MakeAbsolute();
      if (!name.DirExists()) return "The folder '" + name.GetPath().utf8_string() + "' does not exist.";
      // The check above looks at the folder part only. For "/data/shop", where shop is itself a
      // folder, it finds /data and passes, so the whole path is tested here as well.
      if (name.DirExists(name.GetFullPath())) return "'" + name.GetFullPath().utf8_string() + "' is a folder.";
      out.push_back({"Database", name.GetFullPath().utf8_string()});
      break;
    }
    case ODBCDRIVERKIND::POSTGRESQL:
    case ODBCDRIVERKIND::MARIADB: {
      const std::string server = FieldText(m_pServer->GetValue());
      field = m_pServer;
      if (server.empty()) return "Please enter the server's host name or address.";
      if (std::string why = COdbcUserDsn::CheckValue("The server", server); !why.empty()) return why;
      const std::string port = FieldText(m_pPort->GetValue());
      field = m_pPort;
      if (std::string why = COdbcUserDsn::CheckPort(port); !why.empty()) return why;
      const std::string database = FieldText(m_pDatabase->GetValue());
      field = m_pDatabase;
      if (std::string why = COdbcUserDsn::CheckValue("The database", database); !why.empty()) return why;
      // The attribute name for the host depends on the kind, so it is asked for. Port and database
      // are left out when empty rather than written as empty values.
      out.push_back({COdbcUserDsn::ServerKey(m_kind), server});
      if (!port.empty()) out.push_back({"Port", port});
      if (!database.empty()) out.push_back({"Database", database});
      break;
    }
    default:
      break;
  }
  // The list's names are checked against the fields' too: a name is given once.
  field = m_pAttributes;
  return COdbcUserDsn::ParseAttributes(m_pAttributes->GetValue().utf8_string(), out);
}

// Returns false after the first problem, with its reason already shown. GetCreatedName changes
// only after a successful write.
bool CDialogOdbcDsnEditor::Apply() {
  const std::string name = FieldText(m_pName->GetValue());
  // The existing names are read at each attempt, so a data source added while the dialog was open
  // counts as taken.
  if (std::string why = COdbcUserDsn::CheckName(name, COdbcUserDsn::GetDataSourceNames()); !why.empty()) {
    Refuse(why, m_pName);
    return false;
  }
  const std::string driver = SelectedDriver();
  if (driver.empty()) {
    Refuse("Please choose a driver.", m_pDriver);
    return false;
  }
  std::vector<tagOdbcAttribute> attributes;
  wxWindow* field = nullptr;
  if (std::string why = Collect(attributes, field); !why.empty()) {
    Refuse(why, field);
    return false;
  }
  if (std::string why = COdbcUserDsn::Write(name, driver, attributes); !why.empty()) {
    Refuse(why, nullptr);
    return false;
  }
  m_strCreated = name;
  return true;
}

// EndModal may be called only for a modal dialog; a modeless one stores the result itself and is
// hidden, not destroyed.
void CDialogOdbcDsnEditor::OnOK() {
  if (!Apply()) return;
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    SetReturnCode(wxID_OK);
    Hide();
  }
}
