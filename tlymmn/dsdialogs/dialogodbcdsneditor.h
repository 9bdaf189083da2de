// The program's own editor of a user ODBC data source, opened where no
// driver-manager program is installed: a name, a driver from the driver
// manager's list and the attributes its kind needs (an SQLite file; a
// server's host, port and database; a free list of further attributes, the
// only field for a driver of no known kind), checked
// and written to the user's odbc.ini through the driver manager. A login is
// never written there: the program keeps it sealed with its own data source.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "tlymmn/dsdialogs/odbcuserdsn.h"

class CDialogOdbcDsnEditor : public wxDialog {
 public:
  static constexpr const char* CAPTION = "ODBC Data Source";

  explicit CDialogOdbcDsnEditor(wxWindow* parent);

  // Checks the fields and writes the data source; false, with the reason
  // shown, when a field is refused or the driver manager did not write it.
  bool Apply();
  // OK: applies, and closes when the data source is written.
  void OnOK();
  // Chooses a driver as the drop-down does; false when it is not listed.
  bool SelectDriver(const std::string& driver);
  // The name of the data source written, once it is.
  const std::string& GetCreatedName() const { return m_strCreated; }
  ODBCDRIVERKIND GetShownKind() const { return m_kind; }

  wxTextCtrl* GetNameEdit() const { return m_pName; }
  wxTextCtrl* GetDescriptionEdit() const { return m_pDescription; }
  wxChoice* GetDriverChoice() const { return m_pDriver; }
  wxFilePickerCtrl* GetFilePicker() const { return m_pFile; }
  wxTextCtrl* GetServerEdit() const { return m_pServer; }
  wxTextCtrl* GetPortEdit() const { return m_pPort; }
  wxTextCtrl* GetDatabaseEdit() const { return m_pDatabase; }
  wxTextCtrl* GetAttributesEdit() const { return m_pAttributes; }
  // The panel of a kind's own fields; the free list's for a driver of no
  // known kind.
  wxPanel* GetKindPanel(ODBCDRIVERKIND kind) const;

 private:
  void OnDriverChange();
  // The attributes of the fields, or why one is refused (with the field to
  // put the focus on).
  std::string Collect(std::vector<tagOdbcAttribute>& out, wxWindow*& field);
  std::string SelectedDriver() const;
  void Refuse(const std::string& why, wxWindow* field);

  std::vector<std::string> m_drivers;
  ODBCDRIVERKIND m_kind = ODBCDRIVERKIND::OTHER;
  std::string m_strCreated;

  wxTextCtrl* m_pName = nullptr;
  wxTextCtrl* m_pDescription = nullptr;
  wxChoice* m_pDriver = nullptr;
  wxPanel* m_pFilePanel = nullptr;
  wxFilePickerCtrl* m_pFile = nullptr;
  wxPanel* m_pServerPanel = nullptr;
  wxTextCtrl* m_pServer = nullptr;
  wxTextCtrl* m_pPort = nullptr;
  wxTextCtrl* m_pDatabase = nullptr;
  wxPanel* m_pFreePanel = nullptr;
  wxStaticText* m_pFreeLabel = nullptr;
  wxTextCtrl* m_pAttributes = nullptr;
};
