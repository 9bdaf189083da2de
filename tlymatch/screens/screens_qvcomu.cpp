// The shared controls in their representative states.
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "qvcomu/controls/qvbuttonoption.h"
#include "qvcomu/controls/qvsplitterbar.h"
#include "qvcomu/controls/qvstatic.h"
#include "qvcomu/controls/qvwndlink.h"
#include "qvcomu/dialogs/qvdialog.h"
#include "qvcomu/editor/qvwndedit.h"
#include "tlymatch/screens/screens.h"

namespace screens_qvcomu {

namespace {

// Takes the point in wnd's client coordinates and moves the real pointer there. Hover and
// DragSplitter both go through it.
void MouseTo(wxWindow* wnd, const wxPoint& client) {
  const wxPoint at = wnd->ClientToScreen(client);
  wxUIActionSimulator().MouseMove(at);
  // The simulated move comes back through the event queue, so events are pumped until the pointer
  // is reported at the target; a press sent right after then lands there.
  ScreenPumpUntil([&] { return wxGetMouseState().GetPosition() == at; });
}

// A pane of the splitter picture: a coloured panel with a caption.
wxPanel* Pane(wxWindow* parent, const wxRect& rect, const wxColour& colour, const char* caption) {
  // The rectangle is used as given, so the caller scales it; the caption offset is scaled here.
  auto* pane = new wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize());
  pane->SetBackgroundColour(colour);
  new wxStaticText(pane, wxID_ANY, caption, pane->FromDIP(wxPoint(8, 8)));
  return pane;
}

}  // namespace

wxWindow* ButtonOption(wxWindow* host) {
  auto* button = new CQVButtonOption(6000);
  button->Create(host, wxID_ANY, "&Compare");
  return button;
}

wxWindow* ButtonOptionDisabled(wxWindow* host) {
  wxWindow* button = ButtonOption(host);
  button->Disable();
  return button;
}

// Aims a third of the way across and half way down: a client area of 90 by 30 gives (30, 15).
void Hover(wxWindow* made) { MouseTo(made, wxPoint(made->GetClientSize().x / 3, made->GetClientSize().y / 2)); }

wxWindow* Splitter(wxWindow* host) {
  auto* frame = new wxPanel(host, wxID_ANY, wxDefaultPosition, host->FromDIP(wxSize(360, 180)));
  const wxSize size = frame->GetClientSize();
  // x is the bar's left edge. With a client width of 360 at normal scale, x is 180 - 3 = 177, the
  // bar covers 177 to 182 and the right pane starts at 183.
  const int x = size.x / 2 - host->FromDIP(3), bar = host->FromDIP(6);
  Pane(frame, wxRect(0, 0, x, size.y), wxColour(235, 240, 250), "Workspace");
  // The right pane takes what is left, 360 - 177 - 6 = 177, so rounding at other scales leaves no
  // gap.
  Pane(frame, wxRect(x + bar, 0, size.x - x - bar, size.y), *wxWHITE, "Comparison");
  auto* splitter = new CQVSplitterBar(CQVSplitterBar::VERTICAL);
  // The bar must be a direct child of the frame, as DragSplitter looks for it among the frame's
  // children.
  splitter->Create("splitter", 0, wxRect(x, 0, bar, size.y), frame, wxID_ANY);
  return frame;
}

// Expects the panel that Splitter returns. The button is pressed and not released, so the drag is
// still under way on return.
void DragSplitter(wxWindow* made) {
  CQVSplitterBar* bar = nullptr;
  for (wxWindow* child : made->GetChildren())
    if (auto* b = dynamic_cast<CQVSplitterBar*>(child)) bar = b;
  if (!bar) return;
  MouseTo(bar, wxPoint(1, bar->GetClientSize().y / 2));
  wxUIActionSimulator().MouseDown();
  // The drag has to have begun before the pointer moves on, or the move would be a plain one.
  ScreenPumpUntil([&] { return bar->IsDragging(); });
  // Counted in the frame's client coordinates, which the bar's position also uses: 177 + 70 = 247
  // at normal scale.
  const int target = bar->GetPosition().x + made->FromDIP(70);
  MouseTo(made, wxPoint(target, made->GetClientSize().y / 2));
  ScreenPumpUntil([&] { return bar->GetDragRect().x == target; });
}

wxWindow* Link(wxWindow* host) {
  auto* link = new CQVWndLink("https://www.morvell.com", "https://www.morvell.com", wxSYS_COLOUR_BTNFACE, -1);
  link->Create(host, wxID_ANY);
  return link;
}

wxWindow* Static(wxWindow* host) {
  auto* label = new CQVStatic(host, wxID_ANY, "Data source:");
  // The measured text must stay the same as the label's own, or the minimum width no longer fits
  // it. The -1 leaves the height open.
  label->SetMinSize(wxSize(label->GetDefaultWidth("Data source:", CQVStatic::MARGIN_ONE | CQVStatic::MARGIN_TWO),
                           -1));
  return label;
}

namespace {

CQVWndEdit* Editor(wxWindow* host, const LEXER& lexer, const char* text) {
  auto* editor = new CQVWndEdit;
  editor->Create("editor", 0, wxRect(wxPoint(0, 0), host->FromDIP(wxSize(520, 260))), host, wxID_ANY);
  editor->SetLexer(lexer);
  editor->SetLineNumbers(true);
  editor->SetNewDocumentText(text);
  return editor;
}

}  // namespace

// FindMaker casts the result to CQVWndEdit and searches it for "orders", so keep both the window's
// type and that word in the script.
wxWindow* EditorSql(wxWindow* host) {
  return Editor(host, LEXER::SQL,
                "-- Orders that shipped late\n"
                "/* compared nightly */\n"
                "SELECT o.id, o.customer, o.shipped - o.ordered AS days\n"
                "  FROM orders o\n"
                " WHERE o.note <> 'cancelled'\n"
                "   AND o.shipped > o.ordered + 3\n"
                " ORDER BY days DESC;\n"
                "\n"
                "UPDATE orders SET note = 'late' WHERE id IN (\n"
                "  SELECT id FROM late_orders\n"
                ");\n");
}

// The sample mixes both kinds of quotes, an entity and an apostrophe inside a comment, which must
// not start a string.
wxWindow* EditorXml(wxWindow* host) {
  return Editor(host, LEXER::XML,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!-- a comparison's settings -->\n"
                "<comparison name=\"orders\" rows='1200'>\n"
                "  <column name=\"note\" compare=\"yes\"/>\n"
                "  <text>late &amp; cancelled</text>\n"
                "</comparison>\n");
}

}  // namespace screens_qvcomu
