// Another client of the test display: writes the clipboard's text (UTF-8) to
// the file named by its first argument, or "<nothing>" when it holds none;
// with a second argument "primary", the primary selection's; with "take" it
// takes the clipboard instead, as another program's copy does, and ends. The
// clipboard tests read back through it what they copied.
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstdio>
#include <string>

class ClipReader : public wxApp {
 public:
  bool OnInit() override {
    if (argc > 2 && argv[2] == "take") {
      if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("taken"));
        wxTheClipboard->Close();
      }
      return true;
    }
    std::string text = "<nothing>";
    if (argc > 2 && argv[2] == "primary") wxTheClipboard->UsePrimarySelection(true);
    if (argc > 1 && wxTheClipboard->Open()) {
      wxTextDataObject data;
      if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
        text = data.GetText().utf8_string();
      wxTheClipboard->Close();
    }
    if (argc > 1) {
      if (FILE* f = std::fopen(argv[1].utf8_string().c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
      }
    }
    return true;
  }
  // Nothing more to do: no event loop.
  int OnRun() override { return 0; }
};

wxIMPLEMENT_APP(ClipReader);
