// "Script as XML" over a selection of rows that each stand for a workspace
// node (a folder's items, a list's objects): each selected node's schema
// object is scripted through a comparison facade of its own, on a bounded
// number of helper threads, and the pieces are put into one document grouped
// by object kind (ordered by the kind's code) and, within a kind, by object
// (catalog, schema, name, signature). An object selected twice is scripted
// once; an item that fails is left out with its error logged.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "tlymcob/retrieve/dostrelcmpschobjbase.h"

class NODE;

// Does the work of every MXScriptNodeAsXML: the node of each selected row
// of `store` (on the store's side) is scripted into the request's stream.
// 0 done, 1 nothing to script, 4096 stopped, -1 failed.
int32_t ScriptNodesAsXML(CDOstrelCmpSchObjBase& store, SCRIPTASXML_PARAM& param,
                         NODE* (*rowNode)(const CDOstrelCmpSchObjBase&, uint64_t rowID));

template <class T>
class MXScriptNodeAsXML : public CDOstrelCmpSchObjBase {
 public:
  using CDOstrelCmpSchObjBase::CDOstrelCmpSchObjBase;
  int32_t ScriptAsXML(SCRIPTASXML_PARAM& param) override { return ScriptNodesAsXML(*this, param, &T::RowNode); }
};
