#include "tlymcomu/types/displaytype.h"

constinit const DISPLAYTYPE DISPLAYTYPE::s_values[2] = {
    {0, "VERT", "Size by Side"},
    {1, "HORZ", "Horizontal"},
};
constinit const DISPLAYTYPE& DISPLAYTYPE::Vertical = s_values[0];
constinit const DISPLAYTYPE& DISPLAYTYPE::Horizontal = s_values[1];
