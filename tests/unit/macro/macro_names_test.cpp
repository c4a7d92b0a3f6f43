#include "macro/MacroNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

struct NameCase {
  std::string name;
  std::optional<std::string_view> problem;
};

class MacroNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(MacroNames, AreFileNamesThatStayInTheMacroFolder) {
  const auto problem = MacroNameProblem(GetParam().name);
  if (GetParam().problem) {
    EXPECT_EQ(problem, std::string(*GetParam().problem)) << GetParam().name;
  } else {
    EXPECT_EQ(problem, std::nullopt) << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, MacroNames,
    ::testing::Values(NameCase{"Combo 1", std::nullopt}, NameCase{"..a", std::nullopt},
                      NameCase{"a.b", std::nullopt}, NameCase{"Ünïcode", std::nullopt},
                      NameCase{std::string(200, 'x'), std::nullopt}, NameCase{"", kMacroNameEmpty},
                      NameCase{std::string(201, 'x'), kMacroNameTooLong}, NameCase{".", kMacroNameDots},
                      NameCase{"..", kMacroNameDots}, NameCase{"../up", kMacroNameSeparator},
                      NameCase{"a/b", kMacroNameSeparator}, NameCase{"a\\b", kMacroNameSeparator},
                      NameCase{"line\nbreak", kMacroNameControl},
                      NameCase{std::string("nul\0", 4), kMacroNameControl},
                      NameCase{"del\x7F", kMacroNameControl}));

TEST(MacroSlotOrder, FollowsTheNumberedItemsSortedAsText) {
  EXPECT_THAT(MacroSlotOrder({"c", "A", "b"}), ElementsAre("A", "b", "c"));
  // Eleven names: items 1, 10, 11, 2, ... 9.
  EXPECT_THAT(MacroSlotOrder({"k", "j", "i", "h", "g", "f", "e", "d", "c", "b", "a"}),
              ElementsAre("a", "j", "k", "b", "c", "d", "e", "f", "g", "h", "i"));
}

} // namespace
} // namespace vorlix
