/*
 * Builds the fixed table of comparison kinds and answers from it: which toolbars a kind offers,
 * which kinds belong together, how an open item's key is filled and ordered, and how its facade
 * and window are built. Kinds register by id and code while s_kinds is constructed, and their
 * build functions arrive through SetCtors. A request runs from SetKey to the open item host, which
 * calls back into CreateCmpObjFcd when it has to build. Detail kinds reach their data through the
 * facade kind of their class. A smaller table of views closes the code.
 */
#include "tlymmn/kind/syncid.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/vocab/tlyvocab.h"
#include "tlymmn/kind/openitemhost.h"
#include "tlymmn/workspace/node.h"

namespace {

// The id array and the code map are filled by the SYNCID constructors and read without a lock. The
// build functions can be replaced at run time, so they alone are guarded by m_lockCtors.
struct tagKindTable {
  const SYNCID* m_pSyncID[SYNCID::COUNT] = {};
  std::map<std::string, const SYNCID*> m_mapCD;
  std::mutex m_lockCtors;
  tagCmpCtors m_ctors[SYNCID::COUNT];
};

// Reached first from the first descriptor's constructor, so it is built
// before any descriptor registers.
tagKindTable& Table() {
  static tagKindTable t;
  return t;
}

// Keeps the address of the kind, so a kind must stay where it was constructed; the elements of
// s_kinds are built in place and never move. If two kinds had the same code, emplace would keep
// the first.
void Register(const SYNCID* kind) {
  tagKindTable& t = Table();
  if (kind->GetID() < SYNCID::COUNT) t.m_pSyncID[kind->GetID()] = kind;
  t.m_mapCD.emplace(kind->GetCD(), kind);
}

using C = SYNCID::Class;
using TB = TOOLBARTYPE_CMP;
constexpr uint32_t ALL = 0xFFFFFFFFu;
constexpr uint32_t NOIMG = 0xFFFFFFFFu;
// Ends a toolbar list in kRows. The constructor stops at the first null, so a list of just {N}
// adds nothing.
const TB* const N = nullptr;

// Rows of ids 13 to 43, in id order.
const SYNCID::tagRow kRows[] = {
    {"CMPQUERY", "Query", 0x1, NOIMG, &TB::CmpQuery, &CMPTYPE::NONE, &CMPTYPE::NONE, C::QueryFcd,
     {&TB::CmpItemsInterface, N}, {N}, -1},
    {"CMPQRYD", "Data", 0x1071, 16575, nullptr, &CMPTYPE::DATA, &CMPTYPE::NONE, C::Query, {N}, {N}, -1},
    {"CMPTRD", "Items", 0x500001, 16590, nullptr, &CMPTYPE::DATA, &CMPTYPE::NONE, C::Tree, {N}, {N}, -1},
    {"CMPTABLE", "Table", 0x1, NOIMG, &TB::CmpTable, &CMPTYPE::NONE, &CMPTYPE::NONE, C::TableFcd,
     {&TB::CmpTableFKOut, &TB::CmpTablePriv, &TB::CmpItemsInterface, &TB::CmpScripts0, &TB::CmpScripts1, N},
     {&TB::CmpScripts1, N}, -1},
    {"CMPTDATA", "Data", 0x1371, 16575, nullptr, &CMPTYPE::DATA, &CMPTYPE::NONE, C::Table, {N}, {N}, -1},
    {"CMPTCOL", "Column", 0x3, 15360, nullptr, &CMPTYPE::COL, &CMPTYPE::COLM, C::Table, {N}, {N}, -1},
    {"CMPTPK", "Primary key", 0x3, 15375, nullptr, &CMPTYPE::PK, &CMPTYPE::PKM, C::Table, {N}, {N}, -1},
    {"CMPTFK", "Foreign key", 0x3, 15405, nullptr, &CMPTYPE::FKIn, &CMPTYPE::FKInM, C::Table, {N}, {N}, -1},
    {"CMPTFKO", "Exported foreign key", 0x3, 15405, nullptr, &CMPTYPE::FKOut, &CMPTYPE::FKOutM, C::Table, {N},
     {N}, -1},
    {"CMPTIDX", "Index", 0x3, 15390, nullptr, &CMPTYPE::INDEX, &CMPTYPE::INDEXM, C::Table, {N}, {N}, -1},
    {"CMPTPER", "Permission", 0x3, 15435, nullptr, &CMPTYPE::PRIV, &CMPTYPE::PRIVM, C::Table, {N}, {N}, -1},
    {"CMPTCKT", "Check constraint", 0x3, 15450, nullptr, &CMPTYPE::CHECKCONSTRAINT, &CMPTYPE::CHECKCONSTRAINTM,
     C::Table, {N}, {N}, -1},
    {"CMPTTRG", "Trigger", 0x3, 15465, nullptr, &CMPTYPE::TRIGGER, &CMPTYPE::TRIGGERM, C::Table, {N}, {N}, -1},
    {"CMPTS", "Tables", 0x8, NOIMG, &TB::CmpTable, &CMPTYPE::NONE, &CMPTYPE::NONE, C::TableLsFcd,
     {&TB::CmpTableFKOut, &TB::CmpTablePriv, &TB::CmpItemsInterface, &TB::CmpScripts0, &TB::CmpScripts1, N},
     {&TB::CmpItemsInterface, &TB::CmpScripts1, N}, -1},
    {"CMPTSD", "Tables", 0x366, 16575, nullptr, &CMPTYPE::TABLELS, &CMPTYPE::NONE, C::Plain, {N}, {N}, -1},
    {"CMPFLDR", "Folder", 0x1, NOIMG, &TB::CmpFolder, &CMPTYPE::NONE, &CMPTYPE::NONE, C::FolderFcd,
     {&TB::CmpTableInterface, &TB::CmpTableFKOut, &TB::CmpTablePriv, &TB::CmpProcInterface, &TB::CmpItemsInterface,
      &TB::CmpScripts0, &TB::CmpScripts1, N},
     {&TB::CmpTableInterface, &TB::CmpItemsInterface, N}, -1},
    {"CMPDBMS", "DBMS Root", 0x1, NOIMG, &TB::CmpDBMSRoot, &CMPTYPE::NONE, &CMPTYPE::NONE, C::DBMSRootFcd,
     {&TB::CmpTableInterface, &TB::CmpTableFKOut, &TB::CmpTablePriv, &TB::CmpProcInterface, &TB::CmpItemsInterface,
      &TB::CmpScripts0, &TB::CmpScripts1, N},
     {&TB::CmpScripts1, N}, -1},
    {"CMPFLDRD", "Folder", 0x361, 16575, nullptr, &CMPTYPE::FOLDER, &CMPTYPE::NONE, C::Plain, {N}, {N}, -1},
    // The procedure and sequence facades are built with every flag set.
    {"CMPPROC", "Procedure/Function", ALL, 1, &TB::CmpProc, &CMPTYPE::NONE, &CMPTYPE::NONE, C::ProcFcd,
     {&TB::CmpItemsInterface, &TB::CmpScripts0, &TB::CmpScripts1, N}, {&TB::CmpScripts1, N}, -1},
    {"CMPPTXT", "Text", 0x300003, 16575, nullptr, &CMPTYPE::TEXT, &CMPTYPE::NONE, C::Proc, {N}, {N}, -1},
    {"CMPPCOL", "Column", 0x3, 15690, nullptr, &CMPTYPE::PCOL, &CMPTYPE::PCOLM, C::Proc, {N}, {N}, -1},
    {"CMPPROCS", "Procedures", 0x8, NOIMG, &TB::CmpProc, &CMPTYPE::NONE, &CMPTYPE::NONE, C::ProcLsFcd,
     {&TB::CmpItemsInterface, &TB::CmpScripts0, &TB::CmpScripts1, N}, {&TB::CmpScripts1, N}, -1},
    {"CMPPROCD", "Procedures/Functions", 0x6, 16575, nullptr, &CMPTYPE::PROCLS, &CMPTYPE::NONE, C::Plain, {N}, {N},
     -1},
    {"CMPSEQ", "Sequence", ALL, 1, &TB::CmpSeq, &CMPTYPE::NONE, &CMPTYPE::NONE, C::SeqFcd,
     {&TB::CmpItemsInterface, &TB::CmpScripts0, &TB::CmpScripts1, N}, {&TB::CmpScripts1, N}, -1},
    {"CMPSQD", "Sequence", 0x3, 16575, nullptr, &CMPTYPE::SEQD, &CMPTYPE::NONE, C::Seq, {N}, {N}, -1},
    {"CMPSEQS", "Sequences", 0x8, NOIMG, &TB::CmpSeq, &CMPTYPE::NONE, &CMPTYPE::NONE, C::SeqLsFcd,
     {&TB::CmpItemsInterface, &TB::CmpScripts0, &TB::CmpScripts1, N}, {&TB::CmpScripts1, N}, -1},
    {"CMPSEQD", "Sequences", 0x6, 16575, nullptr, &CMPTYPE::SEQLS, &CMPTYPE::NONE, C::Plain, {N}, {N}, -1},
    {"CMPDATYP", "Data type", 0, 16170, nullptr, &CMPTYPE::DATATYPE, &CMPTYPE::NONE, C::Plain, {N}, {N}, -1},
    {"SCRIPTS0", "Scripts 1", 0x1, NOIMG, nullptr, &CMPTYPE::NONE, &CMPTYPE::NONE, C::Scripts, {N}, {N}, 0},
    {"SCRIPTS1", "Scripts 2", 0x1, NOIMG, nullptr, &CMPTYPE::NONE, &CMPTYPE::NONE, C::Scripts, {N}, {N}, 1},
    {"ISQL", "ISql", 0x1, NOIMG, nullptr, &CMPTYPE::NONE, &CMPTYPE::NONE, C::Plain, {N}, {N}, -1},
};

// The thirteen shared panes first, then the rows above, in id order.
const SYNCID s_kinds[SYNCID::COUNT] = {
    SYNCID(SYNCID_ANC::None),       SYNCID(SYNCID_ANC::SETTINGS), SYNCID(SYNCID_ANC::MSG),
    SYNCID(SYNCID_ANC::WCL0),       SYNCID(SYNCID_ANC::WCL1),     SYNCID(SYNCID_ANC::DUAL_WCL),
    SYNCID(SYNCID_ANC::QUERIES0),   SYNCID(SYNCID_ANC::QUERIES1), SYNCID(SYNCID_ANC::DUAL_QUERY),
    SYNCID(SYNCID_ANC::PROPERTIES), SYNCID(SYNCID_ANC::SCHEDULES), SYNCID(SYNCID_ANC::SQL),
    SYNCID(SYNCID_ANC::RUNS),       SYNCID(kRows[0]),             SYNCID(kRows[1]),
    SYNCID(kRows[2]),               SYNCID(kRows[3]),             SYNCID(kRows[4]),
    SYNCID(kRows[5]),               SYNCID(kRows[6]),             SYNCID(kRows[7]),
    SYNCID(kRows[8]),               SYNCID(kRows[9]),             SYNCID(kRows[10]),
    SYNCID(kRows[11]),              SYNCID(kRows[12]),            SYNCID(kRows[13]),
    SYNCID(kRows[14]),              SYNCID(kRows[15]),            SYNCID(kRows[16]),
    SYNCID(kRows[17]),              SYNCID(kRows[18]),            SYNCID(kRows[19]),
    SYNCID(kRows[20]),              SYNCID(kRows[21]),            SYNCID(kRows[22]),
    SYNCID(kRows[23]),              SYNCID(kRows[24]),            SYNCID(kRows[25]),
    SYNCID(kRows[26]),              SYNCID(kRows[27]),            SYNCID(kRows[28]),
    SYNCID(kRows[29]),              SYNCID(kRows[30]),
};

// Logs that a comparison object could not be built for the node.
void ReportCreateFailure(const NODE* node) {
  std::string name;
  if (node) node->GetDisplayName(name, 0);
  std::string text;
  // An empty name also covers a null node, which is why the other branch can use `node` without
  // testing it.
  if (name.empty()) {
    text = "Failed to create comparison object";
  } else {
    std::string link;
    node->GetNameAsLink(link, nullptr);
    text = QVFormatMessage("Failed to create %1!s! comparison object", {link});
  }
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), nullptr, 0, "AcquireCmpObjFcd");
}

}  // namespace

// These names are bound by position, and the position has to equal the id. Row i of kRows sits at
// s_kinds[13 + i]: CMPTABLE is row 3, so CMPTABLE_FCD is s_kinds[16]. A row inserted in the middle
// shifts every binding after it, and the ids used in keys with them.
const SYNCID& SYNCID::None = s_kinds[0];
const SYNCID& SYNCID::SETTINGS = s_kinds[1];
const SYNCID& SYNCID::MSG = s_kinds[2];
const SYNCID& SYNCID::WCL0 = s_kinds[3];
const SYNCID& SYNCID::WCL1 = s_kinds[4];
const SYNCID& SYNCID::DUAL_WCL = s_kinds[5];
const SYNCID& SYNCID::QUERIES0 = s_kinds[6];
const SYNCID& SYNCID::QUERIES1 = s_kinds[7];
const SYNCID& SYNCID::DUAL_QUERY = s_kinds[8];
const SYNCID& SYNCID::PROPERTIES = s_kinds[9];
const SYNCID& SYNCID::SCHEDULES = s_kinds[10];
const SYNCID& SYNCID::SQL = s_kinds[11];
const SYNCID& SYNCID::RUNS = s_kinds[12];
const SYNCID& SYNCID::CMPQUERY_FCD = s_kinds[13];
const SYNCID& SYNCID::CMPQUERY_DATA = s_kinds[14];
const SYNCID& SYNCID::CMPTREE_DATA = s_kinds[15];
const SYNCID& SYNCID::CMPTABLE_FCD = s_kinds[16];
const SYNCID& SYNCID::CMPTABLE_DATA = s_kinds[17];
const SYNCID& SYNCID::CMPTABLE_COL = s_kinds[18];
const SYNCID& SYNCID::CMPTABLE_PK = s_kinds[19];
const SYNCID& SYNCID::CMPTABLE_FKIn = s_kinds[20];
const SYNCID& SYNCID::CMPTABLE_FKOut = s_kinds[21];
const SYNCID& SYNCID::CMPTABLE_INDEX = s_kinds[22];
const SYNCID& SYNCID::CMPTABLE_PRIV = s_kinds[23];
const SYNCID& SYNCID::CMPTABLE_CHECKCONSTRAINT = s_kinds[24];
const SYNCID& SYNCID::CMPTABLE_TRIGGER = s_kinds[25];
const SYNCID& SYNCID::CMPTABLELS_FCD = s_kinds[26];
const SYNCID& SYNCID::CMPTABLELS_CONTENT = s_kinds[27];
const SYNCID& SYNCID::CMPFOLDER_FCD = s_kinds[28];
const SYNCID& SYNCID::CMPDBMSROOT_FCD = s_kinds[29];
const SYNCID& SYNCID::CMPFOLDER_CONTENT = s_kinds[30];
const SYNCID& SYNCID::CMPPROC_FCD = s_kinds[31];
const SYNCID& SYNCID::CMPPROC_TEXT = s_kinds[32];
const SYNCID& SYNCID::CMPPROC_COL = s_kinds[33];
const SYNCID& SYNCID::CMPPROCLS_FCD = s_kinds[34];
const SYNCID& SYNCID::CMPPROCLS_CONTENT = s_kinds[35];
const SYNCID& SYNCID::CMPSEQ_FCD = s_kinds[36];
const SYNCID& SYNCID::CMPSEQ_DETAIL = s_kinds[37];
const SYNCID& SYNCID::CMPSEQLS_FCD = s_kinds[38];
const SYNCID& SYNCID::CMPSEQLS_CONTENT = s_kinds[39];
const SYNCID& SYNCID::CMPDATATYPE = s_kinds[40];
const SYNCID& SYNCID::SCRIPTS0 = s_kinds[41];
const SYNCID& SYNCID::SCRIPTS1 = s_kinds[42];
const SYNCID& SYNCID::ISQL = s_kinds[43];

// Builds a kind from its table row. The row holds no id; Register runs last and takes the id and
// code from the finished base part.
SYNCID::SYNCID(const tagRow& row)
    : SYNCID_ANC(row.m_szCD, row.m_szLabel, row.m_nFlags, *row.m_pCmp0, *row.m_pCmp1),
      m_nImageID(row.m_nImageID),
      m_pDfltToolbar(row.m_pDflt ? static_cast<const TOOLBARTYPE_ANC*>(row.m_pDflt) : &TOOLBARTYPE_ANC::None),
      m_eClass(row.m_eClass),
      m_nScriptsSide(row.m_nScriptsSide) {
  // The default toolbar enters both sets here, so the row's lists name only the others. CMPTABLE
  // offers CmpTable plus the five in its first list, and shows CmpTable and CmpScripts1 by
  // default.
  if (m_pDfltToolbar->IsNot(TOOLBARTYPE_ANC::None)) {
    m_setToolbars.insert(m_pDfltToolbar);
    m_setDefaultToolbars.insert(m_pDfltToolbar);
  }
  for (const TOOLBARTYPE_CMP* t : row.m_toolbars) {
    if (!t) break;
    m_setToolbars.insert(t);
  }
  for (const TOOLBARTYPE_CMP* t : row.m_defaults) {
    if (!t) break;
    m_setDefaultToolbars.insert(t);
  }
  Register(this);
}

// The members of this class keep their initial values: class Plain, no toolbars and no scripts
// side. A shared pane is therefore never a facade kind.
SYNCID::SYNCID(const SYNCID_ANC& shared) : SYNCID_ANC(shared) { Register(this); }

const SYNCID& SYNCID::GetFromID(uint32_t id) {
  const SYNCID* p = id < COUNT ? Table().m_pSyncID[id] : nullptr;
  // The null test also covers a slot that no kind has filled.
  return p ? *p : None;
}

const SYNCID& SYNCID::GetFromCD(const char* cd) {
  const auto& map = Table().m_mapCD;
  // After trimming, the match is exact, including upper and lower case.
  auto it = map.find(std::string(tlyvocab::TrimTrailing(cd)));
  return it == map.end() ? None : *it->second;
}

void SYNCID::SetCtors(const SYNCID& kind, tagCmpCtors ctors) {
  tagKindTable& t = Table();
  std::lock_guard g(t.m_lockCtors);
  if (kind.GetID() < COUNT) t.m_ctors[kind.GetID()] = std::move(ctors);
}

// Returns a copy, so callers run the functions after the lock is released. Building a facade may
// ask for other kinds' functions, and a std::mutex must not be locked twice by one thread. For an
// id out of range the functions are empty, which is why callers test each one before calling it.
tagCmpCtors SYNCID::GetCtors(const SYNCID& kind) {
  tagKindTable& t = Table();
  std::lock_guard g(t.m_lockCtors);
  return kind.GetID() < COUNT ? t.m_ctors[kind.GetID()] : tagCmpCtors{};
}

// For CMPTABLE this leaves only the code of CmpScripts1, since CmpTable is the kind's default
// toolbar.
void SYNCID::GetDefaultToolbarsCDExcept(std::set<std::string>& out) const {
  out.clear();
  for (const TOOLBARTYPE_ANC* t : m_setDefaultToolbars)
    if (t->IsNot(*m_pDfltToolbar)) out.insert(t->GetCD());
}

// Orders two keys of the same kind; operator< has compared the kind ids already. All other fields
// of the key take part, and a field left out would let two different items share one registration.
// With equal objects and facades, result sets {5, 7} and {5, 9} tie on side 0 and give -1 on side
// 1.
int SYNCID::Compare(const tagOpenKey& a, const tagOpenKey& b) const {
  // Compares with < instead of subtracting, so large ids cannot overflow and pointers and bools
  // work too.
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (int c = sign(a.m_pObject, b.m_pObject)) return c;
  if (int c = sign(a.m_pFcd, b.m_pFcd)) return c;
  for (int side = 0; side < 2; ++side)
    if (int c = sign(a.m_nRsOid[side], b.m_nRsOid[side])) return c;
  for (int side = 0; side < 2; ++side)
    if (int c = sign(a.m_nWclOid[side], b.m_nWclOid[side])) return c;
  if (int c = sign(a.m_bBrowser, b.m_bBrowser)) return c;
  return sign(a.m_nExtra, b.m_nExtra);
}

// Leads from a facade kind to the comparison that shows its contents. Database roots and folders
// share one. Kinds that build no facade give None, and NODE::AllowClearContentsSettings relies on
// None to mean that there are no contents settings to clear.
const SYNCID& SYNCID::GetContentsSyncID() const {
  switch (m_eClass) {
    case Class::DBMSRootFcd:
    case Class::FolderFcd: return CMPFOLDER_CONTENT;
    case Class::TableLsFcd: return CMPTABLELS_CONTENT;
    case Class::ProcLsFcd: return CMPPROCLS_CONTENT;
    case Class::SeqLsFcd: return CMPSEQLS_CONTENT;
    case Class::TableFcd: return CMPTABLE_DATA;
    case Class::QueryFcd: return CMPQUERY_DATA;
    case Class::ProcFcd: return CMPPROC_TEXT;
    case Class::SeqFcd: return CMPSEQ_DETAIL;
    default: return None;
  }
}

// A detail kind and its facade kind lead to the same data comparison: CMPTABLE_COL has class Table
// and gives CMPTABLE_DATA, just as CMPTABLE_FCD does. Lists, folders, the data tree and plain
// panes have none.
const SYNCID& SYNCID::GetTlymatchSyncID() const {
  switch (m_eClass) {
    case Class::Table:
    case Class::TableFcd: return CMPTABLE_DATA;
    case Class::Query:
    case Class::QueryFcd: return CMPQUERY_DATA;
    case Class::Proc:
    case Class::ProcFcd: return CMPPROC_TEXT;
    case Class::Seq:
    case Class::SeqFcd: return CMPSEQ_DETAIL;
    default: return None;
  }
}

// The facade that a detail kind lives in; a facade kind of these classes gives itself. The classes
// handled must stay the same as in GetTlymatchSyncID and in the switch of GetTlymatch for a node.
const SYNCID& SYNCID::GetTlymatchFcdSyncID() const {
  switch (m_eClass) {
    case Class::Table:
    case Class::TableFcd: return CMPTABLE_FCD;
    case Class::Query:
    case Class::QueryFcd: return CMPQUERY_FCD;
    case Class::Proc:
    case Class::ProcFcd: return CMPPROC_FCD;
    case Class::Seq:
    case Class::SeqFcd: return CMPSEQ_FCD;
    default: return None;
  }
}

COstrelBase* SYNCID::FindOrCreate(NODE* node, const tagOpenKey& key, COstrelBase* requester) const {
  if (!IsFcdKind()) return nullptr;
  // The host decides between finding and building, so the build step is passed as a function.
  // Capturing `this` is sound because the kinds live in a static table.
  return IOpenItemHost::Get()->AcquireOpenItem(key, node, requester, [this](NODE* n) { return CreateCmpObjFcd(n); });
}

COstrelBase* SYNCID::AcquireCmpObjFcd(NODE* node, const tagOpenKey& key) const {
  return FindOrCreate(node, key, nullptr);
}

COstrelBase* SYNCID::CreateCmpObjFcd(NODE* node) const {
  if (!IsFcdKind()) return nullptr;
  tagCmpCtors ctors = GetCtors(*this);
  // No function set gives null without a message, whereas a throw below is also logged with the
  // node's name.
  if (!ctors.m_fnFcd) return nullptr;
  COstrelBase* fcd = nullptr;
  // A facade that throws while it is built must not take the caller down.
  try {
    fcd = ctors.m_fnFcd(IOpenItemHost::Get()->GetItemOwner(), node, *this);
  } catch (...) {
    fcd = nullptr;
    ReportCreateFailure(node);
  }
  return fcd;
}

IOstrelItemWnd* SYNCID::AcquireWnd(NODE* node, const tagOpenKey& key) const {
  if (!IsFcdKind()) return nullptr;
  tagCmpCtors ctors = GetCtors(*this);
  // Tested before the facade is acquired, so that this exit has no use to give back.
  if (!ctors.m_fnWnd) return nullptr;
  COstrelBase* fcd = AcquireCmpObjFcd(node, key);
  if (!fcd) return nullptr;
  IOstrelItemWnd* wnd = nullptr;
  // A throw is treated like a null window, so both reach the Close below. On success the use stays
  // with the window.
  try {
    wnd = ctors.m_fnWnd(fcd);
  } catch (...) {
    wnd = nullptr;
  }
  // Without a window the use taken for it goes again.
  if (!wnd) IOpenItemHost::Get()->Close(fcd, nullptr, 0);
  return wnd;
}

// Goes from any detail or facade kind of a table, query, procedure or sequence to the data
// comparison. Called on CMPTABLE_COL, it fills a key for CMPTABLE_FCD, has that facade found or
// created, and asks it for its data. Other classes leave before a key is made, so no facade is
// opened for them.
COstrelBase* SYNCID::GetTlymatch(NODE* node, bool browser, COstrelBase* requester) const {
  switch (m_eClass) {
    case Class::Table:
    case Class::TableFcd:
    case Class::Query:
    case Class::QueryFcd:
    case Class::Proc:
    case Class::ProcFcd:
    case Class::Seq:
    case Class::SeqFcd: break;
    default: return nullptr;
  }
  const SYNCID& fcdKind = GetTlymatchFcdSyncID();
  tagOpenKey key;
  fcdKind.SetKey(key, node, browser ? 1 : 0);
  COstrelBase* fcd = fcdKind.FindOrCreate(node, key, requester);
  return fcd ? fcdKind.GetTlymatch(fcd) : nullptr;
}

COstrelBase* SYNCID::GetTlymatch(COstrelBase* fcd) const {
  if (!fcd || GetTlymatchFcdSyncID().Is(None)) return nullptr;
  // The functions are those of the facade kind, not of this one, so the call works on a detail
  // kind as well.
  tagCmpCtors ctors = GetCtors(GetTlymatchFcdSyncID());
  return ctors.m_fnData ? ctors.m_fnData(fcd) : nullptr;
}

// Answers 1 when no function was run, either because the kind is not the table facade or because
// none is set. The function gets null as its data comparison and has to work from the node.
int32_t SYNCID::ScriptNodeAsXML(uint32_t flags, NODE* node, void* engine, void* options) const {
  if (m_eClass != Class::TableFcd) return 1;
  tagCmpCtors ctors = GetCtors(*this);
  return ctors.m_fnScriptNodeAsXML ? ctors.m_fnScriptNodeAsXML(nullptr, flags, node, engine, options) : 1;
}

void SYNCID::SetKey(tagOpenKey& key, const NODE* node, uint32_t flags) const {
  // Starts from an empty key, so nothing of an earlier use remains and fields not set below keep
  // their defaults, -1 for the ids.
  key.Clear();
  key.m_nSyncID = GetID();
  // A data tree is identified by its node's address alone, with no facade or ids.
  if (m_eClass == Class::Tree) {
    key.m_pObject = node;
    return;
  }
  if ((flags & 1) && IsBrowseAllowed()) key.m_bBrowser = true;
  // With bit 1 set, nothing of the node enters the key, so all nodes share the kind's browser
  // item. Without it, the facade and both sides' ids identify the item. A null node leaves little
  // more than the kind id.
  if (node && !(flags & 1)) {
    key.m_pFcd = node->GetFcd();
    for (int side = 0; side < 2; ++side) {
      key.m_nRsOid[side] = node->GetRsOid(side);
      key.m_nWclOid[side] = node->GetWclOid(side);
    }
    // A virtual folder has no result sets of its own: it is the side's
    // folder of its list node.
    if (node->IsVirtualFolder()) {
      // The parent's address and the index stand in for the missing result sets; the index tells
      // apart virtual folders under one parent.
      key.m_pObject = node->GetParentNode();
      key.m_nExtra = node->GetVirtualFolderIndex();
    }
  }
}

tagOpenKey::tagOpenKey(const SYNCID& kind, const NODE* node, uint32_t flags) { kind.SetKey(*this, node, flags); }

bool tagOpenKey::operator<(const tagOpenKey& o) const {
  // The ids must be compared first: Compare is virtual, and an order over mixed kinds holds only
  // if both keys are judged by the same kind.
  if (m_nSyncID != o.m_nSyncID) return m_nSyncID < o.m_nSyncID;
  return SYNCID::GetFromID(m_nSyncID).Compare(*this, o) < 0;
}

// ---- views

const VIEWID VIEWID::m_values[6] = {
    {0, "NONE", "", static_cast<uint32_t>(-1), false, nullptr},
    {1, "DETAIL", "Detail", 8000, true, &s_kinds[29]},
    {2, "MSG", "Messages", 15810, false, nullptr},
    {3, "SETTINGS", "Settings", 15825, false, nullptr},
    {4, "DUALSQL", "Sql", 15840, false, nullptr},
    {5, "PROPS", "Properties", 15855, false, nullptr},
};
// Bound by position like the kinds: entry i must have id i, because GetFromID uses the id as an
// index. The default kind of DETAIL, s_kinds[29], is CMPDBMSROOT_FCD.
const VIEWID& VIEWID::NONE = m_values[0];
const VIEWID& VIEWID::DETAIL = m_values[1];
const VIEWID& VIEWID::MSG = m_values[2];
const VIEWID& VIEWID::SETTINGS = m_values[3];
const VIEWID& VIEWID::SQL = m_values[4];
const VIEWID& VIEWID::PROPERTIES = m_values[5];

const VIEWID& VIEWID::GetFromID(uint32_t id) { return id < 6 ? m_values[id] : NONE; }

// Matches the code, not the member name: "DUALSQL" gives VIEWID::SQL, while "SQL" gives NONE.
const VIEWID& VIEWID::GetFromCD(const char* cd) {
  std::string_view code = tlyvocab::TrimTrailing(cd);
  for (const VIEWID& v : m_values)
    if (code == v.m_szCD) return v;
  return NONE;
}

std::string VIEWID::GetBrowserLabel(std::string& out) {
  char buf[64];
  // "Explorer" has 8 characters, so 52 spaces follow; with the closing null that makes 61 of the
  // 64 bytes.
  std::snprintf(buf, sizeof buf, "%-60s", "Explorer");
  out = buf;
  return out;
}
