#include "qvcomu/helpers/qvfittext.h"

#include <wx/bitmap.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <algorithm>

#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvwndscale.h"
#include "qvcomu/helpers/qvwxstr.h"

namespace {

void RemoveAll(std::string& s, const std::string& what) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

int Width(const wxDC& dc, const std::string& text) { return dc.GetTextExtent(QVWx(text)).x; }

// Cuts the text to the longest run of whole characters that fits the width
// with "..." after it; a text that fits stays as it is, byte for byte (bytes
// that are not UTF-8 count as characters of their own).
void EndEllipsis(const wxDC& dc, std::string& text, int width) {
  if (Width(dc, text) <= width) return;
  std::vector<size_t> ends;  // the byte offset after each character
  for (size_t at = 0; at < text.size();) {
    size_t n = qvutf::ValidUtf8SeqLen(text.data() + at, text.size() - at);
    at += n ? n : 1;
    ends.push_back(at);
  }
  // The widest prefix that still fits; its width grows with its length.
  size_t lo = 0, hi = ends.size();  // characters kept: lo fits (0 always counts as fitting)
  while (lo + 1 < hi) {
    size_t mid = (lo + hi) / 2;
    if (Width(dc, text.substr(0, ends[mid - 1]) + "...") <= width) lo = mid;
    else hi = mid;
  }
  text = text.substr(0, lo ? ends[lo - 1] : 0) + "...";
}

}  // namespace

const std::string& FitText(wxWindow* wnd, std::string& text) { return FitText(wnd, text, "", 2.0f, 0); }

const std::string& FitText(wxWindow* wnd, std::string& text, uint32_t reserveId, float inches, uint32_t flags) {
  std::string reserve;
  QVLoadString(reserveId, reserve);
  return FitText(wnd, text, reserve.c_str(), inches, flags);
}

const std::string& FitText(wxWindow* wnd, std::string& text, const char* reserve, float inches, uint32_t flags) {
  if (!wnd || !wnd->GetHandle()) return text;
  std::string room = QVStr(reserve);
  for (const char* placeholder : {"%1!s!", "%1!d!", "&"}) RemoveAll(room, placeholder);
  if (flags & QV_FITTEXT_NO_ELLIPSIS) RemoveAll(room, "...");

  const wxFont* font = CQVFontPool::Get().GetFont(wnd, FONTTYPE::Normal);
  // Measured off screen: the window need not be shown yet.
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  if (font && font->IsOk()) dc.SetFont(*font);
  const int reserved = room.empty() ? 0 : Width(dc, room);
  // Lengths in inches are 96 pixels an inch before the window's scaling.
  int width = wnd->FromDIP(int(96 * inches)) - reserved;
  width = std::max(width, wnd->FromDIP(int(96 * 0.2)));

  EndEllipsis(dc, text, width);
  if (flags & QV_FITTEXT_NO_ELLIPSIS) RemoveAll(text, "...");
  return text;
}

const std::string& FitText(wxWindow* wnd, std::string& text, const uint32_t* reserveIds, float inches,
                           uint32_t flags) {
  if (!reserveIds || *reserveIds == QV_FITTEXT_END) return text;
  std::string shortest;
  bool first = true;
  for (const uint32_t* id = reserveIds; *id != QV_FITTEXT_END; ++id) {
    std::string candidate = text;
    FitText(wnd, candidate, *id, inches, flags);
    if (first || candidate.size() < shortest.size()) shortest = std::move(candidate);
    first = false;
  }
  text = std::move(shortest);
  return text;
}

wxSize& CalcTextSize(wxSize& out, wxWindow* wnd, const char* text) {
  out = wxSize(0, 0);
  if (!wnd) return out;
  out = wnd->GetTextExtent(QVWx(text));
  return out;
}

bool QVClippedControlText(const wxWindow* ctl, const wxWindow* dpiWnd, std::string& text) {
  text.clear();
  if (!ctl) return false;
  wxString full;
  int room = ctl->GetClientSize().x;
  const wxTextCtrl* edit = nullptr;
  if (auto* combo = dynamic_cast<const wxComboCtrl*>(ctl)) {
    full = combo->GetValue();
    edit = combo->GetTextCtrl();
  } else if (auto* box = dynamic_cast<const wxComboBox*>(ctl)) {
    full = box->GetValue();
  } else if (auto* field = dynamic_cast<const wxTextCtrl*>(ctl)) {
    full = field->GetValue();
    room -= std::max(0, field->GetMargins().x) * 2;
  } else {
    return false;
  }
  if (!dynamic_cast<const wxTextCtrl*>(ctl)) {
    room -= 2 * QVWndEdge(dpiWnd ? dpiWnd : ctl);
    if (edit) room = std::min(room, edit->GetClientSize().x);
  }
  if (full.empty()) return false;
  int width = 0, height = 0;
  ctl->GetTextExtent(full, &width, &height);
  if (width <= room) return false;
  text = full.utf8_string();
  return true;
}
