#include "platform/linux/focus/KWinFollowScript.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(KWinFollowScriptTest, OnlyAUniqueBusNameGoesIntoTheScript) {
  const struct {
    std::string name;
    bool unique;
  } cases[] = {
      {":1.42", true},
      {":1.0", true},
      {":abc.d-e_f.9", true},
      {"", false},
      {":", false},
      {":1", false},
      {":1.", false},
      {":.1", false},
      {":1..2", false},
      {"org.kde.KWin", false},
      {"1.42", false},
      {":1.42\"); evil(); (\"", false},
      {":1.42\\", false},
      {":1.4 2", false},
      {":1.42\n", false},
      {":1." + std::string(252, '4'), true}, // 255 characters
      {":1." + std::string(253, '4'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsUniqueBusName(c.name), c.unique);
    EXPECT_EQ(KWinFollowScript(c.name).has_value(), c.unique);
  }
}

TEST(KWinFollowScriptTest, TheScriptCallsBackTheNameItWasWrittenFor) {
  const auto script = KWinFollowScript(":1.42");
  ASSERT_TRUE(script);
  EXPECT_NE(script->find("\":1.42\""), std::string::npos);
  EXPECT_EQ(script->find("VORLIX_FOLLOWER_BUS_NAME"), std::string::npos);
  EXPECT_NE(script->find(kFollowObjectPath), std::string::npos);
  EXPECT_NE(script->find(kFollowInterface), std::string::npos);
}

} // namespace
} // namespace vorlix
