/*
 * Defines the constant objects of the category, cell and rectangle vocabularies, each built from a
 * null first argument and its own name.
 */
#include "qvcomu/controls/qvpropertygridtypes.h"

const CATEGORYTYPE CATEGORYTYPE::Text(nullptr, "Text");
const CATEGORYTYPE CATEGORYTYPE::TextCallBack(nullptr, "TextCallBack");

const CELLTYPE CELLTYPE::Text(nullptr, "Text");
const CELLTYPE CELLTYPE::TextCallBack(nullptr, "TextCallBack");
const CELLTYPE CELLTYPE::Wnd(nullptr, "Wnd");

const RECTTYPE RECTTYPE::Cat(nullptr, "Cat");
const RECTTYPE RECTTYPE::Label(nullptr, "Label");
const RECTTYPE RECTTYPE::Val(nullptr, "Val");
