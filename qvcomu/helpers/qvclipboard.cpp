#include "qvcomu/helpers/qvclipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <string>

#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvwxstr.h"

namespace {

constexpr const char* kClipCaption = "Copy To Clipboard";
constexpr const char* kClipRoutine = "CopyToClipboard_t";

int32_t Fail(const char* text) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, kClipCaption, 0, kClipRoutine, -1);
  return -1;
}

int32_t CopyToClipboard_t(const wxString& text) {
  if (!wxTheClipboard || !wxTheClipboard->Open()) return Fail("Failed to open Clipboard");
  const bool set = SetOpenClipboardText(text);
  wxTheClipboard->Close();
  return set ? 0 : Fail("Failed to set Clipboard data");
}

}  // namespace

bool SetOpenClipboardText(const wxString& text) {
#ifdef __WXGTK__
  // Freed while this program still serves it, the data is simply no longer
  // offered until the new copy is; once another program has taken the
  // clipboard nothing else would free it.
  wxTheClipboard->GTKClearData(wxClipboard::Clipboard);
#endif
  // The clipboard owns the data object once it has taken it.
  return wxTheClipboard->SetData(new wxTextDataObject(text));
}

int32_t CopyToClipboardA(const char* text, uint32_t) { return CopyToClipboard_t(QVWx(text)); }

int32_t CopyToClipboardW(const char16_t* text, uint32_t) {
  std::u16string wide = text ? std::u16string(text) : std::u16string();
  std::string narrow = qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(wide.data()), wide.size());
  return CopyToClipboard_t(QVWx(narrow));
}
