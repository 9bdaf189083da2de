/*
 * Checks generated report files without a browser: HTML is parsed by libxml2 into a flat list of
 * elements plus the parser's complaints, and GIF bytes are walked block by block down to the LZW
 * pixel data. ParseHtml fills the page that Named and Classes then query. ReadGif leaves its error
 * text empty only when the whole file holds together.
 */
#include "tlymcmp/tests/saveas/saveashtmlcheck.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace saveastest {

namespace {

void CollectHtmlError(void* ctx, xmlErrorPtr e) {
  auto* errors = static_cast<std::vector<std::string>*>(ctx);
  std::ostringstream s;
  s << "line " << e->line << ": " << (e->message ? e->message : "?");
  errors->push_back(s.str());
}

// Siblings are taken by the loop and children by recursion, so elements land in document order,
// parents first. An element's text includes that of its descendants, so a cell wrapping a nested
// table repeats the inner cells' text.
void WalkHtml(xmlNodePtr n, std::vector<HtmlElement>& out) {
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    HtmlElement e;
    e.name = reinterpret_cast<const char*>(n->name);
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
      xmlChar* v = xmlGetProp(n, a->name);
      e.attrs[reinterpret_cast<const char*>(a->name)] = v ? reinterpret_cast<const char*>(v) : "";
      xmlFree(v);
    }
    xmlChar* t = xmlNodeGetContent(n);
    e.text = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    out.push_back(std::move(e));
    WalkHtml(n->children, out);
  }
}

}  // namespace

// The pointers lead into this page's own elements, so they hold only while the page lives and the
// list is unchanged.
std::vector<const HtmlElement*> HtmlPage::Named(const std::string& name) const {
  std::vector<const HtmlElement*> v;
  for (const HtmlElement& e : elements)
    if (e.name == name) v.push_back(&e);
  return v;
}

std::set<std::string> HtmlPage::Classes() const {
  std::set<std::string> out;
  for (const HtmlElement& e : elements) {
    auto it = e.attrs.find("class");
    if (it == e.attrs.end()) continue;
    std::istringstream s(it->second);
    for (std::string w; s >> w;) out.insert(w);
  }
  return out;
}

// libxml2 recovers from bad markup, so a page can have both elements and errors.
HtmlPage ParseHtml(const std::string& bytes) {
  HtmlPage page;
  htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
  if (!ctxt) {
    page.errors.push_back("no parser");
    return page;
  }
  xmlSetStructuredErrorFunc(&page.errors, &CollectHtmlError);
  htmlDocPtr doc = htmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), "page.html", "UTF-8",
                                      HTML_PARSE_NONET);
  // The handler holds the address of a local's error list and must be unset before that local goes
  // away.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (!doc) {
    page.errors.push_back("unparsable");
  } else {
    WalkHtml(xmlDocGetRootElement(doc), page.elements);
    xmlFreeDoc(doc);
  }
  htmlFreeParserCtxt(ctxt);
  return page;
}

// A file that cannot be opened reads as empty, which ReadGif then reports as a missing header.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Decodes the LZW image data of one GIF image; the pixel count, or -1.
static long GifDecodeLzw(const std::string& data, int minCode) {
  if (minCode < 2 || minCode > 8) return -1;
  const int clear = 1 << minCode, eoi = clear + 1;
  int size = minCode + 1, next = eoi + 1, prev = -1;
  std::vector<int> prefix(4096, -1), length(4096, 0);
  for (int i = 0; i < clear; ++i) length[i] = 1;
  long pixels = 0;
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : data) {
    acc |= uint32_t(c) << bits;
    bits += 8;
    while (bits >= size) {
      const int code = int(acc & ((1u << size) - 1));
      acc >>= size;
      bits -= size;
      if (code == clear) {
        size = minCode + 1, next = eoi + 1, prev = -1;
        continue;
      }
      if (code == eoi) return pixels;
      // A code equal to next names the entry about to be added, which needs a previous code to
      // build on.
      if (code > next || (code == next && prev < 0)) return -1;
      if (prev >= 0 && next < 4096) {
        prefix[next] = prev;
        length[next] = length[prev] + 1;
        ++next;
        // With minCode 2, codes start at 3 bits and next at 6; the third code after a clear makes
        // next 8, so the fourth is read with 4 bits.
        if (next == (1 << size) && size < 12) ++size;
      }
      pixels += length[code];
      prev = code;
    }
  }
  return -1;  // no end code
}

GifInfo ReadGif(const std::string& b) {
  GifInfo g;
  auto u16 = [&](size_t at) { return int(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8)); };
  if (b.size() < 14 || (b.compare(0, 6, "GIF89a") != 0 && b.compare(0, 6, "GIF87a") != 0)) {
    g.error = "no GIF header";
    return g;
  }
  g.width = u16(6);
  g.height = u16(8);
  size_t p = 13;
  const unsigned char flags = static_cast<unsigned char>(b[10]);
  // The low three bits give the table size: 1 means 4 colours, or 12 bytes to skip.
  if (flags & 0x80) p += 3u * (2u << (flags & 7));
  bool image = false;
  while (p < b.size()) {
    const unsigned char tag = static_cast<unsigned char>(b[p++]);
    if (tag == 0x3B) {
      if (p != b.size()) g.error = "bytes after the trailer";
      else if (!image) g.error = "no image";
      return g;
    }
    // Reads length-prefixed sub-blocks up to the zero-length one; false means the data ran out
    // first.
    auto blocks = [&](std::string* into) {
      while (p < b.size()) {
        const size_t n = static_cast<unsigned char>(b[p++]);
        if (n == 0) return true;
        if (p + n > b.size()) return false;
        if (into) into->append(b, p, n);
        p += n;
      }
      return false;
    };
    if (tag == 0x21) {
      if (p >= b.size()) break;
      const unsigned char label = static_cast<unsigned char>(b[p++]);
      // Here p is at the block's size byte, so the flags are one further on.
      if (label == 0xF9 && p + 2 < b.size()) g.transparent |= (b[p + 1] & 1) != 0;
      if (!blocks(nullptr)) break;
    } else if (tag == 0x2C) {
      if (p + 10 > b.size()) break;
      const int w = u16(p + 4), h = u16(p + 6);
      const unsigned char f = static_cast<unsigned char>(b[p + 8]);
      p += 9;
      if (f & 0x80) p += 3u * (2u << (f & 7));
      if (p >= b.size()) break;
      const int minCode = static_cast<unsigned char>(b[p++]);
      std::string data;
      if (!blocks(&data)) break;
      const long n = GifDecodeLzw(data, minCode);
      // A failed decode gives -1 and is caught here too.
      if (n != long(w) * h) {
        g.error = "image data decodes to " + std::to_string(n) + " pixels, not " + std::to_string(long(w) * h);
        return g;
      }
      image = true;
    } else {
      g.error = "unknown block";
      return g;
    }
  }
  // Truncated blocks break out of the loop and end here as well.
  g.error = "no trailer";
  return g;
}

}  // namespace saveastest
