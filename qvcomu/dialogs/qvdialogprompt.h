// A resizable message dialog with a "&Don't show again" check box. The box's
// state lives in the profile (an integer: 1 = ask, 0 = do not show again) and
// is written at each click, so that it holds even when the dialog is
// cancelled. Whether the prompt is shown at all is the caller's decision.
#pragma once

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <cstdint>
#include <string>

#include "qvcomu/dialogs/qvdialogresize.h"

class CQVDialogPrompt : public CQVDialogResize {
 public:
  // The prompt: "Dialog", 202 x 101 dialog units.
  static constexpr int IDD_PROMPT = 6145;
  static constexpr int IDC_DONT_SHOW = 6020;
  static constexpr int IDC_MESSAGE = 6021;

  CQVDialogPrompt(const char* title, const char* message, uint32_t helpId, const char* classKey,
                  const char* section, const char* entry, wxWindow* parent);

  const char* GetTitle(std::string& out) const override;
  using CQVDialogResize::GetTitle;
  const char* GetClassKey(std::string& out) const override;
  uint32_t GetHelpID() const { return m_nHelpID; }
  wxStaticText* GetMessageStatic() const { return m_pMessage; }
  wxCheckBox* GetDontShowCheck() const { return m_pDontShow; }

  bool OnInitDialog() override;
  void RecalcView(int cx, int cy) override;
  using CQVDialogResize::RecalcView;

 private:
  void OnDontShowClicked(wxCommandEvent& event);

  std::string m_strTitle;
  std::string m_strMessage;
  uint32_t m_nHelpID;
  std::string m_strClassKey;
  std::string m_strSection;
  std::string m_strEntry;
  wxStaticText* m_pMessage;
  wxCheckBox* m_pDontShow;
};
