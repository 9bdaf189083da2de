/*
 * Defines three constant tables and binds each named value to a table row, so callers compare ids
 * rather than build values.
 */
#include "tlymcom/vocab/valuedisplay.h"

constinit const VALUEMAP_TYPE VALUEMAP_TYPE::s_values[3] = {{0, 0}, {1, 0}, {2, 2}};
constinit const VALUEMAP_TYPE& VALUEMAP_TYPE::NONE = s_values[0];
constinit const VALUEMAP_TYPE& VALUEMAP_TYPE::STR = s_values[1];
constinit const VALUEMAP_TYPE& VALUEMAP_TYPE::IMAGE = s_values[2];

constinit const PlaceHolderType PlaceHolderType::s_values[3] = {{0, "PHNONE"}, {1, "PHNEW"}, {2, "PHXSEL"}};
constinit const PlaceHolderType& PlaceHolderType::None = s_values[0];
constinit const PlaceHolderType& PlaceHolderType::ForNew = s_values[1];
constinit const PlaceHolderType& PlaceHolderType::ForExcludeSel = s_values[2];

// FindID of CTlyVocab uses the id as the row index, so id 2 must stay in row 2; an unknown code
// given to GetFromCD yields the first row.
constinit const TextMatch TextMatch::s_values[4] = {
    {0, "EXACT", "Is"},
    {1, "BEGINW", "Begins with"},
    {2, "ENDW", "Ends with"},
    {3, "CONTAIN", "Contains"},
};
constinit const TextMatch& TextMatch::is = s_values[0];
constinit const TextMatch& TextMatch::beginsWith = s_values[1];
constinit const TextMatch& TextMatch::endsWith = s_values[2];
constinit const TextMatch& TextMatch::contains = s_values[3];
