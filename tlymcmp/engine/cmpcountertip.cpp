// Status captions and column tool tips of a comparison.
#include "tlymcmp/engine/cmpcountertip.h"

#include <algorithm>
#include <cctype>

std::string DoStatusCaption(const DO_STATUS& s0, const DO_STATUS& s1) {
  const bool idle0 = s0 == DO_STATUS::None, idle1 = s1 == DO_STATUS::None;
  if (idle0 && idle1) return {};
  if (idle1) return s0.GetCaption();
  if (idle0 || s0 == s1) return s1.GetCaption();
  return std::string(s0.GetCaption()) + " / " + s1.GetCaption();
}

std::string CmpStatusCaption(const BASE_STATUS& top, bool partialResults, bool isInline, const DO_STATUS& s0,
                             const DO_STATUS& s1) {
  const bool topNone = top == BASE_STATUS::None;
  std::string doCaption = DoStatusCaption(s0, s1);
  auto idleOrCanceled = [](const DO_STATUS& s) { return s == DO_STATUS::None || s == DO_STATUS::FETCH_CANCELED; };
  // A canceled fetch has a caption of its own, so it needs this exception to give way. With top
  // None, partial results, s0 FETCH_CANCELED and s1 None, doCaption is not empty, yet the result
  // is "Partial results". A side busy in some other way keeps its caption.
  const bool showPartial = topNone && partialResults && idleOrCanceled(s0) && idleOrCanceled(s1);
  if (!doCaption.empty() && !showPartial) return doCaption;
  if (isInline && !topNone) return top.GetCaption();
  if (topNone && partialResults) return "Partial results";
  return top.GetCaption();
}

std::string MakeColToolTip(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

std::string MergeColToolTips(const std::vector<std::string>& side0, const std::vector<std::string>& side1) {
  auto sameIgnoringCase = [](const std::string& a, const std::string& b) {
    // The size test comes first because std::equal reads as many characters of b as a has. The
    // parameters are unsigned char since std::tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
             return std::tolower(x) == std::tolower(y);
           });
  };
  std::string out;
  // For {"int", "NULL"} and {"INT", "NOT NULL"} the text is "int", "NULL", "NOT NULL" on three
  // lines: the first pair differs only in case and gives one line.
  for (size_t i = 0; i < std::min(side0.size(), side1.size()); ++i) {
    if (!out.empty()) out += "\n";
    out += side0[i];
    if (!sameIgnoringCase(side0[i], side1[i])) out += "\n" + side1[i];
  }
  return out;
}
