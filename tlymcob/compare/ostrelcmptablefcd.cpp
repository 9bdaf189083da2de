#include "tlymcob/compare/ostrelcmptablefcd.h"

#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "tlymcob/retrieve/dostrelcmptablefcd.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// The ODBC functions whose support decides which parts of a table are scripted.
constexpr unsigned short kFnPrimaryKeys = 65, kFnStatistics = 53, kFnForeignKeys = 60, kFnCheckConstraints = 1651,
                         kFnTriggers = 1652;
// Retrieve flags: nothing when already retrieved; one side only.
constexpr uint32_t kRetrieveSkipDone = 0x40, kRetrieveSide0 = 0x10000, kRetrieveSide1 = 0x20000;
// Script flags asking for one side's rows only.
constexpr uint32_t kScriptSide0Only = 0x4000000, kScriptSide1Only = 0x8000000;

}  // namespace

COstrelCmpTableFcd::COstrelCmpTableFcd(const SYNCID& kind, COstrel* owner) : COstrelCmpDataOnlyFcd(kind, owner) {
  GetMain()->SetTableFcd(this);
  for (int s : {0, 1}) SetDo(s, new CDOstrelCmpTableFcd(this, static_cast<uint32_t>(s)));
  // The order of the table's respects: the data comparison came first with
  // the base, the columns are second.
  MakeTableParts(this, this);
  for (COstrelCmpBase* c : TableParts()) AddCmpBase(c);
}

COstrelCmpTableFcd::~COstrelCmpTableFcd() {
  // The script workers read the comparisons and tell the data comparison
  // when they end: each is stopped and waited for before anything it uses
  // goes (the user-interface thread keeps serving their notifications
  // meanwhile).
  for (CDOstrelCmpTableFcd* d : m_pTableDo)
    if (CQVThread* worker = d ? d->GetThreadScriptAsXML() : nullptr) {
      worker->SignalStopWait();
      worker->Join();
    }
  // Their uses of the node (their column settings' too) go with them.
  for (COstrelCmpBase* c : GetCmpBaseList())
    if (c != GetMain()) c->Set(nullptr, 0);
  ClearCmpBase();
  ResetTableParts();
}

void COstrelCmpTableFcd::SetDo(int side, CDOstrelCmpTableFcd* store) {
  COstrelCmpSchObjFcd::SetDo(side, store);
  m_pTableDo[side & 1] = store;
}

COstrelCmpBase* COstrelCmpTableFcd::GetCmpTableFKIn() { return m_pFKIn.get(); }
COstrelCmpBase* COstrelCmpTableFcd::GetCmpTableFKOut() { return m_pFKOut.get(); }
COstrelCmpBase* COstrelCmpTableFcd::GetCmpTableIndex() { return m_pIndex.get(); }
COstrelCmpBase* COstrelCmpTableFcd::GetCmpTablePriv() { return m_pPriv.get(); }

// ---- binding -----------------------------------------------------------------------------------------

int32_t COstrelCmpTableFcd::Set(NODE* node, uint32_t flags) {
  const bool forScript = (flags & SET_FOR_SCRIPT) == SET_FOR_SCRIPT;
  // The data comparison's binding: the facade's own pair first, then the
  // data comparison itself, then the columns, whose pairs it holds.
  const int32_t own = SetOwn(node, flags);
  const int32_t data = BindPart(GetMain(), node, flags);
  const int32_t rc = own < 0 ? own : data;
  BindPart(m_pCol.get(), node, flags);
  if (CQVThread::IsStopOrFail(rc)) return rc;
  // Each comparison reports its own failure. Scripting a table as XML uses
  // neither the tree of its items, nor the exported keys, nor the privileges.
  if (!forScript) BindPart(GetCmpTree(), node, flags);
  BindPart(m_pIndex.get(), node, flags);
  BindPart(m_pCol.get(), node, flags);
  BindPart(m_pFKIn.get(), node, flags);
  if (!forScript) {
    BindPart(m_pFKOut.get(), node, flags);
    BindPart(m_pPriv.get(), node, flags);
  }
  BindPart(m_pCheck.get(), node, flags);
  BindPart(m_pTrigger.get(), node, flags);
  return rc;
}

int32_t COstrelCmpTableFcd::BindPart(COstrelBase* part, NODE* node, uint32_t flags) {
  return part ? part->Set(node, flags) : 0;
}

// ---- retrieving --------------------------------------------------------------------------------------

int32_t COstrelCmpTableFcd::Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) {
  return RetrieveSync(node, go, thread, tagRetParam{}, flags);
}

int32_t COstrelCmpTableFcd::RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                                         uint32_t flags) {
  if (thread) *thread = nullptr;
  COstrelCmpTableData* data = GetTableData();
  const uint32_t reread = flags & RETRIEVE::Continue ? 0 : data->GetRereadFlags(node);
  if (reread) {
    flags |= reread;
  } else if (!(flags & RETRIEVE::Continue) && !data->IsMainRunning()) {
    // A run reads the rows only: the facade and its data comparison follow
    // the node, the other respects wait for a view that binds them.
    if (node && GetNode() != node) {
      const int32_t own = SetFacadeOnly(node, 0);
      if (own < 0 || data->Set(node, 0) < 0) return -1;
    }
    if (data->DescribeTables() != 0 || data->SetUpSides() != 0) return -1;
  }
  return COstrelCmpDataOnlyFcd::RetrieveSync(node, go, thread, param, flags);
}

// ---- scripting as XML -------------------------------------------------------------------------------

int32_t COstrelCmpTableFcd::ScriptAsXML(COstrelScriptAs& scriptAs, uint32_t flags) {
  auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(&scriptAs);
  if (!doc) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The script-as engine takes no XML of tables", "Script As XML", 0,
                                 "ScriptAsXML", -1);
    return -1;
  }
  const int side = doc->GetScriptSide() & 1;
  const OBJECTTYPE& kind = doc->GetScriptObjectType();
  if (kind.Is(OBJECTTYPE::VIEW) || kind.Is(OBJECTTYPE::SYNONYM)) return 1;
  std::ostream& os = doc->GetXMLStream();
  const bool wrap = !(flags & SCRIPT_NO_WRAPPER);
  // A part that cannot be written fails the whole document: a table with a
  // part left out is never passed off as its script.
  int32_t written = 0;
  auto write = [&written](int32_t rc) {
    if (rc < 0 && written >= 0) written = rc;
  };
  if (wrap) {
    write(IOstrelScriptAsXML::WriteTag(os, IOstrelScriptAsXML::TAG_ROOT, 0));
    write(IOstrelScriptAsXML::WriteTag(os, kind.GetScriptAsXMLTag(true), 0));
  }
  write(IOstrelScriptAsXML::WriteTag(os, kind.GetScriptAsXMLTag(false), 0));
  flags |= SCRIPTASXML_PARAM::NO_TABLE_WRAPPER;
  NODE* node = GetNode();
  write(CDOstrelCmpTableData::ScriptNodeAsXML(side, node, os, flags));
  if (written < 0) return Failed(node, written);

  // The parts the side's driver can tell, in their order.
  std::vector<COstrelCmpSchObjBase*> parts;
  parts.push_back(m_pCol.get());
  COstrelFcd* fcd = GetFcd();
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr;
  auto supported = [&](unsigned short fn) { return pool && pool->IsFunctionSupported(fn); };
  if (supported(kFnPrimaryKeys)) parts.push_back(m_pPK.get());
  if (supported(kFnStatistics)) parts.push_back(m_pIndex.get());
  if (supported(kFnForeignKeys)) parts.push_back(m_pFKIn.get());
  if (supported(kFnCheckConstraints)) parts.push_back(m_pCheck.get());
  if (supported(kFnTriggers)) parts.push_back(m_pTrigger.get());

  uint32_t retrieveFlags = kRetrieveSkipDone;
  if (flags & kScriptSide0Only)
    retrieveFlags |= kRetrieveSide0;
  else if (flags & kScriptSide1Only)
    retrieveFlags |= kRetrieveSide1;
  CQVThread* worker = CQVThread::GetWorkerThread();
  for (COstrelCmpSchObjBase* part : parts) {
    if (worker && worker->IsStopSignaled()) return CQVThread::ResultCanceled;
    int32_t rc = part->IsRetrieved() ? 0 : part->Retrieve(node, retrieveFlags);
    if (rc > 0 && (rc & CQVThread::ResultCanceled)) return CQVThread::ResultCanceled;
    if (rc < 0) {
      std::string what = part->GetSyncID().GetLabel() ? part->GetSyncID().GetLabel() : "";
      for (char& c : what) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      CQVMsg::Get().Log(LOGTYPE::ERR,
          QVFormatMessage("Failed to retrieve %1!s! for scripting %2!s! as xml. Relevant rows, if any, will not be "
                          "scripted",
                          {node ? node->GetNodeName() : std::string(), what})
              .c_str());
      continue;
    }
    CDOstrelCmpSchObjBase* d = part->GetDoCmpSchObjBase(side);
    if (!d || part->GetRowCount(side) == 0) continue;
    SCRIPTASXML_PARAM param;
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) param.m_vRowIDs.push_back(d->GetRowID(i));
    param.m_pScriptAs = &scriptAs;
    param.m_pXML = &os;
    param.m_nFlags = flags;
    rc = d->ScriptAsXML(param);
    if (rc > 0 && (rc & CQVThread::ResultCanceled)) return CQVThread::ResultCanceled;
    if (rc < 0) return Failed(node, rc);
  }
  write(IOstrelScriptAsXML::WriteTag(os, kind.GetScriptAsXMLTag(false), IOstrelScriptAsXML::TAG_CLOSE));
  if (wrap) {
    write(IOstrelScriptAsXML::WriteTag(os, kind.GetScriptAsXMLTag(true), IOstrelScriptAsXML::TAG_CLOSE));
    write(IOstrelScriptAsXML::WriteTag(os, IOstrelScriptAsXML::TAG_ROOT, IOstrelScriptAsXML::TAG_CLOSE));
  }
  return written < 0 ? Failed(node, written) : 0;
}

int32_t COstrelCmpTableFcd::Failed(const NODE* node, int32_t rc) {
  CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Error encountered while scripting table %1!s! as XML",
                                                  {node ? node->GetNodeName() : std::string()})
                                      .c_str());
  return rc;
}
