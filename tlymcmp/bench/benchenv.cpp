#include "tlymcmp/bench/benchenv.h"

#include <set>
#include <string>

namespace benchenv {

bool Claim(benchmark::State& state, const char* group) {
  static std::string s_holder;
  // The library keeps the message's pointer: each stays alive to the end.
  static std::set<std::string> s_messages;
  if (s_holder.empty()) s_holder = group;
  if (s_holder == group) return true;
  const auto it = s_messages.insert("needs surroundings of its own: run the " + std::string(group) +
                                    " apart from the " + s_holder + " (--benchmark_filter)").first;
  state.SkipWithError(it->c_str());
  return false;
}

}  // namespace benchenv
