// The base of the options dialog's pages: a child window of the dialog, made
// the first time its tree item is chosen, that fills its controls from the
// options when it is made and stores them when the dialog asks it to apply.
// (A dialog of the toolkit is always a top-level window, so a page is a
// panel laid out in the dialog units of its template.)
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <string>

class OPTIONID;
class wxCheckBox;
class wxStaticBox;
class wxTextCtrl;

class CDialogOstrelOptionPage : public wxPanel {
 public:
  // Every page's size in dialog units.
  static constexpr int PAGE_CX = 271;
  static constexpr int PAGE_CY = 182;

  CDialogOstrelOptionPage(int templateId, const OPTIONID& id);
  ~CDialogOstrelOptionPage() override = default;

  // Makes the page hidden in the parent, builds its controls and fills them.
  bool Create(wxWindow* parent);
  int GetTemplateID() const { return m_nTemplateID; }
  const OPTIONID& GetOptionID() const { return m_id; }

  // The apply request (TLYEVT_OPTION_APPLY): stores the pending changes; a
  // negative result means failure with a message in the hub.
  virtual intptr_t OnApply() = 0;

 protected:
  virtual void BuildControls() = 0;
  virtual bool OnInitDialog() = 0;

  // Controls placed in dialog units.
  wxStaticBox* Group(const char* label, int x, int y, int cx, int cy);
  void Label(const char* text, int x, int y, int cx);
  // A digits-only edit of at most maxChars characters.
  wxTextCtrl* NumberEdit(int id, int x, int y, int cx, unsigned maxChars);
  wxCheckBox* Check(int id, const char* label, int x, int y, int cx, bool threeState = false);

  // The control's text without blanks at either end.
  static std::string Trimmed(const wxTextCtrl* edit);
  // The number a trimmed text reads as: its leading digits, 0 without any,
  // and at most 0xFFFFFFFF.
  static uint32_t ToNumber(const std::string& text);
  // Sets the text and marks it as changed by the user.
  static void SetModifiedText(wxTextCtrl* edit, const std::string& text);

 private:
  int m_nTemplateID;
  const OPTIONID& m_id;
};
