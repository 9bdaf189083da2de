// Helpers of the editor tests: an editor filling a frame of the test's own,
// the message boxes the test saw, and key presses waited for.
#pragma once

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/editor/qvwndedit.h"
#include "testsupport/uitest.h"

namespace edittest {

// A frame with one editor filling its panel; both go when the object goes.
class Editor {
 public:
  explicit Editor(const wxSize& client = wxSize(480, 320), std::function<void(CQVWndEdit*)> beforeCreate = {})
      : m_frame(client) {
    m_ed = new CQVWndEdit;
    if (beforeCreate) beforeCreate(m_ed);
    EXPECT_TRUE(m_ed->Create("editor", 0, wxRect(wxPoint(0, 0), client), m_frame.panel(), wxID_ANY));
    PumpOnce();
  }
  // A selection is offered as the display's primary selection, which the
  // toolkit keeps past its own end: the test lets it go.
  ~Editor() { CQVWinApp::ReleasePrimarySelection(); }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;
  CQVWndEdit* operator->() const { return m_ed; }
  CQVWndEdit& operator*() const { return *m_ed; }
  CQVWndEdit* get() const { return m_ed; }
  wxPanel* panel() const { return m_frame.panel(); }
  wxFrame* frame() const { return m_frame.frame(); }

  std::string Text() const {
    std::string s;
    return m_ed->GetText(s);
  }
  std::string Selected() const {
    std::string s;
    return m_ed->GetSelectedText(s);
  }
  int SelStart() const { return m_ed->CallScintillaInt(qvsci::SCI_GETSELECTIONSTART); }
  int SelEnd() const { return m_ed->CallScintillaInt(qvsci::SCI_GETSELECTIONEND); }
  int Caret() const { return m_ed->CallScintillaInt(qvsci::SCI_GETCURRENTPOS); }
  bool CanUndo() const { return m_ed->CallScintilla(qvsci::SCI_CANUNDO) != 0; }
  void Undo() { m_ed->CallScintilla(qvsci::SCI_UNDO); }
  // The style of the text at pos once the lexer has run over everything.
  int StyleAt(int pos) {
    m_ed->CallScintilla(qvsci::SCI_COLOURISE, 0, -1);
    return m_ed->CallScintillaInt(qvsci::SCI_GETSTYLEAT, pos);
  }
  // Gives the editor the keyboard focus and waits until it has it.
  void Focus() {
    m_ed->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return m_ed->HasFocus(); }, uitest::kWait));
  }

 private:
  uitest::Frame m_frame;
  CQVWndEdit* m_ed;
};

// The message boxes shown while the object lives, each "caption: text",
// answered with OK.
class Boxes {
 public:
  Boxes() {
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return 1;
    });
  }
  ~Boxes() { plt::SetMessageBoxHandler(nullptr); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(m_boxes);
    return out;
  }
  size_t Count() const { return m_boxes.size(); }

 private:
  std::vector<std::string> m_boxes;
};

}  // namespace edittest
