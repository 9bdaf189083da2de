// The HTML report of a comparison or a tree: an index page with the item's
// sections, numbered detail pages shown in the index page's frame, one style
// sheet that defines exactly the colour classes the pages used, and a folder
// of GIF images. The owner supplies each section through the hooks; this
// writer owns the skeleton, the page files, the navigation and the colour
// and image bookkeeping.
//
// Every file is written under a temporary name and renamed when complete.
// Every text that comes from data or the repository is escaped before it
// reaches a page.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/ui/qvimagesave.h"
#include "tlymcmp/saveas/iostrelsaveas.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/ostrelcolor.h"

class CQVTr;
class SEARCHTEXT_ANC;
struct tagCmpRowFilterOption;
struct tagCmpColFilterOption;

// One side of the data-source table: the configured entry (empty texts when
// there is none) and the side's connection for the driver facts (or none).
struct tagSaveAsHTMLDs {
  std::string m_strName;
  std::string m_strLogin;
  std::string m_strDSN;
  const CQVTr* m_pTr = nullptr;
};

// One entry of a counter row: the count, its total (all ones: none), the
// counter kind and whether the count may still grow.
struct tagSaveAsHTMLRowCounter {
  uint64_t m_nCount;
  uint64_t m_nTotal;
  const COUNTER_TYPE_ROW* m_pType;
  bool m_bIncomplete;
};

// One entry of a column counter row: the count and the counter kind.
struct tagSaveAsHTMLColCounter {
  int16_t m_nCount;
  const COUNTER_TYPE_COL* m_pType;
};

// Parameters and bookkeeping of one run; a save-as thread works on a copy.
struct tagSaveAsHTML {
  static constexpr uint32_t LINE_VERT = 0x1;
  static constexpr uint32_t LINE_HORZ = 0x2;
  static constexpr uint32_t SPARSE_DATA = 0x4;
  // The most page files a trailer may name; a larger count is not believed.
  static constexpr uint32_t MAX_PREVIOUS_PAGES = 1000000;

  explicit tagSaveAsHTML(std::string file = {}, uint32_t flags = 0, uint32_t item = 0xFFFFFFFFu);
  // Copies all but the colour classes, which start empty.
  tagSaveAsHTML(const tagSaveAsHTML& o);
  tagSaveAsHTML& operator=(const tagSaveAsHTML&) = delete;

  void AddImage(uint32_t id) { m_mapImage[id]; }
  void AddImage(uint32_t id, const _COLORMAP& map) { m_mapImage[id].push_back(map); }
  // The class number of the colour, a new one when it is new.
  uint64_t GetColorID(QVCOLORREF color, bool background);
  std::ostream& WriteColorClassName(std::ostream& os, QVCOLORREF color, bool background);
  // Rows of one detail page: 0 reads as 100, -1 as all rows on one page.
  uint64_t GetRowsPerPage() const;

  uint32_t m_nFlags;
  uint32_t m_nItem;
  uint32_t m_nPages = 0;
  uint32_t m_nPagesPrev = 0;
  int32_t m_nRowsPerPage = 20;
  std::string m_strFile;
  std::string m_strCSS;
  tagOstrelColor m_colors;
  std::map<uint32_t, std::vector<_COLORMAP>> m_mapImage;
  std::map<QVCOLORREF, uint64_t> m_mapColor[2];
};

class IOstrelSaveAsHTML : public virtual IOstrelSaveAs {
 public:
  static const char* const TAB[9];
  // Class attributes and class names the pages and the style sheet share.
  static constexpr const char* HTML_CLS_NESTED = "class=\"nested\"";
  static constexpr const char* HTML_CLS_NESTED_FILL = "class=\"nested fill\"";
  static constexpr const char* HTML_CLS_FILL = "class=\"fill\"";
  static constexpr const char* HTML_TOP_CLS_NAME = "top";
  static constexpr const char* HTML_CLS_TOP = "class=\"top\"";
  static constexpr const char* HTML_CLS_MAIN = "class=\"main\"";
  static constexpr const char* HTML_CLS_MAIN_FILL = "class=\"main fill\"";
  static constexpr const char* HTML_CLS_MAIN_SUB = "class=\"main sub\"";
  static constexpr const char* HTML_CLS_PROP_LABEL = "class=\"prop label\"";
  static constexpr const char* HTML_CLS_PROP_VAL = "class=\"prop value\"";
  static constexpr const char* HTML_CLS_PART_FILTER = "class=\"partfilter\"";
  static constexpr const char* HTML_PART_FILTER_CLS_NAME = "partfilter";
  static constexpr const char* HTML_INDENT_CLS_NAME = "indent";
  static constexpr const char* HTML_SPARSE_CLS_NAME = "sparse";
  static constexpr const char* HTML_MISSING_ROW_CLS_NAME = "phRow";
  static constexpr const char* HTML_MISSING_COL_CLS_NAME = "phCol";
  static constexpr const char* HTML_CLS_SMALL_PRINT = "class=\"smallprint\"";
  static constexpr const char* DATA_CLS_NAME = "data";
  static constexpr const char* NULL_CLS_NAME = "null";
  static constexpr const char* CSS_BORDER_RIGHT = "border-right: thin dotted background;";
  static constexpr const char* CSS_BORDER_BOTTOM = "border-bottom: thin dotted background;";
  // A detail page tells its parent its height; file pages have no origin to
  // name, and the height is all the message carries.
  static constexpr const char* PAGE_SCRIPT = R"(
<script type="text/javascript">
    function notify_iframe_height() {
        var h = document.body.scrollHeight + 20;
        parent.postMessage({ id: "notify_iframe_height", height: h }, "*");
    }
</script>)";
  // Every page and the style sheet: UTF-8 without a byte-order mark.
  static const ENCODING& encodingHTML;
  // The header background: the system button face, read once on first use.
  static QVCOLORREF HTML_TH_BACKGROUND_RGB();
  static constexpr const char* HTML_IMAGE_FOLDER_NAME = "image";
  static constexpr const char* HTML_IMAGE_EXT = "gif";
  static constexpr const char* ALIGN_CLS_NAME[3] = {"left", "right", "center"};
  static constexpr const char* HTML_CLS_ROW[2] = {"class=\"r0\"", "class=\"r1\""};
  static constexpr const char* END_PART = "</div>\n</body>\n</html>";
  static constexpr const char* TAG_DETAIL_BODY_START = "<body onload=\"notify_iframe_height()\">\n<div class=\"page\">";
  // Colour of the image pixels made transparent.
  static constexpr QVCOLORREF TRANSPARENT_RGB = 0x00F0F0F0;
  // Images the writer places itself.
  static constexpr uint32_t IMAGE_PLACEHOLDER_ROW = 16773;
  static constexpr uint32_t IMAGE_PLACEHOLDER_COL = 16758;
  static constexpr uint32_t IMAGE_KEY = 16365;
  static constexpr uint32_t IMAGE_BLANK = 8000;

  // ---- hooks of the item saved ----
  virtual void SaveAsHTMLGetDfltFileName(std::string& text) = 0;
  // The page title: the item's title, and " page n of N" for a detail page.
  virtual void SaveAsHTMLGetTitle(std::string& text, int32_t page, uint32_t pages);
  // The item's title, escaped.
  virtual void SaveAsHTMLGetTitle(std::string& text) = 0;
  virtual int32_t SaveAsHTMLGeneralInfo(std::ostream& os, tagSaveAsHTML& p);
  virtual void SaveAsHTMLGetItemInfo(std::string& name, std::string& kind, std::string& info, std::string& path,
                                     ImageInfo& image) = 0;
  virtual int32_t SaveAsHTMLDataSource(std::ostream& os, tagSaveAsHTML& p) = 0;
  virtual int32_t SaveAsHTMLProperties(std::ostream& os, tagSaveAsHTML& p) = 0;
  virtual int32_t SaveAsHTMLSQL(std::ostream& os, tagSaveAsHTML& p) = 0;
  // The detail section and its pages: 0, 4096 canceled, -1 failed.
  virtual int32_t SaveAsHTMLDetail(std::ostream& os, tagSaveAsHTML& p) = 0;

  // 0 started, 1 a save-as of this owner still runs, -1 not started.
  int32_t SaveAsHTMLThread(const std::string& file, const tagSaveAsHTML& p);
  // The save-as thread's procedure: the begin hook, the run on the job's
  // copies, the end hook with the result; frees the job.
  static uint32_t SaveAsHTMLProc(void* job);
  // The whole run on this thread: 0, 4096 canceled, -1 failed, -2 images
  // could not be placed.
  int32_t SaveAsHTML(const std::string& file, tagSaveAsHTML& p);
  // Escapes the text for HTML in place (any length; malformed UTF-8 becomes
  // U+FFFD) and returns it.
  static std::string& NormalizeHTMLText(std::string& text);
  static std::string HTMLText(std::string text) { return NormalizeHTMLText(text); }
  // A row of the object-filter table; label and values are escaped. One
  // value spans both value cells.
  static void SaveAsHTMLWriteFilterItem(std::ostream& os, const std::string& label,
                                        const std::vector<std::string>& values);
  static void SaveAsHTMLWriteFilterItem(std::ostream& os, const std::string& label, const std::string& value) {
    SaveAsHTMLWriteFilterItem(os, label, std::vector<std::string>{value});
  }
  // The two-value form: side 0's value, then side 1's.
  static void SaveAsHTMLWriteFilterItem(std::ostream& os, const std::string& label, const std::string& value0,
                                        const std::string& value1) {
    SaveAsHTMLWriteFilterItem(os, label, std::vector<std::string>{value0, value1});
  }
  // A file name of the report as a relative link: every byte but letters,
  // digits and "-._~/" percent-encoded, so "#", "?" and "%" stay part of it.
  static std::string HTMLLink(const std::string& name);

  // Page file n (0-based) of `pages` for the index page `file`: the full
  // path, or the bare name used in links.
  static std::string SaveAsHTMLGetPageFileName(const std::string& file, uint32_t page, uint32_t pages, bool full);
  // The name inside the folder: "dir/name" (one separator), the name alone
  // for an empty folder, and an absolute name as it stands.
  static std::string PathCombine(const std::string& dir, const std::string& name);
  // The page count the trailer of `file` names; 0 when there is none.
  static uint32_t SaveAsHTMLGetPreviousRunAttrib(const std::string& file);

 protected:
  int32_t SaveAsHTMLWriteIndex(std::ostream& os, tagSaveAsHTML& p, const std::string& file);
  void SaveAsHTMLWriteDocHdr(std::ostream& os, tagSaveAsHTML& p);
  void SaveAsHTMLWriteCanceled(std::ostream& os, tagSaveAsHTML& p);
  void SaveAsHTMLWriteCanceledPage(std::ostream& os, tagSaveAsHTML& p);
  void SaveAsHTMLWriteError(std::ostream& os, tagSaveAsHTML& p);
  void SaveAsHTMLWriteCSS(std::ostream& os, tagSaveAsHTML& p);
  void SaveAsHTMLWriteImage(std::ostream& os, tagSaveAsHTML& p, const ImageInfo& image, const char* title);
  void SaveAsHTMLWriteImage(std::ostream& os, tagSaveAsHTML& p, uint32_t id, const char* title) {
    SaveAsHTMLWriteImage(os, p, ImageInfo(id, 0), title);
  }
  // 0, or 4096 when stopped.
  int32_t SaveAsHTMLDeletePreviousPages(tagSaveAsHTML& p, uint32_t pages, bool previousRun);
  void SaveAsHTMLWritetDetailIframe(std::ostream& os, tagSaveAsHTML& p, uint32_t pages);
  void SaveAsHTMLWritetPageNav(std::ostream& os, tagSaveAsHTML& p, uint32_t page, uint32_t pages);
  void SaveAsHTMLWritetPageNavEnd(std::ostream& os, tagSaveAsHTML& p);

  // The data-source table of both sides; every text is escaped.
  void SaveAsHTMLDataSource(std::ostream& os, tagSaveAsHTML& p, const tagSaveAsHTMLDs ds[2]);
  // The search block; nothing unless the search is set.
  void SaveAsHTMLWriteSearch(std::ostream& os, tagSaveAsHTML& p, const SEARCHTEXT_ANC& search);
  // One row of a nested counter table: the label (escaped) and one cell per
  // entry, marked when the row filter holds the counter's state.
  void SaveAsHTMLWriteCounterRow(std::ostream& os, tagSaveAsHTML& p, const std::string& label,
                                 const std::vector<tagSaveAsHTMLRowCounter>& entries,
                                 const tagCmpRowFilterOption& filter);
  // The same for column counters: a count per entry (no total), marked when
  // the column filter holds the counter's state.
  void SaveAsHTMLWriteCounterCol(std::ostream& os, tagSaveAsHTML& p, const std::string& label,
                                 const std::vector<tagSaveAsHTMLColCounter>& entries,
                                 const tagCmpColFilterOption& filter);
  void SaveAsHTMLWriteCounterCol(std::ostream& os, tagSaveAsHTML& p, const std::string& label, int16_t count1,
                                 const COUNTER_TYPE_COL& type1, int16_t count2, const COUNTER_TYPE_COL& type2,
                                 const tagCmpColFilterOption& filter) {
    SaveAsHTMLWriteCounterCol(os, p, label, {{count1, &type1}, {count2, &type2}}, filter);
  }
  void SaveAsHTMLWriteCounterCol(std::ostream& os, tagSaveAsHTML& p, int16_t count, const COUNTER_TYPE_COL& type,
                                 const tagCmpColFilterOption& filter) {
    SaveAsHTMLWriteCounterCol(os, p, type.GetLabel(), {{count, &type}}, filter);
  }
  // Writes one page's rows [first, end) into its page stream.
  using PageWriter = std::function<int32_t(std::ostream& os, tagSaveAsHTML& p, uint64_t first, uint64_t end,
                                           uint32_t page, uint32_t pages)>;
  // The detail section of `count` rows: page count, deletion of old pages,
  // the frame in the index page and every page file. 0, 4096 or -1.
  int32_t SaveAsHTMLWriteDetailPages(std::ostream& os, tagSaveAsHTML& p, uint64_t count, const PageWriter& page);
  // A page stream failed at item `number` (1-based) of page `page` (0-based).
  static void SaveAsHTMLReportRowError(uint64_t number, uint32_t page);

 private:
  void WriteOneImage(std::ostream& os, tagSaveAsHTML& p, const char* cls, uint32_t id, const char* title);
  int32_t WriteImages(tagSaveAsHTML& p, const std::string& folder);
};
