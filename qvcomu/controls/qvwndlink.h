// A text drawn as a clickable link: a click opens its target (a web or mail
// address, a document or a folder; never a program) with the desktop's
// opener, the status bar shows the target while the mouse is over it, and it
// turns red while hovered and purple once opened.
#pragma once

#include <wx/control.h>

#include <string>

#include "qvcomu/controls/qvparentfont.h"

class CQVWndLink : public MXQVParentFont<wxControl> {
 public:
  // Colours are system colour indexes; a text colour of -1 is blue.
  CQVWndLink(const char* text, const char* target, int backgroundColourIndex, int textColourIndex);

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  const std::string& GetText() const { return m_strText; }
  const std::string& GetTarget() const { return m_strTarget; }
  bool IsOpening() const { return m_bOpening; }
  bool IsVisited() const { return m_bVisited; }
  bool IsHovering() const { return m_bHovering; }
  // The colour the text is drawn in now.
  wxColour GetTextColour() const;

  bool AcceptsFocus() const override { return false; }

 protected:
  virtual void DrawItem(wxDC& dc, const wxRect& item);
  wxSize DoGetBestClientSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);

  std::string m_strText;
  std::string m_strTarget;
  int m_nBackgroundColour;
  int m_nTextColour;
  bool m_bOpening = false;
  bool m_bVisited = false;
  bool m_bHovering = false;
};
