/*
 * Keeps the fixed set of wizard actions and finds them by id or by code. Each static object enters
 * itself in two shared registries as it is constructed, and both lookups read those registries. A
 * lookup that finds nothing answers NONE by reference, so callers have no null to handle.
 */
#include "tlymmn/repwiz/repwizaction.h"

// Defined in id order: the constructor numbers them as they are made.
const REPWIZ_ACTION REPWIZ_ACTION::NONE("", "", "");
const REPWIZ_ACTION REPWIZ_ACTION::CREATE("CRT", "Create", "Create new repository");
const REPWIZ_ACTION REPWIZ_ACTION::UPDATE("UPD", "Create", "Update repository");
const REPWIZ_ACTION REPWIZ_ACTION::MODIFY("MOD", "Create", "Modify repository");
const REPWIZ_ACTION REPWIZ_ACTION::DROP("DROP", "Drop", "Drop repository");
const REPWIZ_ACTION REPWIZ_ACTION::BackUp("BACKUP", "Back Up", "Back up Firebird database");
const REPWIZ_ACTION REPWIZ_ACTION::Restore("RESTORE", "Restore", "Restore Firebird database");

// A function-local static is built on the first call, so the registry exists before the first
// action's constructor uses it.
std::vector<const REPWIZ_ACTION*>& REPWIZ_ACTION::Actions() {
  static std::vector<const REPWIZ_ACTION*> actions;
  return actions;
}

std::map<std::string, const REPWIZ_ACTION*>& REPWIZ_ACTION::Codes() {
  static std::map<std::string, const REPWIZ_ACTION*> codes;
  return codes;
}

REPWIZ_ACTION::REPWIZ_ACTION(const char* code, const char* verb, const char* description)
    : m_nID(static_cast<uint32_t>(Actions().size())), m_szCD(code), m_szVerb(verb),
      m_szShortDescription(description) {
  // The id was taken from the size before this push: NONE gets 0, CREATE gets 1.
  Actions().push_back(this);
  Codes().emplace(code, this);
}

const REPWIZ_ACTION& REPWIZ_ACTION::GetFromID(uint32_t id) {
  const auto& actions = Actions();
  return id < actions.size() ? *actions[id] : NONE;
}

const REPWIZ_ACTION& REPWIZ_ACTION::GetFromCD(const char* code) {
  std::string key = code ? code : "";
  while (!key.empty() && key.back() == ' ') key.pop_back();
  const auto& codes = Codes();
  auto it = codes.find(key);
  return it == codes.end() ? NONE : *it->second;
}
