#include "qvcomu/dialogs/qvdialogpos.h"

#include <wx/display.h>

#include <cmath>

#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/helpers/qvuiwnd.h"
#include "qvcomu/helpers/qvwndplacement.h"

CQVDialogPos::CQVDialogPos() { BindHandlers(); }

CQVDialogPos::CQVDialogPos(int templateId, wxWindow* parent) : CQVDialog(templateId, parent) { BindHandlers(); }

CQVDialogPos::CQVDialogPos(wxWindow* parent) : CQVDialog(parent) { BindHandlers(); }

CQVDialogPos::~CQVDialogPos() { SavePlacement(); }

void CQVDialogPos::BindHandlers() {
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    TrackNormalRect();
    e.Skip();
  });
  Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
    TrackNormalRect();
    e.Skip();
  });
}

void CQVDialogPos::TrackNormalRect() {
  if (GetHandle() && !IsMaximized() && !IsIconized()) m_rcNormal = GetRect();
}

std::ostream& CQVDialogPos::GetWNDPLSec(std::ostream& out) const {
  std::string key = m_strClassKey;
  if (!m_bRestored) GetClassKey(key);
  out << "window\\" << key;
  wxRect monitor;
  if (GetMonitorRectangle(this, monitor)) {
    // In the monitor's own pixels, whatever the toolkit scales by.
    const double scale = GetContentScaleFactor();
    out << "\\" << std::lround(monitor.width * scale) << "x" << std::lround(monitor.height * scale);
  }
  out << "\\" << CQVDpiInfo::getDpi(this);
  return out;
}

std::string CQVDialogPos::GetWNDPLSec() const {
  std::ostringstream out;
  GetWNDPLSec(out);
  return out.str();
}

void CQVDialogPos::CalcView(const wxWindow* bar, wxPoint& barPos, wxSize& barSize, wxPoint& viewPos,
                            wxSize& viewSize, int cx, int cy) const {
  barPos = wxPoint(0, 0);
  barSize = wxSize(0, 0);
  const int m = FromDIP(2), g = FromDIP(2);
  if (bar) {
    barSize = bar->GetBestSize();
    barPos = wxPoint(FromDIP(3) + m, g);
  }
  viewPos = wxPoint(m, barSize.y + 2 * g);
  viewSize = wxSize(cx - 2 * m, std::max(0, cy - GetBottomOffset() - barSize.y - 2 * g));
}

bool CQVDialogPos::OnInitDialog() {
  CQVDialog::OnInitDialog();
  GetClassKey(m_strClassKey);
  OnGetMinMaxInfo();
  tagQVWindowPlacement wp;
  if (wp.Read(GetWNDPLSec())) {
    wxRect rect = wp.rcNormalPosition;
    if (!IsRestoreSize()) rect.SetSize(GetSize());
    ensureVisible(this, rect, MIN_CX, MIN_CY);
    SetSize(rect);
    // Minimized is not a way to open: it opens normal.
    if (wp.showCmd == tagQVWindowPlacement::SW_SHOWMAXIMIZED) Maximize();
  } else if (wxSize preferred; IsRestoreSize() && GetPreferredSize(preferred)) {
    // Never larger than the display it opens on (a small one, or one at
    // twice the scale): a part beyond it could not be reached.
    const int index = wxDisplay::GetFromWindow(this);
    preferred.DecTo(wxDisplay(unsigned(index == wxNOT_FOUND ? 0 : index)).GetClientArea().GetSize());
    SetSize(preferred);
  }
  m_bRestored = true;
  TrackNormalRect();
  return true;
}

void CQVDialogPos::OnGetMinMaxInfo() { SetMinSize(FromDIP(wxSize(MIN_CX, MIN_CY))); }

void CQVDialogPos::OnDPIChanged(wxDPIChangedEvent& event) {
  OnGetMinMaxInfo();
  CQVDialog::OnDPIChanged(event);
}

void CQVDialogPos::SavePlacement() {
  // A dialog that was never shown has no placement of the user's.
  if (!m_bRestored || !GetHandle()) return;
  tagQVWindowPlacement wp;
  wp.showCmd = IsIconized()    ? tagQVWindowPlacement::SW_SHOWMINIMIZED
               : IsMaximized() ? tagQVWindowPlacement::SW_SHOWMAXIMIZED
                               : tagQVWindowPlacement::SW_SHOWNORMAL;
  TrackNormalRect();
  wp.rcNormalPosition = m_rcNormal;
  wp.Write(GetWNDPLSec());
}
