// Arbitrary bytes as the rules file: every rule it gives is usable, the file it writes back reads
// the same, and a rule added or removed is what the written file then says.
#include "follow/ApplicationRules.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSame(const vorlix::ApplicationRules& a, const vorlix::ApplicationRules& b) {
  Check(a.Rules() == b.Rules());
  Check(a.Enabled() == b.Enabled());
  Check(a.DefaultMode() == b.DefaultMode());
  Check(a.Problems() == b.Problems());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorlix;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ApplicationRules rules = ApplicationRules::FromText(text);
  for (const ApplicationRule& rule : rules.Rules()) {
    Check(ApplicationRules::StorableName(rule.application));
    Check(rule.mode >= 1 && rule.mode <= kModeCount);
  }
  Check(rules.DefaultMode() >= 0 && rules.DefaultMode() <= kModeCount);
  for (const std::string& problem : rules.Problems())
    Check(problem.find_first_of("\r\n") == std::string::npos);
  CheckSame(rules, ApplicationRules::FromText(rules.ToText()));

  // The first rule's name when there is one, so a change in place is tried as well as an addition.
  const std::vector<std::string> name{rules.Rules().empty() ? std::string("fuzzed")
                                                            : rules.Rules()[0].application};
  const int mode = size == 0 ? 1 : data[0] % kModeCount + 1;
  Check(rules.AddRule(name[0], mode));
  rules.SetEnabled(true);
  Check(rules.SetDefaultMode(mode - 1));
  ApplicationRules again = ApplicationRules::FromText(rules.ToText());
  Check(again.ModeFor(name) == mode);
  Check(again.Enabled());
  Check(again.DefaultMode() == mode - 1);
  Check(again.RemoveRule(name[0]));
  Check(ApplicationRules::FromText(again.ToText()).ModeFor(name) == mode - 1);
  return 0;
}
