#include "tlymcom/vocab/syncidanc.h"

namespace {
// (Browse, inside the table's definition, is the class's own.)
constexpr uint32_t Text = SYNCID_ANC::TextView;
}  // namespace

// The text views (messages, where clauses, queries, SQL) keep their own
// white-space setting; the browsable ones share the global one.
constinit const SYNCID_ANC SYNCID_ANC::s_values[13] = {
    {0, "", "", Browse},
    {1, "SETTINGS", "Settings", Browse},
    {2, "MSG", "Messages", Text},
    {3, "WCL0", "Where Clause 1", Text},
    {4, "WCL1", "Where Clause 2", Text},
    {5, "DLWCL", "Where Clause", Text},
    {6, "QUERIES0", "Queries 1", Text},
    {7, "QUERIES1", "Queries 2", Text},
    {8, "DLQRY", "Query", Text},
    {9, "PROP", "Properties", Browse},
    {10, "SCHEDS", "Schedules", Browse},
    {11, "SQL", "SQL", Text},
    {12, "RUNS", "Runs", Browse},
};

constinit const SYNCID_ANC& SYNCID_ANC::None = s_values[0];
constinit const SYNCID_ANC& SYNCID_ANC::SETTINGS = s_values[1];
constinit const SYNCID_ANC& SYNCID_ANC::MSG = s_values[2];
constinit const SYNCID_ANC& SYNCID_ANC::WCL0 = s_values[3];
constinit const SYNCID_ANC& SYNCID_ANC::WCL1 = s_values[4];
constinit const SYNCID_ANC& SYNCID_ANC::DUAL_WCL = s_values[5];
constinit const SYNCID_ANC& SYNCID_ANC::QUERIES0 = s_values[6];
constinit const SYNCID_ANC& SYNCID_ANC::QUERIES1 = s_values[7];
constinit const SYNCID_ANC& SYNCID_ANC::DUAL_QUERY = s_values[8];
constinit const SYNCID_ANC& SYNCID_ANC::PROPERTIES = s_values[9];
constinit const SYNCID_ANC& SYNCID_ANC::SCHEDULES = s_values[10];
constinit const SYNCID_ANC& SYNCID_ANC::SQL = s_values[11];
constinit const SYNCID_ANC& SYNCID_ANC::RUNS = s_values[12];

struct SYNCID_ANC::Registry {
  std::vector<const SYNCID_ANC*> m_vValue;
  tlyvocab::CodeIndex<SYNCID_ANC> m_mapCD;
  void Add(const SYNCID_ANC* v) {
    m_vValue.push_back(v);
    m_mapCD.Add(v->m_szCD, v);
  }
};

// The built-in descriptors enter first whenever the registry is first
// reached, so a derived table that registers before this library's own
// static objects are built still numbers its rows after RUNS.
SYNCID_ANC::Registry& SYNCID_ANC::GetRegistry() {
  static Registry reg = [] {
    Registry r;
    for (const SYNCID_ANC& v : s_values) r.Add(&v);
    return r;
  }();
  return reg;
}

SYNCID_ANC::SYNCID_ANC(const char* cd, const char* label, uint32_t flags, const CMPTYPE& cmp0,
                       const CMPTYPE& cmp1)
    : m_nID(static_cast<uint32_t>(GetRegistry().m_vValue.size())),
      m_szCD(cd ? cd : ""),
      m_szLabel(label ? label : ""),
      m_pCmpType0(&cmp0),
      m_pCmpType1(&cmp1),
      m_nFlags(flags) {
  GetRegistry().Add(this);
}

const SYNCID_ANC& SYNCID_ANC::GetFromID(uint32_t id) {
  const auto& v = GetRegistry().m_vValue;
  return id < v.size() ? *v[id] : None;
}

const SYNCID_ANC& SYNCID_ANC::GetFromCD(const char* cd) {
  const SYNCID_ANC* p = GetRegistry().m_mapCD.Find(tlyvocab::TrimTrailing(cd));
  return p ? *p : None;
}

std::vector<const SYNCID_ANC*> SYNCID_ANC::GetValues() { return GetRegistry().m_vValue; }
