// The texts of a comparison's status line and of its column tool tips.
#pragma once

#include <string>
#include <vector>

#include "qvcom/dataobject/qvdostatus.h"
#include "tlymcom/vocab/workstatus.h"

// The statuses of the two row stores: empty when both are idle, one label
// when only one is busy or both show the same, else "left / right".
std::string DoStatusCaption(const DO_STATUS& s0, const DO_STATUS& s1);

// The item's caption from its top status and the row stores' statuses; an
// idle comparison that holds partial results says so.
std::string CmpStatusCaption(const BASE_STATUS& top, bool partialResults, bool isInline, const DO_STATUS& s0,
                             const DO_STATUS& s1);

// A column tool tip: the lines one under the other.
std::string MakeColToolTip(const std::vector<std::string>& lines);
// Both sides' lines, line by line: side 1's line only where it differs
// (ignoring case) from side 0's; the longer side's surplus is dropped.
std::string MergeColToolTips(const std::vector<std::string>& side0, const std::vector<std::string>& side1);
