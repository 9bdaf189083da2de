// The shared controls that take input: combo boxes, edits and toolbars.
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <vector>

#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvedit.h"
#include "qvcomu/controls/qveditellipsis.h"
#include "qvcomu/controls/qveditsearch.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/helpers/qvownresources.h"
#include "tlymatch/screens/screens.h"

namespace screens_qvcomu_inputs {

namespace {

// A column of controls of one width on a panel of their own.
wxPanel* Column(wxWindow* host, int width) {
  auto* panel = new wxPanel(host);
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  // The slot holds the width itself, unscaled, and not an address: there is nothing to free, and
  // the panel's client data can't serve another purpose.
  panel->SetClientData(reinterpret_cast<void*>(intptr_t(width)));
  return panel;
}

// Needs a column made by Column, whose client data it reads as the width, and a control already
// created, since its best size is asked for.
void Add(wxPanel* column, wxWindow* control) {
  const int width = int(reinterpret_cast<intptr_t>(column->GetClientData()));
  // Width comes from the column and height from the control: 240 becomes 480 pixels where the
  // scale is doubled, while the best height is taken as it is.
  control->SetMinSize(wxSize(column->FromDIP(width), control->GetBestSize().y));
  column->GetSizer()->Add(control, 0, wxBOTTOM, column->FromDIP(8));
  // Done after each control, so the panel fits its contents whichever control turns out to be the
  // last.
  column->GetSizer()->SetSizeHints(column);
}

// Packs a small number into an item's data pointer. It is a tag and must not be followed or freed.
void* Data(intptr_t n) { return reinterpret_cast<void*>(n); }

// The search toolbar's bitmaps, in the program's layout of a pane toolbar.
class PaneToolbar : public CQVToolbarComboBox {
 public:
  // The resource id given here doesn't replace the later steps: Toolbars still calls Create and
  // LoadToolBar.
  PaneToolbar() : CQVToolbarComboBox(IDR_QV_SEARCH_TOOLBAR, 6200, ID_QV_SEARCH_PLACEHOLDER) {}
  int GetComboWidth() const override { return FromDIP(150); }
};

// Looks at direct children in the order they were made and returns the first that is a T or
// derived from it, or null.
template <class T>
T* FindChild(wxWindow* made) {
  for (wxWindow* child : made->GetChildren())
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

}  // namespace

// The boxes are filled and given their selection before Add, which measures their best height.
wxWindow* ComboBoxes(wxWindow* host) {
  wxPanel* column = Column(host, 240);
  // A list whose items carry their own colours and styles.
  auto* list = new CQVComboBox;
  list->Create(column, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
  list->AddItem("Table", Data(1));
  const tagPenAttr boldRed(QVRGB(192, 0, 0), 1, QVRGB(255, 255, 255));
  const tagPenAttr italicGrey(QVRGB(128, 128, 128), 4, QVRGB(255, 255, 255));
  list->AddItem("Differences only", Data(2), &boldRed);
  list->AddItem("Not compared", Data(3), &italicGrey);
  // Index 1 is "Differences only", so the closed box shows an item that has attributes of its own.
  list->SetCurSel(1);
  Add(column, list);
  // Whole numbers with the counter's digit grouping.
  auto* numbers = new CQVComboBox;
  numbers->Create(column, wxID_ANY);
  for (long n : {1000L, 10000L, 100000L, 1000000L}) numbers->AddGroupDigits(n, nullptr);
  // Index 2 picks 100000 out of the four numbers.
  numbers->SetCurSel(2);
  Add(column, numbers);
  // Items with images, and names with a greyed description.
  auto* images = new CQVComboBoxEx;
  images->Create(column, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
  images->InsertString(-1, "Connected", Data(1), ImageInfo(8045, 0));
  images->InsertString(-1, "Not connected", Data(2), ImageInfo());
  images->SetCurSel(0);
  Add(column, images);
  auto* described = new CQVComboBoxDescription;
  described->Create(column, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
  described->SetData({{"PostgreSQL", "server 15"}, {"SQLite", "file"}});
  described->SetCurSel(0);
  Add(column, described);
  auto* hatch = new CQVComboBoxHatchStyle;
  hatch->Create(column, wxID_ANY);
  hatch->SetHatchStyle(5);
  Add(column, hatch);
  return column;
}

// Returns the box itself and not a column, because DropDown works on the window it is handed.
wxWindow* HatchList(wxWindow* host) {
  auto* hatch = new CQVComboBoxHatchStyle;
  hatch->Create(host, wxID_ANY, wxDefaultPosition, host->FromDIP(wxSize(160, -1)));
  hatch->SetHatchStyle(20);
  return hatch;
}

// Given a column panel the cast yields null and nothing opens; the window must itself be a combo
// box.
void DropDown(wxWindow* made) {
  auto* box = dynamic_cast<CQVComboBox*>(made);
  if (!box) return;
  box->Popup();
  // The list may appear while later events are handled, so they are pumped until it reports itself
  // shown.
  ScreenPumpUntil([&] { return box->IsPopupShown(); });
}

wxWindow* Edits(wxWindow* host) {
  wxPanel* column = Column(host, 260);
  auto* plain = new CQVEdit;
  plain->Create(column, wxID_ANY, "dbo.orders");
  Add(column, plain);
  // Without the focus a long path is shortened in its middle.
  auto* path = new CQVEditEllipsis(CQVEditEllipsis::STYLE_BORDER);
  path->Create(column, wxID_ANY, "/home/someone/projects/a folder with a long name/another level/report.sql");
  Add(column, path);
  // This must stay the second ellipsis edit in the column: FocusEllipsis picks it by position.
  auto* chooser = new CQVEditEllipsis(CQVEditEllipsis::STYLE_BORDER);
  chooser->Create(column, wxID_ANY, "/tmp/sync.sql");
  Add(column, chooser);
  // The search field empty (its inviting look), and with a filter.
  auto* empty = new CQVEditSearch;
  empty->Create(column, wxID_ANY);
  Add(column, empty);
  auto* filtered = new CQVEditSearch;
  filtered->Create(column, wxID_ANY);
  filtered->SetSearchTargets({&SEARCHTARGET::ResultSet1, &SEARCHTARGET::ResultSet2});
  filtered->SetWindowTextNoNotify("usr_id");
  Add(column, filtered);
  return column;
}

void FocusEllipsis(wxWindow* made) {
  // The second ellipsis edit takes the focus: its full text and its button.
  std::vector<CQVEditEllipsis*> edits;
  // Children come in the order they were created, so index 0 is the long path and index 1 the
  // short one.
  for (wxWindow* child : made->GetChildren())
    if (auto* e = dynamic_cast<CQVEditEllipsis*>(child)) edits.push_back(e);
  if (edits.size() < 2) return;
  // A hidden window can't take the focus, so the inner edit is shown first.
  edits[1]->GetEdit()->Show();
  edits[1]->GetEdit()->SetFocus();
  ScreenPumpUntil([&] { return edits[1]->IsShowButton(); });
}

wxWindow* Toolbars(wxWindow* host) {
  wxPanel* column = Column(host, 360);
  auto* icons = new CQVToolBar(IDR_QV_SEARCH_TOOLBAR);
  // Comes ahead of the first LoadToolBar; the three toolbars below load the same resource id and
  // rely on this one call.
  QVRegisterOwnResources();
  icons->Create(column, wxID_ANY);
  icons->LoadToolBar(IDR_QV_SEARCH_TOOLBAR);
  icons->SetButtonStyleDropDown(ID_QV_SEARCH_PLACEHOLDER);
  Add(column, icons);
  auto* texts = new CQVToolBar(IDR_QV_SEARCH_TOOLBAR);
  texts->Create(column, wxID_ANY);
  texts->LoadToolBar(IDR_QV_SEARCH_TOOLBAR);
  texts->SetDisplay(TOOLBARDISPLAY::IconText, {"Close", "Options"});
  Add(column, texts);
  auto* search = new CQVToolbarSearch;
  search->Create(column, wxID_ANY);
  search->LoadToolBar(IDR_QV_SEARCH_TOOLBAR);
  search->GetWndSearch()->SetWindowTextNoNotify("NVARCHAR2");
  Add(column, search);
  auto* pane = new PaneToolbar;
  pane->Create(column, wxID_ANY);
  pane->LoadToolBar(IDR_QV_SEARCH_TOOLBAR);
  // The item goes in before SetCurSel(0), which needs an entry to select.
  pane->GetComboBox()->AddItem("Resultset", Data(0));
  pane->GetComboBox()->SetCurSel(0);
  Add(column, pane);
  return column;
}

// Works on the first toolbar among the window's children, which for Toolbars is the one with icons
// alone. Without a toolbar, or with an empty one, the pointer stays where it is.
void HoverFirstTool(wxWindow* made) {
  auto* bar = FindChild<CQVToolBar>(made);
  if (!bar || bar->GetToolCount() == 0) return;
  const wxRect tool = bar->GetToolRect(bar->FindToolByIndex(0)->GetId());
  // The middle of the tool, turned from toolbar to screen coordinates: a tool at (4, 2) of 24 by
  // 24 gives (16, 14) before the conversion.
  const wxPoint at = bar->ClientToScreen(tool.GetPosition() + tool.GetSize() / 2);
  wxUIActionSimulator().MouseMove(at);
  ScreenPumpUntil([&] { return wxGetMouseState().GetPosition() == at; });
  // The pointer being in place doesn't mean the toolbar has handled the motion yet, so its hover
  // state is awaited as well. The state is a set of flags, hence the mask.
  ScreenPumpUntil([&] { return (bar->FindToolByIndex(0)->GetState() & wxAUI_BUTTON_STATE_HOVER) != 0; });
}

}  // namespace screens_qvcomu_inputs
