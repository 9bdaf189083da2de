/*
 * Builds the settings grid for one target side, moves options between it and a SAVEUPDATES_AS_OPT,
 * and checks what the user entered. Creation runs in a fixed order: the data source's abilities
 * are read into m_facts, the lists are made and filled from those facts, and the derived grid's
 * LoadOptions runs last, when every list exists. On the way back, OnOK has ReadOptions validate
 * and fill the options, and then the derived ApplySettings stores them. ShowOptions, Validate and
 * ReadOptions share m_facts and m_bAvailable, so a choice the target cannot support is switched
 * off both on display and on reading. Idle updates keep the dependent items in step with the lists
 * they depend on.
 */
#include "tlymcmpu/grid/wndostrelgridgensyncscriptanc.h"

#include <algorithm>
#include <cctype>

#include "qvcom/base/qvcounter.h"
#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

constexpr const char* kGssRoutine = "Validate";
// OnEditEnd looks up the entry for 1 when the edit is left empty, so 1 has to stay in this table.
const uint32_t kRowsPerInsertEntries[] = {1, 2, 3, 4, 5, 8, 10, 20, 50, 100, 500, 1000};

// Strips blanks and tabs from both ends, so "  50 " gives "50". Text with nothing else in it
// returns early, because substr would throw if it were given npos as its start.
std::string GssTrimmed(const wxString& text) {
  std::string s = text.utf8_string();
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string GssGrouped(int64_t value) {
  std::string out;
  return GroupDigits(out, value);
}

}  // namespace

// Keeps the pointer without taking ownership. The options must outlive the grid, since GetSide and
// UpdateOptions go through it. No windows are made here; that waits for OnInitWnd.
CWndOstrelGridGenerateSyncScriptAnc::CWndOstrelGridGenerateSyncScriptAnc(SAVEUPDATES_AS_OPT* options)
    : m_pOptions(options) {}

CWndOstrelGridGenerateSyncScriptAnc::~CWndOstrelGridGenerateSyncScriptAnc() = default;

// ---- helpers --------------------------------------------------------------------------------

void CWndOstrelGridGenerateSyncScriptAnc::AddYesNo(CQVComboBox& box) {
  // The order matters: IsYes and SetYes go by position, 0 for Yes and 1 for No, and not by the
  // item data. A list with no selection therefore reads as No.
  box.AddItem(YES, reinterpret_cast<void*>(1));
  box.AddItem(NO, reinterpret_cast<void*>(0));
}

// Commas and blanks are dropped wherever they stand, so "1,000" and "1 000" both give 1000. A
// sign, a decimal point or a letter makes it fail, and value is then left as it was.
bool CWndOstrelGridGenerateSyncScriptAnc::ParseGroupedNumber(const std::string& text, int64_t& value) {
  std::string digits;
  for (char c : text) {
    if (c == ',' || c == ' ') continue;
    // The cast is needed because isdigit is undefined for negative values, which the bytes of
    // non-ASCII UTF-8 text can be where char is signed.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  // Eighteen digits is the longest run that fits an int64_t whatever the digits are, so stoll
  // cannot throw. Leading zeros count towards the limit. Text of separators alone ends here as
  // empty.
  if (digits.empty() || digits.size() > 18) return false;
  value = std::stoll(digits);
  return true;
}

// A failure is both returned as null and recorded in m_bCreateFailed. CreateItems stops at the
// first null, which leaves the list members after it null as well.
CQVComboBoxGrid* CWndOstrelGridGenerateSyncScriptAnc::MakeList(int id, bool editable) {
  auto* box = new CQVComboBoxGrid;
  if (!box->Create(this, id, wxDefaultPosition, wxDefaultSize, editable ? 0 : wxCB_READONLY)) {
    m_bCreateFailed = true;
    return nullptr;
  }
  return box;
}

// Gives null both when no child has the id and when the child found is not a list of this type.
CQVComboBoxGrid* CWndOstrelGridGenerateSyncScriptAnc::GetList(int id) const {
  return dynamic_cast<CQVComboBoxGrid*>(FindWindow(id));
}

void CWndOstrelGridGenerateSyncScriptAnc::ValidateError(const char* text, const char* caption, wxWindow* focus,
                                                        uint32_t flags) {
  // Silent mode leaves before the message and the focus change, so callers still get their failure
  // code with nothing visible happening. A null focus is allowed: the message then has no parent
  // window.
  if (flags & GSF_SILENT) return;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, caption, 0, kGssRoutine);
  CQVMsg::Get().ProcessLastMessage(kGssRoutine, focus ? wxGetTopLevelParent(focus) : nullptr);
  if (focus) focus->SetFocus();
}

void CWndOstrelGridGenerateSyncScriptAnc::ReadTargetFacts(tagTargetFacts& f) {
  const int side = GetSide();
  COstrelFcd* fcd = GetFcd();
  CQVTr* tr = fcd ? fcd->AcquireConnection(side, DSPOOL::Whole) : nullptr;
  // Without a connection the defaults of tagTargetFacts stand: no transactions, no schema prefix,
  // no foreign keys, a quote character assumed and no row limit. The grid can still be built from
  // these.
  if (!tr) return;
  f.m_pDBMS = &tr->GetDBMSType();
  f.m_bTransactions = tr->IsTransactionCapable();
  // SQL_SU_DML_STATEMENTS
  f.m_bSchemaInDML = tr->IsSchemaNameSupported() && (tr->GetSchemaUsage() & 0x1);
  // ODBC drivers report a single blank when identifiers cannot be quoted, so a blank counts the
  // same as an empty string.
  const std::string quote = tr->GetIdentifierQuoteChar();
  f.m_bQuoteChar = !quote.empty() && quote != " ";
  const uint32_t max = tr->GetSQLMaxRowPerInsertStmt();
  // Both 0 and the all-ones value mean that no limit is known. They become -1, which the other
  // methods test as a negative number before they compare.
  f.m_nMaxRowsPerInsert = max == uint32_t(-1) || max == 0 ? -1 : int64_t(max);
  f.m_nDefaultCommitInterval = f.m_pDBMS->GetDefaultCommitInterval();
  // The pool's answer is preferred, and the connection is asked only when the side has no pool.
  if (COstrelDsPoolList* pool = fcd->GetDsPoolList(side))
    f.m_bForeignKeys = pool->IsFunctionSupported(SQL_API_FOREIGNKEYS);
  else
    f.m_bForeignKeys = tr->IsFunctionSupported(SQL_API_FOREIGNKEYS);
  if (COstrelComFcd* com = COstrelComFcd::Get())
    if (COstrelDsPoolRepository* rep = com->GetRepositoryPool()) {
      f.m_bFKDisableScript = rep->HasObjectScript(tr, OBJECTTYPE::FK, SQLTYPE::Disable);
      f.m_bFKDropScript = rep->HasObjectScript(tr, OBJECTTYPE::FK, SQLTYPE::Drop);
    }
  tr->GetKeyWords(f.m_strKeyWords, " ");
  // Pairs with AcquireConnection above. Any return added between the two would have to release the
  // connection first.
  fcd->ReleaseConnection(side, tr, DSPOOL::Whole);
}

// ---- creation -------------------------------------------------------------------------------

void CWndOstrelGridGenerateSyncScriptAnc::OnInitWnd() {
  CQVWndPropertyGrid::OnInitWnd();
  // The facts must come before the items, because the Fill methods and the FK item's flags read
  // them. This work cannot move to the constructor: it calls virtual methods that only the derived
  // class implements.
  ReadTargetFacts(m_facts);
  // There is no return value to carry a failure, so it is kept for IsCreateFailed.
  if (CreateItems() < 0) m_bCreateFailed = true;
  MapEditEnd();
}

// In each step the list is made, filled and then inserted under a category that already exists.
// The calls to the derived grid sit where its items belong, the first being at the top of Format.
// Any failure returns -1 at once and leaves the remaining lists unmade.
int32_t CWndOstrelGridGenerateSyncScriptAnc::CreateItems() {
  const int side = GetSide();
  CatOption plain;
  CatOption title;
  title.m_nFlags = CatOption::CATF_TITLE;
  m_nCatTitle = AddCategory(
      [this](std::string& text, uint32_t& image) {
        // The title is fetched anew on each call, so it follows changes in the derived grid. The
        // item name is preferred, with the display string used when that is empty. The returned
        // pointer refers to the caller's string and so stays valid after the lambda ends.
        tagTitleInfo info;
        GetTitleInfo(info);
        if (info.m_strItem.empty())
          info.GetDisplayString(text);
        else
          text = info.m_strItem;
        image = info.m_image.getImageID();
        return text.c_str();
      },
      title);

  m_nCatFilter = AddCategory("FILTER", "Filter", uint32_t(side == 0 ? 15945 : 15960), plain);
  const char* filterLabels[3] = {"Delete", "Insert", "Update"};
  const int filterIds[3] = {IDC_DELETE, IDC_INSERT, IDC_UPDATE};
  // The index fixes the meaning of each kind throughout the grid: 0 is delete, 1 is insert and 2
  // is update. m_bAvailable, IsUpdType and the switches in Validate use the same numbering.
  for (uint32_t k = 0; k < 3; ++k) {
    if (!(m_pFilter[k] = MakeList(filterIds[k]))) return -1;
    AddYesNo(*m_pFilter[k]);
    m_nItemFilter[k] = InsertItem(m_nCatFilter, filterLabels[k], *m_pFilter[k]);
  }

  m_nCatFormat = AddCategory("FORMAT", "Format", NONE, plain);
  if (InsertFormatItems() < 0) return -1;
  if (!(m_pEncoding = MakeList(IDC_ENCODING))) return -1;
  // Item data is the address of the vocabulary constant, not a copy. GetValue casts that address
  // back, so the type given there must be the type added here, and SelectValue finds an entry by
  // the same address.
  AddValue(*m_pEncoding, ENCODING::UTF8.GetLabel(), ENCODING::UTF8);
  AddValue(*m_pEncoding, ENCODING::UTF8WithBOM.GetLabel(), ENCODING::UTF8WithBOM);
  m_nItemEncoding = InsertItem(m_nCatFormat, "Encoding", *m_pEncoding);
  if (!(m_pEndl = MakeList(IDC_ENDL))) return -1;
  // The qualified call reaches the label of the single value. ENDL has a static GetLabel of its
  // own, used below for the item's caption, which would otherwise hide it.
  for (const ENDL* e : {&ENDL::CRLF, &ENDL::CR, &ENDL::LF}) AddValue(*m_pEndl, e->CQVConst::GetLabel(), *e);
  m_nItemEndl = InsertItem(m_nCatFormat, ENDL::GetLabel(), *m_pEndl);
  if (!(m_pCompact = MakeList(IDC_COMPACT))) return -1;
  AddYesNo(*m_pCompact);
  m_nItemCompact = InsertItem(m_nCatFormat, "Compact", *m_pCompact);
  if (!(m_pRowsPerInsert = MakeList(IDC_ROWS_PER_INSERT, true))) return -1;
  FillRowsPerInsert();
  m_nItemRowsPerInsert = InsertItem(m_nCatFormat, "Rows/Insert Statement", *m_pRowsPerInsert);

  m_nCatSyntax = AddCategory("SYNTAX", "Syntax", NONE, plain);
  if (!(m_pStmtSep = MakeList(IDC_STMTSEP))) return -1;
  AddValue(*m_pStmtSep, ";", STMTSEP::SemiColon);
  AddValue(*m_pStmtSep, "go", STMTSEP::GO);
  AddValue(*m_pStmtSep, "/", STMTSEP::Slash);
  m_nItemStmtSep = InsertItem(m_nCatSyntax, STMTSEP::GetLabel(), *m_pStmtSep);
  if (!(m_pComment = MakeList(IDC_COMMENT))) return -1;
  // Each style is shown by its own marks, the prefix followed directly by the suffix.
  for (const COMMENTSTYLE* c : {&COMMENTSTYLE::Dash, &COMMENTSTYLE::MultiLine}) {
    std::string prefix, suffix;
    c->GetPrefix(prefix);
    c->GetSuffix(suffix);
    AddValue(*m_pComment, (prefix + suffix).c_str(), *c);
  }
  m_nItemComment = InsertItem(m_nCatSyntax, "Comment Style", *m_pComment);
  if (!(m_pDtmLiteral = MakeList(IDC_DTM_LITERAL))) return -1;
  AddValue(*m_pDtmLiteral, "DBMS", DTMLITERAL::DBMS);
  AddValue(*m_pDtmLiteral, "Character", DTMLITERAL::Character);
  m_nItemDtmLiteral = InsertItem(m_nCatSyntax, "Date/Time Literal", *m_pDtmLiteral);
  if (!(m_pRTrimZeros = MakeList(IDC_RTRIM_ZEROS))) return -1;
  AddYesNo(*m_pRTrimZeros);
  m_nItemRTrimZeros = InsertItem(m_nCatSyntax, "Right Trim Insig. Zeros", *m_pRTrimZeros);

  m_nCatValues = AddCategory("VALUES", "Values", NONE, plain);
  if (!(m_pRTrimSpace = MakeList(IDC_RTRIM_SPACE))) return -1;
  AddValue(*m_pRTrimSpace, "Yes", RTRIMSPACE::Yes);
  AddValue(*m_pRTrimSpace, "No", RTRIMSPACE::No);
  AddValue(*m_pRTrimSpace, "Fixed Char", RTRIMSPACE::FixedChar);
  AddValue(*m_pRTrimSpace, "Comparison Setting", RTRIMSPACE::ComparisonSetting);
  AddValue(*m_pRTrimSpace, "Updates Setting", RTRIMSPACE::UpdatesSetting);
  AddValue(*m_pRTrimSpace, "Where Clause Columns", RTRIMSPACE::WhereClauseColumns);
  m_nItemRTrimSpace = InsertItem(m_nCatValues, "Right Trim Space", *m_pRTrimSpace);
  if (!(m_pNillIsNull = MakeList(IDC_NILL_IS_NULL))) return -1;
  AddValue(*m_pNillIsNull, "Yes", NILLISNULL::Yes);
  AddValue(*m_pNillIsNull, "No", NILLISNULL::No);
  AddValue(*m_pNillIsNull, "Comparison Setting", NILLISNULL::ComparisonSetting);
  AddValue(*m_pNillIsNull, "Updates Setting", NILLISNULL::UpdatesSetting);
  m_nItemNillIsNull = InsertItem(m_nCatValues, "Nill Is NULL", *m_pNillIsNull);
  if (!(m_pZeroIsNull = MakeList(IDC_ZERO_IS_NULL))) return -1;
  AddValue(*m_pZeroIsNull, "Yes", ZEROISNULL::Yes);
  AddValue(*m_pZeroIsNull, "No", ZEROISNULL::No);
  AddValue(*m_pZeroIsNull, "Comparison Setting", ZEROISNULL::ComparisonSetting);
  AddValue(*m_pZeroIsNull, "Updates Setting", ZEROISNULL::UpdatesSetting);
  m_nItemZeroIsNull = InsertItem(m_nCatValues, "Zero Is NULL", *m_pZeroIsNull);
  if (!(m_pInsertNulls = MakeList(IDC_INSERT_NULLS))) return -1;
  AddValue(*m_pInsertNulls, "Yes", INSERTNULLS::Yes);
  AddValue(*m_pInsertNulls, "No", INSERTNULLS::No);
  AddValue(*m_pInsertNulls, "If column has a default", INSERTNULLS::IfHasDefault);
  m_nItemInsertNulls = InsertItem(m_nCatValues, "Insert NULLs", *m_pInsertNulls);

  m_nCatTrx = AddCategory("TRX", "Transactions", NONE, plain);
  if (!(m_pUseTran = MakeList(IDC_USE_TRAN))) return -1;
  AddYesNo(*m_pUseTran);
  m_nItemUseTran = InsertItem(m_nCatTrx, "Use Transactions", *m_pUseTran);
  if (!(m_pCommitInterval = MakeList(IDC_COMMIT_INTERVAL, true))) return -1;
  FillCommitInterval();
  m_nItemCommitInterval = InsertItem(m_nCatTrx, "Commit Interval", *m_pCommitInterval);

  m_nCatScript = AddCategory("SCRIPT", "Script", NONE, plain);
  if (!(m_pSchemaPrefix = MakeList(IDC_SCHEMA_PREFIX))) return -1;
  AddYesNo(*m_pSchemaPrefix);
  m_nItemSchemaPrefix = InsertItem(m_nCatScript, "Schema Prefix", *m_pSchemaPrefix);
  if (!(m_pQuote = MakeList(IDC_QUOTE))) return -1;
  AddValue(*m_pQuote, "If necessary", QUOTEIDENTIFIER::IfNecessary);
  AddValue(*m_pQuote, "Yes", QUOTEIDENTIFIER::Yes);
  AddValue(*m_pQuote, "No", QUOTEIDENTIFIER::No);
  m_nItemQuote = InsertItem(m_nCatScript, "Quote Identifer", *m_pQuote);
  if (!(m_pIdCase = MakeList(IDC_ID_CASE))) return -1;
  AddValue(*m_pIdCase, "Original", IDENTIFIERCASE::Original);
  AddValue(*m_pIdCase, "Lowercase", IDENTIFIERCASE::Lower);
  AddValue(*m_pIdCase, "Uppercase", IDENTIFIERCASE::Upper);
  m_nItemIdCase = InsertItem(m_nCatScript, "Identifer Case", *m_pIdCase);
  if (!(m_pFK = MakeList(IDC_FK))) return -1;
  FillFK();
  // Without foreign-key support the item stays visible but disabled, and FillFK has then put no
  // "Ignore" entry in its list.
  m_nItemFK = InsertItem(m_nCatScript, "FK Constraint", *m_pFK, m_facts.m_bForeignKeys ? IIF_SHOW : IIF_SHOW | IIF_DISABLED);
  if (!(m_pWhere = MakeList(IDC_WHERE))) return -1;
  // The derived grid fills this list, so m_pWhere has to exist before the call.
  if (InsertWhereClauseKeys() < 0) return -1;
  m_nItemWhere = InsertItem(m_nCatScript, "Where Clause", *m_pWhere);

  m_nCatOutput = AddCategory("OUTPUT", "Output", uint32_t(side == 0 ? 16620 : 16635), plain);
  if (InsertOutputItems() < 0) return -1;
  // Loading comes last because ShowOptions dereferences the lists without testing them for null.
  return LoadOptions();
}

void CWndOstrelGridGenerateSyncScriptAnc::FillRowsPerInsert() {
  // Entries above the limit are still offered, but in the warning colour. With a limit of 100, the
  // entries 500 and 1000 are marked and 100 is not. A negative limit marks none.
  const int64_t max = m_facts.m_nMaxRowsPerInsert;
  for (uint32_t n : kRowsPerInsertEntries) {
    tagPenAttr warn(LOGTYPE::WARNING.GetColor(), 0, QVCOLORREF(-1));
    m_pRowsPerInsert->AddGroupDigits(long(n), max >= 0 && int64_t(n) > max ? &warn : nullptr);
  }
  m_pRowsPerInsert->SetEditPenAttr([this](const char* text, tagPenAttr& attr) { return RowsPerInsertPen(text, attr); });
}

// Returns 1 when it has set attr and 0 when the normal colours apply. With a limit of 100, "1,000"
// gets the warning colour, "0" the error colour, and "100" or unreadable text neither.
int CWndOstrelGridGenerateSyncScriptAnc::RowsPerInsertPen(const char* text, tagPenAttr& attr) const {
  int64_t n = 0;
  if (m_facts.m_nMaxRowsPerInsert < 0 || !ParseGroupedNumber(text ? text : "", n)) return 0;
  if (n == 0) {
    attr = tagPenAttr(LOGTYPE::ERR.GetColor(), 0, QVCOLORREF(-1));
    return 1;
  }
  if (n > m_facts.m_nMaxRowsPerInsert) {
    attr = tagPenAttr(LOGTYPE::WARNING.GetColor(), 0, QVCOLORREF(-1));
    return 1;
  }
  return 0;
}

void CWndOstrelGridGenerateSyncScriptAnc::FillCommitInterval() {
  // The item data -1 stands for the default and 0 for all; other entries carry the interval
  // itself. The default must stay first, because ShowOptions selects index 0 when it cannot place
  // a value.
  m_pCommitInterval->AddItem(QVFormatMessage("Default (%1!s!)", {GssGrouped(m_facts.m_nDefaultCommitInterval).c_str()}).c_str(),
                             reinterpret_cast<void*>(intptr_t(-1)));
  m_pCommitInterval->AddItem("All", reinterpret_cast<void*>(intptr_t(0)));
  std::vector<uint32_t> recent;
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->GetCommitIntervals(recent);
  for (uint32_t n : recent) m_pCommitInterval->AddGroupDigits(long(n));
}

// The list holds just what the target supports. "Ignore" is present exactly when m_bForeignKeys is
// set, and ShowOptions relies on that for its fallback.
void CWndOstrelGridGenerateSyncScriptAnc::FillFK() {
  AddValue(*m_pFK, "no action", FKCONSTRAINT::None);
  if (m_facts.m_bFKDisableScript) AddValue(*m_pFK, "Disable if necessary", FKCONSTRAINT::DisableIfNecessary);
  if (m_facts.m_bFKDropScript) AddValue(*m_pFK, "Drop if necessary", FKCONSTRAINT::DropIfNecessary);
  if (m_facts.m_bForeignKeys) AddValue(*m_pFK, "Ignore", FKCONSTRAINT::Ignore);
}

// ---- loading --------------------------------------------------------------------------------

void CWndOstrelGridGenerateSyncScriptAnc::ShowOptions(const SAVEUPDATES_AS_OPT& o) {
  for (uint32_t k = 0; k < 3; ++k) {
    // A kind that cannot be written shows No even if the options ask for it, and its item is
    // disabled so that the user cannot turn it on.
    SetYes(*m_pFilter[k], o.IsUpdType(k) && m_bAvailable[k]);
    EnableItem(m_nCatFilter, m_nItemFilter[k], m_bAvailable[k]);
  }
  int inserted = -1;
  tagPenAttr warn(LOGTYPE::WARNING.GetColor(), 0, QVCOLORREF(-1));
  // Both sides are compared as int64_t, and a negative limit means none. A stored count that is
  // not in the fixed table, such as 30, is passed with the insert flag so that it can still be
  // shown.
  const bool over = m_facts.m_nMaxRowsPerInsert >= 0 && int64_t(o.GetRowsPerInsert()) > m_facts.m_nMaxRowsPerInsert;
  m_pRowsPerInsert->SetItemFromDataGroupDigits(long(o.GetRowsPerInsert()), inserted, over ? &warn : nullptr,
                                               CQVComboBox::SIFD_INSERT);
  // The list offers just the two UTF-8 forms, so options holding another encoding are shown as
  // plain UTF-8.
  if (!SelectValue(*m_pEncoding, o.GetEncoding())) SelectValue(*m_pEncoding, ENCODING::UTF8);
  SelectValue(*m_pEndl, *o.m_pEndl);
  SetYes(*m_pCompact, o.m_bOneLine);
  SelectValue(*m_pStmtSep, *o.m_pStmtSep);
  SelectValue(*m_pComment, *o.m_pComment);
  SelectValue(*m_pDtmLiteral, *o.m_pDtmLiteral);
  SetYes(*m_pRTrimZeros, o.m_bTrimZeros);
  SelectValue(*m_pRTrimSpace, o.GetRTrimSpace());
  SelectValue(*m_pNillIsNull, o.GetNillIsNull());
  SelectValue(*m_pZeroIsNull, o.GetZeroIsNull());
  SelectValue(*m_pInsertNulls, o.GetInsertNulls());

  SetYes(*m_pUseTran, o.m_bTran && m_facts.m_bTransactions);
  EnableItem(m_nCatTrx, m_nItemUseTran, m_facts.m_bTransactions);
  ShowCategory(m_nCatTrx, m_facts.m_bTransactions);
  if (m_pCommitInterval->SetItemFromDataGroupDigits(long(o.m_nCommitInterval), inserted, nullptr,
                                                    CQVComboBox::SIFD_INSERT) < 0)
    m_pCommitInterval->SetCurSel(0);
  // Read back from the list rather than from the options, because the list already combines the
  // stored wish with what the target can do. OnIdleUpdateUI applies the same rule after later
  // changes.
  const bool tran = IsYes(*m_pUseTran);
  ShowItem(m_nCatTrx, m_nItemCommitInterval, tran);
  EnableItem(m_nCatTrx, m_nItemCommitInterval, tran);

  SelectValue(*m_pQuote, *o.m_pQuote);
  ShowItem(m_nCatScript, m_nItemQuote, m_facts.m_bQuoteChar);
  SelectValue(*m_pIdCase, *o.m_pIdCase);
  SetYes(*m_pSchemaPrefix, o.IsSchemaPrefixOn());
  ShowItem(m_nCatScript, m_nItemSchemaPrefix, m_facts.m_bSchemaInDML);

  if (m_facts.m_bForeignKeys) {
    // A stored choice may be missing because FillFK leaves out actions that have no script for
    // this target. The fallback is coloured and logged so that the change does not pass unnoticed.
    if (!SelectValue(*m_pFK, *o.m_pFKConstraint)) {
      SelectValue(*m_pFK, FKCONSTRAINT::Ignore);
      m_pFK->SetPenAttr(const_cast<void*>(static_cast<const void*>(&FKCONSTRAINT::Ignore)),
                        tagPenAttr(LOGTYPE::WARNING.GetColor(), 0, QVCOLORREF(-1)));
      CQVMsg::Get().Log(LOGTYPE::WARNING,
                        QVFormatMessage("Foreign key script option '%1!s!' is not available for this data source. "
                                        "Reverting to '%2!s!'.",
                                        {o.m_pFKConstraint->GetLabel(), "Ignore"})
                            .c_str());
    }
  } else {
    SelectValue(*m_pFK, FKCONSTRAINT::None);
  }

  // NONE is not looked up, so the list's selection is left alone. A key the derived grid did not
  // list is added with its description in the warning colour and selected, which keeps the stored
  // choice instead of dropping it.
  if (!o.m_pWclKey->Is(UPD_WCL_KEY::NONE) && !SelectValue(*m_pWhere, *o.m_pWclKey)) {
    const int i = AddValue(*m_pWhere, o.m_pWclKey->GetDesc(), *o.m_pWclKey);
    m_pWhere->SetPenAttr(m_pWhere->GetItemDataPtr(i), tagPenAttr(LOGTYPE::WARNING.GetColor(), 0, QVCOLORREF(-1)));
    m_pWhere->SetCurSel(i);
  }
}

void CWndOstrelGridGenerateSyncScriptAnc::GetUpdTypeSwitches(bool out[3]) const {
  // The null test covers lists that creation never reached, since idle updates call this too.
  for (uint32_t k = 0; k < 3; ++k) out[k] = m_pFilter[k] && IsYes(*m_pFilter[k]) && m_bAvailable[k];
}

// ---- reading and checking -------------------------------------------------------------------

int32_t CWndOstrelGridGenerateSyncScriptAnc::Validate(uint32_t flags) {
  // The checks run in order and stop at the first failure, so the user sees one message at a time.
  // Nothing is written to the options here.
  bool on[3];
  GetUpdTypeSwitches(on);
  if (!on[0] && !on[1] && !on[2]) {
    // The focus goes to the first list the user can change. If no kind is available it stays null,
    // which ValidateError accepts.
    wxWindow* first = nullptr;
    for (uint32_t k = 0; k < 3 && !first; ++k)
      if (m_bAvailable[k]) first = m_pFilter[k];
    ValidateError("At least one update type must be selected", "Select an Update Type", first, flags);
    return -1;
  }
  // The row count matters only for inserts, and only while its item is shown and enabled, so a
  // derived grid can hide or disable it to skip the check. A count above the data source's limit
  // passes; it is only coloured.
  if (on[1] && IsShowItem(m_nCatFormat, m_nItemRowsPerInsert) && IsItemEnabled(m_nCatFormat, m_nItemRowsPerInsert)) {
    int64_t n = 0;
    if (!ParseGroupedNumber(GssTrimmed(m_pRowsPerInsert->GetValue()), n) || n <= 0) {
      ValidateError("Number of rows per SQL insert statement must be greater than zero", "Invalid Value",
                    m_pRowsPerInsert, flags);
      return -1;
    }
  }
  // Deletes and updates need a where clause to find their rows, while a run of inserts alone may
  // leave the list unselected.
  if ((on[0] || on[2]) && m_pWhere->GetSelection() < 0) {
    ValidateError("Please select where clause columns for delete/update statements", "Where Clause Columns",
                  m_pWhere, flags);
    return -1;
  }
  return 0;
}

int32_t CWndOstrelGridGenerateSyncScriptAnc::ReadOptions(SAVEUPDATES_AS_OPT& o, uint32_t flags) {
  // Validation precedes every assignment, so the options are untouched when it fails.
  if (Validate(flags) < 0) return -1;
  bool on[3];
  GetUpdTypeSwitches(on);
  o.SetUpdType(on);
  const ENCODING* enc = GetValue<ENCODING>(*m_pEncoding);
  o.SetEncoding(enc ? *enc : ENCODING::UTF8);
  const ENDL* endl = GetValue<ENDL>(*m_pEndl);
  o.m_pEndl = endl ? endl : &ENDL::GetDefault();
  o.m_bOneLine = IsYes(*m_pCompact);
  // A selected entry gives its data, while typed text leaves no selection and is parsed. The
  // fallback of 1 serves the cases Validate skips, such as unreadable text while inserts are off.
  const int rows = m_pRowsPerInsert->GetSelection();
  int64_t typed = 0;
  if (rows >= 0)
    o.m_nRowsPerInsert = uint64_t(m_pRowsPerInsert->GetItemData(rows));
  else
    o.m_nRowsPerInsert =
        ParseGroupedNumber(GssTrimmed(m_pRowsPerInsert->GetValue()), typed) && typed > 0 ? uint64_t(typed) : 1;
  const INSERTNULLS* nulls = GetValue<INSERTNULLS>(*m_pInsertNulls);
  o.SetInsertNulls(nulls ? *nulls : INSERTNULLS::Yes);

  o.m_bTran = IsYes(*m_pUseTran) && m_facts.m_bTransactions;
  const int ci = m_pCommitInterval->GetSelection();
  if (ci >= 0) {
    o.m_nCommitInterval = m_pCommitInterval->GetItemData(ci);
  } else {
    const std::string text = GssTrimmed(m_pCommitInterval->GetValue());
    // Typed "1,000" gives 1000 and typed "0" means all, as in the list. Text that cannot be read
    // falls back to -1, the default, without an error.
    o.m_nCommitInterval = ParseGroupedNumber(text, typed) ? typed : -1;
  }
  // Only real intervals are remembered for later grids: not the two markers, nor the side's
  // nominal value. This happens on any successful read, whatever the flags say.
  if (o.m_nCommitInterval != -1 && o.m_nCommitInterval != 0 && o.m_nCommitInterval != GetNominalCommitInterval(GetSide()))
    if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->AddToCommitInterval(uint32_t(o.m_nCommitInterval));

  o.SetSchemaPrefixOn(IsYes(*m_pSchemaPrefix));
  const FKCONSTRAINT* fk = GetValue<FKCONSTRAINT>(*m_pFK);
  o.m_pFKConstraint = fk ? fk : &FKCONSTRAINT::None;
  const UPD_WCL_KEY* key = GetValue<UPD_WCL_KEY>(*m_pWhere);
  // With neither deletes nor updates on, the key is stored as NONE even if the hidden list still
  // has a selection.
  o.m_pWclKey = (on[0] || on[2]) && key ? key : &UPD_WCL_KEY::NONE;

  const STMTSEP* sep = GetValue<STMTSEP>(*m_pStmtSep);
  o.m_pStmtSep = sep ? sep : &STMTSEP::SemiColon;
  const COMMENTSTYLE* comment = GetValue<COMMENTSTYLE>(*m_pComment);
  o.m_pComment = comment ? comment : &COMMENTSTYLE::Dash;
  const DTMLITERAL* dtm = GetValue<DTMLITERAL>(*m_pDtmLiteral);
  o.m_pDtmLiteral = dtm ? dtm : &DTMLITERAL::DBMS;
  const RTRIMSPACE* rtrim = GetValue<RTRIMSPACE>(*m_pRTrimSpace);
  o.SetRTrimSpace(rtrim ? *rtrim : RTRIMSPACE::No);
  const NILLISNULL* nill = GetValue<NILLISNULL>(*m_pNillIsNull);
  o.SetNillIsNull(nill ? *nill : NILLISNULL::No);
  const ZEROISNULL* zero = GetValue<ZEROISNULL>(*m_pZeroIsNull);
  o.SetZeroIsNull(zero ? *zero : ZEROISNULL::No);
  o.m_bTrimZeros = IsYes(*m_pRTrimZeros);
  // Without a quote character the quote item is hidden, so the value already in the options is
  // kept rather than overwritten from a list the user cannot see.
  if (m_facts.m_bQuoteChar) {
    const QUOTEIDENTIFIER* q = GetValue<QUOTEIDENTIFIER>(*m_pQuote);
    o.m_pQuote = q ? q : &QUOTEIDENTIFIER::IfNecessary;
  }
  const IDENTIFIERCASE* idCase = GetValue<IDENTIFIERCASE>(*m_pIdCase);
  o.m_pIdCase = idCase ? idCase : &IDENTIFIERCASE::Original;
  o.SetGridMark();
  return 0;
}

bool CWndOstrelGridGenerateSyncScriptAnc::OnOK() {
  // A value still being typed has to be accepted first, or the read below could miss it. The flags
  // are 0, so failures are reported to the user, and the settings are stored only after a
  // successful read.
  AcceptText();
  if (UpdateOptions(0) < 0) return false;
  return ApplySettings(0) >= 0;
}

long CWndOstrelGridGenerateSyncScriptAnc::OnEditEnd(wxWindow* combo, int key) {
  if (combo == m_pRowsPerInsert) {
    // An emptied edit becomes 1, so that Validate does not reject it as a missing number. The item
    // data here is the number itself, which is why 1 is looked up as a pointer value.
    if (GssTrimmed(m_pRowsPerInsert->GetValue()).empty()) {
      m_pRowsPerInsert->SetEditText("1");
      m_pRowsPerInsert->SetCurSel(m_pRowsPerInsert->FindItemDataPtr(reinterpret_cast<void*>(1)));
    }
    return 0;
  }
  // Typed numbers of the other lists are read when the options are.
  (void)key;
  return 0;
}

void CWndOstrelGridGenerateSyncScriptAnc::OnIdleUpdateUI(uint32_t flags) {
  CQVWndPropertyGrid::OnIdleUpdateUI(flags);
  // Idle calls can come before the lists are made or after creation has failed, and IsYes needs a
  // real list.
  if (!m_pUseTran) return;
  const bool tran = IsYes(*m_pUseTran);
  ShowItem(m_nCatTrx, m_nItemCommitInterval, tran);
  EnableItem(m_nCatTrx, m_nItemCommitInterval, tran);
  bool on[3];
  GetUpdTypeSwitches(on);
  // The where clause is shown only while deletes or updates are on, the same condition under which
  // Validate demands a selection and ReadOptions stores it.
  ShowItem(m_nCatScript, m_nItemWhere, on[0] || on[2]);
}
