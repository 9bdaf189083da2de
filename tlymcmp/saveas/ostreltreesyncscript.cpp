#include "tlymcmp/saveas/ostreltreesyncscript.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <numeric>
#include <system_error>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/saveas/iostrelsaveassql.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcom/vocab/syncvocab.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSyncScriptRoutine = "GenerateSyncScriptThread";
constexpr const char* kSyncScriptCaption = "Generate Items Sync Script";
constexpr size_t kSyncCopyChunk = 4096;
// Update-type ids: delete, insert, update, one combined file.
constexpr uint32_t kSyncDel = 0, kSyncIns = 1, kSyncUpd = 2, kSyncAll = 3;

const char* SyncUpdTypeDesc(uint32_t type) {
  static const char* const desc[4] = {"Delete statements", "Insert statements", "Update statements", "SQL statements"};
  return desc[type & 3];
}

void SyncScriptError(const std::string& text) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, kSyncScriptCaption, 0, kSyncScriptRoutine);
}

bool SyncResultFailed(const tagSyncScriptResult& r) { return r.result < 0 || r.result == COstrelTreeSyncScript::CANCELED; }

uint64_t SyncResultStatements(const tagSyncScriptResult& r) { return r.count[0] + r.count[1] + r.count[2]; }

}  // namespace

COstrelTreeSyncScript::COstrelTreeSyncScript(const GENSYNCSCRIPT& options) : m_o(options) {
  SetStreamEndl(m_frame, *m_o.m_pEndl);
}

std::string COstrelTreeSyncScript::GetOutputPath() const {
  fs::path out(m_o.m_strOutputPath);
  if (!out.has_parent_path()) out = fs::path(m_o.GetOutputFolder()) / out;
  return out.string();
}

std::string COstrelTreeSyncScript::GetTempPath() const {
  fs::path tmp(GetOutputPath());
  tmp.replace_extension();
  return tmp.string() + ".tmp";
}

std::string COstrelTreeSyncScript::Prefix() const { return std::string(m_o.GetCommentStyle().GetStart()) + " "; }

std::string COstrelTreeSyncScript::Suffix() const {
  const COMMENTSTYLE& c = m_o.GetCommentStyle();
  return c.HasEnd() ? std::string(" ") + c.GetEnd() : std::string();
}

std::string COstrelTreeSyncScript::Separator() const {
  const COMMENTSTYLE& c = m_o.GetCommentStyle();
  return std::string(c.GetStart()) + IOstrelSaveAsSQLCom::SepLine(c) + (c.HasEnd() ? c.GetEnd() : "");
}

// Two line ends when one is pending: one empty line between sections.
void COstrelTreeSyncScript::Blank() {
  if (m_frame.iword(osflag::needendl)) {
    m_o.m_pEndl->WriteTo(m_frame);
    m_o.m_pEndl->WriteTo(m_frame);
  }
  m_frame.iword(osflag::needendl) = 0;
}

void COstrelTreeSyncScript::Line(const std::string& body, bool pending) {
  if (m_frame.iword(osflag::needendl)) m_o.m_pEndl->WriteTo(m_frame);
  m_frame << body;
  if (!pending) m_o.m_pEndl->WriteTo(m_frame);
  m_frame.iword(osflag::needendl) = pending ? 1 : 0;
}

void COstrelTreeSyncScript::WriteSyncScriptTitle(uint64_t commitInterval, const std::string& createdOn) {
  auto row = [&](const char* label, const std::string& value) {
    std::ostringstream s;
    s << Prefix() << label << std::string(20 - std::strlen(label), ' ') << value
      << std::string(value.size() < 54 ? 54 - value.size() : 0, ' ') << Suffix();
    Line(s.str(), false);
  };
  Line(Separator(), false);
  std::string title = "Generated Sync Script";
  Line(Prefix() + title + std::string(74 - title.size(), ' ') + Suffix(), false);
  row("Database Name:", m_o.GetDBMS().GetShortName());
  if (m_o.m_bTran) row("Commit Interval:", commitInterval ? std::to_string(commitInterval) : std::string("All"));
  // Each table's section names the columns a column-dependent rule trims.
  row("Trailing blanks:", IOstrelSaveUpdatesAsSQL::TrailingBlanksRule(m_o.GetRTrimSpace()));
  row("Created on:", createdOn);
  Line(Separator(), true);
}

void COstrelTreeSyncScript::WriteSyncScriptPlaceHolder(const std::string& name, const char* typeText,
                                                       const std::string& error) {
  Blank();
  Line(Separator(), false);
  std::string n = name + std::string(name.size() < 54 ? 54 - name.size() : 0, ' ');
  std::string t = typeText + std::string(std::strlen(typeText) < 54 ? 54 - std::strlen(typeText) : 0, ' ');
  Line(Prefix() + "Place Holder for:   " + n + Suffix(), false);
  Line(Prefix() + "Statements Type:    " + t + Suffix(), true);
  if (!error.empty()) {
    // One line, and nothing in it ends the comment.
    std::string e;
    for (char c : error) {
      if (c == '\r' || c == '\n') c = ' ';
      if (c == '/' && !e.empty() && e.back() == '*') e += ' ';
      e += c;
    }
    Line(Prefix() + "Error:              " + e + std::string(e.size() < 54 ? 54 - e.size() : 0, ' ') + Suffix(), true);
  }
  Line(Separator(), true);
}

void COstrelTreeSyncScript::WriteSyncScriptSummary(const std::vector<tagSyncScriptResult>& results,
                                         const std::set<size_t>& failedCopy) {
  auto counts = [&](const uint64_t c[3]) {
    std::ostringstream s;
    for (int i = 0; i < 3; ++i) {
      std::string v = c[i] ? std::to_string(c[i]) : std::string(" ");
      s << std::string(v.size() < 10 ? 10 - v.size() : 0, ' ') << v;
    }
    return s.str();
  };
  auto pad = [](const std::string& t, size_t w) { return t + std::string(t.size() < w ? w - t.size() : 0, ' '); };
  Blank();
  Line(Separator(), false);
  Line(Prefix() + pad("Generated Sync Script Summary", 74) + Suffix(), false);
  Line(Prefix() + std::string(74, ' ') + Suffix(), false);
  Line(Prefix() + pad("Table", 43) + "    Delete    Insert    Update " + Suffix(), false);
  Line(Separator(), false);
  std::vector<size_t> order(results.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return results[a].sortName < results[b].sortName; });
  uint64_t totals[3] = {0, 0, 0};
  int rows = 0, failed = 0;
  for (size_t i : order) {
    const tagSyncScriptResult& r = results[i];
    bool bad = SyncResultFailed(r), badCopy = failedCopy.count(i) != 0;
    if (!bad && !badCopy && SyncResultStatements(r) == 0) continue;
    ++rows;
    std::string body = Prefix() + pad(r.table, 43);
    if (bad || badCopy) {
      ++failed;
      body += pad(bad ? "failed" : "failed to copy workfile", 30);
    } else {
      body += counts(r.count);
      for (int t = 0; t < 3; ++t) totals[t] += r.count[t];
    }
    Line(body + " " + Suffix(), true);
  }
  Line(Separator(), false);
  std::string total = failed ? QVFormatMessage("Total %1!d! (%2!d! failed)", {rows, failed})
                             : QVFormatMessage("Total %1!d!", {rows});
  Line(Prefix() + pad(total, 43) + counts(totals) + " " + Suffix(), true);
  Line(Separator(), true);
}

void COstrelTreeSyncScript::WriteCanceled() {
  Blank();
  Line(Prefix() + "Generate sync script canceled by user" + Suffix(), true);
}

std::string COstrelTreeSyncScript::TakeFraming() {
  std::string s = m_frame.str();
  m_frame.str(std::string());
  const ENCODING& e = m_o.GetEncoding();
  if (e.IsWideChar()) {
    // The framing must read in the same encoding as the work files it joins.
    s = e.Encode(s);
    if (s.size() >= e.GetBOMLen() && std::memcmp(s.data(), e.GetBOM(), e.GetBOMLen()) == 0) s.erase(0, e.GetBOMLen());
  }
  return s;
}

bool COstrelTreeSyncScript::Flush(std::ofstream& out) {
  std::string s = TakeFraming();
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
  return static_cast<bool>(out);
}

std::vector<uint32_t> COstrelTreeSyncScript::FileTypes(const tagSyncScriptResult& r, const SYNCDATAOP& op) const {
  if (r.combined) return SyncResultStatements(r) ? std::vector<uint32_t>{kSyncAll} : std::vector<uint32_t>{};
  std::vector<uint32_t> types;
  if (op == SYNCDATAOP::InsUpd) types = {kSyncIns, kSyncUpd};
  else if (op == SYNCDATAOP::Del) types = {kSyncDel};
  else types = {kSyncIns, kSyncUpd, kSyncDel};
  std::erase_if(types, [&](uint32_t t) { return !m_o.IsUpdType(t) || r.count[t] == 0; });
  return types;
}

int32_t COstrelTreeSyncScript::CopyWorkFile(std::ofstream& out, const std::string& file,
                                            const std::function<bool()>& stop) {
  std::ifstream in(file, std::ios::binary);
  Blank();
  if (!Flush(out)) return -1;
  // The work file's own mark is skipped only when it is there: a file written
  // without one loses no bytes.
  const ENCODING& e = m_o.GetEncoding();
  char buf[kSyncCopyChunk + 2];
  if (e.GetBOMLen()) {
    in.read(buf, static_cast<std::streamsize>(e.GetBOMLen()));
    size_t got = static_cast<size_t>(in.gcount());
    if (got != e.GetBOMLen() || std::memcmp(buf, e.GetBOM(), got) != 0) out.write(buf, static_cast<std::streamsize>(got));
  }
  int32_t r = 0;
  uint64_t pos = 0;
  while (in && r == 0) {
    if (stop && stop()) {
      r = CANCELED;
      break;
    }
    in.read(buf, kSyncCopyChunk);
    std::streamsize got = in.gcount();
    if (in.bad()) {
      SyncScriptError(QVFormatMessage("Unexpected error reading %1!s!", {file}));
      r = -1;
    } else if (got > 0 && !out.write(buf, got)) {
      SyncScriptError(QVFormatMessage(
          "Error writing to output file %4!s!. Work file read buffer position %1!d!, buffer size %2!d!. Work file %3!s!",
          {pos, static_cast<uint64_t>(kSyncCopyChunk), file, GetTempPath()}));
      r = -1;
    }
    pos += static_cast<uint64_t>(got);
  }
  m_frame.iword(osflag::needendl) = 1;
  return r;
}

int32_t COstrelTreeSyncScript::Write(const std::vector<tagSyncScriptSection>& order,
                                     const std::vector<tagSyncScriptResult>& results, const std::string& createdOn,
                                     const std::function<bool()>& stop, const tagSyncScriptKeyBreak* keys) {
  const std::string output = GetOutputPath(), temp = GetTempPath();
  for (const tagSyncScriptResult& res : results) {
    for (const std::string& f : res.file) {
      if (!f.empty() && (f == temp || f == output)) {
        SyncScriptError(QVFormatMessage("Work file %1!s! is the output file", {f}));
        return -1;
      }
    }
  }
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) {
    SyncScriptError(QVFormatMessage("Error opening %1!s! for writing", {temp}));
    return -1;
  }
  m_bErrors = false;
  m_frame.str(std::string());
  m_frame.iword(osflag::needendl) = 0;
  const ENCODING& e = m_o.GetEncoding();
  out.write(reinterpret_cast<const char*>(e.GetBOM()), static_cast<std::streamsize>(e.GetBOMLen()));
  WriteSyncScriptTitle(m_o.GetEffectiveCommitInterval(), createdOn);
  bool anyWork = std::any_of(results.begin(), results.end(),
                             [](const tagSyncScriptResult& x) { return SyncResultFailed(x) || SyncResultStatements(x); });
  if (anyWork) IOstrelSaveAsSQL::SaveAsSQLWritePreScript(m_frame, m_o);
  auto writeKeys = [&](const SCRIPTAS_TYPE* kind) {
    if (!keys || keys->engines.empty() || !kind) return 0;
    return IOstrelSaveAsSQLCom::WriteScript(m_frame, m_o, keys->engines, keys->ds, *kind, BREAKFKTYPE::Cycle);
  };

  std::set<size_t> failedCopy;
  int32_t r = writeKeys(keys ? keys->breakKind : nullptr);
  for (const tagSyncScriptSection& s : order) {
    if (r != 0) break;
    if (stop && stop()) {
      r = CANCELED;
      break;
    }
    if (s.nothingToGenerate) continue;
    const tagSyncScriptResult* res = s.result >= 0 && static_cast<size_t>(s.result) < results.size()
                                         ? &results[static_cast<size_t>(s.result)]
                                         : nullptr;
    if (!res || SyncResultFailed(*res)) {
      m_bErrors = true;
      WriteSyncScriptPlaceHolder(res ? res->table : s.name, s.op->GetSQLStmtTypeDesc(),
                                 res ? res->error : std::string());
      if (!res) {
        SyncScriptError(*s.op == SYNCDATAOP::All
                            ? QVFormatMessage("Result not found for %1!s!", {s.name})
                            : QVFormatMessage("Result not found for %1!s! %2!s!", {s.name, s.op->GetSQLStmtTypeDesc()}));
      }
      continue;
    }
    for (uint32_t t : FileTypes(*res, *s.op)) {
      const std::string& f = res->file[t];
      std::error_code ec;
      if (f.empty() || !fs::is_regular_file(f, ec)) {
        SyncScriptError(QVFormatMessage("Failed to open work file for reading %1!s!", {f}));
        m_bErrors = true;
        failedCopy.insert(static_cast<size_t>(s.result));
        WriteSyncScriptPlaceHolder(res->table, SyncUpdTypeDesc(t));
        continue;
      }
      r = CopyWorkFile(out, f, stop);
      if (r != 0) break;
      if (!m_o.m_bKeepWorkFiles && !fs::remove(f, ec))
        SyncScriptError(QVFormatMessage("Failed to delete work file %1!s!", {f}));
    }
  }
  // Whatever became of the items, the broken keys are made again.
  if (const int32_t restored = writeKeys(keys ? keys->restoreKind : nullptr); restored < 0 && r == 0) r = restored;
  if (r == CANCELED) WriteCanceled();
  else WriteSyncScriptSummary(results, failedCopy);
  bool written = Flush(out);
  out.close();
  if (!written || !out) {
    SyncScriptError(QVFormatMessage("Error writing to output file %1!s!", {temp}));
    return -1;
  }
  if (r != 0) return r;
  // Replaced only now: a canceled or unwritten run keeps the previous
  // script. One whose items failed is written without them: each has its
  // placeholder, and the run fails.
  std::error_code ec;
  fs::rename(temp, output, ec);
  if (ec) {
    SyncScriptError(QVFormatMessage("Failed to move %1!s! to %2!s!: %3!s!", {temp, output, ec.message()}));
    return -1;
  }
  if (m_bErrors) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::WARNING,
        QVFormatMessage("Generate sync script task encountered error(s). The script %1!s! leaves out the items that "
                        "failed; each has its place holder",
                        {output}),
        kSyncScriptCaption, 0, kSyncScriptRoutine);
    return -1;
  }
  return 0;
}

std::vector<std::string> COstrelTreeSyncScript::FindAmbiguousTables(
    const std::vector<std::pair<std::string, std::string>>& objects) {
  std::map<std::string, std::set<std::string>> byName;
  for (const auto& [table, full] : objects) byName[table].insert(full);
  std::vector<std::string> out;
  for (const auto& [table, fulls] : byName)
    if (fulls.size() > 1) out.insert(out.end(), fulls.begin(), fulls.end());
  return out;
}

std::string COstrelTreeSyncScript::AmbiguousTablesMessage(const std::vector<std::string>& objects) {
  std::string list;
  for (const std::string& o : objects) list += (list.empty() ? "" : "\n") + o;
  if (objects.empty()) list = "<object list not available>";
  return QVFormatMessage(
      "Generate sync script task can not proceed due to tables having the same name but different schemas and "
      "generate sync script schema prefix option is set to No. Resolve ambiguity of the table names by setting "
      "generate sync script schema prefix option to Yes or remove the ambiguious tables by ignoring their objects or "
      "removing their objects from the items view. List of %1!d! ambiguious items:\n%2!s!",
      {static_cast<uint64_t>(objects.size()), list});
}
