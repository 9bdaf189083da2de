/*
 * Writes a result as a set of HTML files: an index page, numbered detail pages shown in its frame,
 * a style sheet and a folder of images. SaveAsHTML drives the run, and SaveAsHTMLThread does the
 * same on the save-as thread with a copy of the parameters. One tagSaveAsHTML carries the state:
 * colors and images are registered in it as class names and image references are written. The
 * sheet therefore comes after the pages, and the images after the sheet, which adds two. The index
 * ends with a trailer holding the page count, from which the next run deletes old pages.
 */
#include "tlymcmp/saveas/iostrelsaveashtml.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <memory>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/saveas/saveasfile.h"
#include "tlymcmp/saveas/saveashtmlimages.h"

namespace {

constexpr const char* kHtmlCaption = "Save As HTML";

// True only for a regular file, so a folder that bears a page's name is neither read nor deleted.
bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder (with its separator), base name and extension (with its dot)
// of a path.
struct PathParts {
  std::string dir, base, ext;
};
// dir, base and ext joined give the path back. For /out/run.v2.html they are /out/, run.v2 and
// .html. A name whose only dot is its first character, like .report, has no extension.
PathParts SplitPath(const std::string& file) {
  PathParts p;
  size_t slash = file.find_last_of('/');
  p.dir = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  std::string name = file.substr(p.dir.size());
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) {
    p.base = name;
  } else {
    p.base = name.substr(0, dot);
    p.ext = name.substr(dot);
  }
  return p;
}

// The index page's listener sizes the frame to the page shown in it. It
// takes a message only from the frame's own window and only a finite,
// non-negative numeric height.
constexpr const char* kIndexScript = R"(
<script type="text/javascript">
    // Create IE + others compatible event handler
    var eventMethod = window.addEventListener ? "addEventListener" : "attachEvent";
    var eventer = window[eventMethod];
    var messageEvent = eventMethod == "attachEvent" ? "onmessage" : "message";
    // Listen to message from child window
    eventer(messageEvent, function (e) {
        var frame = document.getElementById("iframeDetail");
        if (!frame || e.source !== frame.contentWindow) return;
        var d = e.data;
        if (!d || d.id !== "notify_iframe_height") return;
        var h = d.height;
        if (typeof h !== "number" || !isFinite(h) || h < 0) return;
        frame.style.height = Math.floor(h) + "px";
    }, false);
</script>)";

struct CssRule {
  const char* selector;
  const char* body;  // declaration lines, each ending in "\n"
};
const CssRule kCssRules[] = {
    {"", "\tfont-size: 10pt;\n"},
    {"pre", "\tfont-family: Consolas;\n"},
    {".fill", "\twidth: 100%;\n"},
    {".half", "\twidth: 50%;\n"},
    {".indent", "\tpadding-left: 1em;\n"},
    {".top", "\tvertical-align: top;\n"},
    {".label", "\tcolor: gray;\n\tmin-width: 4em;\n"},
    {".value", "\tpadding-left: 1.75em;\n\ttext-align: right;\n"},
    {"td.data", "\twhite-space: pre;\n"},
    {"td.null", "\tfont-size: smaller;\n\tfont-weight: 800;\n"},
    {"td.left, th.left", "\ttext-align: left;\n"},
    {"td.right, th.right", "\ttext-align: right;\n"},
    {"td.center, th.center", "\ttext-align: center;\n"},
    {"body.main", "\tbackground-color: gainsboro;\n\tpadding: 0.1em 2% .5em 2%\n"},
    {"div.page", "\tmargin: 0 auto;\n\tbackground-color: White;\n\tborder-radius: .5em;\n"},
    {"div.page.main", "\tpadding: 0.33em .75em 0.25em .75em;\n"},
    {"table",
     "    font: 9pt/130% Tahoma, Arial, Helvetica, sans-serif;\n\tempty-cells: show;\n \tborder: none;\n"
     "\tborder-spacing: 0;\n\tborder-collapse: collapse;\n"},
    {"tr.r0 td", "    border-bottom: none;\n"},
    {"tr.r0 td.sparse", "    border-bottom: thin dotted background;\n"},
    {"tr.r1 td", "\tborder-bottom: thin dotted background;\n"},
    {".schemName", "\twidth: 4em;\n\ttext-align: left;\n"},
    {".objName", "\twidth: 16em;\n\ttext-align: left;\n"},
    {"th.partfilter, td.partfilter", "\tfont-weight: bold;\n\tfont-size: smaller;\n"},
    {"table.main", ""},
    {"table.main.sub", "\tmargin-top: .5em;\n\tmargin-bottom: 2.25em;\n"},
    {"table.nested", "\tempty-cells: show;\n \tborder: none;\n\twidth:100%;\n"},
    {"table.pageNav", "\tempty-cells: show;\n \tborder: 0;\n"},
    {"table.pageNav th", "\tborder-right: none;\n"},
    {"table.pageNav td", "\theight: 1em;\n\tborder-right: none;\n\tborder-bottom: none;\n"},
    {"table.frame", "\tempty-cells: show;\n \tborder: 0;\n\tmargin-top: 1.3em;\n"},
    {"table.frame td", "\tborder-right: none;\n\tborder-bottom: none;\n"},
    {"td.itemName", "\tfont-size: larger;\n\tfont-weight: bolder;\n\tvertical-align: middle;\n"},
    {"span.itemType", "\tcolor: chocolate;\n"},
    {"td.itemInfo", "\tvertical-align: middle;\n"},
    {"div.itemPath", "\tcolor: gray;\n"},
    {"p.crtInfo", "\tfont-size: smaller;\n\ttext-align: right;\n"},
    {"p.smallprint", "\tfont-size: smaller;\n"},
    {"p.noDetail", "\tpadding-left: 3em;\n\tcolor: gray;\n\tfont-size: smaller;\n"},
    {"h2", "\tfont-size: smaller;\n\tmargin-top: 1.7em;\n\tmargin-bottom: 0.36em;\n\tcolor: teal;\n"},
    {".itemImage", "\twidth: 2.5em;\n"},
    {"img.img0", "\tpadding-bottom: 0.33em;\n"},
    {"img.img1", "\tpadding-left: 0.45em;\n\tpadding-top: 0.33em;\n"},
    {"img.norm", "\twidth: 1.25em;\n\theight: 1.25em;\n"},
    {"img.sideSmall1", "\tpadding-top: 0.1em;\n\tpadding-right: 0.6em;\n\tpadding-bottom: 0.33em;\n"},
    {"img.sideSmall2", "\tpadding-left: 0.6em;\n\tpadding-top: 0.5em;\n"},
    {"img.img0, img.img1, img.small, img.sideSmall1, img.sideSmall2", "\twidth: 1em;\n\theight: 1em;\n"},
    {"div.compContainer", "\twidth: 1.25em;\n\theight: 1.5em;\n\tposition: relative;\n"},
    {"div.innerSmall", "\tposition: absolute;\n\ttop: 0.35em;\n"},
    {"div.innerNorm", "\tposition: absolute;\n\tbottom: 0em;\n"},
    {"td.searchText", "\tmin-width: 12em;\n\tpadding: .5em;\n"},
    {"td.objFilter", ""},
};

// Appends the UTF-8 sequence of a code point.
void PutUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+FFFD, the replacement character, gives EF BF BD here: F from the top four bits, then 3F
    // and 3D in the two trailing bytes.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8SeqLen(const std::string& s, size_t i, uint32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // min rejects sequences longer than the value needs: C0 AF decodes to 2F, below 80 hex, and
  // returns 0. Surrogates and values past 10FFFF are no characters either.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

// The index, the pages and the sheet are opened with it, and it has to agree with the charset
// SaveAsHTMLWriteDocHdr declares.
const ENCODING& IOstrelSaveAsHTML::encodingHTML = ENCODING::UTF8;

// Taken once, on the first call, and kept for the life of the program, so the header color in the
// sheet and in the placeholder images is the same even if the system colors change.
QVCOLORREF IOstrelSaveAsHTML::HTML_TH_BACKGROUND_RGB() {
  static const QVCOLORREF face = tagSysColors::Current().m_clrBtnFace;
  return face;
}

// Indexed by the number of tabs, 0 to 8.
const char* const IOstrelSaveAsHTML::TAB[9] = {"",         "\t",         "\t\t",         "\t\t\t",        "\t\t\t\t",
                                               "\t\t\t\t\t", "\t\t\t\t\t\t", "\t\t\t\t\t\t\t", "\t\t\t\t\t\t\t\t"};

// ---- tagSaveAsHTML ---------------------------------------------------------------

tagSaveAsHTML::tagSaveAsHTML(std::string file, uint32_t flags, uint32_t item)
    : m_nFlags(flags), m_nItem(item), m_strFile(std::move(file)) {
  m_colors.Reset();
}

// The colors registered in m_mapColor are left out, so a copy numbers its classes afresh for its
// own run. A field added to the type has to be added here too, or copies lose it.
tagSaveAsHTML::tagSaveAsHTML(const tagSaveAsHTML& o)
    : m_nFlags(o.m_nFlags),
      m_nItem(o.m_nItem),
      m_nPages(o.m_nPages),
      m_nPagesPrev(o.m_nPagesPrev),
      m_nRowsPerPage(o.m_nRowsPerPage),
      m_strFile(o.m_strFile),
      m_strCSS(o.m_strCSS),
      m_colors(o.m_colors),
      m_mapImage(o.m_mapImage) {}

// Numbers are given in order of first use, starting at 0 without gaps, and apart for text and
// background colors. SaveAsHTMLWriteCSS uses them as indexes into a vector of the map's size, so
// an entry must not be removed or renumbered.
uint64_t tagSaveAsHTML::GetColorID(QVCOLORREF color, bool background) {
  auto& map = m_mapColor[background ? 1 : 0];
  auto it = map.find(color);
  if (it != map.end()) return it->second;
  const uint64_t id = map.size();
  map.emplace(color, id);
  return id;
}

// Registering and naming are one step: a class name written this way, such as c0 or b2, gets its
// rule when the sheet is written later.
std::ostream& tagSaveAsHTML::WriteColorClassName(std::ostream& os, QVCOLORREF color, bool background) {
  return os << (background ? 'b' : 'c') << GetColorID(color, background);
}

uint64_t tagSaveAsHTML::GetRowsPerPage() const {
  if (m_nRowsPerPage == 0) return 100;
  // A negative setting means no paging; callers must allow for the huge value, which overflows
  // when added to a row number.
  if (m_nRowsPerPage < 0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(m_nRowsPerPage);
}

// ---- text ------------------------------------------------------------------------

std::string& IOstrelSaveAsHTML::NormalizeHTMLText(std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    size_t n = Utf8SeqLen(text, i, cp);
    if (n == 0) {
      PutUtf8(out, 0xFFFD);
      // Steps over one byte only, so that valid text right after a bad byte is kept.
      ++i;
      continue;
    }
    switch (cp) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      // A parser reads a raw CR, and the CR of a CR LF, as LF: the
      // reference keeps it.
      case '\r': out += "&#13;"; break;
      default:
        // Other control characters as references too, which a parser gives
        // back as the character; only the zero character has no form.
        if (cp == 0)
          PutUtf8(out, 0xFFFD);
        else if (cp < 0x20 && cp != '\t' && cp != '\n')
          out += "&#" + std::to_string(cp) + ";";
        else
          out.append(text, i, n);
    }
    i += n;
  }
  text.swap(out);
  return text;
}

// ---- files of one run ----------------------------------------------------------------

std::string IOstrelSaveAsHTML::SaveAsHTMLGetPageFileName(const std::string& file, uint32_t page, uint32_t pages,
                                                         bool full) {
  const PathParts parts = SplitPath(file);
  // The number is padded to the width of the total, so names sort in page order: page index 2 of
  // 120 for run.html is run.003.html. The name thus depends on pages, and old pages are found only
  // with the total they were written with.
  const int width = static_cast<int>(std::to_string(pages).size());
  char num[32];
  std::snprintf(num, sizeof num, "%0*u", width, page + 1);
  std::string name = parts.base + "." + num + parts.ext;
  return full ? PathCombine(parts.dir, name) : name;
}

std::string IOstrelSaveAsHTML::PathCombine(const std::string& dir, const std::string& name) {
  // An absolute name replaces dir, and an empty dir adds no slash, which would make a relative
  // name absolute.
  if (dir.empty() || (!name.empty() && name.front() == '/')) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// 0 stands for no previous pages, and any doubt about the trailer ends there, so that nothing is
// deleted on a guess.
uint32_t IOstrelSaveAsHTML::SaveAsHTMLGetPreviousRunAttrib(const std::string& file) {
  if (!FileExists(file)) return 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    CQVMsg::Get().GetLastError(QVFormatMessage("Failed to open %1!s! for reading previous run info", {file}).c_str(),
                               nullptr, 0, "SaveAsHTMLGetPreviousRunAttrib");
    return 0;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 99) return 0;
  // The trailer is the last thing SaveAsHTML writes and is short: with a count of 12 it takes 25
  // bytes, newline included, well within the 100 read.
  in.seekg(size - 100);
  std::string tail(100, '\0');
  if (!in.read(tail.data(), 100)) {
    CQVMsg::Get().GetLastError(QVFormatMessage("Error reading %1!s!", {file}).c_str(), nullptr, 0,
                               "SaveAsHTMLGetPreviousRunAttrib");
    return 0;
  }
  size_t at = tail.find("<!--saveas ");
  if (at == std::string::npos) return 0;
  at = tail.find("cpage=\"", at);
  if (at == std::string::npos) return 0;
  at += 7;
  const size_t end = tail.find('"', at);
  // At most seven digits pass, so n stays below 10,000,000 and cannot overflow 32 bits.
  if (end == std::string::npos || end == at || end - at > 7) return 0;
  uint32_t n = 0;
  for (size_t i = at; i < end; ++i) {
    if (tail[i] < '0' || tail[i] > '9') return 0;
    n = n * 10 + static_cast<uint32_t>(tail[i] - '0');
  }
  return n > tagSaveAsHTML::MAX_PREVIOUS_PAGES ? 0 : n;
}

// pages is both the number of names tried and part of each name, so it has to be the total of the
// run that made the files. A file that cannot be removed is reported and passed over; only a stop
// ends the loop early, which makes STATUS_CANCELED the one result other than 0.
int32_t IOstrelSaveAsHTML::SaveAsHTMLDeletePreviousPages(tagSaveAsHTML& p, uint32_t pages, bool previousRun) {
  CQVThread* thread = CQVThread::GetWorkerThread();
  CQVLog* log = GetSaveAsLog();
  uint64_t deleted = 0;
  for (uint32_t k = 0; k < pages; ++k) {
    if (thread && thread->IsStopSignaled()) return STATUS_CANCELED;
    const std::string path = SaveAsHTMLGetPageFileName(p.m_strFile, k, pages, true);
    if (!FileExists(path)) continue;
    if (log) {
      if (deleted == 0)
        log->Log(LOGTYPE::STATUS, previousRun ? "Deleting previous run pages" : "Deleting pages that will over-written");
      log->Log(LOGTYPE::STATUS, QVFormatMessage("deleting %1!s!", {path}).c_str());
    }
    if (std::remove(path.c_str()) != 0)
      CQVMsg::Get().GetLastError("Delete File", nullptr, 0, "SaveAsHTMLDeletePreviousPages");
    else
      ++deleted;
  }
  if (log && deleted)
    log->Log(LOGTYPE::STATUS, QVFormatMessage("%1!d! page file(s) deleted", {static_cast<int64_t>(deleted)}).c_str());
  return 0;
}

// ---- the run ---------------------------------------------------------------------

namespace {
// What the save-as thread of one HTML run owns: the owner and its own copies
// of the path and the parameters.
struct tagSaveAsHTMLJob {
  IOstrelSaveAsHTML* m_pOwner;
  std::string m_strFile;
  tagSaveAsHTML m_param;
  uint32_t Side() const { return 0xFFFFFFFFu; }  // the whole item
};
}  // namespace

// p stays untouched: the page count, colors and images of the run gather in the job's copy. The
// job belongs to StartSaveAsProc from the call on, also when that returns busy or failed.
int32_t IOstrelSaveAsHTML::SaveAsHTMLThread(const std::string& file, const tagSaveAsHTML& p) {
  auto* job = new tagSaveAsHTMLJob{this, file, tagSaveAsHTML(p)};
  return StartSaveAsProc(&SaveAsHTMLProc, job, [](void* j) { delete static_cast<tagSaveAsHTMLJob*>(j); },
                         "SaveAsHTMLThread");
}

uint32_t IOstrelSaveAsHTML::SaveAsHTMLProc(void* param) {
  return RunSaveAsProc<tagSaveAsHTMLJob>(
      param, [](tagSaveAsHTMLJob& job) { return job.m_pOwner->SaveAsHTML(job.m_strFile, job.m_param); });
}

int32_t IOstrelSaveAsHTML::SaveAsHTML(const std::string& file, tagSaveAsHTML& p) {
  errno = 0;
  p.m_strFile = file;
  const PathParts parts = SplitPath(file);
  const std::string css = PathCombine(parts.dir, parts.base + ".css");
  // Links take the bare name, since the sheet lies beside the pages that refer to it; css above
  // has the folder for writing.
  p.m_strCSS = parts.base + ".css";
  // Read before the commit below replaces the old index, whose trailer holds the number of its
  // pages.
  p.m_nPagesPrev = SaveAsHTMLGetPreviousRunAttrib(file);

  CSaveAsFile index;
  if (!index.Open(file, encodingHTML)) {
    CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTML");
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error opening %1!s! for writing", {file}),
                                 kHtmlCaption, 0, "SaveAsHTML");
    return -1;
  }
  std::ostream& os = index.Stream();
  // A global locale that groups digits would otherwise write 1234 as 1,234 in page numbers and
  // class names.
  os.imbue(std::locale::classic());
  int32_t r = SaveAsHTMLWriteIndex(os, p, file);
  // Kept at the very end, where SaveAsHTMLGetPreviousRunAttrib looks. A canceled run gets it too,
  // since it may have left pages; a failed one does not, and the next run then reads 0.
  if (r != -1) os << "<!--saveas cpage=\"" << p.m_nPages << "\"-->\n";
  // Committed whatever the result: a canceled or failed index carries its own notice for the
  // reader.
  if (!index.Commit()) {
    CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTML");
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error opening %1!s! for writing", {file}),
                                 kHtmlCaption, 0, "SaveAsHTML");
    return -1;
  }

  // This follows the index because the classes the sheet defines were numbered while the pages
  // were written. A sheet that cannot be written is reported but leaves r as it is.
  CSaveAsFile sheet;
  if (sheet.Open(css, encodingHTML)) {
    sheet.Stream().imbue(std::locale::classic());
    SaveAsHTMLWriteCSS(sheet.Stream(), p);
    if (!sheet.Commit()) CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTML");
  } else {
    CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTML");
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error opening %1!s! for writing", {css}),
                                 kHtmlCaption, 0, "SaveAsHTML");
  }

  // SaveAsHTMLWriteCSS has put the placeholder images in the map by now, so this must stay behind
  // it.
  if (!p.m_mapImage.empty()) {
    const std::string folder = PathCombine(parts.dir, HTML_IMAGE_FOLDER_NAME);
    if (WriteImages(p, folder) < 0) return -2;
  }
  return r;
}

int32_t IOstrelSaveAsHTML::WriteImages(tagSaveAsHTML& p, const std::string& folder) {
  std::error_code ec;
  // An existing folder is no error here; the test that follows decides. The error_code forms
  // report failure without throwing.
  std::filesystem::create_directory(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error opening %1!s! for writing", {folder}),
                                 kHtmlCaption, 0, "SaveAsHTML");
    return -2;
  }
  RegisterSaveAsHTMLImages();
  // An image that fails is reported and the rest are still written; the result stays 0.
  for (const auto& [id, maps] : p.m_mapImage) {
    const std::string path = folder + "/" + std::to_string(id) + "." + HTML_IMAGE_EXT;
    // Written beside its final name and renamed, like the pages.
    const std::string temp = path + ".tmp";
    if (SaveImageAs(id, temp, u"image/gif", TRANSPARENT_RGB, maps) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
      std::remove(temp.c_str());
      CQVMsg::Get().GetLastError("Save Image", nullptr, 0, "SaveAsHTML");
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Failed to save image %1!s!", {path}), "Save Image",
                                   0, "SaveAsHTML");
    }
  }
  if (CQVLog* log = GetSaveAsLog()) log->Log(LOGTYPE::STATUS, "Save as html finished.");
  return 0;
}

// Leaves the head open: the callers add title, links and script and close it.
void IOstrelSaveAsHTML::SaveAsHTMLWriteDocHdr(std::ostream& os, tagSaveAsHTML&) {
  os << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
}

int32_t IOstrelSaveAsHTML::SaveAsHTMLWriteIndex(std::ostream& os, tagSaveAsHTML& p, const std::string& file) {
  SaveAsHTMLWriteDocHdr(os, p);
  std::string title;
  SaveAsHTMLGetTitle(title);
  os << "<title>" << title << "</title>\n";
  os << "<link href=\"" << HTMLLink(p.m_strCSS) << "\"\n\ttype=\"text/css\" rel=\"stylesheet\"/>\n";
  os << kIndexScript << "\n";
  os << "</head>\n<body class=\"main\">\n<div class=\"page main\">\n";
  SaveAsHTMLGeneralInfo(os, p);
  SaveAsHTMLDataSource(os, p);
  SaveAsHTMLProperties(os, p);
  SaveAsHTMLSQL(os, p);
  const int32_t d = SaveAsHTMLDetail(os, p);
  bool failed = false;
  // -1 has the canceled bit set too, hence the test of the sign.
  const bool canceled = d > 0 && (d & STATUS_CANCELED);
  if (canceled) {
    SaveAsHTMLWriteCanceled(os, p);
  } else if (d < 0) {
    SaveAsHTMLWriteError(os, p);
    failed = true;
  }
  os << END_PART << "\n";
  // The stream keeps its failed state, so one test after the last write covers the earlier ones. A
  // write failure outranks a cancel.
  if (!os) {
    CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTML");
    failed = true;
  }
  if (CQVLog* log = GetSaveAsLog()) {
    std::string link;
    LOGLINKTYPE::FormatAsURL(link, file.c_str(), file.c_str());
    if (canceled && !failed)
      log->Log(LOGTYPE::WARNING, "Save as html task was canceled by user.");
    else if (failed)
      log->Log(LOGTYPE::ERR, ("Save as html task was terminated due to error(s)\nindex file " + link).c_str());
    else
      log->Log(LOGTYPE::INFORMATION, ("Save as html index file " + link).c_str());
  }
  if (failed) return -1;
  return canceled ? STATUS_CANCELED : 0;
}

void IOstrelSaveAsHTML::SaveAsHTMLGetTitle(std::string& text, int32_t page, uint32_t pages) {
  SaveAsHTMLGetTitle(text);
  // page counts from 0, so index 0 with 3 pages reads page 1 of 3. With -1 the title stays plain.
  if (page != -1) text += " page " + std::to_string(page + 1) + " of " + std::to_string(pages);
}

void IOstrelSaveAsHTML::SaveAsHTMLWriteCanceled(std::ostream& os, tagSaveAsHTML& p) {
  os << "<div class=\"";
  p.WriteColorClassName(os, p.m_colors.GetTaskCanceledColor(), false) << "\">Task was canceled by user</div>\n";
}

void IOstrelSaveAsHTML::SaveAsHTMLWriteCanceledPage(std::ostream& os, tagSaveAsHTML& p) {
  os << "<p class=\"";
  p.WriteColorClassName(os, p.m_colors.GetTaskCanceledColor(), false) << "\">Canceled</p>\n";
}

void IOstrelSaveAsHTML::SaveAsHTMLWriteError(std::ostream& os, tagSaveAsHTML& p) {
  os << "<div class=\"";
  p.WriteColorClassName(os, p.m_colors.GetTaskErrorColor(), false)
      << "\">Save as html terminated due to error(s)</div>\n";
}

int32_t IOstrelSaveAsHTML::SaveAsHTMLGeneralInfo(std::ostream& os, tagSaveAsHTML& p) {
  std::string name, kind, info, path;
  ImageInfo image;
  SaveAsHTMLGetItemInfo(name, kind, info, path, image);
  os << "<table class=\"frame\">\n\t<tr>\n\t\t<td>";
  SaveAsHTMLWriteImage(os, p, image, nullptr);
  os << "</td>\n\t\t<td class=\"itemName\">" << HTMLText(name) << "</td>\n\t\t<td class=\"itemInfo\">";
  if (!kind.empty()) os << "<span class=\"itemType\">" << HTMLText(kind) << "</span>";
  os << " " << HTMLText(info) << "</td>\n\t</tr>\n</table>\n";
  char now[64] = "";
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  if (::localtime_r(&t, &tm)) std::strftime(now, sizeof now, "%Y-%m-%d %H:%M:%S", &tm);
  os << "\t<p class=\"crtInfo\">created on " << now << "</p>\n";
  os << "<h2>Item</h2>\n<div class=\"itemPath\">" << HTMLText(path) << "</div>\n";
  return 0;
}

// ---- detail pages ----------------------------------------------------------------

void IOstrelSaveAsHTML::SaveAsHTMLWritetDetailIframe(std::ostream& os, tagSaveAsHTML& p, uint32_t pages) {
  // The id is the one kIndexScript looks up to set the height. The source is a bare file name
  // because the pages lie beside the index, so the set can be moved as a whole.
  os << "<iframe style=\"border:none; width:100%;\"\n\tsrc=\""
     << HTMLLink(SaveAsHTMLGetPageFileName(p.m_strFile, 0, pages, false))
     << "\"\n\tid=\"iframeDetail\"\n\tmarginheight=\"0\" marginwidth=\"0\">\n</iframe>\n";
}

void IOstrelSaveAsHTML::SaveAsHTMLWritetPageNav(std::ostream& os, tagSaveAsHTML& p, uint32_t page, uint32_t pages) {
  // text is written as it stands, so callers pass it already escaped.
  auto link = [&](uint32_t target, const std::string& text) {
    os << "<a href=\"" << HTMLLink(SaveAsHTMLGetPageFileName(p.m_strFile, target, pages, false)) << "\">" << text
       << "</a>";
  };
  // Page links come in blocks of ten. For page index 23 of 47 pages, b is 2, d is 20 and blocks is
  // 5: the row shows 21 to 30 with 24 unlinked, the double arrow back leads to page 11 and the one
  // forward to page 31.
  const uint32_t b = page / 10;
  const uint32_t blocks = (pages + 9) / 10;
  const uint32_t d = b * 10;
  os << "<table>\n\t<tr>\n\t\t<td style=\"border-bottom:none\">\n\t\t\t<table class=\"pageNav fill\">\n\t\t\t\t<tr>\n";
  if (page > 0) {
    os << TAB[5] << "<td>";
    link(page - 1, "&lt;Previous");
    os << "</td>\n";
  }
  if (b > 0) {
    os << TAB[5] << "<td>";
    link(d - 10, "&lt;&lt;");
    os << "</td>\n";
  }
  if (pages > 1) {
    for (uint32_t i = d; i < pages && i < d + 10; ++i) {
      os << TAB[5] << "<td>";
      if (i == page)
        os << i + 1;
      else
        link(i, std::to_string(i + 1));
      os << "</td>\n";
    }
  }
  if (blocks > 1 && b + 1 < blocks) {
    os << TAB[5] << "<td>";
    link(d + 10, "&gt;&gt;");
    os << "</td>\n";
  }
  if (page + 1 < pages) {
    os << TAB[5] << "<td>";
    link(page + 1, "Next&gt;");
    os << "</td>\n";
  }
  os << TAB[5] << "<td class=\"right fill\">Page " << page + 1 << " of " << pages << "</td>\n";
  // Leaves a table cell open for the content of the page; SaveAsHTMLWritetPageNavEnd closes it, so
  // the two must be called as a pair.
  os << "\t\t\t\t</tr>\n\t\t\t</table>\n\t\t</td>\n\t</tr>\n\t<tr>\n\t\t<td style=\"border-bottom:none\">\n";
}

void IOstrelSaveAsHTML::SaveAsHTMLWritetPageNavEnd(std::ostream& os, tagSaveAsHTML&) {
  os << "\t\t</td>\n\t</tr>\n</table>\n";
}

int32_t IOstrelSaveAsHTML::SaveAsHTMLWriteDetailPages(std::ostream& os, tagSaveAsHTML& p, uint64_t count,
                                                      const PageWriter& writePage) {
  CQVThread* thread = CQVThread::GetWorkerThread();
  const uint64_t per = p.GetRowsPerPage();
  // Rounds up without adding first, which could overflow for the unlimited page size: 250 rows at
  // 100 make 2 + 1 = 3 pages. No rows still make one page, so the frame has something to show.
  const uint64_t pages64 = count == 0 ? 1 : (count / per + (count % per ? 1 : 0));
  // SaveAsHTMLGetPreviousRunAttrib applies the same limit to the count it reads back, so a run
  // does not make more pages than the next one would agree to delete.
  if (pages64 > tagSaveAsHTML::MAX_PREVIOUS_PAGES) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Too many detail pages for save as html", kHtmlCaption, 0,
                                 "SaveAsHTMLDetail");
    return -1;
  }
  const uint32_t pages = static_cast<uint32_t>(pages64);
  p.m_nPages = pages;
  // Old pages go first under their own total, since a change from 12 to 120 pages also changes the
  // names, from run.01.html to run.001.html. Then the names of this run are cleared.
  if (p.m_nPagesPrev != 0 && SaveAsHTMLDeletePreviousPages(p, p.m_nPagesPrev, true) != 0) return STATUS_CANCELED;
  if (SaveAsHTMLDeletePreviousPages(p, pages, false) != 0) return STATUS_CANCELED;

  os << "\t\t<h2>Detail</h2>\n";
  SaveAsHTMLWritetDetailIframe(os, p, pages);
  if (!os) {
    CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTMLDetail");
    return -1;
  }
  if (thread) thread->PushProgressInfo(count, 0);
  int32_t result = 0;
  std::string title;
  // Failures in the loop leave by break or through result, not by return, so that the progress
  // level pushed above is popped.
  for (uint32_t v = 0; v < pages && result == 0; ++v) {
    // Rows run from first up to but not including end. With 250 rows at 100, page index 1 gets 100
    // to 200; index 2 starts at 200, and as only 50 rows remain, its end is 250. The rows left are
    // compared with the page size, so an unlimited size ends at the row count.
    const uint64_t first = static_cast<uint64_t>(v) * std::min<uint64_t>(per, count);
    const uint64_t end = per >= count - std::min(first, count) ? count : first + per;
    const std::string path = SaveAsHTMLGetPageFileName(p.m_strFile, v, pages, true);
    CSaveAsFile page;
    if (!page.Open(path, encodingHTML)) {
      CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTMLDetail");
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error opening %1!s! for writing", {path}),
                                   kHtmlCaption, 0, "SaveAsHTMLDetail");
      result = -1;
      break;
    }
    std::ostream& ps = page.Stream();
    ps.imbue(std::locale::classic());
    SaveAsHTMLWriteDocHdr(ps, p);
    SaveAsHTMLGetTitle(title, static_cast<int32_t>(v), pages);
    ps << "<title>" << title << "</title>\n";
    ps << "<link href=\"" << HTMLLink(p.m_strCSS) << "\" type=\"text/css\" rel=\"stylesheet\"/>\n";
    ps << PAGE_SCRIPT << "\n</head>\n" << TAG_DETAIL_BODY_START << "\n";
    int32_t r = writePage(ps, p, first, end, v, pages);
    ps << END_PART << "\n";
    // A failure outranks a stop: the writer's own first, then the stream's. The signal is tested
    // as well, for a stop that came after the writer had its last look.
    if (r < 0) {
      result = -1;
    } else if (!ps) {
      CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTMLDetail");
      result = -1;
    } else if ((r > 0 && (r & STATUS_CANCELED)) || (thread && thread->IsStopSignaled())) {
      result = STATUS_CANCELED;
    }
    // A canceled page is complete (it says so) and is kept; a failed one is not.
    if (result >= 0 && !page.Commit()) {
      CQVMsg::Get().GetLastError(kHtmlCaption, nullptr, 0, "SaveAsHTMLDetail");
      result = -1;
    }
  }
  if (thread) thread->PopProgressInfo();
  return result;
}

void IOstrelSaveAsHTML::SaveAsHTMLReportRowError(uint64_t number, uint32_t page) {
  // page counts from 0 and is shown from 1; number is shown as given.
  SaveAsReportWriteError(kHtmlCaption,
                         QVFormatMessage("Error writing item %1!d!, page %2!d!",
                                         {static_cast<int64_t>(number), static_cast<int64_t>(page + 1)}),
                         "SaveAsHTMLDetailPage");
}

// ---- style sheet and images ----------------------------------------------------------

void IOstrelSaveAsHTML::SaveAsHTMLWriteCSS(std::ostream& os, tagSaveAsHTML& p) {
  bool first = true;
  for (const CssRule& r : kCssRules) {
    if (!first) os << "\n";
    first = false;
    if (*r.selector) os << r.selector << " ";
    os << "{\n" << r.body << "}\n";
  }
  os << "\n";
  const std::string h = HTMLColor(HTML_TH_BACKGROUND_RGB()).GetText();
  os << "th {\n\tfont-weight: normal;\n\tbackground-color: " << h << ";\n\tpadding-left:0.25em;\n\tpadding-right:0.25em;\n}\n";
  os << "td {\n\theight:1em;\n\tpadding-left:0.25em;\n\tpadding-right:0.25em;\n\twhite-space: nowrap;\n";
  if (p.m_nFlags & tagSaveAsHTML::LINE_HORZ) os << "\t" << CSS_BORDER_BOTTOM << "\n";
  os << "}\n";
  const _COLORMAP map{0x00FFECCC, HTML_TH_BACKGROUND_RGB()};
  // Added here so that WriteImages, which runs after the sheet, writes the two files the rules
  // below refer to.
  p.AddImage(IMAGE_PLACEHOLDER_ROW, map);
  p.AddImage(IMAGE_PLACEHOLDER_COL, map);
  // The folder and the extension are spelled out here and in WriteOneImage, while WriteImages
  // builds its paths from HTML_IMAGE_FOLDER_NAME and HTML_IMAGE_EXT: a change to one must reach
  // the others. The path counts from the sheet, not from the page that uses it.
  os << "td.phRow {\n\tbackground-image: url(image/" << IMAGE_PLACEHOLDER_ROW
     << ".gif);\tbackground-repeat: repeat;}\n";
  os << "td.phCol {\n\tbackground-image: url(image/" << IMAGE_PLACEHOLDER_COL
     << ".gif);\tbackground-repeat: repeat;}\n";
  for (const char* t : {"th", "td"}) {
    os << "table.main " << t << " {\n";
    if (p.m_nFlags & tagSaveAsHTML::LINE_VERT) os << "\t" << CSS_BORDER_RIGHT << "\n";
    os << "}\n";
  }
  os << "table.nested th {\n\tfont-weight: normal;\n\tbackground-color: " << h << ";\n\tborder-right: none;\n}\n";
  os << "\ntable.nested td {\n\theight:1em;\n\tborder-right: none;\n\tborder-bottom: none;\n}";
  for (int k = 0; k < 2; ++k) {
    os << "\n";
    // Turns the map round, from color to number into number to color. The numbers run from 0 to
    // size - 1, so each one fits. The prefix letters must stay those of WriteColorClassName.
    std::vector<QVCOLORREF> byClass(p.m_mapColor[k].size());
    for (const auto& [color, id] : p.m_mapColor[k]) byClass[id] = color;
    for (size_t id = 0; id < byClass.size(); ++id)
      os << "\n." << (k ? 'b' : 'c') << id << " {\n\t" << (k ? "background" : "color") << ": "
         << HTMLColor(byClass[id]).GetText() << "\n}";
  }
}

void IOstrelSaveAsHTML::WriteOneImage(std::ostream& os, tagSaveAsHTML& p, const char* cls, uint32_t id,
                                      const char* title) {
  // Item images are stored three above their id: id 4 is image/7.gif. The shifted number is what
  // gets registered, so WriteImages makes a file of just that name. The placeholder ids in the
  // sheet are used without the shift.
  const uint32_t file = id + 3;
  p.AddImage(file);
  os << "<img class=\"" << cls << "\" src=\"image/" << file << ".gif\" alt=\"" << file << ".gif\"";
  if (title && *title) os << " title=\"" << HTMLText(title) << "\"";
  os << "/>";
}

void IOstrelSaveAsHTML::SaveAsHTMLWriteImage(std::ostream& os, tagSaveAsHTML& p, const ImageInfo& image,
                                             const char* title) {
  // An absent image is drawn as the blank one, which keeps the other image in its place in the
  // layout.
  auto orBlank = [](uint32_t id) { return id == ImageInfo::None ? IMAGE_BLANK : id; };
  if (image.isBothSmall()) {
    WriteOneImage(os, p, "img0", orBlank(image.getImageID()), nullptr);
    WriteOneImage(os, p, "img1", orBlank(image.getImageID2()), nullptr);
  } else if (image.isNormSmall() || image.isNormNorm()) {
    os << "<div class=\"compContainer\"";
    if (title && *title) os << " title=\"" << HTMLText(title) << "\"";
    os << ">";
    WriteOneImage(os, p, "norm", orBlank(image.getImageID()), nullptr);
    const bool small = image.isNormSmall() && !image.isNormNorm();
    os << "<div class=\"" << (small ? "innerSmall" : "innerNorm") << "\">";
    WriteOneImage(os, p, small ? "small" : "norm", orBlank(image.getImageID2()), nullptr);
    os << "</div>";
    if (image.hasExtra()) {
      os << "<div class=\"innerNorm\">";
      WriteOneImage(os, p, "norm", image.getImageIDExtra(), nullptr);
      os << "</div>";
    }
    os << "</div>";
  } else if (image.isSideOnly()) {
    WriteOneImage(os, p, image.getFlags() == ImageInfo::Side ? "sideSmall1" : "sideSmall2", image.getImageID(),
                  title);
  } else {
    WriteOneImage(os, p, "norm", orBlank(image.getImageID()), title);
  }
}
