// The service that gives an editor window its view switches (line numbers,
// line wrap, white space, line ends), kept per editor under a profile
// section of its own, and its two-key command table (Ctrl+K, then a second
// key).
#pragma once

#include <cstdint>
#include <string>

class CQVWndEdit;
class wxUpdateUIEvent;
class wxWindow;

class COstrelSvcEdit {
 public:
  static constexpr int ID_VIEW_LINE_NUMBERS = 1472, ID_VIEW_LINE_WRAP = 1473, ID_VIEW_WHITE_SPACE = 1797,
                       ID_VIEW_LINE_ENDS = 1798, ID_COMMENT_SELECTION = 6135, ID_UNCOMMENT_SELECTION = 6136,
                       ID_FILE_SAVE_AS = 57604;
  // The command-key table the second key after Ctrl+K is read from.
  static constexpr uint32_t ACCEL_EDIT_K = 1423;

  // Reads the four switches from the profile section `keyPrefix`.
  COstrelSvcEdit(CQVWndEdit* edit, const std::string& keyPrefix, uint32_t minDigits);
  // Applies the switches to the editor once it exists.
  void OnCreate();
  // Puts the command-key table in force for the next key of the window.
  void OnLoadAccelEditK(wxWindow* target);
  // Comment or uncomment the selected lines (or the caret's line).
  void OnCommentSelection();
  void OnUncommentSelection();
  void OnViewLineNumbers();
  void OnViewLineWrap();
  void OnViewWhiteSpace();
  void OnViewLineEnds();
  void OnUpdateViewLineNumbers(wxUpdateUIEvent& e);
  void OnUpdateViewLineWrap(wxUpdateUIEvent& e);
  void OnUpdateViewWhiteSpace(wxUpdateUIEvent& e, bool popup);
  void OnUpdateViewLineEnds(wxUpdateUIEvent& e, bool popup);
  // Registers the command-key table unless the program has one.
  static void RegisterAccelEditK();

  // The profile section the switches are kept in.
  const std::string& GetRegSec() const { return m_strKeyPrefix; }
  bool IsLineWrap() const { return m_bLineWrap; }
  bool IsLineNumbers() const { return m_bLineNumbers; }
  bool IsViewWhiteSpace() const { return m_bViewWhiteSpace; }
  bool IsViewLineEnds() const { return m_bViewLineEnds; }

 private:
  using Getter = bool (CQVWndEdit::*)() const;
  using Setter = void (CQVWndEdit::*)(bool);
  void Store(const char* key, bool on);
  void Toggle(bool& value, Getter get, Setter set, const char* key);
  void UpdateToggle(wxUpdateUIEvent& e, Getter get, const char* text);

  uint32_t m_nMinDigits;
  std::string m_strKeyPrefix;
  bool m_bLineWrap = true, m_bLineNumbers = false, m_bViewWhiteSpace = false, m_bViewLineEnds = false;
  CQVWndEdit* m_pEdit;
};
