/*
 * Fills, checks and stores the settings under which one side's updates are written to files.
 * LoadOptions restores the profile into m_settings and shows it in the controls; from then on
 * m_settings is the baseline that ApplySettings compares with. Edits stay in the controls until
 * ReadOptions copies them into an options object, while Validate checks the file names straight
 * from the controls. UpdateAvailability derives from the comparison what can be written, and its
 * flags gate the kind switches. GetWrittenKinds decides which of the four file slots count, so
 * that checking, reading, storing and the list of existing files agree.
 */
#include "tlymcmpu/grid/wndostrelgridsaveupdatesas.h"

#include <wx/filedlg.h>

#include <filesystem>
#include <system_error>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"

namespace fs = std::filesystem;

namespace {

// Strips spaces and tabs from both ends. For "  a.sql " the first kept index is 2 and the last is
// 6, so 5 characters remain. Text of blanks alone must leave early, as the length below would
// otherwise be worked out from npos.
std::string SuaTrimmed(const wxString& text) {
  std::string s = text.utf8_string();
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The formats offered for inserts, in list order. The combo box and the check of a restored format
// both use this list, so a format added here is offered and accepted together. Entries are
// compared by address and must be the shared format objects themselves.
const std::vector<const SAVEAS_FORMAT*>& SuaInsFormats() {
  static const std::vector<const SAVEAS_FORMAT*> formats = {&SAVEAS_FORMAT::Text, &SAVEAS_FORMAT::TextWithHeaders,
                                                            &SAVEAS_FORMAT::CSV, &SAVEAS_FORMAT::SQLInsert};
  return formats;
}

// With HOME unset or empty the result is "./Documents". The folder is created on the way; a
// failure ends up in ec and is not reported, so the returned path need not exist.
std::string SuaDocumentsFolder() {
  const char* home = std::getenv("HOME");
  const std::string folder = std::string(home && *home ? home : ".") + "/Documents";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder;
}

// The extension without its dot, looked for in the last path part alone so that dots in folder
// names do not count. "/a.b/x.tar.gz" gives "gz", while "name" and ".sql" give an empty string,
// since a leading dot does not start an extension.
std::string SuaExtensionOf(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// Adds a slash only where the folder lacks one, so the root gives "/name" and not "//name".
std::string SuaJoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

// Two option sets are in play: the caller's, handed to the base class, and the copy m_settings,
// which holds what was last loaded or stored. The options are dereferenced here and must not be
// null, whereas cmp may be null and is tested before use.
CWndOstrelGridSaveUpdatesAs::CWndOstrelGridSaveUpdatesAs(wxWindow* dialog, COstrelCmpDyn* cmp,
                                                         SAVEUPDATES_AS_OPT* options)
    : CWndOstrelGridGenerateSyncScriptAnc(options), m_pDialog(dialog), m_pCmp(cmp), m_settings(*options) {
  Bind(QVEVT_ELLIPSIS_CLICK, &CWndOstrelGridSaveUpdatesAs::OnEllipsis, this);
  // Bound to this one control id, so choices in the grid's other combo boxes do not reach the
  // handler.
  Bind(wxEVT_COMBOBOX, &CWndOstrelGridSaveUpdatesAs::OnInsFormatSelected, this, IDC_INS_FORMAT);
}

CWndOstrelGridSaveUpdatesAs::~CWndOstrelGridSaveUpdatesAs() = default;

COstrelFcd* CWndOstrelGridSaveUpdatesAs::GetFcd() const { return m_pCmp ? m_pCmp->GetFcd() : nullptr; }

// Without a comparison the answer is -1, which RestoreOptions takes over unchanged as the commit
// interval.
int64_t CWndOstrelGridSaveUpdatesAs::GetNominalCommitInterval(int side) const {
  return m_pCmp ? m_pCmp->GetNominalPropertyCommitInterval(side) : -1;
}

// With no function set, info stays as the caller passed it.
void CWndOstrelGridSaveUpdatesAs::GetTitleInfo(tagTitleInfo& info) const {
  if (m_fnTitleInfo) m_fnTitleInfo(GetSide(), info);
}

// True when the comparison insists on several files, which takes the single-file choice away from
// the user. The answer is worked out afresh on each call from m_pOptions, not from m_settings or
// the controls.
bool CWndOstrelGridSaveUpdatesAs::IsForced() const {
  SAVEUPDATES_AS_RUN run;
  m_pOptions->ToRun(run);
  return m_pCmp && m_pCmp->IsForceMultipleFiles(run);
}

std::string CWndOstrelGridSaveUpdatesAs::GetSingleFileLabel() const {
  return IsForced() ? "Single File (inline)" : "Single File";
}

// The dialect's code is part of the section, so each dialect keeps its own rows-per-insert value.
// The DBMS in m_facts comes first and the one in the options is the fallback.
std::string CWndOstrelGridSaveUpdatesAs::GetRowsPerInsertSection() const {
  const DBMSTYPE& dbms = m_facts.m_pDBMS ? *m_facts.m_pDBMS : m_pOptions->GetDBMS();
  return QVFormatMessage("%1!s!\\%2!s!\\%3!s!", {RS_INFO, dbms.GetCD(), RK_ROWS_PER_INSERT});
}

// A maximum below zero or above 1 counts as supported; 0 and 1 do not. Separate keys keep a count
// stored for multi-row inserts from being picked up where they are not supported.
const char* CWndOstrelGridSaveUpdatesAs::GetRowsPerInsertKey() const {
  return m_facts.m_nMaxRowsPerInsert < 0 || m_facts.m_nMaxRowsPerInsert > 1 ? "Supported" : "NotSupported";
}

// ---- items ----------------------------------------------------------------------------------

int32_t CWndOstrelGridSaveUpdatesAs::InsertFormatItems() {
  // A list that cannot be made ends the build with -1 and leaves its pointer null, which
  // IsSingleFileShown and OnIdleUpdateUI test for.
  if (!(m_pSingleFile = MakeList(IDC_SINGLE_FILE))) return -1;
  AddYesNo(*m_pSingleFile);
  // The label is a callback because its text depends on IsForced, which can change after a
  // comparison run.
  m_nItemSingleFile = InsertItem(
      GetCategoryFormat(), [this](std::string& text) { return (text = GetSingleFileLabel()).c_str(); }, *m_pSingleFile);
  if (!(m_pInsFormatList = MakeList(IDC_INS_FORMAT))) return -1;
  for (const SAVEAS_FORMAT* f : SuaInsFormats()) AddValue(*m_pInsFormatList, f->GetLabel(), *f);
  m_nItemInsFormat = InsertItem(GetCategoryFormat(), "Inserts Format", *m_pInsFormatList);
  return 0;
}

// Slots 0 to 2 are the separate kinds and slot 3 is the all-in-one file. The edits are all made up
// front and later only shown or hidden, so a typed name survives switching between one file and
// several. A slot is filled only after Create has succeeded.
int32_t CWndOstrelGridSaveUpdatesAs::InsertOutputItems() {
  for (uint32_t k = 0; k < 4; ++k) {
    auto* edit = new CQVEditEllipsis;
    if (!edit->Create(this, IDC_FILE[k])) return -1;
    edit->GetEdit()->SetMaxLength(MAX_PATH_CHARS);
    m_pFile[k] = edit;
    m_nItemFile[k] = InsertItem(GetCategoryOutput(), UPDTYPE::GetFromID(k).GetFileNameLabel(), *edit);
  }
  return 0;
}

// RestoreOptions falls back to the list's first entry, so the order here makes the comparison key
// the preferred one of the two.
int32_t CWndOstrelGridSaveUpdatesAs::InsertWhereClauseKeys() {
  if (!m_pCmp) return 0;
  const int side = GetSide();
  // For pending updates an existing comparison key is enough; otherwise the comparison must report
  // the key as available for this side.
  if ((m_pOptions->IsPending() && m_pCmp->HasComparisonKey()) ||
      m_pCmp->IsUpdatesWclKeyAvailable(UPD_WCL_KEY::CMPKEY, side, false))
    AddValue(*m_pWhere, "Comparison Key", UPD_WCL_KEY::CMPKEY);
  if (m_pCmp->IsUpdatesWclKeyAvailable(UPD_WCL_KEY::PK, side, false))
    AddValue(*m_pWhere, "Primary Key/AK", UPD_WCL_KEY::PK);
  return 0;
}

// ---- loading --------------------------------------------------------------------------------

void CWndOstrelGridSaveUpdatesAs::UpdateAvailability() {
  // Flag 0 stands for deletes, 1 for inserts and 2 for updates. Deletes and updates need a where
  // clause and stay off while no key is listed, so the keys must be inserted before this runs.
  // Without a comparison the flags keep their former values.
  const int s = GetSide();
  const bool n = m_pWhere && m_pWhere->GetCount() > 0;
  if (!m_pCmp) return;
  if (m_pOptions->IsPending()) {
    m_bAvailable[0] = n && m_pCmp->GetPendingDeleteCount(s) > 0;
    m_bAvailable[1] = m_pCmp->GetPendingInsertCount(s) > 0;
    m_bAvailable[2] = n && m_pCmp->GetPendingUpdateCount(s) > 0;
    return;
  }
  SAVEUPDATES_AS_RUN run;
  m_pOptions->ToRun(run);
  // All kinds are switched on in this local run, so that the question whether rows must be
  // retrieved does not depend on what the user has ticked.
  for (bool& k : run.m_aUpd) k = true;
  const bool r = m_pCmp->IsRetrieveRequired(run);
  const bool store = m_pCmp->GetDoDyn(s) != nullptr;
  // When a retrieve is required, the row counts are left out of the decision and it is enough that
  // the means to write the kind exist. Otherwise, rows found only on this side are the ones to
  // delete.
  m_bAvailable[0] = n && (r || m_pCmp->GetRowNewCount(s) != 0);
  // Rows found only on the other side are the ones to insert here, hence s ^ 1: for side 0 the
  // count of side 1 is read.
  m_bAvailable[1] = r ? (m_pCmp->HasRsKey(s) || store) : m_pCmp->GetRowNewCount(s ^ 1) != 0;
  // Without a retrieve, updates need columns to update on this side and also something to change:
  // differing rows, or pending updates on either side.
  m_bAvailable[2] = n && (r ? store
                            : m_pCmp->HasUpdateListCol(s) &&
                                  (m_pCmp->GetRowSameDifCount(0) != 0 || m_pCmp->GetPendingUpdateCount(0) > 0 ||
                                   m_pCmp->GetPendingUpdateCount(1) > 0));
}

// Fills o from the profile, with defaults for what is not stored. The order matters: availability
// must be known before the kind switches are read, and the insert format before the file names,
// which take their extension from it.
void CWndOstrelGridSaveUpdatesAs::RestoreOptions(SAVEUPDATES_AS_OPT& o) {
  COstrelOption& opt = COstrelOption::Get();
  const std::string info = RS_INFO;
  // Here and below, a flag in m_facts is tested first, so a stored choice has no effect on a
  // target without the feature.
  o.m_bTran = m_facts.m_bTransactions && opt.RestoreSwitch(info, RK_USE_TRAN, false);
  o.m_nCommitInterval = GetNominalCommitInterval(GetSide());
  UpdateAvailability();
  // A kind that cannot be written now is off whatever the profile says.
  bool on[3];
  for (uint32_t k = 0; k < 3; ++k)
    on[k] = m_bAvailable[k] && opt.RestoreSwitch(info, UPDTYPE::GetFromID(k).GetCD(), true);
  o.SetUpdType(on);
  // Where several files are forced this reads as off, and the stored choice is not consulted.
  o.m_bCombined = !IsForced() && opt.RestoreSwitch(info, RK_SINGLE_FILE, true);
  // Zero and negative counts become 1. The test has to come before the cast, because a negative
  // number would turn into a huge unsigned one: -5 gives 1, 100 stays 100.
  const int32_t rows = opt.Int(GetRowsPerInsertSection(), GetRowsPerInsertKey(), 1);
  o.m_nRowsPerInsert = rows > 0 ? uint64_t(rows) : 1;
  const ENCODING& enc = ENCODING::GetFromCD(opt.RestoreOption(RE_SAVEAS_ENCODING, std::string(ENCODING::UTF8.GetCD())));
  // Only the two UTF-8 forms are taken; another stored encoding becomes UTF-8 without the mark.
  o.SetEncoding(enc.Is(ENCODING::UTF8WithBOM) ? ENCODING::UTF8WithBOM : ENCODING::UTF8);
  o.m_pEndl = &ENDL::GetFromCD(opt.RestoreOption(RE_SAS_ENDL, std::string(ENDL::CRLF.GetCD())));
  o.m_bOneLine = opt.RestoreOption(RE_SAS_ONE_LINE_PER_STMT, COstrelOption::SAS_ONE_LINE_PER_STMT_DFLT);
  o.m_pStmtSep = &STMTSEP::GetFromCD(opt.RestoreOption(RE_SAS_STMTSEP, std::string(STMTSEP::SemiColon.GetCD())));
  o.m_pComment = &COMMENTSTYLE::GetFromCD(opt.RestoreOption(RE_SAS_COMMENTSTYLE, std::string(COMMENTSTYLE::Dash.GetCD())));
  o.m_pDtmLiteral =
      &DTMLITERAL::GetFromCD(opt.RestoreOption(RE_SAS_DTMLITERAL, std::string(DTMLITERAL::Character.GetCD())));
  o.SetRTrimSpace(RTRIMSPACE::GetFromCD(opt.RestoreOption(RE_SAS_RTRIM_SPACE, std::string(RTRIMSPACE::Yes.GetCD())).c_str()));
  o.SetNillIsNull(NILLISNULL::GetFromCD(opt.RestoreOption(RE_SAS_NILL_IS_NULL, std::string(NILLISNULL::No.GetCD())).c_str()));
  o.m_bTrimZeros = opt.RestoreOption(RE_SAS_RTRIM_ZERO, COstrelOption::SAS_RTRIM_ZERO_DFLT);
  o.SetZeroIsNull(ZEROISNULL::GetFromCD(opt.RestoreOption(RE_SAS_ZERO_IS_NULL, std::string(ZEROISNULL::No.GetCD())).c_str()));
  o.SetInsertNulls(
      INSERTNULLS::GetFromCD(opt.RestoreOption(RE_SAS_INSERT_NULLS, std::string(INSERTNULLS::Yes.GetCD())).c_str()));
  const SAVEAS_FORMAT& ins =
      SAVEAS_FORMAT::GetFromCD(opt.RestoreOption(RE_SAVEAS_INS_FILTER_FMTCD, std::string(SAVEAS_FORMAT::SQLInsert.GetCD())).c_str());
  o.m_pInsFormat = &ins;
  // The profile may name a format that the list does not offer. m_pInsFormat then still differs
  // from the one looked up, and both it and the option are set to SQLInsert, so the list can
  // select what the options hold.
  for (const SAVEAS_FORMAT* f : SuaInsFormats())
    if (f == &ins) m_pInsFormat = f;
  if (m_pInsFormat != &ins) o.m_pInsFormat = m_pInsFormat = &SAVEAS_FORMAT::SQLInsert;
  o.SetSchemaPrefixOn(m_facts.m_bSchemaInDML && opt.RestoreOption(RE_SAS_SCHEM_PREFIX, false));
  o.m_pQuote = m_facts.m_bQuoteChar
                   ? &QUOTEIDENTIFIER::GetFromCD(opt.RestoreOption(RE_SAS_QUOTE_IDENTIFIER, std::string(QUOTEIDENTIFIER::No.GetCD())))
                   : &QUOTEIDENTIFIER::IfNecessary;
  o.m_pIdCase =
      &IDENTIFIERCASE::GetFromCD(opt.RestoreOption(RE_SAS_IDENTIFIER_CASE, std::string(IDENTIFIERCASE::Lower.GetCD())));
  o.m_pFKConstraint = m_facts.m_bForeignKeys
                          ? &FKCONSTRAINT::GetFromCD(opt.RestoreOption(RE_SAS_FK_CONSTRAINT, std::string()).c_str())
                          : &FKCONSTRAINT::None;
  o.m_pWclKey = m_pCmp ? &UPD_WCL_KEY::GetFromCD(m_pCmp->GetPropertiesUpdWclKeyCD(GetSide()).c_str()) : &UPD_WCL_KEY::NONE;
  // If no key was chosen before, the first one listed takes its place. With an empty list the key
  // stays NONE.
  if (o.m_pWclKey->Is(UPD_WCL_KEY::NONE) && m_pWhere && m_pWhere->GetCount() > 0)
    o.m_pWclKey = static_cast<const UPD_WCL_KEY*>(m_pWhere->GetItemDataPtr(0));
  // The engine names each kind "<base>_<label>"; the files are "<base>_<suffix>".
  std::string base;
  // Gets the common base name by asking for the deletes name and cutting the kind's label off its
  // end. With a label of "Deletes", "shop_Deletes" gives "shop"; a name without that ending is
  // kept whole.
  if (m_pCmp) {
    m_pCmp->GetSaveUpdatesAsFileName(base, UPDTYPE::Del, GetSide());
    const std::string tail = std::string("_") + UPDTYPE::Del.GetFileNameLabel();
    if (base.size() >= tail.size() && base.compare(base.size() - tail.size(), tail.size(), tail) == 0)
      base.erase(base.size() - tail.size());
  }
  // Covers both a missing comparison and an engine name of which nothing is left.
  if (base.empty()) base = "updates";
  for (uint32_t k = 0; k < 4; ++k) {
    const UPDTYPE& kind = UPDTYPE::GetFromID(k);
    std::string folder = opt.RestoreOption(RE_SAVEAS_PATH_UPDATES[k], std::string());
    const auto first = folder.find_first_not_of(" \t");
    folder = first == std::string::npos ? std::string() : folder.substr(first, folder.find_last_not_of(" \t") - first + 1);
    if (folder.empty()) folder = SuaDocumentsFolder();
    m_strFolder[k] = folder;
    std::error_code ec;
    // A stored folder that has gone is kept and only logged here. Validate refuses it later, and
    // only if a file is really to be written there.
    if (!fs::exists(folder, ec))
      CQVMsg::Get().Log(LOGTYPE::WARNING,
                        QVFormatMessage("%1!s! folder %2!s! does not exist", {kind.GetLabel(), folder.c_str()}).c_str());
    else if (!fs::is_directory(folder, ec))
      CQVMsg::Get().Log(LOGTYPE::WARNING,
                        QVFormatMessage("%1!s! folder %2!s! is not a folder", {kind.GetLabel(), folder.c_str()}).c_str());
    std::string name = base;
    // A kind without a suffix uses the base alone: folder "/tmp" and base "shop" give
    // "/tmp/shop.sql". Only the inserts file takes its extension from the chosen format.
    if (kind.GetSuffix() && *kind.GetSuffix()) name += std::string("_") + kind.GetSuffix();
    name += std::string(".") + (k == SAVEUPDATES_SQL::Ins ? m_pInsFormat->GetExt() : "sql");
    o.m_strFile[k] = SuaJoinPath(folder, name);
  }
}

// The restore comes first, since besides m_settings it sets the insert format and the availability
// flags that the controls are filled from.
int32_t CWndOstrelGridSaveUpdatesAs::LoadOptions() {
  RestoreOptions(m_settings);
  ShowOptions(m_settings);
  const bool forced = IsForced();
  SetYes(*m_pSingleFile, m_settings.IsSingleFile());
  EnableItem(GetCategoryFormat(), m_nItemSingleFile, !forced);
  ShowItem(GetCategoryOutput(), m_nItemFile[3], m_settings.IsSingleFile());
  SelectValue(*m_pInsFormatList, *m_pInsFormat);
  for (uint32_t k = 0; k < 4; ++k) {
    // By wxWidgets convention ChangeValue sends no change event, and DiscardEdits clears the
    // modified mark, so a loaded name does not pass for one the user typed.
    m_pFile[k]->ChangeValue(wxString::FromUTF8(m_settings.m_strFile[k]));
    m_pFile[k]->GetEdit()->DiscardEdits();
  }
  return 0;
}

// Brings the controls in line with what can be written now. A tick cleared for an unavailable kind
// is not set again when the kind comes back. m_settings is left alone, so ApplySettings still
// compares with the last stored state.
void CWndOstrelGridSaveUpdatesAs::RefreshAvailability() {
  UpdateAvailability();
  for (uint32_t k = 0; k < 3; ++k) {
    SetYes(*m_pFilter[k], m_bAvailable[k] && IsYes(*m_pFilter[k]));
    EnableItem(GetCategoryFilter(), m_nItemFilter[k], m_bAvailable[k]);
  }
  const bool forced = IsForced();
  // Forcing clears the choice, but the end of forcing does not set it again; the item merely
  // becomes editable.
  if (forced) SetYes(*m_pSingleFile, false);
  EnableItem(GetCategoryFormat(), m_nItemSingleFile, !forced);
  ShowItem(GetCategoryOutput(), m_nItemFile[3], !forced && IsYes(*m_pSingleFile));
  RefreshLabel(GetCategoryFormat(), m_nItemSingleFile);
  // The corrected ticks go into m_pOptions, from which later calls of IsForced build their run.
  bool on[3];
  GetUpdTypeSwitches(on);
  m_pOptions->SetUpdType(on);
}

// ---- reading and checking -------------------------------------------------------------------

std::vector<uint32_t> CWndOstrelGridSaveUpdatesAs::GetWrittenKinds(bool singleFile, const bool on[3]) {
  // The results are indexes into the file slots. Switches of on, off, on give {0, 2}; a single
  // file gives the All slot alone, whatever the switches say. With no switch on the list is empty,
  // and the loops over it do nothing.
  if (singleFile) return {SAVEUPDATES_SQL::All};
  std::vector<uint32_t> out;
  for (uint32_t k = 0; k < 3; ++k)
    if (on[k]) out.push_back(k);
  return out;
}

// The root keeps its slash: "/a.sql" gives "/", whereas "/tmp/a.sql" gives "/tmp". A bare "a.sql"
// gives an empty string, which callers take to mean that no folder was named.
std::string CWndOstrelGridSaveUpdatesAs::FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// Judges the spelling alone and does not look at the disk. The length is counted in bytes, and a
// last part made only of dots and spaces, such as "...", is refused.
bool CWndOstrelGridSaveUpdatesAs::HasPlainFileName(const std::string& path) {
  if (path.empty() || path.size() > MAX_PATH_CHARS || path.back() == '/') return false;
  // The bytes must be read as unsigned: as signed characters, those of non-ASCII UTF-8 letters
  // would be negative and fail the test against 0x20.
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F) return false;
  const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  return !name.empty() && name != "." && name != ".." && name.find_first_not_of(" .") != std::string::npos;
}

// weakly_canonical resolves links in the part of the path that exists, so a file still to be made
// gets a form too. In a link-free folder "/work", both "a.sql" and "./a.sql" become "/work/a.sql".
// When it fails, the path is normalised as text only.
std::string CWndOstrelGridSaveUpdatesAs::NormalPath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) p = fs::path(path);
  const fs::path canon = fs::weakly_canonical(p, ec);
  return (ec ? p.lexically_normal() : canon).string();
}

// Blanks around a name do not count as part of it. A missing edit reads as empty, which Validate
// then reports as a missing name.
std::string CWndOstrelGridSaveUpdatesAs::FileText(uint32_t kind) const {
  return m_pFile[kind] ? SuaTrimmed(m_pFile[kind]->GetValue()) : std::string();
}

// Checks only the names that would be written, so a bad one in a hidden edit does not block the
// user. The first problem ends the check with -1, and with GSF_OPTIONS_ONLY no names are checked.
int32_t CWndOstrelGridSaveUpdatesAs::Validate(uint32_t flags) {
  if (CWndOstrelGridGenerateSyncScriptAnc::Validate(flags) < 0) return -1;
  if (flags & GSF_OPTIONS_ONLY) return 0;
  bool on[3];
  GetUpdTypeSwitches(on);
  std::vector<std::string> seen;
  for (uint32_t k : GetWrittenKinds(IsSingleFileShown(), on)) {
    // In messages the all-in-one file goes by the label of the Updates kind.
    const char* label = UPDTYPE::GetFromID(k == SAVEUPDATES_SQL::All ? SAVEUPDATES_SQL::Upd : k).GetLabel();
    const std::string text = FileText(k);
    wxWindow* edit = m_pFile[k] ? m_pFile[k]->GetEdit() : nullptr;
    if (text.empty()) {
      ValidateError(QVFormatMessage("Please enter %1!s! file name", {label}).c_str(), "File Name Is Required", edit, flags);
      return -1;
    }
    if (!HasPlainFileName(text)) {
      ValidateError(QVFormatMessage("Please enter a valid %1!s! file name", {label}).c_str(), "Invalid File Specified",
                    edit, flags);
      return -1;
    }
    // "a.sql", "./a.sql" and the folder's full name are one file.
    const std::string normal = NormalPath(text);
    // With a single file the list is still empty here, so this can apply only when several kinds
    // are written.
    if (std::find(seen.begin(), seen.end(), normal) != seen.end()) {
      ValidateError(QVFormatMessage("File name is used. Please enter a different file name for %1!s!", {label}).c_str(),
                    "Duplicate File Name", edit, flags);
      return -1;
    }
    seen.push_back(normal);
    const std::string folder = FolderOf(text);
    std::error_code ec;
    // A name without a folder passes and is relative to the current directory. The form with ec
    // answers false instead of throwing when the folder cannot be examined.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
      ValidateError(QVFormatMessage("Please enter a valid folder for %1!s! file name", {label}).c_str(),
                    "Folder Is Not Valid", edit, flags);
      return -1;
    }
  }
  return 0;
}

// The base class goes first, because the kind switches read back from o below decide which names
// are taken.
int32_t CWndOstrelGridSaveUpdatesAs::ReadOptions(SAVEUPDATES_AS_OPT& o, uint32_t flags) {
  if (CWndOstrelGridGenerateSyncScriptAnc::ReadOptions(o, flags) < 0) return -1;
  o.m_bCombined = IsSingleFileShown();
  // A single file mixes the kinds as SQL, so its inserts are SQLInsert whatever the list shows.
  // m_pInsFormat itself is not changed and still holds the list's choice.
  o.m_pInsFormat = o.m_bCombined ? &SAVEAS_FORMAT::SQLInsert : m_pInsFormat;
  if (!(flags & GSF_OPTIONS_ONLY)) {
    // Clearing first keeps names of kinds that are not written from lingering in o, which may have
    // started as a copy of m_settings.
    for (auto& f : o.m_strFile) f.clear();
    bool on[3];
    o.GetUpdType(on);
    for (uint32_t k : GetWrittenKinds(o.m_bCombined, on)) o.m_strFile[k] = FileText(k);
  }
  return 0;
}

// Works from o and not from the controls, so it answers for options already read.
std::vector<std::string> CWndOstrelGridSaveUpdatesAs::GetExistingFiles(const SAVEUPDATES_AS_OPT& o) const {
  std::vector<std::string> out;
  bool on[3];
  o.GetUpdType(on);
  for (uint32_t k : GetWrittenKinds(o.m_bCombined, on)) {
    std::error_code ec;
    if (!o.m_strFile[k].empty() && fs::exists(o.m_strFile[k], ec)) out.push_back(o.m_strFile[k]);
  }
  return out;
}

// Compares the controls with m_settings, setting by setting. Starting t as a copy means that
// whatever ReadOptions does not fill in counts as unchanged. The result is -1 if reading fails and
// 0 after storing; with GSF_COMPARE_ONLY it is 1 when all is equal and 0 when something differs.
int32_t CWndOstrelGridSaveUpdatesAs::ApplySettings(uint32_t flags) {
  SAVEUPDATES_AS_OPT t(m_settings);
  if (ReadOptions(t, flags) < 0) return -1;
  const bool compare = (flags & GSF_COMPARE_ONLY) != 0;
  COstrelOption& opt = COstrelOption::Get();
  const std::string info = RS_INFO;
  bool differs = false;
  // Each differing setting is stored and taken into the settings; comparing
  // only, nothing is stored and any difference answers.
  auto step = [&](bool different, const std::function<void()>& store) {
    if (!different) return;
    differs = true;
    if (!compare) store();
  };
  SAVEUPDATES_AS_OPT& s = m_settings;
  // The assignment inside the argument updates m_settings and yields the value to store, so the
  // two cannot drift apart.
  step(t.m_bTran != s.m_bTran, [&] { opt.SaveSwitch(info, RK_USE_TRAN, s.m_bTran = t.m_bTran); });
  // Kinds that are not available are passed over: their switch is off for lack of anything to
  // write, and storing that would overwrite the user's own choice.
  for (uint32_t k = 0; k < 3; ++k)
    if (m_bAvailable[k])
      step(t.IsUpdType(k) != s.IsUpdType(k), [&] {
        s.m_bUpd[k] = t.m_bUpd[k];
        opt.SaveSwitch(info, UPDTYPE::GetFromID(k).GetCD(), t.m_bUpd[k]);
      });
  step(t.m_bCombined != s.m_bCombined, [&] { opt.SaveSwitch(info, RK_SINGLE_FILE, s.m_bCombined = t.m_bCombined); });
  step(t.m_nRowsPerInsert != s.m_nRowsPerInsert, [&] {
    opt.SaveInt(GetRowsPerInsertSection(), GetRowsPerInsertKey(), int32_t(s.m_nRowsPerInsert = t.m_nRowsPerInsert));
  });
  // Compared by address: each vocabulary value is treated as one shared object, so another address
  // means another choice.
  step(&t.GetEncoding() != &s.GetEncoding(), [&] {
    s.SetEncoding(t.GetEncoding());
    opt.SaveOption(RE_SAVEAS_ENCODING, std::string(t.GetEncoding().GetCD()));
  });
  step(t.m_pEndl != s.m_pEndl, [&] { opt.SaveOption(RE_SAS_ENDL, std::string((s.m_pEndl = t.m_pEndl)->GetCD())); });
  step(t.m_pInsFormat != s.m_pInsFormat, [&] {
    opt.SaveOption(RE_SAVEAS_INS_FILTER_FMTCD, std::string((s.m_pInsFormat = t.m_pInsFormat)->GetCD()));
  });
  step(t.m_bOneLine != s.m_bOneLine, [&] { opt.SaveOption(RE_SAS_ONE_LINE_PER_STMT, s.m_bOneLine = t.m_bOneLine); });
  step(t.m_pStmtSep != s.m_pStmtSep,
       [&] { opt.SaveOption(RE_SAS_STMTSEP, std::string((s.m_pStmtSep = t.m_pStmtSep)->GetCD())); });
  step(t.m_pComment != s.m_pComment,
       [&] { opt.SaveOption(RE_SAS_COMMENTSTYLE, std::string((s.m_pComment = t.m_pComment)->GetCD())); });
  step(t.m_pDtmLiteral != s.m_pDtmLiteral,
       [&] { opt.SaveOption(RE_SAS_DTMLITERAL, std::string((s.m_pDtmLiteral = t.m_pDtmLiteral)->GetCD())); });
  step(&t.GetRTrimSpace() != &s.GetRTrimSpace(), [&] {
    s.SetRTrimSpace(t.GetRTrimSpace());
    opt.SaveOption(RE_SAS_RTRIM_SPACE, std::string(t.GetRTrimSpace().GetCD()));
  });
  step(&t.GetNillIsNull() != &s.GetNillIsNull(), [&] {
    s.SetNillIsNull(t.GetNillIsNull());
    opt.SaveOption(RE_SAS_NILL_IS_NULL, std::string(t.GetNillIsNull().GetCD()));
  });
  step(t.m_bTrimZeros != s.m_bTrimZeros, [&] { opt.SaveOption(RE_SAS_RTRIM_ZERO, s.m_bTrimZeros = t.m_bTrimZeros); });
  step(&t.GetZeroIsNull() != &s.GetZeroIsNull(), [&] {
    s.SetZeroIsNull(t.GetZeroIsNull());
    opt.SaveOption(RE_SAS_ZERO_IS_NULL, std::string(t.GetZeroIsNull().GetCD()));
  });
  step(&t.GetInsertNulls() != &s.GetInsertNulls(), [&] {
    s.SetInsertNulls(t.GetInsertNulls());
    opt.SaveOption(RE_SAS_INSERT_NULLS, std::string(t.GetInsertNulls().GetCD()));
  });
  step(t.IsSchemaPrefixOn() != s.IsSchemaPrefixOn(), [&] {
    s.SetSchemaPrefixOn(t.IsSchemaPrefixOn());
    opt.SaveOption(RE_SAS_SCHEM_PREFIX, t.IsSchemaPrefixOn());
  });
  step(t.m_pQuote != s.m_pQuote,
       [&] { opt.SaveOption(RE_SAS_QUOTE_IDENTIFIER, std::string((s.m_pQuote = t.m_pQuote)->GetCD())); });
  step(t.m_pIdCase != s.m_pIdCase,
       [&] { opt.SaveOption(RE_SAS_IDENTIFIER_CASE, std::string((s.m_pIdCase = t.m_pIdCase)->GetCD())); });
  step(t.m_pFKConstraint != s.m_pFKConstraint,
       [&] { opt.SaveOption(RE_SAS_FK_CONSTRAINT, std::string((s.m_pFKConstraint = t.m_pFKConstraint)->GetCD())); });
  // With GSF_OPTIONS_ONLY the names in t are merely those copied from m_settings, so there is no
  // newly entered folder to remember.
  if (!(flags & GSF_KEEP_FOLDERS) && !(flags & GSF_OPTIONS_ONLY)) {
    bool on[3];
    t.GetUpdType(on);
    for (uint32_t k : GetWrittenKinds(t.m_bCombined, on)) {
      // The comparison is with m_strFolder and not with the old file name, so a new name in the
      // same folder is no difference. A bare name leaves the remembered folder as it is.
      const std::string folder = FolderOf(t.m_strFile[k]);
      // Folders are told apart exactly: on this system case makes another folder.
      step(!folder.empty() && folder != m_strFolder[k],
           [&] { opt.SaveOption(RE_SAVEAS_PATH_UPDATES[k], m_strFolder[k] = folder); });
    }
  }
  if (compare) return differs ? 0 : 1;
  return 0;
}

// ---- handlers -------------------------------------------------------------------------------

void CWndOstrelGridSaveUpdatesAs::OnIdleUpdateUI(uint32_t flags) {
  // The base class comes first, so that the states set below have the last word.
  CWndOstrelGridGenerateSyncScriptAnc::OnIdleUpdateUI(flags);
  // An idle pass can come before the items are built. The last file edit is made after the others,
  // so its presence stands for all of them.
  if (!m_pSingleFile || !m_pFile[3]) return;
  bool on[3];
  GetUpdTypeSwitches(on);
  const bool single = IsSingleFileShown();
  const bool sqlIns = m_pInsFormat == &SAVEAS_FORMAT::SQLInsert;
  EnableItem(GetCategoryFormat(), m_nItemInsFormat, !single && on[1]);
  // Deletes and updates are written as SQL, so either of them brings the item in; inserts do so
  // only as SQLInsert. With inserts alone and CSV chosen, this item and the rows-per-insert item
  // are both hidden.
  const bool compact = on[0] || on[2] || (on[1] && sqlIns);
  ShowItem(GetCategoryFormat(), GetItemCompact(), compact);
  EnableItem(GetCategoryFormat(), GetItemCompact(), compact);
  const bool rows = on[1] && sqlIns;
  ShowItem(GetCategoryFormat(), GetItemRowsPerInsert(), rows);
  EnableItem(GetCategoryFormat(), GetItemRowsPerInsert(), rows);
  ShowItem(GetCategoryValues(), GetItemInsertNulls(), sqlIns);
  ShowItem(GetCategoryOutput(), m_nItemFile[3], single);
  for (uint32_t k = 0; k < 3; ++k) ShowItem(GetCategoryOutput(), m_nItemFile[k], !single && on[k]);
}

void CWndOstrelGridSaveUpdatesAs::OnEllipsis(CQVNotifyEvent& event) {
  // The four buttons send the same event, and only the id tells them apart.
  for (uint32_t k = 0; k < 4; ++k)
    if (m_pFile[k] && event.GetId() == IDC_FILE[k]) OnBrowse(k);
}

void CWndOstrelGridSaveUpdatesAs::OnBrowse(uint32_t kind) {
  const UPDTYPE& type = UPDTYPE::GetFromID(kind);
  std::vector<const SAVEAS_FORMAT*> formats;
  // The chosen insert format leads the filter only for a separate inserts file; otherwise the
  // kind's own default leads.
  if (kind == SAVEUPDATES_SQL::Ins && !IsSingleFileShown() && m_pInsFormat != &SAVEAS_FORMAT::SQLInsert)
    formats.push_back(m_pInsFormat);
  else
    formats.push_back(&type.GetDfltSaveAsFormat());
  // Text is the second choice, left out when it already leads so that it is not listed twice.
  if (formats.back() != &SAVEAS_FORMAT::Text) formats.push_back(&SAVEAS_FORMAT::Text);
  std::string filter;
  // A label L with extension x adds "L (*.x)|*.x|". The closing bar of the whole filter is cut off
  // only for wxFileDialog; a browse function gets the text with it.
  for (const SAVEAS_FORMAT* f : formats)
    filter += QVFormatMessage("%1!s! (*.%2!s!)|*.%2!s!|", {f->GetLabel(), f->GetExt()});
  filter += QVFormatMessage("%1!s! (*.%2!s!)|*.%2!s!|", {"All Files", "*"});
  const std::string text = FileText(kind);
  std::string name, folder;
  // The dialog gets the name without folder and extension: "/tmp/a.sql" gives "a" and "/tmp". An
  // empty edit takes the engine's name for the kind.
  if (!text.empty()) {
    name = fs::path(text).stem().string();
    folder = FolderOf(text);
  } else if (m_pCmp) {
    m_pCmp->GetSaveUpdatesAsFileName(name, type, GetSide());
  }
  // A name typed without a folder starts in the folder remembered for the kind.
  if (folder.empty()) folder = m_strFolder[kind & 3];
  const std::string title = QVFormatMessage("Save %1!s! As", {type.GetLabel()});
  std::string chosen;
  bool ok = false;
  if (m_fnBrowse) {
    ok = m_fnBrowse(title, filter, folder, name, chosen);
  } else {
    wxFileDialog dlg(this, wxString::FromUTF8(title), wxString::FromUTF8(folder), wxString::FromUTF8(name),
                     wxString::FromUTF8(filter.substr(0, filter.size() - 1)), wxFD_SAVE | wxFD_CHANGE_DIR * 0);
    dlg.SetFilterIndex(0);
    ok = dlg.ShowModal() == wxID_OK;
    if (ok) chosen = dlg.GetPath().utf8_string();
  }
  // Names are told apart exactly: on this system case makes another file.
  if (ok && chosen != text) {
    // By wxWidgets convention SetValue sends a change event, unlike the ChangeValue in
    // LoadOptions, so a browsed name counts as an edit.
    m_pFile[kind]->SetValue(wxString::FromUTF8(chosen));
    m_pFile[kind]->GetEdit()->SetInsertionPointEnd();
  }
}

void CWndOstrelGridSaveUpdatesAs::OnInsFormatSelected(wxCommandEvent& event) {
  OnInsFormatChange();
  // Lets other handlers of the same selection run as well.
  event.Skip();
}

void CWndOstrelGridSaveUpdatesAs::OnInsFormatChange() {
  const SAVEAS_FORMAT* chosen = GetValue<SAVEAS_FORMAT>(*m_pInsFormatList);
  if (!chosen) return;
  // Plain SQL is turned into SQLInsert, the form that the other methods test for.
  m_pInsFormat = chosen == &SAVEAS_FORMAT::SQL ? &SAVEAS_FORMAT::SQLInsert : chosen;
  CQVEditEllipsis* edit = m_pFile[SAVEUPDATES_SQL::Ins];
  const std::string text = SuaTrimmed(edit->GetValue());
  const std::string ext = SuaExtensionOf(text);
  // Only a known extension that does not fit the new format is replaced; a name with none or an
  // unknown one stays as typed. Cutting off the extension leaves the dot: "/tmp/a.sql" less 3
  // characters is "/tmp/a.", and a format with "csv" makes it "/tmp/a.csv".
  if (!ext.empty() && SAVEAS_FORMAT::IsValidExtension(ext.c_str()) && !m_pInsFormat->IsSameExtension(ext.c_str()))
    edit->ChangeValue(wxString::FromUTF8(text.substr(0, text.size() - ext.size()) + m_pInsFormat->GetExt()));
}
