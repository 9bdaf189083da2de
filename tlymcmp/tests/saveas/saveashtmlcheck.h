#pragma once
// Reading back a saved HTML report: libxml2's HTML parser over each page
// (errors collected), and a GIF reader that decodes each picture whole.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace saveastest {

struct HtmlElement {
  std::string name;
  std::map<std::string, std::string> attrs;
  std::string text;  // the element's whole text content
};

struct HtmlPage {
  std::vector<std::string> errors;  // parser errors and warnings
  std::vector<HtmlElement> elements;  // every element, in document order
  bool ok() const { return errors.empty() && !elements.empty(); }
  std::vector<const HtmlElement*> Named(const std::string& name) const;
  // The class tokens of every element.
  std::set<std::string> Classes() const;
};
HtmlPage ParseHtml(const std::string& bytes);

struct GifInfo {
  std::string error;  // empty when the file decoded whole
  int width = 0, height = 0;
  bool transparent = false;
};
GifInfo ReadGif(const std::string& bytes);

std::string ReadFileBytes(const std::string& path);

}  // namespace saveastest
