#include "tlymcobu/view/cmpqueryseqkinds.h"

#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcobu/view/wndostrelcmpquery.h"
#include "tlymcobu/view/wndostrelcmpseq.h"
#include "tlymmn/kind/syncid.h"

namespace {

const SYNCID* const kQuerySeqKinds[] = {&SYNCID::CMPQUERY_FCD, &SYNCID::CMPSEQ_FCD, &SYNCID::CMPSEQLS_FCD};

template <class W>
W* InMainTabs(W* view) {
  view->SetCreateParent(COstrelCmpViewKinds::GetMainTabs());
  return view;
}

}  // namespace

IOstrelItemWnd* COstrelCmpQuerySeqViewKinds::CreateView(COstrelBase* fcd) {
  if (auto* query = dynamic_cast<COstrelCmpQueryFcd*>(fcd)) return InMainTabs(new CWndOstrelCmpQueryFcd(query));
  if (auto* list = dynamic_cast<COstrelCmpSeqLsFcd*>(fcd)) return InMainTabs(new CWndOstrelCmpSeqLsFcd(list));
  if (auto* seq = dynamic_cast<COstrelCmpSeqFcd*>(fcd)) return InMainTabs(new CWndOstrelCmpSeqFcd(seq));
  return nullptr;
}

void COstrelCmpQuerySeqViewKinds::Register() {
  for (const SYNCID* kind : kQuerySeqKinds) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    ctors.m_fnWnd = [](COstrelBase* fcd) { return CreateView(fcd); };
    SYNCID::SetCtors(*kind, ctors);
  }
}

void COstrelCmpQuerySeqViewKinds::Unregister() {
  for (const SYNCID* kind : kQuerySeqKinds) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    ctors.m_fnWnd = nullptr;
    SYNCID::SetCtors(*kind, ctors);
  }
}
