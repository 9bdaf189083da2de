/*
 * Defines two constant value tables, three item scopes and two connection kinds, and binds each
 * public name to a row by position, so reordering rows would silently change what a name means.
 */
#include "tlymcom/vocab/itemstype.h"

constinit const ITEMSTYPE ITEMSTYPE::m_pAItemsType[3] = {
    {0, "ITALL", "All"},
    {1, "ITSEL", "Selection"},
    {2, "ITFIL", "Filter"},
};
constinit const ITEMSTYPE& ITEMSTYPE::All = s_values[0];
constinit const ITEMSTYPE& ITEMSTYPE::Selection = s_values[1];
constinit const ITEMSTYPE& ITEMSTYPE::Filter = s_values[2];

constinit const CONNECTION_TYPE CONNECTION_TYPE::m_pAConnectionType[2] = {
    {0, "CONTPOOL", "Pooled"},
    {1, "CONTNORM", "Normal"},
};
constinit const CONNECTION_TYPE& CONNECTION_TYPE::Pooled = s_values[0];
constinit const CONNECTION_TYPE& CONNECTION_TYPE::Normal = s_values[1];
