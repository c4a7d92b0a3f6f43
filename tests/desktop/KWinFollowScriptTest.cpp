#include "platform/linux/focus/KWinFollowScript.h"
#include "FakeKWinScripting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using test::Plasma;
using test::ScriptCall;

// The script KWin would load, run in a JavaScript engine with a stand-in workspace of each Plasma.
class KWinFollowScriptTest : public ::testing::TestWithParam<Plasma> {
protected:
  KWinFollowScriptTest() : engine(GetParam(), [this](const ScriptCall& call) { calls.push_back(call); }) {}

  void Run() {
    const auto script = KWinFollowScript(":1.42");
    ASSERT_TRUE(script);
    ASSERT_EQ(engine.Run(QString::fromStdString(*script)), QString());
  }
  // The arguments of call `i`, after checking where it went.
  QStringList Reported(std::size_t i) {
    if (i >= calls.size()) {
      ADD_FAILURE() << "no call " << i;
      return {};
    }
    const ScriptCall& call = calls[i];
    EXPECT_EQ(call.service, ":1.42");
    EXPECT_EQ(call.path, kFollowObjectPath);
    EXPECT_EQ(call.interface, kFollowInterface);
    EXPECT_EQ(call.method, "Activated");
    EXPECT_TRUE(call.allStrings) << "every argument a string, whatever the engine does with numbers";
    QStringList arguments;
    for (const QVariant& argument : call.arguments) arguments << argument.toString();
    return arguments;
  }

  std::vector<ScriptCall> calls;
  test::FakeKWinScriptEngine engine;
};

TEST_P(KWinFollowScriptTest, ReportsTheWindowInFrontWhenLoadedAndAtEachActivation) {
  engine.SetActive(engine.Window("firefox", "Navigator", "firefox", 4242));
  Run();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Reported(0), QStringList({"firefox", "Navigator", "firefox", "4242"}));

  engine.Activate(engine.Window("Steam", "steamwebhelper", "steam", 77));
  engine.Activate(nullptr);                                               // the desktop, no window
  engine.Activate(engine.Window(QStringLiteral("caf\u00e9"), "", "", 0)); // not ASCII, no pid
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(Reported(1), QStringList({"Steam", "steamwebhelper", "steam", "77"}));
  EXPECT_EQ(Reported(2), QStringList({"", "", "", ""}));
  EXPECT_EQ(Reported(3), QStringList({QStringLiteral("caf\u00e9"), "", "", "0"}));
}

TEST_P(KWinFollowScriptTest, NothingInFrontWhenLoadedIsReportedAsNothing) {
  Run();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Reported(0), QStringList({"", "", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(Plasma, KWinFollowScriptTest, ::testing::Values(Plasma::k5, Plasma::k6),
                         [](const auto& info) { return test::PlasmaName(info.param); });

} // namespace
} // namespace vorlix
